/*
 * Turns numbers into display decisions without touching a window. ComputeBar gives the usage bar's
 * size and colours, and KeepCentred judges a stored position. HoverTick keeps the caller's ticks
 * and rowY from one timer tick to the next, and ClickedRow later reads the same pair.
 */
#include "disk-reporter/mainwnd/MainLayout.h"

#include <algorithm>

#include "disk-reporter/settings/SettingsGlobals.h"

namespace layout {

BarLook ComputeBar(double used, double total) {
  BarLook b{0, 0, 0, 0};
  if (total > 0 && used > 0) {
    double u = std::min(used, total);
    // Both casts round down: 50 of 200 gives 25 percent and 17 pixels, and 89.9 percent stays
    // yellow.
    b.percent = std::clamp(static_cast<int>(u * 100 / total), 0, 100);
    b.filled = std::clamp(static_cast<int>(u * kBarScale / total), 0, kBarScale);
  }
  if (b.percent < 70) {
    b.fill = Rgb(161, 240, 158);
    b.edge = Rgb(120, 200, 120);
  } else if (b.percent < 90) {
    b.fill = Rgb(232, 240, 144);
    b.edge = Rgb(190, 200, 100);
  } else {
    b.fill = Rgb(240, 173, 175);
    b.edge = Rgb(200, 130, 130);
  }
  return b;
}

HoverAction HoverTick(int& ticks, int& rowY, int x, int y, int rows, bool large) {
  int found = -1;
  for (int i = 0; i < rows; ++i) {
    int top = HoverRowTop(i, large);
    if (y >= top && y <= top + 19) {
      found = i;
      break;
    }
  }
  if (found >= 0 && x >= kHoverLeft && x <= kHoverRight) {
    int top = HoverRowTop(found, large);
    if (top == rowY) {
      // Stopping at 4 lets the value 3 occur once per stay, so the frame is drawn once.
      if (ticks != 4) ++ticks;
    } else {
      ticks = 0;
      rowY = top;
    }
    return ticks == 3 ? HoverAction::kDrawFrame : HoverAction::kNone;
  }
  if (rowY != 0) {
    rowY = 0;
    return HoverAction::kEraseFrame;
  }
  return HoverAction::kNone;
}

int ClickedRow(int ticks, int rowY, int x, int rows) {
  if (x < kHoverLeft || x > kHoverRight || rowY == 0 || ticks < 3) return -1;
  // Large rows start at 36, but the division drops the extra 2: 76 gives 42 / 20 = 2.
  int i = (rowY - 34) / kRowHeight;
  return i >= 0 && i < rows ? i : -1;
}

bool KeepCentred(int x, int y, int workRight, int workBottom) {
  return x == kCentreWindow || x > workRight - 20 || y > workBottom - 20;
}

}  // namespace layout
