#pragma once
// Wrapper of the animation common control (the tool tip is in
// ToolTipCtrl.h). Each method is one message.
#include <windows.h>
#include <commctrl.h>

#include "platform/mfc/CWnd.h"
#include "platform/mfc/ToolTipCtrl.h"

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
