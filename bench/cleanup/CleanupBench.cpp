// reporter_cleanup_bench [--quick]
// Each figure is a ratio to a baseline run in this process:
//  - choosing the DiskClean candidates from the scan of 200,000 files, against
//    that scan (target: at most 0.1);
//  - filling DiskClean's list with 50,000 rows, against a bare list-view
//    insert of the same rows (target: at most 1.5);
//  - sorting those rows by each column, at 50,000 rows against the bare
//    insert of the same rows (target: at most 1.0), and at 100,000 rows
//    against 50,000 (n log n: target at most 2.3).
// Each time is the best of a few rounds.
// --quick: 10,000 files, 5,000 and 10,000 rows.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "disk-reporter/analysis/AnalysisTables.h"
#include "disk-reporter/analysis/Win32ScanFileSystem.h"
#include "disk-reporter/cleanup/DiskCleanDialog.h"
#include "disk-reporter/cleanup/JunkSearch.h"
#include "disk-reporter/cleanup/ListSizeText.h"
#include "disk-reporter/resources/CleanupResource.h"
#include "disk-reporter/volumes/SizeText.h"
#include "disk-reporter/volumes/VolumeList.h"
#include "bench/BenchSupport.h"
#include "platform/win32/testing/WineTest.h"

CWinApp g_benchApp("reporter_cleanup_bench");
CVolumeList g_VolumeList;

namespace {

using bench::Now;

// Tables of `rows` junk files in one folder, in shuffled order, built in
// memory (the tables own and free their records).
struct JunkTables {
  AnalysisTables tables;
  std::vector<std::string> names;
  explicit JunkTables(int rows) {
    names.resize(static_cast<size_t>(rows));
    std::vector<int> order(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    tables.m_pFolders = static_cast<AnalysisFolder*>(std::calloc(1, sizeof(AnalysisFolder)));
    std::strcpy(tables.m_pFolders[0].szPath, "D:\\junk\\*");
    tables.m_nFolders = 1;
    tables.m_pFiles = static_cast<AnalysisFile*>(std::calloc(static_cast<size_t>(rows), sizeof(AnalysisFile)));
    tables.m_nFiles = rows;
    for (int i = 0; i < rows; ++i) {
      const int k = order[static_cast<size_t>(i)];
      names[static_cast<size_t>(i)] = "leftover-" + std::to_string(k) + ".tmp";
      AnalysisFile& f = tables.m_pFiles[i];
      f.pszName = names[static_cast<size_t>(i)].data();
      f.nSizeLow = static_cast<std::uint32_t>((k * 7919) % 5000000);
      f.nFolder = 0;
    }
  }
};

// Opens DiskClean over `tables` (its explanation box answered).
std::unique_ptr<CDiskCleanDialog> OpenDiskClean(AnalysisTables& tables) {
  wintest::MessageBoxCatcher catcher;
  auto dlg = std::make_unique<CDiskCleanDialog>(tables, nullptr);
  dlg->m_bPathsGiven = true;
  if (!dlg->Create(IDD_DISKCLEAN)) return nullptr;
  wintest::PumpFor(50);
  return dlg;
}

double TimeScanAndChoice(int files, double* choice, int* found) {
  AnalysisTables tables;
  Win32ScanFileSystem fs;
  ScanOptions opts;
  opts.chLetter = 'D';
  opts.volumeTotal = 1;
  const char* failed = nullptr;
  const double t0 = Now();
  tables.Scan(fs, opts, nullptr, &failed);
  const double scan = Now() - t0;
  CJunkSearch search(CJunkSearch::JunkSearchText("C:\\windows\\temp\\"), "", false);
  const double t1 = Now();
  std::vector<int> rows =
      search.FindJunkFiles(tables.m_pFolders, tables.m_nFolders, tables.m_pFiles, tables.m_nFiles);
  *choice = Now() - t1;
  *found = static_cast<int>(rows.size());
  return scan;
}

// The same rows as DiskClean shows them, into a plain report list, with its
// drawing held back as DiskClean's fill does (Wine's list otherwise redraws
// its bars on every insert).
double TimeBareInsert(const JunkTables& j, HWND parent) {
  HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 400,
                              300, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  LVCOLUMNA c = {};
  c.mask = LVCF_WIDTH;
  c.cx = 300;
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&c));
  SendMessageA(list, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&c));
  std::vector<std::string> paths, sizes;
  for (int i = 0; i < j.tables.m_nFiles; ++i) {
    paths.push_back("D:\\junk\\" + j.names[static_cast<size_t>(i)]);
    sizes.push_back(RowSizeText(j.tables.m_pFiles[i].nSizeLow, kGbLimit, kMbLimit));
  }
  const double t0 = Now();
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < j.tables.m_nFiles; ++i) {
    LVITEMA it = {};
    it.mask = LVIF_TEXT | LVIF_STATE | LVIF_PARAM;
    it.iItem = i;
    it.pszText = paths[static_cast<size_t>(i)].data();
    it.state = 0x1000;
    it.stateMask = 0xF000;
    it.lParam = i;
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
    LVITEMA sub = {};
    sub.iSubItem = 1;
    sub.pszText = sizes[static_cast<size_t>(i)].data();
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  const double t = Now() - t0;
  DestroyWindow(list);
  return t;
}

