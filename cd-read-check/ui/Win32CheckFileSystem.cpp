#include "cd-read-check/ui/Win32CheckFileSystem.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "platform/win32/ExactPath.h"

namespace {
void ToEntry(const WIN32_FIND_DATAA& fd, sorvent::FindEntry& e) {
  e.name = fd.cFileName;
  e.folder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
}  // namespace

sorvent::CheckFileSystem::FindHandle Win32CheckFileSystem::FindFirst(const std::string& pattern,
                                                                     sorvent::FindEntry& entry,
                                                                     unsigned long& error) {
  WIN32_FIND_DATAA fd;
  // The "\\?\" form: a listed name ending in a dot or a space is listed
  // itself, not the namesake the plain path rules would make of it.
  HANDLE h = ::FindFirstFileA(win32::ExtendedPath(pattern).c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) {
    error = ::GetLastError();
    return nullptr;
  }
  ToEntry(fd, entry);
  return h;
}

bool Win32CheckFileSystem::FindNext(FindHandle handle, sorvent::FindEntry& entry,
                                    unsigned long& error) {
  WIN32_FIND_DATAA fd;
  if (!::FindNextFileA(static_cast<HANDLE>(handle), &fd)) {
    error = ::GetLastError();
    return false;
  }
  ToEntry(fd, entry);
  return true;
}

void Win32CheckFileSystem::FindClose(FindHandle handle) { ::FindClose(static_cast<HANDLE>(handle)); }

int Win32CheckFileSystem::Open(const std::string& path, int& err) {
  errno = 0;
  int fd = ::_open(win32::ExtendedPath(path).c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) err = errno;
  return fd;
}

int Win32CheckFileSystem::Read(int fd, char* buffer, unsigned size, int& err) {
  errno = 0;
  int n = ::_read(fd, buffer, size);
  if (n < 0) err = errno;
  return n;
}

void Win32CheckFileSystem::Close(int fd) { ::_close(fd); }

bool Win32CheckFileSystem::QueryDiskSpace(const std::string& root, sorvent::DiskSpace& space,
                                            unsigned long& error) {
  DWORD spc = 0, bps = 0, freeC = 0, totalC = 0;
  if (!::GetDiskFreeSpaceA(root.c_str(), &spc, &bps, &freeC, &totalC)) {
    error = ::GetLastError();
    return false;
  }
  space = {spc, bps, freeC, totalC};
  return true;
}

std::string Win32CheckFileSystem::SystemMessage(unsigned long error) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the pointer stays untouched when the
  // system has no text: start from null and free only what it allocated.
  char* text = nullptr;
  DWORD len = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                               reinterpret_cast<char*>(&text), 0, nullptr);
  std::string out;
  if (len != 0 && text != nullptr) out.assign(text, len);
  if (text != nullptr) ::LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}
