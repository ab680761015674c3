#pragma once
// Platform-free placement of the panel: auto-position into the caption bar
// of the window in front, and the correction of a stored position.
#include <optional>

namespace lumibar {

struct PanelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct PanelPoint {
  int left = 0, top = 0;
};

// Where the panel goes for a foreground window at `fg`: its top 2 pixels
// below the window's top (or the screen's), its right edge left of the
// window's right edge by 56 pixels at 96 pixels per inch (the caption
// buttons), at most at the screen's width. With `level2` the panel moves only
// when its bottom edge is at or below the window's top edge and its left edge
// not right of the window's right edge.
std::optional<PanelPoint> AutoPosition(const PanelRect& panel, const PanelRect& fg, bool level2,
                                       int screenWidth, int pixelsPerInch);

// The stored position, corrected as loaded: a left beyond screen width - 10
// becomes width - width div 3, a top beyond screen height - 10 becomes 0.
// Then, when the panel (of the given size) meets no part of `virtualScreen`
// (every monitor), it is put at the default place, so it can be reached.
PanelPoint CorrectStoredPosition(int left, int top, int panelWidth, int panelHeight,
                                 int screenWidth, int screenHeight, const PanelRect& virtualScreen);

}  // namespace lumibar
