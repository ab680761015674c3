// TScanDisk: the parts that need no file system walk (settings, caption,
// input rules, scan time). The walk is in ScanDisk.Win32.cpp, the saved-scan
// file in ScanFile.cpp.
#include "space-analyser/engine/ScanDisk.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

TScanDisk::TScanDisk(TStatusSink statusBar) : StatusBar(std::move(statusBar)) {}

TScanDisk::~TScanDisk() { ReleaseDiskTree(Root); }

std::string TScanDisk::RootCaption() const {
  if (!MultiDrive) return RootPath;
  std::string caption;
  for (int bit = 0; bit < 26; ++bit) {
    if (Drives & (1u << bit)) {
      caption += static_cast<char>('a' + bit);
      caption += ":\\ ";
    }
  }
  return caption;
}

namespace {
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

bool TScanDisk::IsValidRootPath(const std::string& path) {
  if (path.find_first_of("*?") != std::string::npos) return false;
  // "X:" or "X:\..." (a drive-relative "X:name" is not absolute).
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':')
    return path.size() == 2 || path[2] == '\\' || path[2] == '/';
  // "\\server\share..." with a non-empty server and share.
  if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
    std::size_t sep = path.find('\\', 2);
    return sep != std::string::npos && sep > 2 && sep + 1 < path.size() && path[sep + 1] != '\\';
  }
  return false;
}

bool TScanDisk::IsValidFileMask(const std::string& mask) {
  return !mask.empty() && mask.find_first_of("\\/:") == std::string::npos;
}

void TScanDisk::SetScanTimeNow() {
  int year, month, day, hour, minute, second, ms;
#ifdef _WIN32
  SYSTEMTIME st;
  GetLocalTime(&st);
  year = st.wYear, month = st.wMonth, day = st.wDay;
  hour = st.wHour, minute = st.wMinute, second = st.wSecond, ms = st.wMilliseconds;
#else
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  year = tm.tm_year + 1900, month = tm.tm_mon + 1, day = tm.tm_mday;
  hour = tm.tm_hour, minute = tm.tm_min, second = tm.tm_sec, ms = 0;
#endif
  // Days from 1899-12-30 (days-from-civil).
  int y = year - (month <= 2);
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  long long days1970 = static_cast<long long>(era) * 146097 + doe - 719468;
  double days = static_cast<double>(days1970 + 25569);
  ScanTime = days + (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + ms) / 86400000.0;
}
