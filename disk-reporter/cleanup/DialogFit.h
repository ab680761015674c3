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

// Widens and heightens static text `id` of `dlg` until each of its lines
// fits unbroken in the static's font, growing the dialog to hold it.
inline void FitStaticText(HWND dlg, int id, int margin) {
  HWND text = ::GetDlgItem(dlg, id);
  if (!text) return;
  char buf[1024];
  const int n = ::GetWindowTextA(text, buf, sizeof buf);
  HDC dc = ::GetDC(text);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(text, WM_GETFONT, 0, 0)));
  RECT need = {0, 0, 0, 0};
  ::DrawTextA(dc, buf, n, &need, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  ::SelectObject(dc, old);
  ::ReleaseDC(text, dc);
  RECT r;
  ::GetWindowRect(text, &r);
  ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  r.right = std::max<LONG>(r.right, r.left + need.right);
  r.bottom = std::max<LONG>(r.bottom, r.top + need.bottom);
  ::SetWindowPos(text, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GrowClientToHold(dlg, r, margin);
}
