// CWinApp: the application object, its start-up and message loop.
#include "platform/mfc/CWinApp.h"

#include <commctrl.h>

#include "platform/mfc/CWnd.h"

namespace {
// Null until a CWinApp is constructed. AfxGetApp, the instance lookup and AfxWinMain all read it,
// so the object must exist before AfxWinMain runs.
CWinApp* g_app = nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) {
  if (appName) m_strAppName = appName;
  m_pszAppName = m_strAppName;
  g_app = this;
}

CWinApp::~CWinApp() {
  // If a later object has taken over, its registration is left alone.
  if (g_app == this) g_app = nullptr;
}

HICON CWinApp::LoadIcon(UINT id) const {
  return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
}

int CWinApp::Run() {
  mfc::LoopDepth depth;
  MSG msg;
  for (;;) {
    // Peeking leaves the message queued. With none waiting, the wrappers go before GetMessage
    // blocks, so a pointer from FromHandle must not be kept across messages.
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) AfxPurgeTemporaries();
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    AfxTranslateAndDispatch(&msg);
  }
  m_nExitCode = static_cast<int>(msg.wParam);
  return ExitInstance();
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() {
  if (g_app && g_app->m_hInstance) return g_app->m_hInstance;
  return ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);
  CWinApp* app = g_app;
  if (!app) return -1;
  app->m_hInstance = instance;
  app->m_lpCmdLine = cmdLine ? cmdLine : "";
  app->m_nCmdShow = cmdShow;
  if (app->m_strAppName.IsEmpty()) {
    // The program file's base name.
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString name(path);
    int slash = name.GetLength() - 1;
    while (slash >= 0 && name[slash] != '\\' && name[slash] != '/') --slash;
    // For C:\bin\tool.exe the last separator is at 6, so Mid(7) gives tool.exe and the dot at 4
    // leaves tool. Without a separator slash is -1 and everything stays.
    name = name.Mid(slash + 1);
    int dot = name.GetLength() - 1;
    while (dot >= 0 && name[dot] != '.') --dot;
    if (dot > 0) name = name.Left(dot);
    app->m_strAppName = name;
  }
  // This points into m_strAppName's own buffer, so it must be taken again after the string
  // changes.
  app->m_pszAppName = app->m_strAppName;
  if (!app->InitInstance()) {
    // Dialog-based programs end here, once their dialog has closed.
    return app->ExitInstance();
  }
  return app->Run();
}
