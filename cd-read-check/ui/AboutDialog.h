#pragma once
// CAboutDialog: the About box (template IDD_ABOUTBOX); its OK button closes
// it through the dialog's default handling.
#include "platform/mfc/Afx.h"

class CAboutDialog : public CDialog {
 public:
  CAboutDialog();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
