#pragma once
// The buttons of the reporter's tool dialogs sit at fixed pixel places made
// for the dialog font's cell on Windows ("MS Sans Serif" 8, 13 pixels);
// where the system's substitute font has a smaller cell (Wine), the template
// comes out smaller than those places. The dialog then grows to hold them.
// Texts laid out for that font's widths are fitted to the font in use where
// they would be cut; where they fit, nothing moves.
#include <windows.h>

#include <algorithm>
#include <cstring>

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

// Widens and heightens static text `text` of `dlg` until each of its lines
// fits unbroken in the static's font, growing the dialog to hold it; a text
// that fits keeps its place and size.
inline void FitStaticText(HWND dlg, HWND text, int margin) {
  if (!text) return;
  char buf[1024];
  const int n = ::GetWindowTextA(text, buf, sizeof buf);
  const LONG style = ::GetWindowLongA(text, GWL_STYLE);
  HDC dc = ::GetDC(text);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(text, WM_GETFONT, 0, 0)));
  RECT need = {0, 0, 0, 0};
  ::DrawTextA(dc, buf, n, &need,
              DT_CALCRECT | DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
  ::SelectObject(dc, old);
  ::ReleaseDC(text, dc);
  RECT r;
  ::GetWindowRect(text, &r);
  ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  if (r.right - r.left >= need.right && r.bottom - r.top >= need.bottom) return;
  r.right = std::max<LONG>(r.right, r.left + need.right);
  r.bottom = std::max<LONG>(r.bottom, r.top + need.bottom);
  ::SetWindowPos(text, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GrowClientToHold(dlg, r, margin);
}

inline void FitStaticText(HWND dlg, int id, int margin) {
  FitStaticText(dlg, ::GetDlgItem(dlg, id), margin);
}

// Fits every left-aligned static text of `dlg` (lines laid out one static
// each); centred and right-aligned texts keep their places.
inline void FitLeftTexts(HWND dlg, int margin) {
  char cls[16];
  for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (::GetClassNameA(c, cls, sizeof cls) && ::lstrcmpiA(cls, "Static") == 0 &&
        (::GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_LEFT)
      FitStaticText(dlg, c, margin);
}

// Sets single-line `text` on static `control`, dropping as many of its
// leading blanks as it takes for the rest (trailing blanks aside) to fit the
// control's width in its font.
inline void SetTextFitted(HWND control, const char* text) {
  std::size_t end = std::strlen(text);
  while (end > 0 && text[end - 1] == ' ') --end;
  std::size_t start = 0;
  RECT client;
  ::GetClientRect(control, &client);
  HDC dc = ::GetDC(control);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(control, WM_GETFONT, 0, 0)));
  SIZE size;
  while (start < end && text[start] == ' ' &&
         ::GetTextExtentPoint32A(dc, text + start, static_cast<int>(end - start), &size) &&
         size.cx > client.right)
    ++start;
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  ::SetWindowTextA(control, text + start);
}
