// TScanDisk: the parts that need no file system walk (settings, caption,
// input rules, scan time). The walk is in ScanDisk.Win32.cpp, the saved-scan
// file in ScanFile.cpp.
#include "space-analyser/engine/ScanDisk.h"

#include <utility>

#include "space-analyser/engine/DateTime.h"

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

void TScanDisk::SetScanTimeNow() { ScanTime = NowDateTime(); }
