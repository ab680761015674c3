#include "disk-reporter/analysis/Win32ScanFileSystem.h"

#include "platform/win32/ExactPath.h"

void Win32ScanFileSystem::Fill(ScanEntry* e) const {
  e->name = m_data.cFileName;
  e->attributes = m_data.dwFileAttributes;
  e->sizeHigh = m_data.nFileSizeHigh;
  e->sizeLow = m_data.nFileSizeLow;
}

ListResult Win32ScanFileSystem::FindFirst(const char* pattern, ScanEntry* first) {
  FindClose();
  // The "\\?\" form: a folder named "apache." is listed itself, not its
  // sibling "apache".
  m_hFind = ::FindFirstFileA(win32::ExtendedPath(pattern).c_str(), &m_data);
  if (m_hFind == INVALID_HANDLE_VALUE)
    return ::GetLastError() == ERROR_ACCESS_DENIED ? ListResult::kAccessDenied
                                                   : ListResult::kOtherError;
  Fill(first);
  return ListResult::kOk;
}

bool Win32ScanFileSystem::FindNext(ScanEntry* next) {
  if (m_hFind == INVALID_HANDLE_VALUE || !::FindNextFileA(m_hFind, &m_data)) return false;
  Fill(next);
  return true;
}

void Win32ScanFileSystem::FindClose() {
  if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
  m_hFind = INVALID_HANDLE_VALUE;
}

bool Win32ScanFileSystem::VolumeInformation(const char* root, std::string* label,
                                            std::string* fileSystem) {
  char name[MAX_PATH + 1] = {}, fs[MAX_PATH + 1] = {};
  if (!::GetVolumeInformationA(root, name, sizeof name, nullptr, nullptr, nullptr, fs, sizeof fs))
    return false;
  *label = name;
  *fileSystem = fs;
  return true;
}
