#include "disk-reporter/app/CorvaniteApp.h"

#include "disk-reporter/mainwnd/CorvaniteDialog.h"
#include "disk-reporter/volumes/VolumeList.h"

// Both static objects in one unit, so they are built in this order (the
// application, then the empty volume list) and destroyed in the reverse.
CCorvaniteApp g_theApp;
CVolumeList g_VolumeList;

// clang-format off
BEGIN_MESSAGE_MAP(CCorvaniteApp, CWinApp)
END_MESSAGE_MAP()
// clang-format on

BOOL CCorvaniteApp::InitInstance() {
  Enable3dControlsStatic();
  // No "insert a disk" boxes from the system while empty drives are polled.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  CCorvaniteDialog dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow) {
  return AfxWinMain(instance, previous, cmdLine, cmdShow);
}
