/*
 * Declares an IVolumeSystem whose only state is the looked-up GetDiskFreeSpaceExA pointer and a
 * kernel32 handle. FindFreeSpaceEx sets them, FreeSpaceEx calls through the pointer, and the
 * destructor gives the handle back.
 */
#pragma once
// The volume list's questions answered by the real Win32 calls.
#include <windows.h>

#include "disk-reporter/volumes/VolumeSystem.h"

class Win32VolumeSystem final : public IVolumeSystem {
 public:
  Win32VolumeSystem() = default;
  ~Win32VolumeSystem() override;
  // A copy would hold the same m_hKernel32, and both destructors would then release a single
  // reference.
  Win32VolumeSystem(const Win32VolumeSystem&) = delete;
  Win32VolumeSystem& operator=(const Win32VolumeSystem&) = delete;

  PlatformVersion Version() override;
  FreeSpaceExLookup FindFreeSpaceEx(bool fromSystemDir) override;
  bool VolumeSerial(const char* root, std::uint32_t* serial) override;
  int DriveType(const char* root) override;
  bool FreeSpaceEx(const char* root, std::uint64_t* total, std::uint64_t* totalFree) override;
  bool FreeSpace(const char* root, std::uint32_t* sectorsPerCluster, std::uint32_t* bytesPerSector,
                 std::uint32_t* freeClusters, std::uint32_t* totalClusters) override;
  bool VolumeLabel(const char* root, std::string* label) override;
  std::uint64_t PageFileInUse() override;
  bool SwapFileSize(std::uint32_t* bytes) override;
  bool AskNetworkQuestion(const char* text) override;
  void FailNoKernel32() override;

 private:
  using FreeSpaceExFn = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
  HMODULE m_hKernel32 = nullptr;  // loaded by FindFreeSpaceEx(true); released with this object
  // Null until a lookup has found the function; FreeSpaceEx checks this before calling.
  FreeSpaceExFn m_pfnGetDiskFreeSpaceEx = nullptr;
};
