// lumibar: the program block. The panel reads no command line.
#include <windows.h>

#include "platform/vcl/Forms.h"
#include "tray-panel/ui/AboutBox.h"
#include "tray-panel/ui/Form1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // A drive without a medium counts as empty; no system box asks for a disc.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  vcl::TApplication app;
  app.Initialize();
  app.SetTitle("Lumibar");
  app.SetHelpFile("Lumibar.hlp");
  app.CreateForm(lumibar::Form1);
  app.CreateForm(lumibar::AboutBox);
  app.Run();
  return 0;
}
