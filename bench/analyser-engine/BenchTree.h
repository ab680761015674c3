#pragma once
// The folder tree of the analyser benchmarks: `files` files in folders of 10
// to 50 files (100 such folders under each top folder), and from 100,000
// files on three folders 10,000 files wide. File number n has the size
// (n * 7919) % 200000 bytes (sparse on the host). make-tree.py builds the
// same tree on the host side, much faster than through Wine.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

namespace benchtree {

constexpr int kWideFolders = 3, kWideFiles = 10000, kSubsPerTop = 100;

// Calls `folder` for every folder (parent before child) with its path and
// the number of files it holds, in the order the files are numbered.
inline void Shape(const std::string& root, long long files,
                  const std::function<void(const std::string&, int)>& folder) {
  folder(root, 0);
  long long left = files;
  char path[MAX_PATH];
  for (int w = 0; w < kWideFolders && files >= 100000; ++w) {
    std::snprintf(path, sizeof path, "%s\\wide%d", root.c_str(), w);
    folder(path, kWideFiles);
    left -= kWideFiles;
  }
  for (long long k = 0; left > 0; ++k) {
    if (k % kSubsPerTop == 0) {
      std::snprintf(path, sizeof path, "%s\\d%04lld", root.c_str(), k / kSubsPerTop);
      folder(path, 0);
    }
    int n = static_cast<int>(10 + (k * 7) % 41);
    if (n > left) n = static_cast<int>(left);
    std::snprintf(path, sizeof path, "%s\\d%04lld\\sub%03lld", root.c_str(), k / kSubsPerTop,
                  k % kSubsPerTop);
    folder(path, n);
    left -= n;
  }
}

inline long long FileSize(long long n) { return (n * 7919) % 200000; }

// Builds the tree through Win32 unless `root` exists already (a tree made
// by make-tree.py on a mapped host folder). Returns false when it cannot.
inline bool Build(const std::string& root, long long files) {
  if (GetFileAttributesA(root.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  long long n = 0;
  bool ok = true;
  Shape(root, files, [&](const std::string& dir, int count) {
    if (!ok) return;
    ok = CreateDirectoryA(dir.c_str(), nullptr) != 0;
    char file[MAX_PATH];
    for (int f = 0; f < count && ok; ++f, ++n) {
      std::snprintf(file, sizeof file, "%s\\file%05d.%s", dir.c_str(), f, f % 3 ? "dat" : "txt");
      HANDLE h = CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      if (h == INVALID_HANDLE_VALUE) {
        ok = false;
        break;
      }
      LARGE_INTEGER size;
      size.QuadPart = FileSize(n);
      SetFilePointerEx(h, size, nullptr, FILE_BEGIN);
      SetEndOfFile(h);
      CloseHandle(h);
    }
  });
  return ok;
}

// The file count of the command line: --quick, a number, or the default.
inline long long FilesFromArgs(int argc, char** argv, long long quick, long long normal,
                               bool& isQuick) {
  isQuick = argc > 1 && std::string(argv[1]) == "--quick";
  if (isQuick) return quick;
  if (argc > 1) {
    long long n = std::atoll(argv[1]);
    if (n > 0) return n;
  }
  return normal;
}

}  // namespace benchtree
