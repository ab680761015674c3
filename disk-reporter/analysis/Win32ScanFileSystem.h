#pragma once
// The scan's file system on Windows: FindFirstFileA / FindNextFileA and
// GetVolumeInformationA. Patterns are full paths as the tables store them;
// each listing reaches the folder spelt so (see platform/win32/ExactPath.h).
#include <windows.h>

#include "disk-reporter/analysis/AnalysisTables.h"

class Win32ScanFileSystem : public IScanFileSystem {
 public:
  ~Win32ScanFileSystem() override { FindClose(); }
  ListResult FindFirst(const char* pattern, ScanEntry* first) override;
  bool FindNext(ScanEntry* next) override;
  void FindClose() override;
  bool VolumeInformation(const char* root, std::string* label, std::string* fileSystem) override;

 private:
  void Fill(ScanEntry* e) const;
  HANDLE m_hFind = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA m_data = {};
};
