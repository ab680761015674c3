#pragma once
// Shared pieces of the analyser's benchmarks: a seconds clock and a fixture
// tree of folders and files (sparse where they have a size).
#include <windows.h>

#include <cstdio>
#include <string>

namespace bench {

inline double Now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

// `count` files dir\fileN.dat (every third .txt) in one folder; file i is
// (i * 7919) % 200000 bytes, spread over the size classes. False when a file
// cannot be made.
inline bool MakeFlatFolder(const std::string& dir, int count) {
  CreateDirectoryA(dir.c_str(), nullptr);
  for (int i = 0; i < count; ++i) {
    std::string name = dir + "\\file" + std::to_string(i) + (i % 3 ? ".dat" : ".txt");
    HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    SetFilePointer(h, (i * 7919) % 200000, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
  }
  return true;
}

// root\dNNN\subNNN\fileNNNN.dat: `tops` folders of `subs` subfolders of
// `files` files each; file n (counted over the tree) is sizeOf(n) bytes.
template <typename SizeOf>
void BuildTree(const std::string& root, int tops, int subs, int files, SizeOf sizeOf) {
  CreateDirectoryA(root.c_str(), nullptr);
  unsigned n = 0;
  char path[MAX_PATH];
  for (int t = 0; t < tops; ++t) {
    std::snprintf(path, sizeof path, "%s\\d%03d", root.c_str(), t);
    CreateDirectoryA(path, nullptr);
    for (int s = 0; s < subs; ++s) {
      std::snprintf(path, sizeof path, "%s\\d%03d\\sub%03d", root.c_str(), t, s);
      CreateDirectoryA(path, nullptr);
      for (int f = 0; f < files; ++f, ++n) {
        char file[MAX_PATH];
        std::snprintf(file, sizeof file, "%s\\file%04d.dat", path, f);
        HANDLE h = CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;
        LARGE_INTEGER size;
        size.QuadPart = sizeOf(n);  // sparse on the host: no data written
        if (size.QuadPart) {
          SetFilePointerEx(h, size, nullptr, FILE_BEGIN);
          SetEndOfFile(h);
        }
        CloseHandle(h);
      }
    }
  }
}

}  // namespace bench
