#pragma once
// CWnd: a window object holding an HWND. Objects are attached to their
// window (a window property points back at the object) when the layer
// creates the window (WM_NCCREATE), when a dialog starts (WM_INITDIALOG) or
// when an existing window is subclassed (SubclassWindow / SubclassDlgItem,
// e.g. by DDX_Control); they are detached at WM_NCDESTROY. Every message of
// an attached window goes through WindowProc: the message map first, then
// the window's original procedure (Default()).
//
// FromHandle() of a window without an object gives a temporary, borrowed
// wrapper that the outermost message loop deletes when it goes idle.
#include <windows.h>

#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/MessageMap.h"

class CMenu;

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return GetSafeHwnd(); }  // NOLINT

  // The attached object of `wnd`, else a temporary wrapper; nullptr for null.
  static CWnd* FromHandle(HWND wnd);
  // The attached object of `wnd`, or nullptr.
  static CWnd* FromHandlePermanent(HWND wnd);

  BOOL Attach(HWND wnd);
  HWND Detach();
  // Takes over the window procedure of an existing window.
  BOOL SubclassWindow(HWND wnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // A window of a class registered with AfxRegisterWndClass (`this` is
  // attached at WM_NCCREATE) or of any other class (subclassed once made).
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
  virtual BOOL DestroyWindow();
  // Called by CreateEx before the window is made: may change the class,
  // styles or place in `cs`; FALSE cancels the creation.
  virtual BOOL PreCreateWindow(CREATESTRUCTA& cs) { return TRUE; }

  // Thin calls of the API.
  LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
    return ::SendMessageA(m_hWnd, msg, wp, lp);
  }
  BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
    return ::PostMessageA(m_hWnd, msg, wp, lp);
  }
  void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text ? text : ""); }
  void GetWindowText(CString& text) const;
  CString GetWindowText() const;
  int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  void SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text); }
  int GetDlgItemText(int id, CString& text) const;
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }

  void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, w, h, repaint);
  }
  void MoveWindow(LPCRECT r, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
  }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
  }
  void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
  void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
  void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
  void ScreenToClient(LPRECT r) const;
  void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
  void ClientToScreen(LPRECT r) const;
  BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const {
    wp->length = sizeof *wp;
    return ::GetWindowPlacement(m_hWnd, wp);
  }
  void CenterWindow(CWnd* alternateOwner = nullptr);

  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  // WM_SETREDRAW: FALSE stops the window drawing until TRUE (then invalidate it).
  void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, redraw); }
  void InvalidateRect(LPCRECT r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  HICON SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
  }
  UINT_PTR SetTimer(UINT_PTR id, UINT ms, TIMERPROC proc = nullptr) {
    return ::SetTimer(m_hWnd, id, ms, proc);
  }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  // The window's system menu (a temporary wrapper), or nullptr without one.
  CMenu* GetSystemMenu(BOOL revert) const;
  // A message box owned by this window; the caption defaults to the
  // application's name.
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK) const;

  // Message processing; override to see every message.
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  // The map lookup of WindowProc: true when a handler ran (*result set).
  virtual BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  // WM_COMMAND: this window's map, then the application's.
  virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
  // A message the parent got from this child, offered back to the child;
  // true when the child's reflected entries handled it.
  virtual BOOL OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  // The window's original procedure (or DefWindowProc) for a message.
  virtual LRESULT DefWindowProc(UINT msg, WPARAM wp, LPARAM lp);
  // Runs the message being handled through DefWindowProc.
  LRESULT Default();
  // Called after WM_NCDESTROY, once the window is detached.
  virtual void PostNcDestroy() {}
  // Offered each message of this window or of a window inside it before the
  // layer's loops dispatch it (see AfxPreTranslateMessage); true when the
  // message was handled and is not to be dispatched.
  virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }

  // The procedure every attached window ends up in.
  static LRESULT CALLBACK StaticWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

 protected:
  // Default handlers: each runs the default processing.
  afx_msg void OnPaint() { Default(); }
  afx_msg void OnSize(UINT, int, int) { Default(); }
  afx_msg void OnSysCommand(UINT, LPARAM) { Default(); }
  afx_msg HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
  afx_msg void OnTimer(UINT_PTR) { Default(); }
  afx_msg void OnClose() { Default(); }
  afx_msg void OnDestroy() { Default(); }
  afx_msg BOOL OnEraseBkgnd(HDC) { return static_cast<BOOL>(Default()); }

  WNDPROC m_pfnSuper = nullptr;  // the procedure replaced by subclassing

 private:
  friend class CDialog;
  void AttachProp(HWND wnd);
  void DetachProp();
  bool m_bTemporary = false;
};

// Registers (once) a window class whose procedure is the layer's and
// returns its name; the name stays valid for the program's life.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr,
                                HBRUSH background = nullptr, HICON icon = nullptr);

// Runs every message waiting in this thread's queue (translating and
// dispatching each, no dialog keyboard handling) until the queue is empty.
// Returns false when it met WM_QUIT (which it posts again for the caller's
// loop).
bool AfxPumpPendingMessages();

// Offers `msg` to the PreTranslateMessage of the objects of its window and
// of each parent up to the top-level window, innermost first, until one
// handles it; true when one did. The layer's message loops call it for every
// message, so dialogs get their keyboard (IsDialogMessage) and controls such
// as tool tips see the messages of their tools.
bool AfxPreTranslateMessage(MSG* msg);
// One message through AfxPreTranslateMessage, else translated and dispatched.
void AfxTranslateAndDispatch(MSG* msg);

// Deletes the temporary wrappers made by FromHandle (CWnd, CMenu).
void AfxPurgeTemporaries();

namespace mfc {
// Nesting depth of the layer's message loops on this thread; the
// outermost loop purges temporaries when idle.
struct LoopDepth {
  LoopDepth();
  ~LoopDepth();
  static int Current();
};
}  // namespace mfc
