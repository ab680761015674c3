// tolm ("Cindertallow"): the program block. Creates the application and its
// forms (the main window first), then runs the message loop until the main
// window closes.
#include <windows.h>

#include "platform/vcl/Forms.h"
#include "space-analyser/output/OutputCommands.h"
#include "space-analyser/output/PageSetupDlg.h"
#include "space-analyser/ui/AboutDlg.h"
#include "space-analyser/ui/JunkEditDlg.h"
#include "space-analyser/ui/MainForm.h"
#include "space-analyser/ui/PropertiesFrm.h"
#include "space-analyser/ui/RozuDaDlg.h"
#include "space-analyser/ui/ScanPropsDlg.h"
#include "space-analyser/ui/ScanSettingsDlg.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // No "insert a disk" boxes from empty removable drives during a scan.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  vcl::TApplication app;
  app.Initialize();
  app.SetTitle("Cindertallow");
  app.SetHelpFile("Tolm.hlp");
  app.CreateForm(MainForm);
  MainForm->Params = SplitCommandLine(GetCommandLineA());
  InstallOutputCommands(*MainForm);
  app.CreateForm(AboutDlg);
  app.CreateForm(ScanSettingsDlg);
  app.CreateForm(PropertiesFrm);
  app.CreateForm(ScanPropsDlg);
  app.CreateForm(RozuDaDlg);
  app.CreateForm(JunkEditDlg);
  app.CreateForm(PageSetupDlg);
  app.Run();
  app.DestroyForms();
  return 0;
}