// DiskClean's own fill of its rows (the junk search over the tables
// included), into its emptied list.
double TimeFill(CDiskCleanDialog& dlg, int rows) {
  dlg.List().DeleteAllItems();
  const double t0 = Now();
  dlg.FindJunkFiles();
  return Now() - t0;
}

double TimeSort(CDiskCleanDialog& dlg, int rows, int column) {
  TimeFill(dlg, rows);  // table order: shuffled
  const double t0 = Now();
  dlg.List().SortListByColumn(column, true, 0, -1);
  return Now() - t0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int files = quick ? 10000 : 200000;
  const int rows = quick ? 5000 : 50000;
  g_VolumeList.m_dGbLimit = kGbLimit;
  g_VolumeList.m_dMbLimit = kMbLimit;

  // Files in folders of 1,000; one in twenty is empty, a candidate.
  bench::BuildTree("D:\\data", files / 10000, 10, 1000,
                   [](unsigned n) { return n % 20 ? 1000 + n % 5000 : 0; });
  double choice = 0;
  int found = 0;
  const double scan = TimeScanAndChoice(files, &choice, &found);
  std::printf("candidates: scan of %d files %.3f s, choice %.4f s (%d candidates); ratio %.4f (target <= 0.1)\n",
              files, scan, choice, found, choice / scan);

  JunkTables small(rows), large(2 * rows);
  auto dlg = OpenDiskClean(large.tables);
  if (!dlg || dlg->List().GetItemCount() != 2 * rows) {
    std::printf("reporter_cleanup_bench: DiskClean did not open with %d rows\n", 2 * rows);
    return 1;
  }
  auto dlgSmall = OpenDiskClean(small.tables);
  // The bare list sits in the same window as DiskClean's, so both rows'
  // notices take the same way. The best of three rounds (other processes
  // share the machine).
  double bare = 1e9, fill = 1e9;
  for (int round = 0; round < 3; ++round) {
    bare = std::min(bare, TimeBareInsert(small, dlgSmall->m_hWnd));
    fill = std::min(fill, TimeFill(*dlgSmall, rows));
  }
  std::printf("fill: bare insert of %d rows %.3f s, DiskClean rows %.3f s; ratio %.2f (target <= 1.5)\n",
              rows, bare, fill, fill / bare);
  for (int column = 0; column < 2; ++column) {
    double s1 = 1e9, s2 = 1e9;
    for (int round = 0; round < 2; ++round) {
      s1 = std::min(s1, TimeSort(*dlgSmall, rows, column));
      s2 = std::min(s2, TimeSort(*dlg, 2 * rows, column));
    }
    std::printf("sort by column %d: %d rows %.3f s, against the bare insert ratio %.2f (target <= 1.0); "
                "%d rows %.3f s, growth ratio %.2f (target <= 2.3)\n",
                column, rows, s1, s1 / bare, 2 * rows, s2, s2 / s1);
  }
  dlgSmall->DestroyWindow();
  dlg->DestroyWindow();
  return 0;
}
