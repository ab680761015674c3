// Builds a tree of folders and files on T:, then in one process times, in
// turns, TScanDisk::Scan and a bare FindFirstFileA/FindNextFileA walk of the
// same tree, and prints their ratio, the heap bytes per scanned item, and
// the time of each of the five views and of loading the saved scan as
// ratios to the scan.
//   analyser_engine_bench [--quick]   (quick: a small tree)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/engine/SortDisplay.h"

namespace {

using bench::BuildTree;
using bench::Now;

// The baseline: list every folder with FindFirstFileA/FindNextFileA.
void BareWalk(const std::string& root, long long& files, long long& bytes) {
  files = bytes = 0;
  std::vector<std::string> stack{root};
  WIN32_FIND_DATAA fd;
  while (!stack.empty()) {
    std::string dir = std::move(stack.back());
    stack.pop_back();
    HANDLE h = FindFirstFileA((dir + "\\*.*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) continue;
    do {
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (std::strcmp(fd.cFileName, ".") && std::strcmp(fd.cFileName, ".."))
          stack.push_back(dir + "\\" + fd.cFileName);
      } else {
        ++files;
        bytes += (static_cast<long long>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
      }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
}

// Bytes of every heap of the process in use (blocks and their overhead).
unsigned long long HeapInUse() {
  HANDLE heaps[64];
  DWORD count = GetProcessHeaps(64, heaps);
  unsigned long long used = 0;
  for (DWORD i = 0; i < count && i < 64; ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY e{};
    while (HeapWalk(heaps[i], &e))
      if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += e.cbData + e.cbOverhead;
    HeapUnlock(heaps[i]);
  }
  return used;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  // 200,000 files in 10,000 folders (100 top folders of 100 subfolders of
  // 20 files); quick: 2,000 files in 100 folders.
  const int tops = quick ? 10 : 100, subs = quick ? 10 : 100, files = 20;
  const std::string root = "T:\\bench";
  const int rounds = 3;

  double t0 = Now();
  BuildTree(root, tops, subs, files, [](unsigned n) { return static_cast<LONGLONG>((n * 7919u) % 200000u); });
  std::printf("tree: %d files in %d folders under %s (made in %.1f s)%s\n", tops * subs * files,
              tops * subs + tops, root.c_str(), Now() - t0, quick ? " [quick]" : "");

  long long walkFiles = 0, walkBytes = 0;
  BareWalk(root, walkFiles, walkBytes);  // warms the host's caches

  // Memory: the heap in use for one scan's tree, in a fresh process heap.
  unsigned long long heapBefore = HeapInUse();
  auto memScan = std::make_unique<TScanDisk>();
  memScan->RootPath = root;
  memScan->FileMask = "*.*";
  memScan->Scan();
  unsigned long long heapAfter = HeapInUse();
  const long long items = memScan->FileCount + memScan->FolderCount + 1;
  if (memScan->FileCount != walkFiles || memScan->TotalBytes != walkBytes) {
    std::printf("MISMATCH: scan %lld files %lld bytes, walk %lld files %lld bytes\n",
                static_cast<long long>(memScan->FileCount),
                static_cast<long long>(memScan->TotalBytes), walkFiles, walkBytes);
    return 1;
  }
  memScan.reset();

  double bestWalk = 1e30, bestScan = 1e30;
  TScanDisk scan;
  scan.RootPath = root;
  scan.FileMask = "*.*";
  for (int r = 0; r < rounds; ++r) {
    double a = Now();
    BareWalk(root, walkFiles, walkBytes);
    double b = Now();
    scan.Scan();
    double c = Now();
    bestWalk = std::min(bestWalk, b - a);
    bestScan = std::min(bestScan, c - b);
  }
  std::printf("bare FindFirstFileA walk: %.3f s, TScanDisk::Scan: %.3f s (best of %d, in turns)\n",
              bestWalk, bestScan, rounds);
  std::printf("scan / bare walk: %.2f (target at most 1.3)\n", bestScan / bestWalk);
  std::printf("memory: %.0f bytes per scanned item (%lld items, heap in use) (target under 250)\n",
              static_cast<double>(heapAfter - heapBefore) / static_cast<double>(items), items);

  TSortDisplay views;
  views.SetScanDisk(&scan);
  double allViews = 0;
  for (int k = 0; k < ViewKindCount; ++k) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
      double a = Now();
      views.BuildView(static_cast<TViewKind>(k));
      best = std::min(best, Now() - a);
    }
    allViews += best;
    std::printf("view %d (%s): %.3f s = %.3f of the scan\n", k, ViewKindText(k), best,
                best / bestScan);
  }
  views.Clear();
  std::printf("all five views: %.2f of the scan (target at most 0.5)\n", allViews / bestScan);

  const std::string saved = "T:\\bench.cdl";
  scan.SaveToFile(saved);
  double bestLoad = 1e30;
  for (int r = 0; r < rounds; ++r) {
    TScanDisk loaded;
    double a = Now();
    loaded.LoadFromFile(saved);
    bestLoad = std::min(bestLoad, Now() - a);
    if (loaded.FileCount != scan.FileCount) {
      std::printf("MISMATCH after loading\n");
      return 1;
    }
  }
  std::printf("load saved scan: %.3f s = %.2f of the scan (target at most 0.3)\n", bestLoad,
              bestLoad / bestScan);
  return 0;
}
