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
#include <string>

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

// The rightmost pixel column that single-line `text` inks when drawn at x 0
// in the font selected into `dc`; -1 when it inks nothing.
inline int InkRight(HDC dc, const char* text, int n, int width, int height) {
  HDC mem = ::CreateCompatibleDC(dc);
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ oldBitmap = ::SelectObject(mem, bitmap);
  HGDIOBJ oldFont = ::SelectObject(mem, ::GetCurrentObject(dc, OBJ_FONT));
  RECT r = {0, 0, width, height};
  ::FillRect(mem, &r, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::SetTextColor(mem, RGB(0, 0, 0));
  ::SetBkMode(mem, TRANSPARENT);
  ::DrawTextA(mem, text, n, &r, DT_SINGLELINE);
  const COLORREF paper = ::GetPixel(mem, width - 1, height - 1);
  int right = width - 1;
  for (; right >= 0; --right) {
    bool ink = false;
    for (int y = 0; y < height && !ink; ++y) ink = ::GetPixel(mem, right, y) != paper;
    if (ink) break;
  }
  ::SelectObject(mem, oldFont);
  ::SelectObject(mem, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(mem);
  return right;
}

// A group box clears its frame's top line behind the title for the width the
// title measures. Where the font draws glyphs wider than it measures them
// (Wine's substitute for the dialog font draws "w" wider at 8 points), the
// title's last letter runs into the line; the title then gets trailing
// blanks until the cleared gap holds its ink with room to spare, as long as
// the box is wide enough. A title that fits keeps its text.
inline void FitGroupTitle(HWND group) {
  constexpr int kSpare = 2;      // pixels between the last ink and the line
  constexpr int kMaxBlanks = 8;  // bounds the loop for a font with empty blanks
  char buf[256];
  const int n = ::GetWindowTextA(group, buf, sizeof buf);
  if (n <= 0 || n >= static_cast<int>(sizeof buf) - 1) return;
  std::string text(buf, static_cast<std::size_t>(n));
  RECT client;
  ::GetClientRect(group, &client);
  HDC dc = ::GetDC(group);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(group, WM_GETFONT, 0, 0)));
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(dc, &tm);
  for (int blanks = 0; blanks < kMaxBlanks; ++blanks) {
    RECT need = {0, 0, 0, 0};
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &need,
                DT_CALCRECT | DT_SINGLELINE);
    const int ink = InkRight(dc, text.c_str(), static_cast<int>(text.size()),
                             need.right * 2 + tm.tmHeight, tm.tmHeight);
    // The title starts 7 pixels in and ends at least 7 before the right edge.
    if (ink + kSpare <= need.right || need.right + 14 > client.right) break;
    text += ' ';
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(group, dc);
  if (text.size() != static_cast<std::size_t>(n)) ::SetWindowTextA(group, text.c_str());
}

// Fits the title of every group box of `dlg`.
inline void FitGroupTitles(HWND dlg) {
  char cls[16];
  for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (::GetClassNameA(c, cls, sizeof cls) && ::lstrcmpiA(cls, "Button") == 0 &&
        (::GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
      FitGroupTitle(c);
}
