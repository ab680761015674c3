#pragma once
// The read check's file system on Win32: FindFirstFileA/FindNextFileA, the
// C run time's _open/_read/_close, GetDiskFreeSpaceA and the system's
// message texts.
#include "cd-read-check/engine/ReadCheck.h"

class Win32CheckFileSystem : public sorvent::CheckFileSystem {
 public:
  FindHandle FindFirst(const std::string& pattern, sorvent::FindEntry& entry,
                       unsigned long& error) override;
  bool FindNext(FindHandle handle, sorvent::FindEntry& entry, unsigned long& error) override;
  void FindClose(FindHandle handle) override;
  int Open(const std::string& path, int& err) override;
  int Read(int fd, char* buffer, unsigned size, int& err) override;
  void Close(int fd) override;
  bool QueryDiskSpace(const std::string& root, sorvent::DiskSpace& space,
                        unsigned long& error) override;
  std::string SystemMessage(unsigned long error) override;
};
