#pragma once
// CWinApp: the one application object. Constructing it makes it the
// program's application; AfxWinMain (called from the program's WinMain)
// initialises the common controls, runs InitInstance and, when that returns
// TRUE, the message loop until WM_QUIT.
#include <windows.h>

#include "platform/mfc/CString.h"
#include "platform/mfc/MessageMap.h"

class CWnd;

#ifndef ID_HELP
#define ID_HELP 0xE146
#endif

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return m_nExitCode; }
  // The message loop; returns ExitInstance's result.
  virtual int Run();

  // The look of the old three-dimensional control library is the system's
  // own look here: nothing to switch on.
  BOOL Enable3dControlsStatic() { return TRUE; }
  HICON LoadIcon(UINT id) const;

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  const char* m_pszAppName = "";
  const char* m_lpCmdLine = "";
  int m_nCmdShow = SW_SHOWNORMAL;

  // The default help command: the suite's programs ship no help file, so
  // there is nothing to open.
  afx_msg void OnHelp() {}

 protected:
  int m_nExitCode = 0;

 private:
  friend int AfxWinMain(HINSTANCE, HINSTANCE, LPSTR, int);
  CString m_strAppName;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The program's module (the application's instance, else the executable).
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow);
