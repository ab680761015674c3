#pragma once
// The pointer goes only where the test puts it. Under Wine the virtual
// desktop's process passes on to the system each X pointer event it reads
// (a window appearing, moving or going away under the pointer, the pointer
// warped across a window's edge). On a loaded machine it may read the event
// of an earlier place only after SetCursorPos has put the pointer on a new
// one; the system then puts the pointer back on the earlier place. A window
// whose timer polls GetCursorPos (a hover button, a row frame) sees the
// pointer leave although the test never moved it, and one that waits for a
// mouse move to look again waits for good. The test's display has no mouse,
// so every move the system is told of without SetCursorPos or SendInput is
// such late news: while an OnlyTestMoves lives, a low-level mouse hook drops
// it. The hook runs in the thread that made the object, whenever that
// thread takes its messages. While it lives, tests move the pointer with
// SetCursorPos: under Wine a move sent through a hook (SendInput) leaves the
// X pointer behind, and the system soon reports that place again.
#include <windows.h>

namespace testpointer {

class OnlyTestMoves {
 public:
  OnlyTestMoves()
      : hook_(::SetWindowsHookExA(WH_MOUSE_LL, &DropLateNews, ::GetModuleHandleA(nullptr), 0)) {}
  ~OnlyTestMoves() {
    if (hook_) ::UnhookWindowsHookEx(hook_);
  }
  OnlyTestMoves(const OnlyTestMoves&) = delete;
  OnlyTestMoves& operator=(const OnlyTestMoves&) = delete;

  bool Active() const { return hook_ != nullptr; }

 private:
  static LRESULT CALLBACK DropLateNews(int code, WPARAM message, LPARAM data) {
    const auto* move = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    if (code == HC_ACTION && message == WM_MOUSEMOVE && !(move->flags & LLMHF_INJECTED)) return 1;
    return ::CallNextHookEx(nullptr, code, message, data);
  }

  HHOOK hook_;
};

}  // namespace testpointer
