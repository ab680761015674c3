/*
 * Answers the volume list's questions through Win32 calls and writes output parameters only when
 * the call behind them succeeded. FindFreeSpaceEx has to run before FreeSpaceEx is of use, because
 * it stores the function pointer that FreeSpaceEx calls through; while that pointer is null,
 * FreeSpaceEx returns false. A kernel32 loaded from the system folder stays referenced by the
 * object, so the pointer into it remains valid. DefaultVolumeSystem hands the same instance to
 * every caller.
 */
#include "disk-reporter/volumes/Win32VolumeSystem.h"

#include <cstdlib>
#include <string>

Win32VolumeSystem::~Win32VolumeSystem() {
  if (m_hKernel32) FreeLibrary(m_hKernel32);
}

PlatformVersion Win32VolumeSystem::Version() {
  OSVERSIONINFOA vi = {};
  vi.dwOSVersionInfoSize = sizeof vi;
  PlatformVersion v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // If the call fails, v keeps its defaults: an NT system with build 0.
  if (GetVersionExA(&vi)) {
#pragma GCC diagnostic pop
    v.isNT = vi.dwPlatformId == VER_PLATFORM_WIN32_NT;
    // On Windows 9x the high word repeats the major and minor version, so only the low word is the
    // build: 0x040A08AE gives 0x08AE, which is 2222.
    v.build = vi.dwBuildNumber & 0xFFFF;
  }
  return v;
}

FreeSpaceExLookup Win32VolumeSystem::FindFreeSpaceEx(bool fromSystemDir) {
  HMODULE lib = nullptr;
  if (fromSystemDir) {
    char dir[MAX_PATH];
    UINT n = GetSystemDirectoryA(dir, sizeof dir);
    // On success n is the length without the terminator; for a buffer that is too small it is the
    // size needed, so n >= sizeof dir means dir holds no usable path.
    if (n == 0 || n >= sizeof dir) return FreeSpaceExLookup::kNoLibrary;
    std::string path = std::string(dir) + "\\kernel32.dll";
    lib = LoadLibraryA(path.c_str());
    if (!lib) return FreeSpaceExLookup::kNoLibrary;
  } else {
    // GetModuleHandleA adds no reference, so this handle is neither stored nor freed, unlike the
    // one from LoadLibraryA.
    lib = GetModuleHandleA("kernel32.dll");
    if (!lib) return FreeSpaceExLookup::kNoLibrary;
  }
  auto fn = reinterpret_cast<FreeSpaceExFn>(GetProcAddress(lib, "GetDiskFreeSpaceExA"));
  if (fromSystemDir) {
    if (fn) {
      // lib already holds its own reference here, so dropping the earlier one cannot unload the
      // library, and repeated lookups keep just one.
      if (m_hKernel32) FreeLibrary(m_hKernel32);
      m_hKernel32 = lib;
    } else {
      FreeLibrary(lib);
    }
  }
  // Stored even when null, so a failed lookup also replaces an earlier pointer. The kNoLibrary
  // returns above leave the earlier pointer and handle untouched.
  m_pfnGetDiskFreeSpaceEx = fn;
  return fn ? FreeSpaceExLookup::kFound : FreeSpaceExLookup::kMissing;
}

bool Win32VolumeSystem::VolumeSerial(const char* root, std::uint32_t* serial) {
  DWORD s = 0;
  if (!GetVolumeInformationA(root, nullptr, 0, &s, nullptr, nullptr, nullptr, 0)) return false;
  *serial = s;
  return true;
}

int Win32VolumeSystem::DriveType(const char* root) { return static_cast<int>(GetDriveTypeA(root)); }

bool Win32VolumeSystem::FreeSpaceEx(const char* root, std::uint64_t* total,
                                    std::uint64_t* totalFree) {
  if (!m_pfnGetDiskFreeSpaceEx) return false;
  // callerFree is what the calling user may still use, which a disk quota can make smaller than
  // the volume's free space; it is therefore read but not passed on.
  ULARGE_INTEGER callerFree, t, f;
  if (!m_pfnGetDiskFreeSpaceEx(root, &callerFree, &t, &f)) return false;
  *total = t.QuadPart;
  *totalFree = f.QuadPart;
  return true;
}

bool Win32VolumeSystem::FreeSpace(const char* root, std::uint32_t* sectorsPerCluster,
                                  std::uint32_t* bytesPerSector, std::uint32_t* freeClusters,
                                  std::uint32_t* totalClusters) {
  DWORD a, b, c, d;
  if (!GetDiskFreeSpaceA(root, &a, &b, &c, &d)) return false;
  *sectorsPerCluster = a;
  *bytesPerSector = b;
  *freeClusters = c;
  *totalClusters = d;
  return true;
}

bool Win32VolumeSystem::VolumeLabel(const char* root, std::string* label) {
  // Large enough for any label (NTFS allows 32 characters, 3 bytes each in UTF-8).
  char buf[MAX_PATH + 1] = {};
  if (!GetVolumeInformationA(root, buf, sizeof buf, nullptr, nullptr, nullptr, nullptr, 0))
    return false;
  *label = buf;
  return true;
}

std::uint64_t Win32VolumeSystem::PageFileInUse() {
  MEMORYSTATUSEX ms = {};
  ms.dwLength = sizeof ms;
  if (!GlobalMemoryStatusEx(&ms)) return 0;
  // The values are unsigned, so they are compared first: a plain subtraction would wrap to a huge
  // number if more were available than the total.
  return ms.ullTotalPageFile > ms.ullAvailPageFile ? ms.ullTotalPageFile - ms.ullAvailPageFile : 0;
}

bool Win32VolumeSystem::SwapFileSize(std::uint32_t* bytes) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  char keyClass[] = "DWORD";
  if (RegCreateKeyExA(HKEY_DYN_DATA, "PerfStats\\StatData", 0, keyClass, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS)
    return false;
  DWORD value = 0;
  DWORD size = sizeof value;
  LONG r = RegQueryValueExA(key, "VMM\\cpgSwapfile", nullptr, nullptr,
                            reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // The query sets size to the stored byte count; a shorter value would have filled only part of
  // `value`.
  if (r != ERROR_SUCCESS || size != sizeof value) return false;
  *bytes = value;
  return true;
}

bool Win32VolumeSystem::AskNetworkQuestion(const char* text) {
  char caption[MAX_PATH];
  // The class library's boxes carry the program file's base name.
  DWORD n = GetModuleFileNameA(nullptr, caption, sizeof caption);
  // The folder is removed before the extension, so a dot in a folder name cannot cut the text
  // short: "C:\My.Tools\disk.exe" becomes "disk.exe", then "disk".
  std::string name = n ? std::string(caption, n) : std::string("Corvanite");
  std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return MessageBoxA(GetActiveWindow(), text, name.c_str(), MB_YESNO | MB_ICONSTOP) == IDYES;
}

void Win32VolumeSystem::FailNoKernel32() {
  MessageBoxA(nullptr, "Corvanite needs Kernel32.dll. Sorry!", "Error", MB_OK);
  std::exit(-1);
}

IVolumeSystem& DefaultVolumeSystem() {
  // Constructed on the first call and destroyed at normal process exit, which also releases the
  // kernel32 reference.
  static Win32VolumeSystem system;
  return system;
}
