#pragma once
// The buttons of the reporter's tool dialogs sit at fixed pixel places made
// for the dialog font's cell on Windows ("MS Sans Serif" 8, 13 pixels);
// where the system's substitute font has a smaller cell (Wine), the template
// comes out smaller than those places. The dialog then grows to hold them.
#include <windows.h>

#include <algorithm>

// Grows `dlg`'s client area to reach `margin` pixels past `r`; never shrinks.
inline void GrowClientToHold(HWND dlg, const RECT& r, int margin) {
  RECT client, frame;
  ::GetClientRect(dlg, &client);
  ::GetWindowRect(dlg, &frame);
  const int dx = std::max(0L, r.right + margin - client.right);
  const int dy = std::max(0L, r.bottom + margin - client.bottom);
  if (dx == 0 && dy == 0) return;
  ::SetWindowPos(dlg, nullptr, 0, 0, frame.right - frame.left + dx, frame.bottom - frame.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
