/*
 * Each call is turned into one or two trackbar messages and the class keeps no state of its own,
 * so range and position are read back from the control and need its window to exist.
 */
#pragma once
// CSliderCtrl: the trackbar common control ("msctls_trackbar32").
#include <windows.h>
#include <commctrl.h>

#include "platform/mfc/CWnd.h"

class CSliderCtrl : public CWnd {
 public:
  // Only the second message carries `redraw`, so the control is asked to repaint at most once.
  void SetRange(int minimum, int maximum, BOOL redraw = FALSE) {
    SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
    SendMessage(TBM_SETRANGEMAX, redraw, maximum);
  }
  void GetRange(int& minimum, int& maximum) const {
    minimum = GetRangeMin();
    maximum = GetRangeMax();
  }
  int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
  int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
  // The control keeps the position inside its range.
  void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
  int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
  // Returns the size that was in force before.
  int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
  int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
};
