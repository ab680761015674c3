#pragma once
// CSorventApp: the application object; runs the main dialog and ends.
#include "platform/mfc/Afx.h"

class CSorventApp : public CWinApp {
 public:
  CSorventApp();
  BOOL InitInstance() override;

 protected:
  DECLARE_MESSAGE_MAP()
};
