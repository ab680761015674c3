// Times the text export of the main window's list (50,000 rows of one
// folder's files, with their shown cells) against the scan that produced
// it, in the same process. Prints each time and the ratio export / scan
// (target: at most 0.2). --quick uses 5,000 files.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/AnalyserWindow.h"
#include "bench/BenchSupport.h"
#include "space-analyser/output/FileExport.h"

using bench::Now;

int main(int argc, char** argv) {
  bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  int files = quick ? 5000 : 50000;
  std::string dir = "T:\\files";
  if (GetFileAttributesA("T:\\") == INVALID_FILE_ATTRIBUTES) dir = "C:\\bench-files";
  if (!bench::MakeFlatFolder(dir, files)) {
    std::printf("cannot create the fixture in %s\n", dir.c_str());
    return 1;
  }
  vcl::TApplication app;
  TScanDisk& scan = bench::StartMainWindow(app, dir);
  double best_scan = 1e9, best_export = 1e9;
  std::size_t bytes = 0;
  int rounds = quick ? 2 : 3;
  for (int r = 0; r < rounds; ++r) {
    bench::ClearForScan();
    double t0 = Now();
    scan.Scan();
    double t1 = Now();
    MainForm->FSortDisplay->BuildView(vkFoldersByTotal);
    MainForm->ShowItem(MainForm->FSortDisplay->Root);
    // The export as File > Export writes it, into place or not at all
    // (the rows' cells are made as it goes, none kept).
    const std::string target = dir + "-list.txt";
    double t2 = Now();
    TFileExport::SaveListText(*MainForm->ListView, target);
    double t3 = Now();
    WIN32_FILE_ATTRIBUTE_DATA written{};
    if (GetFileAttributesExA(target.c_str(), GetFileExInfoStandard, &written)) bytes = written.nFileSizeLow;
    best_scan = std::min(best_scan, t1 - t0);
    best_export = std::min(best_export, t3 - t2);
  }
  std::printf("files: %d, list rows: %d, text: %zu bytes\n", files, MainForm->ListView->Count(), bytes);
  std::printf("scan:                %8.3f s\n", best_scan);
  std::printf("text export:         %8.3f s\n", best_export);
  // The target is for 50,000 rows; at 5,000 rows the file's fixed steps
  // (temporary file, flush, move into place) weigh ten times as much.
  std::printf("export / scan ratio: %8.3f (target <= 0.2%s)\n", best_export / best_scan,
              quick ? " for 50,000 rows; this is the quick run" : "");
  app.DestroyForms();
  return 0;
}
