/*
 * Reads drive space, memory figures and number separators from Windows. DriveSpaceReader settles
 * on one of two drive calls at its first use and keeps that choice, while the memory function
 * looks for its newer call at each read. A drive that cannot be read yields zeros, and a separator
 * that cannot be read yields a default.
 */
#include "tray-panel/ui/PanelSystem.h"

namespace lumibar {

bool TryDiskFreeSpaceEx(const std::string& root, std::uint64_t& avail, std::uint64_t& total,
                        std::uint64_t& free, bool& found) {
  HMODULE kernel = LoadLibraryA("kernel32.dll");
  found = false;
  bool ok = false;
  if (kernel) {
    // Looked up by name, so the program still loads where kernel32 lacks this export.
    auto fn = reinterpret_cast<DiskFreeSpaceExFn>(GetProcAddress(kernel, "GetDiskFreeSpaceExA"));
    if (fn) {
      found = true;
      ULARGE_INTEGER a{}, t{}, f{};
      ok = fn(root.c_str(), &a, &t, &f) != FALSE;
      avail = a.QuadPart;
      total = t.QuadPart;
      free = f.QuadPart;
    }
    FreeLibrary(kernel);
  }
  return ok;
}

bool DriveSpaceReader::Try(const std::string& root, std::uint64_t& total, std::uint64_t& free,
                           bool& found) {
  std::uint64_t avail = 0;
  if (!lookup_) return TryDiskFreeSpaceEx(root, avail, total, free, found);
  DiskFreeSpaceExFn fn = lookup_();
  found = fn != nullptr;
  if (!fn) return false;
  ULARGE_INTEGER a{}, t{}, f{};
  bool ok = fn(root.c_str(), &a, &t, &f) != FALSE;
  total = t.QuadPart;
  free = f.QuadPart;
  return ok;
}

void DriveSpaceReader::GetDriveSpace(const std::string& root, std::int64_t& total,
                                     std::int64_t& free) {
  total = free = 0;
  std::uint64_t t = 0, f = 0;
  bool found = false;
  if (probe_) {
    Try(root, t, f, found);
    // Only the existence of the call counts here, not its result: an empty first drive still
    // selects the extended call. The first drive is therefore queried twice.
    useEx_ = found;
    probe_ = false;
  }
  if (useEx_) {
    if (Try(root, t, f, found)) {
      total = static_cast<std::int64_t>(t);
      free = static_cast<std::int64_t>(f);  // the volume's free space, not the caller's share
    }
    // A failed extended call leaves the zeros and does not try the cluster counts.
    return;
  }
  DWORD spc = 0, bps = 0, freeClusters = 0, clusters = 0;
  DiskFreeSpaceFn legacy = legacy_ ? legacy_ : &GetDiskFreeSpaceA;
  if (legacy(root.c_str(), &spc, &bps, &freeClusters, &clusters)) {
    // Widened before multiplying: 64 sectors of 512 bytes give 32768, and 200000 such clusters
    // give 6553600000, beyond 32 bits.
    std::uint64_t cluster = std::uint64_t(spc) * bps;
    total = static_cast<std::int64_t>(cluster * clusters);
    free = static_cast<std::int64_t>(cluster * freeClusters);
  }
}

MemoryBytes ReadMemoryStatus() {
  MemoryBytes m;
  using ExFn = BOOL(WINAPI*)(LPMEMORYSTATUSEX);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  auto ex =
      kernel ? reinterpret_cast<ExFn>(GetProcAddress(kernel, "GlobalMemoryStatusEx")) : nullptr;
  MEMORYSTATUSEX s{};
  // The call fails unless the length is set first.
  s.dwLength = sizeof s;
  if (ex && ex(&s)) {
    m.totalPhys = s.ullTotalPhys;
    m.availPhys = s.ullAvailPhys;
    m.totalPage = s.ullTotalPageFile;
    m.availPage = s.ullAvailPageFile;
    return m;
  }
  MEMORYSTATUS old{};
  old.dwLength = sizeof old;
  GlobalMemoryStatus(&old);
  m.totalPhys = old.dwTotalPhys;
  m.availPhys = old.dwAvailPhys;
  m.totalPage = old.dwTotalPageFile;
  m.availPage = old.dwAvailPageFile;
  return m;
}

void UserNumberSeparators(std::string& thousands, std::string& decimal) {
  char buf[16] = {};
  thousands = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buf, sizeof buf) ? buf : ",";
  // The first separator is already copied into its string, so the buffer can be reused.
  buf[0] = 0;
  decimal = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, sizeof buf) ? buf : ".";
}

}  // namespace lumibar
