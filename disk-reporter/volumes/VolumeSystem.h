#pragma once
// What the volume list asks of the system. The Windows build answers with the
// real calls (Win32VolumeSystem); tests can answer for systems Wine cannot be
// (Windows 9x, a missing kernel32).
#include <cstdint>
#include <string>

struct PlatformVersion {
  bool isNT = true;
  unsigned build = 0;  // low 16 bits of the build number
};

enum class FreeSpaceExLookup { kFound, kMissing, kNoLibrary };

class IVolumeSystem {
 public:
  virtual ~IVolumeSystem() = default;

  virtual PlatformVersion Version() = 0;
  // Looks up GetDiskFreeSpaceExA. `fromSystemDir`: load kernel32.dll by its
  // full path in the system folder (Windows 9x); otherwise take the loaded one.
  virtual FreeSpaceExLookup FindFreeSpaceEx(bool fromSystemDir) = 0;

  // `root` is "X:\".
  virtual bool VolumeSerial(const char* root, std::uint32_t* serial) = 0;
  virtual int DriveType(const char* root) = 0;
  // The 64-bit call: total bytes and the volume's total free bytes.
  virtual bool FreeSpaceEx(const char* root, std::uint64_t* total, std::uint64_t* totalFree) = 0;
  // The older call.
  virtual bool FreeSpace(const char* root, std::uint32_t* sectorsPerCluster,
                         std::uint32_t* bytesPerSector, std::uint32_t* freeClusters,
                         std::uint32_t* totalClusters) = 0;
  // The label as stored (UTF-8), any length.
  virtual bool VolumeLabel(const char* root, std::string* label) = 0;

  // Page file in use, bytes: total minus available, never negative.
  virtual std::uint64_t PageFileInUse() = 0;
  // The swap file's allocated size from the dynamic statistics (Windows 9x).
  virtual bool SwapFileSize(std::uint32_t* bytes) = 0;

  // The network-drive question; true for Yes.
  virtual bool AskNetworkQuestion(const char* text) = 0;
  // kernel32.dll could not be loaded: tell the user and end the process.
  virtual void FailNoKernel32() = 0;
};

// The real system (Windows build only).
IVolumeSystem& DefaultVolumeSystem();
