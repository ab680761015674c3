#pragma once
// Message-map entries for the non-client area (caption painting, activation,
// presses in the frame), the window text, system colour and setting changes,
// mouse capture and the context menu.
//   afx_msg void OnNcPaint(HRGN updateRegion);       // 0 or 1: the whole window
//   afx_msg BOOL OnNcActivate(BOOL active);
//   afx_msg void OnNcLButtonDown(UINT hitTest, CPoint screenPoint);
//   afx_msg void OnSysColorChange();
//   afx_msg void OnSettingChange(UINT flags, const char* section);
//   afx_msg void OnCaptureChanged(CWnd* newCapture);
//   afx_msg void OnContextMenu(CWnd* wnd, CPoint screenPoint);  // (-1, -1): keyboard
//   afx_msg LRESULT OnSetText(WPARAM, LPARAM);      // with ON_MESSAGE(WM_SETTEXT, ...)
#include <windows.h>

#include "platform/mfc/CRect.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/MessageMap.h"

// clang-format off
#define MFC_SCREEN_POINT(lp) \
  CPoint(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)))

#define ON_WM_NCPAINT() \
  {WM_NCPAINT, 0, 0, 0, MFC_THUNK(t_->OnNcPaint(reinterpret_cast<HRGN>(wParam_)); return 0;)},
#define ON_WM_NCACTIVATE() \
  {WM_NCACTIVATE, 0, 0, 0, MFC_THUNK(return t_->OnNcActivate(static_cast<BOOL>(wParam_));)},
#define ON_WM_NCLBUTTONDOWN()                                                              \
  {WM_NCLBUTTONDOWN, 0, 0, 0,                                                              \
   MFC_THUNK(t_->OnNcLButtonDown(static_cast<UINT>(wParam_), MFC_SCREEN_POINT(lParam_)); return 0;)},
#define ON_WM_SYSCOLORCHANGE() \
  {WM_SYSCOLORCHANGE, 0, 0, 0, MFC_THUNK(t_->OnSysColorChange(); return 0;)},
#define ON_WM_SETTINGCHANGE()                                                       \
  {WM_SETTINGCHANGE, 0, 0, 0,                                                       \
   MFC_THUNK(t_->OnSettingChange(static_cast<UINT>(wParam_),                        \
                                 reinterpret_cast<const char*>(lParam_)); return 0;)},
#define ON_WM_CAPTURECHANGED()                                                      \
  {WM_CAPTURECHANGED, 0, 0, 0,                                                      \
   MFC_THUNK(t_->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam_))); return 0;)},
#define ON_WM_CONTEXTMENU()                                                         \
  {WM_CONTEXTMENU, 0, 0, 0,                                                         \
   MFC_THUNK(t_->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam_)),   \
                               MFC_SCREEN_POINT(lParam_)); return 0;)},
// clang-format on

namespace mfc {

// Runs the default processing of a message while the window's WS_VISIBLE
// bit is cleared, so the system updates its state (the active flag, the
// window text) without painting the caption; the bit is put back only when
// it was set.
inline LRESULT DefWindowProcWhileInvisible(CWnd& wnd, UINT msg, WPARAM wp, LPARAM lp) {
  const LONG_PTR style = ::GetWindowLongPtrA(wnd.m_hWnd, GWL_STYLE);
  if (style & WS_VISIBLE) ::SetWindowLongPtrA(wnd.m_hWnd, GWL_STYLE, style & ~WS_VISIBLE);
  const LRESULT r = wnd.DefWindowProc(msg, wp, lp);
  if (style & WS_VISIBLE)
    ::SetWindowLongPtrA(wnd.m_hWnd, GWL_STYLE,
                        ::GetWindowLongPtrA(wnd.m_hWnd, GWL_STYLE) | WS_VISIBLE);
  return r;
}

}  // namespace mfc
