// reporter_analysis [--quick | --files N]
// The Disk Analysis scan of a fixture drive of N files in N/20 folders
// (200,000 by default, 20,000 with --quick), written on the Linux side:
//  - the window's ScanVolume against a bare FindFirstFileA walk of the same
//    tree, both run here (target at most 1.3);
//  - ComputeFolderUsage of the root and of the widest folder of the deepest
//    level with sub-folders, against the scan (target at most 0.05 each);
//  - the bytes the scan's tables hold per file or folder, against the
//    records and names alone (target at most 1.25).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "disk-reporter/analysis/AnalysisDialog.h"
#include "disk-reporter/analysis/Win32ScanFileSystem.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/volumes/VolumeList.h"

CWinApp g_benchApp("reporter_analysis");
CVolumeList g_VolumeList;

namespace {

using bench::Now;

// The baseline: every folder of the tree listed once with the find calls,
// breadth first, sizes summed.
double BareWalk(std::size_t* entries) {
  std::vector<std::string> queue = {"S:\\"};
  std::size_t n = 0;
  unsigned long long bytes = 0;
  const double t0 = Now();
  for (std::size_t i = 0; i < queue.size(); ++i) {
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((queue[i] + "*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) continue;
    do {
      ++n;
      if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (std::strcmp(d.cFileName, ".") && std::strcmp(d.cFileName, ".."))
          queue.push_back(queue[i] + d.cFileName + "\\");
      } else {
        bytes += (static_cast<unsigned long long>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
      }
    } while (FindNextFileA(h, &d));
    FindClose(h);
  }
  const double t = Now() - t0;
  *entries = n + (bytes == 0xFFFFFFFFFFFFFFFFull);  // keeps the sum alive
  return t;
}

// Starts a Linux program and waits for the file `done` it writes at its
// end: Wine's process handle of a Linux program does not wait for it.
bool RunHost(std::string cmd, const std::string& done) {
  STARTUPINFOA si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  // Wine gives a Linux program no process handle and leaves hThread unset:
  // closing it could close a handle of this process.
  if (pi.hProcess) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  std::string host = "\\\\?\\unix" + done;
  for (char& c : host)
    if (c == '/') c = '\\';
  for (int i = 0; i < 6000; ++i) {  // ten minutes at most
    if (GetFileAttributesA(host.c_str()) != INVALID_FILE_ATTRIBUTES) {
      DeleteFileA(host.c_str());
      return true;
    }
    Sleep(100);
  }
  return false;
}

// The deepest level that has sub-folders, and its folder with the most.
std::int32_t WidestOfDeepestLevel(const AnalysisTables& t) {
  std::vector<int> depth(static_cast<std::size_t>(t.m_nFolders), 0);
  for (std::int32_t k = 0; k < t.m_nFolders; ++k)
    for (std::int32_t c = t.FirstChild(k); c < t.m_pFolders[k].nChildEnd; ++c)
      depth[static_cast<std::size_t>(c)] = depth[static_cast<std::size_t>(k)] + 1;
  std::int32_t best = 0;
  int bestDepth = -1, bestWidth = -1;
  for (std::int32_t k = 0; k < t.m_nFolders; ++k) {
    const int width = t.m_pFolders[k].nChildEnd - t.FirstChild(k);
    const int d = depth[static_cast<std::size_t>(k)];
    if (width > 0 && (d > bestDepth || (d == bestDepth && width >= bestWidth))) {
      best = k;
      bestDepth = d;
      bestWidth = width;
    }
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  long files = 200000;  // files of the tree; folders are a twentieth
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--quick")) files = 20000;
    if (!std::strcmp(argv[i], "--files") && i + 1 < argc) files = std::atol(argv[++i]);
  }
  const char* run = std::getenv("SUITE_TEST_RUN_DIR");
  if (!run) {
    std::fprintf(stderr, "run through scripts/bench.sh (needs the fixture drive S:)\n");
    return 2;
  }
  std::string script = BENCH_SOURCE_DIR "/make-tree.py";
  const std::string done = std::string(run) + "/tree.done";
  if (!RunHost("\\\\?\\unix\\usr\\bin\\python3 " + script + " " + run + "/drives/s " +
                   std::to_string(files) + " " + done,
               done)) {
    std::fprintf(stderr, "could not write the tree\n");
    return 2;
  }
  g_dwDrives = 1u << ('S' - 'A');
  g_dwCfgVal1 = 320 | CFG_COLOR_WARNED;
  g_VolumeList.BuildVolumeList();
  g_VolumeList.RefreshVolumeSizes();

  CAnalysisDialog dlg("S:\\");  // its initialisation scans once: the cache is warm
  if (!dlg.Create(CAnalysisDialog::kTemplate)) return 2;
  std::size_t entries = 0;
  double bare = 1e9, scan = 1e9, root = 1e9, wide = 1e9;
  std::int32_t widest = 0;
  for (int round = 0; round < 3; ++round) {
    bare = std::min(bare, BareWalk(&entries));
    dlg.FreeTables();
    const double t0 = Now();
    dlg.ScanVolume(WAIT_RESCAN);
    scan = std::min(scan, Now() - t0);
    widest = WidestOfDeepestLevel(dlg);
    double t1 = Now();
    dlg.ComputeFolderUsage(0);
    root = std::min(root, Now() - t1);
    t1 = Now();
    dlg.ComputeFolderUsage(widest);
    wide = std::min(wide, Now() - t1);
  }
  {  // diagnostic: the engine alone, no wait box
    AnalysisTables t;
    Win32ScanFileSystem fs;
    ScanOptions o;
    o.chLetter = 'S';
    o.volumeTotal = 1;
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      const double t0 = Now();
      t.Scan(fs, o, nullptr, nullptr);
      best = std::min(best, Now() - t0);
    }
    std::printf("engine alone: %.3f s\n", best);
  }
  const double items = static_cast<double>(dlg.m_nFiles) + dlg.m_nFolders;
  const double held = static_cast<double>(dlg.HeldBytes()) / items;
  const double needed = static_cast<double>(dlg.NeededBytes()) / items;
  std::printf(
      "tree: %d files, %d folders (%zu directory entries); widest deepest folder %s with %d "
      "sub-folders\n",
      dlg.m_nFiles, dlg.m_nFolders, entries, dlg.m_pFolders[widest].szPath,
      dlg.m_pFolders[widest].nChildEnd - dlg.FirstChild(widest));
  std::printf("bare FindFirstFileA walk: %.3f s; ScanVolume: %.3f s\n", bare, scan);
  std::printf("ratio scan / bare walk: %.3f (target <= 1.3)\n", scan / bare);
  std::printf("ComputeFolderUsage root: %.4f s, ratio to scan %.4f (target <= 0.05)\n", root,
              root / scan);
  std::printf("ComputeFolderUsage widest deepest: %.4f s, ratio to scan %.4f (target <= 0.05)\n",
              wide, wide / scan);
  std::printf(
      "table bytes per item: %.1f held, %.1f records and names; ratio %.3f (target <= 1.25)\n",
      held, needed, held / needed);
  if (files < 200000)
    std::printf(
        "(the targets are for the full tree of 200,000 files: in a small tree the wait box's own\n"
        " opening and the tables' last growth steps weigh more)\n");
  dlg.DestroyWindow();
  return 0;
}
