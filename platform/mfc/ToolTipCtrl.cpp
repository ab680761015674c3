// CToolTipCtrl: creation and the tool records.
#include "platform/mfc/ToolTipCtrl.h"

#include "platform/mfc/CWinApp.h"

// `parent` is kept even when creation fails; ToolInfo later names its window as the owner of the
// tools.
BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  m_pOwner = parent;
  const RECT none = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
  if (!CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | style, none,
                parent, 0))
    return FALSE;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

// Builds the key the control finds a tool by: the owner's window together with the tool's own
// handle as uId. Adding, deleting and reading must arrive at the same pair, so the owner's window
// has to stay the same between them.
TOOLINFOA CToolTipCtrl::ToolInfo(CWnd* tool) const {
  TOOLINFOA ti = {};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.uFlags = m_uToolFlags;
  // With no owner given to Create, the tool's direct parent takes its place.
  ti.hwnd = m_pOwner ? m_pOwner->m_hWnd : ::GetParent(tool->m_hWnd);
  ti.uId = reinterpret_cast<UINT_PTR>(tool->m_hWnd);
  return ti;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, UINT textId) {
  if (!tool || !tool->m_hWnd) return FALSE;
  TOOLINFOA ti = ToolInfo(tool);
  // The record carries an id instead of a text, so the control needs the module to load it from.
  ti.hinst = AfxGetResourceHandle();
  ti.lpszText = MAKEINTRESOURCEA(textId);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, const char* text) {
  if (!tool || !tool->m_hWnd) return FALSE;
  TOOLINFOA ti = ToolInfo(tool);
  // A null text is registered as an empty string.
  ti.lpszText = const_cast<char*>(text ? text : "");
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* tool) {
  if (!tool || !tool->m_hWnd) return;
  TOOLINFOA ti = ToolInfo(tool);
  SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

CString CToolTipCtrl::GetText(CWnd* tool) const {
  CString text;
  if (!tool || !tool->m_hWnd) return text;
  // The control hands back a resource id as it is and copies a text of its
  // own (at most 80 characters) into the buffer.
  char buf[256] = {};
  TOOLINFOA ti = ToolInfo(tool);
  ti.lpszText = buf;
  if (!SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti))) return text;
  // An id comes back as a pointer below 0x10000: 300 arrives as 0x12C and is loaded here, while a
  // null pointer leaves the text empty.
  if (ti.lpszText != buf && IS_INTRESOURCE(ti.lpszText)) {
    if (ti.lpszText) text.LoadString(static_cast<UINT>(reinterpret_cast<UINT_PTR>(ti.lpszText)));
    return text;
  }
  text = buf;
  return text;
}
