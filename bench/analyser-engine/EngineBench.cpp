// Builds a tree of folders and files on T: (BenchTree.h), then in one
// process times, in turns, TScanDisk::Scan and a bare FindFirstFileA/
// FindNextFileA walk of the same tree, and prints their ratio, the heap
// bytes per scanned item, the time of each of the five views, of loading the
// saved scan and of releasing the tree, as ratios to the scan.
//   analyser_engine_bench [--quick | FILES]   (quick: 2,000 files; default 200,000)
// For a million files build the tree on the host first (make-tree.py) and
// map it: WINE_TEST_DRIVES="t=hd@DIR" scripts/wine-test.sh ... 1000000
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/analyser-engine/BenchTree.h"
#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/engine/SortDisplay.h"

namespace {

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
  bool quick = false;
  const long long files = benchtree::FilesFromArgs(argc, argv, 2000, 200000, quick);
  const std::string root = "T:\\bench";
  const int rounds = files > 500000 ? 2 : 3;

  double t0 = Now();
  if (!benchtree::Build(root, files)) {
    std::printf("cannot build the tree under %s\n", root.c_str());
    return 1;
  }
  std::printf("tree: %lld files under %s (ready in %.1f s)%s\n", files, root.c_str(), Now() - t0,
              quick ? " [quick]" : "");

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
  DeleteFileA(saved.c_str());

  double a = Now();
  ReleaseDiskTree(scan.Root);
  scan.Root = nullptr;
  const double release = Now() - a;
  std::printf("release the tree: %.3f s = %.2f of the scan\n", release, release / bestScan);
  return 0;
}
