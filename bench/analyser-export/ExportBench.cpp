// Times the text export of the main window's list (50,000 rows of one
// folder's files, with their shown cells) against the scan that produced
// it, in the same process. Prints each time and the ratio export / scan
// (target: at most 0.2). --quick uses 5,000 files.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/vcl/Forms.h"
#include "space-analyser/engine/AtomicFile.h"
#include "space-analyser/output/FileExport.h"
#include "space-analyser/ui/MainForm.h"
#include "space-analyser/ui/ScanSettingsDlg.h"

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
  app.SetTitle("Cindertallow");
  app.CreateForm(MainForm);
  app.CreateForm(ScanSettingsDlg);
  MainForm->Show();
  app.ProcessMessages();

  TScanDisk& scan = *MainForm->FScanDisk;
  scan.RootPath = dir;
  scan.FileMask = "*.*";
  double best_scan = 1e9, best_export = 1e9, best_cells = 1e9;
  std::size_t bytes = 0;
  int rounds = quick ? 2 : 3;
  for (int r = 0; r < rounds; ++r) {
    MainForm->TreeView->Clear();
    MainForm->ClearView();
    MainForm->FSortDisplay->Clear();
    StopRequested = false;
    double t0 = Now();
    scan.Scan();
    double t1 = Now();
    MainForm->FSortDisplay->BuildView(vkFoldersByTotal);
    MainForm->ShowItem(MainForm->FSortDisplay->Root);
    // The export as File > Export writes it: the text, whole, into place.
    // Its first part is making the rows' cells (as showing them all would).
    double t2 = Now();
    const int rows = MainForm->ListView->Count();
    for (int row = 0; row < rows; ++row) MainForm->ListView->Cell(row, 0);
    double tc = Now();
    std::string text = TFileExport::ListText(*MainForm->ListView);
    const std::string target = dir + "-list.txt";
    TAtomicFile out(target, [&](const char* verb) { return OpenErrorText(target, verb); }, "exp");
    out.Write(text);
    out.Commit();
    double t3 = Now();
    best_cells = std::min(best_cells, tc - t2);
    bytes = text.size();
    best_scan = std::min(best_scan, t1 - t0);
    best_export = std::min(best_export, t3 - t2);
  }
  std::printf("files: %d, list rows: %d, text: %zu bytes\n", files, MainForm->ListView->Count(), bytes);
  std::printf("scan:                %8.3f s\n", best_scan);
  std::printf("text export:         %8.3f s (of it the rows' cells %.3f s)\n", best_export, best_cells);
  std::printf("export / scan ratio: %8.3f (target <= 0.2)\n", best_export / best_scan);
  app.DestroyForms();
  return 0;
}
