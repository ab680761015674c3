#include "platform/vcl/PrintDialogs.h"

#include <commdlg.h>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Printers.h"

namespace vcl {

bool TFontDialog::Execute() {
  LOGFONTA lf = font_.LogFont();
  // The dialog works in screen pixels.
  lf.lfHeight = -MulDiv(font_.Size(), TFont::ScreenPixelsPerInch(), 72);
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = DialogOwner();
  cf.lpLogFont = &lf;
  cf.rgbColors = ColorToRGB(font_.Color());
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  if (!ChooseFontA(&cf)) return false;
  TFont chosen;
  chosen.SetLogFont(lf);
  chosen.SetColor(cf.rgbColors);
  font_ = chosen;
  return true;
}

// The job goes to the chosen printer: no "Print to file" choice.
bool TPrintDialog::Execute() {
  return Run(PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE);
}

bool TPrintDialog::Run(DWORD flags) {
  TPrinter& printer = Printer();
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = DialogOwner();
  pd.hDevMode = printer.DevMode();
  pd.hDevNames = printer.DevNames();
  pd.Flags = flags;
  pd.nCopies = 1;
  pd.nFromPage = pd.nToPage = pd.nMinPage = pd.nMaxPage = 1;
  BOOL ok = PrintDlgA(&pd);
  // The dialog may have replaced the settings' memory, also when cancelled.
  if (pd.hDevMode != printer.DevMode() || pd.hDevNames != printer.DevNames() || ok)
    printer.SetDevice(pd.hDevMode, pd.hDevNames);
  if (pd.hDC) DeleteDC(pd.hDC);
  return ok != FALSE;
}

}  // namespace vcl
