#pragma once
// CWaitDialog: the modeless "Please wait..." box shown while a whole volume
// is scanned: an endless animation, a line of text and a 0-100 bar. It
// disables its owner while open and gives it back when it goes.
#include <windows.h>

#include "disk-reporter/dialogs/PumpMessages.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/CommonControls.h"

class CWaitDialog : public CDialog {
 public:
  static constexpr UINT kTemplate = 105;

  CWaitDialog(char drive, WaitBoxMode mode);
  ~CWaitDialog() override;

  // Opens the box; `parent` null takes the safe owner. False when the
  // window cannot be made (the owner is given back at once).
  BOOL Create(CWnd* parent = nullptr);
  // Lets waiting messages run, then moves the bar; the previous position.
  // False in *running when PumpMessages met WM_QUIT.
  int SetProgress(int pos, bool* running = nullptr);
  BOOL DestroyWindow() override;
  void ReenableParent();
  BOOL OnInitDialog() override;

  // For tests.
  HWND Owner() const { return m_hOwner; }
  CProgressCtrl& Bar() { return m_wndProgress; }
  CAnimateCtrl& Animation() { return m_wndAnimation; }
  bool AnimationPlaying() const { return m_bAnimationPlaying; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // A modeless box that Enter or Esc must not end.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  HWND m_hOwner = nullptr;
  CProgressCtrl m_wndProgress;
  BOOL m_bOwnerDisabled = FALSE;
  char m_chDrive;
  WaitBoxMode m_nMode;
  CAnimateCtrl m_wndAnimation;
  CStatic m_wndMessage;
  CStatic m_wndBarFrame;
  bool m_bAnimationPlaying = false;
};
