#pragma once
// Prop1: the "Polling" page. The trackbar sets g_nInterval (1 to 180
// seconds), read every 50 ms by the page's timer 105; the text below it
// says the interval in force.
#include <windows.h>

#include "platform/mfc/Afx.h"

class Prop1 : public CPropertyPage {
  DECLARE_DYNCREATE(Prop1)

 public:
  static constexpr UINT_PTR kTimerId = 105;
  static constexpr UINT kTimerMs = 50;

  Prop1();

  // The system's timer call; tests replace it to refuse the timer.
  using SetTimerFn = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
  static SetTimerFn s_pfnSetTimer;

  // "Every 1 second." / "Every 2 seconds."
  static CString IntervalText(int seconds);

  CSliderCtrl m_ctlSlider;
  CStatic m_ctlInterval;
  int m_nShown = 0;  // the interval the text shows

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  afx_msg void OnTimer(UINT_PTR id);

  DECLARE_MESSAGE_MAP()
};
