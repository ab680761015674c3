#pragma once
// CProgressDialog: the modeless progress box with a caption set by the
// caller, a bar, a percent text and "Stop!". The loop that runs the work
// moves the bar with SetPos (which lets waiting messages run) and tests
// m_bStop right after. Esc stops as the button does; Enter does nothing.
#include <windows.h>

#include <cstdint>

#include "disk-reporter/dialogs/PumpMessages.h"
#include "platform/mfc/Afx.h"

class CProgressDialog : public CDialog {
 public:
  static constexpr UINT kTemplate = 235;

  explicit CProgressDialog(int unused = 0);
  ~CProgressDialog() override;

  BOOL Create(CWnd* parent = nullptr);
  void SetRange(int lower, int upper);
  void SetStep(int step);
  // Lets waiting messages run, moves the bar and the percent text; the
  // previous position. A WM_QUIT met while pumping sets m_bStop.
  int SetPos(int pos);
  void UpdatePercentText(int pos);
  BOOL DestroyWindow() override;
  void ReenableParent();
  BOOL OnInitDialog() override;

  // "Stop!" was pressed (or Esc, or the program is ending); never cleared.
  bool m_bStop = false;

  // For tests.
  HWND Owner() const { return m_hOwner; }
  CProgressCtrl& Bar() { return m_wndProgress; }
  // The percent text for a position, as UpdatePercentText shows it.
  static int Percent(int lower, int upper, int pos);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override {}
  void OnCancel() override { OnStop(); }
  afx_msg void OnStop();

 private:
  HWND m_hOwner = nullptr;
  CProgressCtrl m_wndProgress;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 1;
  BOOL m_bOwnerDisabled = FALSE;
  CStatic m_wndBarFrame;

  DECLARE_MESSAGE_MAP()
};
