#include "cd-read-check/SorventApp.h"

#include "cd-read-check/ui/SorventDialog.h"

BEGIN_MESSAGE_MAP(CSorventApp, CWinApp)
  ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CSorventApp::CSorventApp() = default;

BOOL CSorventApp::InitInstance() {
  Enable3dControlsStatic();
  // A drive without a disc answers the space query with an error number
  // (shown as "CD not in drive!") instead of the system's own prompt.
  ::SetErrorMode(SEM_FAILCRITICALERRORS);

  CSorventDialog dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  // The dialog has closed: end the program instead of entering a loop.
  return FALSE;
}

CSorventApp theApp;
