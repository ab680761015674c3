// Times the display fill of the main window (tree, list and chart from the
// built view of a folder of 50,000 files) against the scan of that folder,
// in the same process. Prints each time and the ratio fill / scan
// (target: at most 1.0). --quick uses 5,000 files.
//   analyser_display_bench [--quick | FILES]
// With FILES the tree of the engine benchmark (BenchTree.h, T:\bench, built
// on the host by make-tree.py for a million files) is scanned and shown:
// the tree of all its folders, the root's list, then a folder 10,000 wide.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/analyser-engine/BenchTree.h"
#include "bench/AnalyserWindow.h"
#include "bench/BenchSupport.h"
#include "space-analyser/ui/DisplayFill.h"

using bench::Now;

int main(int argc, char** argv) {
  bool quick = false;
  const long long files = benchtree::FilesFromArgs(argc, argv, 5000, 50000, quick);
  const bool tree = argc > 1 && !quick;  // a size given: the engine benchmark's tree
  std::string dir = tree ? "T:\\bench" : "T:\\files";
  if (GetFileAttributesA("T:\\") == INVALID_FILE_ATTRIBUTES) dir = "C:\\bench-files";
  if (tree ? !benchtree::Build(dir, files) : !bench::MakeFlatFolder(dir, static_cast<int>(files))) {
    std::printf("cannot create the fixture in %s\n", dir.c_str());
    return 1;
  }
  vcl::TApplication app;
  TScanDisk& scan = bench::StartMainWindow(app, dir);
  double best_scan = 1e9, best_fill = 1e9, best_tree = 1e9, best_list = 1e9, best_wide = 1e9;
  int rounds = quick || files > 500000 ? 2 : 3;
  int wideRows = 0, rootRows = 0;
  for (int r = 0; r < rounds; ++r) {
    bench::ClearForScan();
    double t0 = Now();
    scan.Scan();
    double t1 = Now();
    MainForm->FSortDisplay->BuildView(vkFoldersByTotal);
    double t2 = Now();
    display::FillTree(*MainForm->FSortDisplay, *MainForm->TreeView);
    double t3 = Now();
    MainForm->ShowItem(MainForm->FSortDisplay->Root);
    MainForm->ListView->Update();
    double t4 = Now();
    best_scan = std::min(best_scan, t1 - t0);
    best_tree = std::min(best_tree, t3 - t2);
    best_list = std::min(best_list, t4 - t3);
    rootRows = MainForm->ListView->Count();
    double t5 = t4;
    if (tree) {
      // The widest folder's list: the first child of the view root with the most rows.
      TDisplayItem* wide = nullptr;
      for (TDisplayItem* c = MainForm->FSortDisplay->Root->Child; c; c = c->Next)
        if (c->Name == "wide0") wide = c;
      if (wide) {
        MainForm->ShowItem(wide);
        MainForm->ListView->Update();
        wideRows = MainForm->ListView->Count();
      }
      t5 = Now();
      best_wide = std::min(best_wide, t5 - t4);
    }
    best_fill = std::min(best_fill, t5 - t2);
  }
  std::printf("files: %lld, root list rows: %d\n", files, rootRows);
  std::printf("scan:               %8.3f s\n", best_scan);
  std::printf("fill tree:          %8.3f s (%d nodes)\n", best_tree, MainForm->TreeView->Count());
  std::printf("fill list + chart:  %8.3f s\n", best_list);
  if (tree) std::printf("show wide folder:   %8.3f s (%d rows)\n", best_wide, wideRows);
  // The target is for the full tree; in the quick form the fixed cost of
  // painting the visible rows outweighs the small scan.
  std::printf("fill / scan ratio:  %8.3f (target <= 1.0 for the full tree%s)\n",
              best_fill / best_scan, quick ? "; quick form, not held to it" : "");
  app.DestroyForms();
  return 0;
}
