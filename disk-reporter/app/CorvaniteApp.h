#pragma once
// CCorvaniteApp: the program object. Its InitInstance runs the main window as
// a modal dialog and returns FALSE, so the program ends when that closes.
#include "platform/mfc/Afx.h"

class CCorvaniteApp : public CWinApp {
 public:
  CCorvaniteApp() = default;
  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern CCorvaniteApp g_theApp;
