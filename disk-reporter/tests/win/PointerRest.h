#pragma once
// Resting the real pointer on a point for windows that poll it. Under Wine,
// SetCursorPos puts the pointer there at once, but the virtual desktop may
// pass on its late news of an earlier place afterwards and put the pointer
// back there for a moment (what the system reports then follows the X
// pointer again). A window whose timer polls GetCursorPos can see that
// earlier place on a tick, and a loaded machine makes the moment longer.
#include <windows.h>

#include <functional>

#include "platform/win32/testing/WineTest.h"

namespace pointer {

// The system reports the pointer at screen point `p`.
inline bool ReportedAt(POINT p) {
  POINT now;
  return ::GetCursorPos(&now) && now.x == p.x && now.y == p.y;
}

// Puts the pointer on screen point `p` and lets messages run until `done`.
// Whenever the system reports the pointer elsewhere, or `missed` says the
// window waiting for it last saw it elsewhere, the pointer is put there
// again, as a user's pointer coming back would be; `arrived` runs after each
// move (a mouse move for a window that needs one). False when `done` did not
// come within `timeoutMs`.
inline bool RestUntil(POINT p, const std::function<bool()>& done, DWORD timeoutMs,
                      const std::function<void()>& arrived = {},
                      const std::function<bool()>& missed = {}) {
  auto move = [&] {
    ::SetCursorPos(p.x, p.y);
    if (arrived) arrived();
  };
  move();
  return wintest::PumpUntil(
      [&] {
        if (done()) return true;
        if (!ReportedAt(p) || (missed && missed())) move();
        return false;
      },
      timeoutMs);
}

}  // namespace pointer
