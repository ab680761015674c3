#pragma once
// Texts a control cannot show whole: each static text, check box and
// radio button of a window (its pages included) measured in the control's
// own font against its client area, as the control draws it. Word-wrapping
// statics count the lines DrawText breaks the text into; statics without
// word wrap and buttons the text's single-line width.
#include <windows.h>

#include <string>
#include <vector>

namespace textfit {

// Width of a check box's or radio button's box and the gap after it, as the
// button draws them: a 13-pixel box at 96 dpi and half a character.
inline int ButtonBoxWidth(HDC dc) {
  INT zero = 0;
  ::GetCharWidth32A(dc, '0', '0', &zero);
  return 12 * ::GetDeviceCaps(dc, LOGPIXELSX) / 96 + 1 + zero / 2;
}

// "id 1084 "text": needs 171 x 13, has 167 x 13" for a cut text; empty when it fits.
inline std::string CutText(HWND control) {
  char cls[32] = {};
  ::GetClassNameA(control, cls, sizeof cls);
  const LONG style = ::GetWindowLongA(control, GWL_STYLE);
  const bool isStatic = ::lstrcmpiA(cls, "Static") == 0;
  const bool isButton = ::lstrcmpiA(cls, "Button") == 0;
  if (!isStatic && !isButton) return "";
  UINT format = DT_CALCRECT | DT_EXPANDTABS;
  bool box = false;
  if (isStatic) {
    const LONG type = style & SS_TYPEMASK;
    if (style & (SS_PATHELLIPSIS | SS_ENDELLIPSIS | SS_WORDELLIPSIS)) return "";
    if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE)
      format |= DT_SINGLELINE;
    else if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT)
      format |= DT_WORDBREAK;
    else
      return "";  // pictures, frames, owner-drawn
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  } else {
    const LONG type = style & BS_TYPEMASK;
    if (type != BS_CHECKBOX && type != BS_AUTOCHECKBOX && type != BS_RADIOBUTTON &&
        type != BS_AUTORADIOBUTTON && type != BS_3STATE && type != BS_AUTO3STATE)
      return "";
    format |= (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    box = true;
  }
  char text[1024];
  int n = ::GetWindowTextA(control, text, sizeof text);
  // Blanks after a single line's text show nothing.
  if (format & DT_SINGLELINE)
    while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
  if (n == 0) return "";
  RECT client;
  ::GetClientRect(control, &client);
  HDC dc = ::GetDC(control);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(control, WM_GETFONT, 0, 0)));
  const int boxWidth = box ? ButtonBoxWidth(dc) : 0;
  RECT need = {0, 0, client.right - boxWidth, 0};
  ::DrawTextA(dc, text, n, &need, format);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  // A disabled text is drawn twice, the second copy one pixel right and down.
  const int needW = need.right + boxWidth + (::IsWindowEnabled(control) ? 0 : 1);
  // A single line is cut at its control's width; a wrapping text also loses
  // the lines below its control's height.
  const bool lost = (format & DT_WORDBREAK) && need.bottom > client.bottom;
  if (needW <= client.right && !lost) return "";
  return "id " + std::to_string(::GetDlgCtrlID(control)) + " \"" + text + "\": needs " +
         std::to_string(needW) + " x " + std::to_string(need.bottom) + ", has " +
         std::to_string(client.right) + " x " + std::to_string(client.bottom);
}

inline BOOL CALLBACK AddCutText(HWND control, LPARAM cut) {
  std::string s = CutText(control);
  if (!s.empty()) reinterpret_cast<std::vector<std::string>*>(cut)->push_back(s);
  return TRUE;
}

// The cut texts of every control inside `wnd`, shown or not.
inline std::vector<std::string> CutTexts(HWND wnd) {
  std::vector<std::string> cut;
  ::EnumChildWindows(wnd, &AddCutText, reinterpret_cast<LPARAM>(&cut));
  return cut;
}

}  // namespace textfit
