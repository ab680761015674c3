#pragma once
// Texts a control cannot show whole: each static text, check box and
// radio button of a window (its pages included) measured in the control's
// own font against its client area, as the control draws it. Word-wrapping
// statics count the lines DrawText breaks the text into; statics without
// word wrap and buttons the text's single-line width. A group box's title is
// read off the box's own drawing.
#include <windows.h>

#include <algorithm>
#include <map>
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

inline std::string Described(HWND control, const char* text) {
  return "id " + std::to_string(::GetDlgCtrlID(control)) + " \"" + text + "\"";
}

// A control's client area as the control draws it into a bitmap prefilled
// with a colour it never uses (WM_PRINTCLIENT): what is not `kBlank` is the
// control's own drawing.
class Printed {
 public:
  static constexpr COLORREF kBlank = RGB(255, 0, 255);

  explicit Printed(HWND control) {
    ::GetClientRect(control, &client_);
    HDC screen = ::GetDC(control);
    dc_ = ::CreateCompatibleDC(screen);
    bitmap_ = ::CreateCompatibleBitmap(screen, client_.right, client_.bottom);
    ::ReleaseDC(control, screen);
    old_ = ::SelectObject(dc_, bitmap_);
    HBRUSH blank = ::CreateSolidBrush(kBlank);
    ::FillRect(dc_, &client_, blank);
    ::DeleteObject(blank);
    ::SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
  }
  ~Printed() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
  }
  Printed(const Printed&) = delete;
  Printed& operator=(const Printed&) = delete;

  int Width() const { return client_.right; }
  int Height() const { return client_.bottom; }
  COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }

 private:
  RECT client_ = {};
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// The top of a group box as the box draws it. The box clears its frame's
// top line behind the title and draws the title there; around the box it
// leaves the bitmap blank or paints its parent's background (a themed box).
struct GroupTop {
  bool framed = false;  // the top line shows at the right end, inside the corner
  int resumes = 0;      // the first column of the line after the title
  int lastInk = -1;     // the title's rightmost inked column
};

inline GroupTop ReadGroupTop(HWND group, int band) {
  const Printed box(group);
  GroupTop top;
  const int probe = box.Width() - 8;  // clear of a rounded corner
  band = std::min(band, box.Height());
  if (probe < 2 || band < 1) return top;
  // The rows of the frame's top lines are those whose colour at the right
  // end differs from the topmost row's: the box's background.
  std::vector<COLORREF> frame(static_cast<std::size_t>(band), CLR_INVALID);
  int line = -1;
  for (int y = 0; y < band; ++y)
    if (box.At(probe, y) != box.At(probe, 0)) {
      frame[static_cast<std::size_t>(y)] = box.At(probe, y);
      if (line < 0) line = y;
    }
  if (line < 0) return top;
  top.framed = true;
  const COLORREF lineColour = frame[static_cast<std::size_t>(line)];
  top.resumes = probe + 1;
  while (top.resumes > 0 && box.At(top.resumes - 1, line) == lineColour) --top.resumes;
  // The title's background is the colour most of the band left of there
  // shows (inside the left corner's lines); its ink any colour but that,
  // the blank and the lines' own.
  std::map<COLORREF, int> counts;
  for (int x = 2; x < top.resumes; ++x)
    for (int y = 0; y < band; ++y) ++counts[box.At(x, y)];
  COLORREF background = Printed::kBlank;
  int most = 0;
  for (const auto& [colour, n] : counts)
    if (colour != Printed::kBlank && n > most) most = n, background = colour;
  for (int x = 2; x < top.resumes; ++x)
    for (int y = 0; y < band; ++y) {
      const COLORREF c = box.At(x, y);
      if (c != Printed::kBlank && c != background && c != frame[static_cast<std::size_t>(y)])
        top.lastInk = x;
    }
  return top;
}

// A group box's title shows whole when the box draws all of it (as far as
// it draws the same title with blanks after it, whose gap nothing can
// outrun) and at least one clear column lies between its last ink and the
// line. A font whose glyphs draw wider than they measure makes the title
// outrun the gap the box clears for its measured width: cut, or touching
// the line.
inline std::string CutGroupTitle(HWND group, const char* text) {
  HDC dc = ::GetDC(group);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(group, WM_GETFONT, 0, 0)));
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(group, dc);
  const GroupTop shown = ReadGroupTop(group, tm.tmHeight);
  ::SetWindowTextA(group, (std::string(text) + "        ").c_str());
  const GroupTop whole = ReadGroupTop(group, tm.tmHeight);
  ::SetWindowTextA(group, text);
  if (!shown.framed) return Described(group, text) + ": no frame line right of the title";
  if (shown.lastInk < whole.lastInk)
    return Described(group, text) + ": title cut at x " + std::to_string(shown.lastInk + 1) +
           ", drawn whole to x " + std::to_string(whole.lastInk);
  if (shown.lastInk < shown.resumes - 1) return "";
  return Described(group, text) + ": title drawn to x " + std::to_string(shown.lastInk) +
         ", frame line resumes at x " + std::to_string(shown.resumes);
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
  } else if ((style & BS_TYPEMASK) == BS_GROUPBOX) {
    char text[1024];
    if (::GetWindowTextA(control, text, sizeof text) == 0) return "";
    return CutGroupTitle(control, text);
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
  return Described(control, text) + ": needs " + std::to_string(needW) + " x " +
         std::to_string(need.bottom) + ", has " + std::to_string(client.right) + " x " +
         std::to_string(client.bottom);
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
