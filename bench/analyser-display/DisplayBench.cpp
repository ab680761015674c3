// Times the display fill of the main window (tree, list and chart from the
// built view of a folder of 50,000 files) against the scan of that folder,
// in the same process. Prints each time and the ratio fill / scan
// (target: at most 1.0). --quick uses 5,000 files.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/vcl/Forms.h"
#include "space-analyser/ui/DisplayFill.h"
#include "space-analyser/ui/MainForm.h"
#include "space-analyser/ui/ScanSettingsDlg.h"

namespace {
double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

bool MakeFiles(const std::string& dir, int count) {
  CreateDirectoryA(dir.c_str(), nullptr);
  for (int i = 0; i < count; ++i) {
    std::string name = dir + "\\file" + std::to_string(i) + (i % 3 ? ".dat" : ".txt");
    HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // Sizes spread over the size classes.
    SetFilePointer(h, (i * 7919) % 200000, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  int files = quick ? 5000 : 50000;
  std::string dir = "T:\\files";
  if (GetFileAttributesA("T:\\") == INVALID_FILE_ATTRIBUTES) dir = "C:\\bench-files";
  if (!MakeFiles(dir, files)) {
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
  double best_scan = 1e9, best_fill = 1e9, best_tree = 1e9, best_list = 1e9;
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
    double t2 = Now();
    display::FillTree(*MainForm->FSortDisplay, *MainForm->TreeView);
    double t3 = Now();
    MainForm->ShowItem(MainForm->FSortDisplay->Root);
    MainForm->ListView->Update();
    double t4 = Now();
    best_scan = std::min(best_scan, t1 - t0);
    best_tree = std::min(best_tree, t3 - t2);
    best_list = std::min(best_list, t4 - t3);
    best_fill = std::min(best_fill, t4 - t2);
  }
  std::printf("files: %d, list rows: %d\n", files, MainForm->ListView->Count());
  std::printf("scan:               %8.3f s\n", best_scan);
  std::printf("fill tree:          %8.3f s\n", best_tree);
  std::printf("fill list + chart:  %8.3f s\n", best_list);
  // The target is for the full tree; in the quick form the fixed cost of
  // painting the visible rows outweighs the small scan.
  std::printf("fill / scan ratio:  %8.3f (target <= 1.0 for 50,000 files%s)\n",
              best_fill / best_scan, quick ? "; quick form, not held to it" : "");
  app.DestroyForms();
  return 0;
}
