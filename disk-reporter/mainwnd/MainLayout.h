#pragma once
// Fixed geometry and the small decisions of the main window, free of any
// window so they can be checked alone. Pixels are client pixels; "large"
// means a 120-dpi screen.
#include <cstdint>

namespace layout {

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
         (static_cast<std::uint32_t>(b) << 16);
}

constexpr int kWindowWidth = 515;
constexpr int kBarLeft = 182;  // bar outline x 182..254
constexpr int kBarRight = 254;
constexpr int kBarScale = 70;  // pixels of the filled part at 100 %
constexpr int kRowHeight = 20;
constexpr int kHoverLeft = 70;  // the rows' x range for hover tracking
constexpr int kHoverRight = 506;

// Top of row i's text band.
inline int RowTop(int i, bool large) { return (large ? 42 : 40) + kRowHeight * i; }
// Top of row i in hover coordinates.
inline int HoverRowTop(int i, bool large) { return (large ? 36 : 34) + kRowHeight * i; }
// The y just below n rows.
inline int RowsBottom(int n, bool large) { return RowTop(n, large); }

struct BarLook {
  int percent;         // used, whole percent, 0..100
  int filled;          // pixels of the used part, 0..70
  std::uint32_t fill;  // colour of the used part
  std::uint32_t edge;  // its right edge column
};
constexpr std::uint32_t kBarEmpty = Rgb(240, 240, 240);

// Green below 70 %, yellow to 89 %, red from 90 %. Used above total (a system
// that reports more free than total space the other way round) is clamped.
BarLook ComputeBar(double used, double total);

// Row-hover tracking of timer 106. `ticks` (0..4) counts the ticks spent on
// the same row; `rowY` is that row's HoverRowTop, 0 for none.
enum class HoverAction { kNone, kDrawFrame, kEraseFrame };
// One tick with the cursor at (x, y) in hover coordinates over `rows` rows.
HoverAction HoverTick(int& ticks, int& rowY, int x, int y, int rows, bool large);
// The row a click opens: the framed row, or -1.
int ClickedRow(int ticks, int rowY, int x, int rows);

// Whether the stored position is to be ignored and the window left centred:
// the centre marker, or a left or top edge within 20 pixels of the work
// area's right or bottom edge or beyond.
bool KeepCentred(int x, int y, int workRight, int workBottom);

}  // namespace layout
