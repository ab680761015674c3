#pragma once
// CToolTipCtrl: the tool-tip common control. Tools are windows of the
// owner (TTF_IDISHWND); the owner relays the mouse messages of its
// tools from its PreTranslateMessage (RelayEvent), or lets the control
// subclass them (SubclassTools). Records are passed in
// their first, smallest form, which every version of the control takes.
#include <windows.h>
#include <commctrl.h>

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CToolTipCtrl : public CWnd {
 public:
  // A tool-tip window owned by `parent` (always shown, active or not).
  BOOL Create(CWnd* parent, DWORD style = 0);
  void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
  // `tool` (a window of the owner) shows string resource `textId`.
  BOOL AddTool(CWnd* tool, UINT textId);
  // `tool` shows `text` (copied by the control).
  BOOL AddTool(CWnd* tool, const char* text);
  void DelTool(CWnd* tool);
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
  // The text `tool` shows (string resources loaded), empty for no such tool.
  CString GetText(CWnd* tool) const;
  // Hands a message of the owner's windows to the control, which follows
  // the mouse through it.
  void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
  void SetDelayTime(UINT which, int ms) { SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(ms, 0)); }
  // Tools added from now on follow the mouse by themselves (TTF_SUBCLASS),
  // for an owner that relays nothing.
  void SubclassTools() { m_uToolFlags |= TTF_SUBCLASS; }

 private:
  TOOLINFOA ToolInfo(CWnd* tool) const;
  CWnd* m_pOwner = nullptr;
  UINT m_uToolFlags = TTF_IDISHWND;
};
