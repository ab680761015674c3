#pragma once
// Prop3: the "Window" page. Three radio buttons choose the WindowMode bits
// of g_dwCfgVal1; the other bits are kept.
#include <windows.h>

#include <cstdint>

#include "platform/mfc/Afx.h"

class Prop3 : public CPropertyPage {
  DECLARE_DYNCREATE(Prop3)

 public:
  Prop3();

  CButton m_radioTaskbarOnly;
  CButton m_radioTrayOnly;
  CButton m_radioTaskbarAndTray;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  afx_msg void OnTaskbarOnly();
  afx_msg void OnTrayOnly();
  afx_msg void OnTaskbarAndTray();

 private:
  void SetWindowMode(std::uint32_t mode);

  DECLARE_MESSAGE_MAP()
};
