#pragma once
// The system figures the panel shows: a drive's size and free space from the
// 64-bit free-space call (looked up at run time, with the cluster-count call
// as the fallback), and memory from the 64-bit memory status.
#include <windows.h>

#include <cstdint>
#include <string>

namespace lumibar {

using DiskFreeSpaceExFn = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
using DiskFreeSpaceFn = BOOL(WINAPI*)(LPCSTR, LPDWORD, LPDWORD, LPDWORD, LPDWORD);

// Looks up the extended free-space call in kernel32 on every call (the
// library handle is freed again); `found` tells whether it exists. The three
// outputs: bytes available to the caller, total bytes, total free bytes.
bool TryDiskFreeSpaceEx(const std::string& root, std::uint64_t& avail, std::uint64_t& total,
                        std::uint64_t& free, bool& found);

// Measures drives: decides once, at the first drive, whether the extended
// call exists, then uses it or the cluster counts. A drive whose space cannot
// be read gives 0 and 0.
class DriveSpaceReader {
 public:
  void GetDriveSpace(const std::string& root, std::int64_t& total, std::int64_t& free);
  bool UsesExtendedCall() const { return useEx_; }

  // For tests: replace the lookup of the extended call and the fallback.
  using ExLookup = DiskFreeSpaceExFn (*)();
  void SetCalls(ExLookup lookup, DiskFreeSpaceFn legacy) {
    lookup_ = lookup;
    legacy_ = legacy;
  }

 private:
  bool Try(const std::string& root, std::uint64_t& total, std::uint64_t& free, bool& found);
  bool useEx_ = true;
  bool probe_ = true;
  ExLookup lookup_ = nullptr;
  DiskFreeSpaceFn legacy_ = nullptr;
};

struct MemoryBytes {
  std::uint64_t totalPhys = 0, availPhys = 0, totalPage = 0, availPage = 0;
};
// GlobalMemoryStatusEx (looked up at run time; GlobalMemoryStatus without it).
MemoryBytes ReadMemoryStatus();

// The user's thousands and decimal separators.
void UserNumberSeparators(std::string& thousands, std::string& decimal);

}  // namespace lumibar
