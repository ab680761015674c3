#pragma once
// Wrappers of the animation and tool-tip common controls. Each method is one
// message.
#include <windows.h>
#include <commctrl.h>

#include "platform/mfc/CWnd.h"

class CAnimateCtrl : public CWnd {
 public:
  // A child animation control filling `rect` of `parent`.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, ANIMATE_CLASSA, nullptr, style, rect, parent, id);
  }
  // Opens an AVI resource of the program's module.
  BOOL Open(UINT resourceId) {
    return static_cast<BOOL>(SendMessage(ACM_OPENA,
                                         reinterpret_cast<WPARAM>(::GetModuleHandleA(nullptr)),
                                         reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(resourceId))));
  }
  // Plays frames `from` to `to` (0xFFFF: the last), `repeat` times (-1: endlessly).
  BOOL Play(UINT from, UINT to, UINT repeat) {
    return static_cast<BOOL>(
        SendMessage(ACM_PLAY, static_cast<WPARAM>(repeat), MAKELONG(from, to)));
  }
  BOOL Stop() { return static_cast<BOOL>(SendMessage(ACM_STOP)); }
  BOOL Close() { return static_cast<BOOL>(SendMessage(ACM_OPENA)); }
};

class CToolTipCtrl : public CWnd {
 public:
  // A tool-tip window owned by `parent`.
  BOOL Create(CWnd* parent, DWORD style = 0) {
    HWND wnd = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 parent ? parent->m_hWnd : nullptr, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr);
    return wnd && SubclassWindow(wnd);
  }
  void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
  // A tool for the whole of window `tool` with the text of string resource `textId`.
  BOOL AddTool(CWnd* tool, UINT textId) {
    TOOLINFOA ti = {};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = ::GetParent(tool->m_hWnd);
    ti.uId = reinterpret_cast<UINT_PTR>(tool->m_hWnd);
    ti.hinst = ::GetModuleHandleA(nullptr);
    ti.lpszText = MAKEINTRESOURCEA(textId);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
  }
  // The text of the tool for window `tool`.
  CString GetText(CWnd* tool) const {
    char text[256] = {};
    TOOLINFOA ti = {};
    ti.cbSize = sizeof ti;
    ti.hwnd = ::GetParent(tool->m_hWnd);
    ti.uId = reinterpret_cast<UINT_PTR>(tool->m_hWnd);
    ti.lpszText = text;
    SendMessage(TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
    return CString(text);
  }
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
  void RelayEvent(const MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
};
