#pragma once
// CSettingsDialog: "Settings - Corvanite", a modal dialog holding a property
// sheet of the four pages Prop1 to Prop4 (created as a child over the frame
// static) and a "&Close" hover button. There is no OK or Cancel: every
// control writes its setting into the globals at once; constructing the
// dialog reads the stored settings, and the settings are written when its
// window goes (however it is closed), when the session ends while it is
// open, and when the object is destroyed.
#include <windows.h>

#include <memory>

#include "disk-reporter/controls/HoverButton.h"
#include "platform/mfc/Afx.h"

class Prop1;
class Prop2;
class Prop3;
class Prop4;

class CSettingsDialog : public CDialog {
 public:
  static constexpr int kPages = 4;

  explicit CSettingsDialog(CWnd* parent = nullptr);
  ~CSettingsDialog() override;

  BOOL OnInitDialog() override;

  // For tests and the main window.
  bool LargeFonts() const { return m_bLargeFonts != 0; }
  CHoverButton& CloseButton() { return m_btnClose; }
  CPropertySheet& Sheet() { return m_sheet; }
  Prop1& Polling() const;
  Prop2& Volumes() const;
  Prop3& Window() const;
  Prop4& Miscellaneous() const;

 protected:
  void DoDataExchange(CDataExchange* dx) override {}
  afx_msg void OnDestroy();
  afx_msg LRESULT OnEndSession(WPARAM ending, LPARAM);

 private:
  void KeepInClientArea(const RECT& button);

  int m_bLargeFonts = 0;
  CHoverButton m_btnClose;
  CPropertySheet m_sheet;
  std::unique_ptr<CPropertyPage> m_pages[kPages];

  DECLARE_MESSAGE_MAP()
};
