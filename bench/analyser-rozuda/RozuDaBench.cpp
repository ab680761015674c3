// Builds a tree of folders and files on T:, then in one process times, in
// turns, the Rozu-Da clean-up walk of a rule that takes every file (with the
// Recycle Bin replaced by a counter, so nothing is deleted) and a bare
// FindFirstFileW walk that lists each folder the same two ways (all
// entries, then the rule's mask), and prints their ratio (target: at most
// 1.3 over 200,000 files).
//   analyser_rozuda_bench [--quick]   (quick: a small tree)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "space-analyser/engine/JunkFileSystem.h"

namespace {

using bench::BuildTree;
using bench::Now;

// The baseline: each folder listed with "*.*" for its subfolders, then with
// the mask for its files.
long long BareWalk(const std::wstring& root, const std::wstring& mask) {
  long long files = 0;
  std::vector<std::wstring> stack{root};
  WIN32_FIND_DATAW fd;
  while (!stack.empty()) {
    std::wstring dir = std::move(stack.back());
    stack.pop_back();
    HANDLE h = FindFirstFileW((dir + L"\\*.*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && wcscmp(fd.cFileName, L".") &&
            wcscmp(fd.cFileName, L".."))
          stack.push_back(dir + L"\\" + fd.cFileName);
      } while (FindNextFileW(h, &fd));
      FindClose(h);
    }
    h = FindFirstFileW((dir + L"\\" + mask).c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
      } while (FindNextFileW(h, &fd));
      FindClose(h);
    }
  }
  return files;
}

// The real walk and listings; the Recycle Bin only counts.
class CountingFs : public TWin32JunkFileSystem {
 public:
  TRecycleResult Recycle(const std::u16string&, std::size_t) override {
    ++taken;
    return TRecycleResult::Recycled;
  }
  long long taken = 0;
};

}  // namespace

int main(int argc, char** argv) {
  bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const std::string root = "T:\\bench";
  int tops = quick ? 4 : 200, subs = quick ? 5 : 10, files = quick ? 100 : 100;
  std::printf("building %d files...\n", tops * subs * files);
  double t0 = Now();
  BuildTree(root, tops, subs, files, [](unsigned) { return LONGLONG{0}; });
  std::printf("built in %.1f s\n", Now() - t0);

  TJunkList list;
  auto* rule = new TRozuDaem;
  rule->Folder = root;
  rule->Mask = "*.dat";
  rule->ExclSystem = rule->ExclHidden = rule->ExclReadOnly = true;
  list.First = rule;

  const int rounds = quick ? 2 : 4;
  double bestWalk = 1e30, bestBare = 1e30;
  long long taken = 0, bare = 0;
  for (int r = 0; r < rounds; ++r) {
    CountingFs fs;
    double a = Now();
    list.RunAll(fs);
    bestWalk = std::min(bestWalk, Now() - a);
    taken = fs.taken;
    double b = Now();
    bare = BareWalk(L"T:\\bench", L"*.dat");
    bestBare = std::min(bestBare, Now() - b);
  }
  std::printf("clean-up walk: %lld files matched in %.3f s\n", taken, bestWalk);
  std::printf("bare walk:     %lld files listed in %.3f s\n", bare, bestBare);
  double ratio = bestBare > 0 ? bestWalk / bestBare : 0;
  std::printf("ratio clean-up / bare: %.2f (target <= 1.30)\n", ratio);
  if (taken != bare) {
    std::printf("FAIL: the walk matched %lld files, the bare walk listed %lld\n", taken, bare);
    return 1;
  }
  return 0;
}
