#pragma once
// The analyser's main window as its benchmarks drive it: created and shown,
// its scan aimed at one folder, emptied before each round's scan.
#include <string>

#include "platform/vcl/Forms.h"
#include "space-analyser/ui/MainForm.h"
#include "space-analyser/ui/ScanSettingsDlg.h"

namespace bench {

// Creates and shows the main window; its scan takes every file under `dir`.
inline TScanDisk& StartMainWindow(vcl::TApplication& app, const std::string& dir) {
  app.SetTitle("Cindertallow");
  app.CreateForm(MainForm);
  app.CreateForm(ScanSettingsDlg);
  MainForm->Show();
  app.ProcessMessages();
  TScanDisk& scan = *MainForm->FScanDisk;
  scan.RootPath = dir;
  scan.FileMask = "*.*";
  return scan;
}

// Empties the displays and the view, and clears a stop, before a new scan.
inline void ClearForScan() {
  MainForm->TreeView->Clear();
  MainForm->ClearView();
  MainForm->FSortDisplay->Clear();
  StopRequested = false;
}

}  // namespace bench
