#pragma once
// Message-map entries for mouse buttons and moves and parent-side control
// colours, and the large-fonts test of the screen.
//   afx_msg void OnMouseMove(UINT flags, CPoint point);
//   afx_msg void OnLButtonDown(UINT flags, CPoint point);
//   afx_msg void OnLButtonUp(UINT flags, CPoint point);
//   afx_msg void OnRButtonUp(UINT flags, CPoint point);
//   afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);  // CTLCOLOR_xxx
#include <windows.h>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/MessageMap.h"

// clang-format off
#define MFC_MOUSE_ENTRY(message, memberFxn)                                                 \
  {message, 0, 0, 0,                                                                        \
   MFC_THUNK(t_->memberFxn(static_cast<UINT>(wParam_),                                      \
                           CPoint(static_cast<short>(LOWORD(lParam_)),                      \
                                  static_cast<short>(HIWORD(lParam_))));                    \
             return 0;)},
#define ON_WM_MOUSEMOVE() MFC_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() MFC_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() MFC_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_RBUTTONUP() MFC_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)

#define MFC_CTLCOLOR_ENTRY(message, kind)                                                  \
  {message, 0, 0, 0, MFC_THUNK(CDC dc_(reinterpret_cast<HDC>(wParam_));                    \
                               return reinterpret_cast<LRESULT>(t_->OnCtlColor(            \
                                   &dc_, CWnd::FromHandle(reinterpret_cast<HWND>(lParam_)), \
                                   kind));)},
// The colours of every kind of child control, asked of the parent.
#define ON_WM_CTLCOLOR()                                      \
  MFC_CTLCOLOR_ENTRY(WM_CTLCOLORSTATIC, CTLCOLOR_STATIC)      \
  MFC_CTLCOLOR_ENTRY(WM_CTLCOLORBTN, CTLCOLOR_BTN)            \
  MFC_CTLCOLOR_ENTRY(WM_CTLCOLOREDIT, CTLCOLOR_EDIT)          \
  MFC_CTLCOLOR_ENTRY(WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX)    \
  MFC_CTLCOLOR_ENTRY(WM_CTLCOLORDLG, CTLCOLOR_DLG)
// clang-format on

// Large fonts: a screen of exactly 120 logical pixels per inch (vertical),
// as the screen's device context reports it.
inline bool AfxIsLargeFontScreen() {
  HDC dc = ::GetDC(nullptr);
  int dpi = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) ::ReleaseDC(nullptr, dc);
  return dpi == 120;
}

// afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
#define ON_WM_LBUTTONDBLCLK() MFC_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
// afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
#define ON_WM_KEYUP()                                                                  \
  {WM_KEYUP, 0, 0, 0,                                                                  \
   MFC_THUNK(t_->OnKeyUp(static_cast<UINT>(wParam_), LOWORD(lParam_), HIWORD(lParam_)); \
             return 0;)},
