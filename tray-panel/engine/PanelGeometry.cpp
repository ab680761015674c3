/*
 * Computes where the panel goes, either beside the caption buttons of a window or at a corrected
 * stored place. Both functions work on plain numbers and leave the moving to the caller.
 */
#include "tray-panel/engine/PanelGeometry.h"

#include <algorithm>

namespace lumibar {

std::optional<PanelPoint> AutoPosition(const PanelRect& panel, const PanelRect& fg, bool level2,
                                       int screenWidth, int pixelsPerInch) {
  if (level2 && !(panel.bottom >= fg.top && panel.left <= fg.right)) return std::nullopt;
  PanelPoint p;
  p.top = std::max(fg.top, 0) + 2;
  int x = fg.right - pixelsPerInch * 56 / 96;
  if (x > screenWidth) x = screenWidth;
  p.left = x - panel.Width();
  return p;
}

PanelPoint CorrectStoredPosition(int left, int top, int panelWidth, int panelHeight,
                                 int screenWidth, int screenHeight, const PanelRect& vs) {
  // On a 1024-pixel screen a left of 5000 becomes 1024 - 341 = 683.
  if (left > screenWidth - 10) left = screenWidth - screenWidth / 3;
  if (top > screenHeight - 10) top = 0;
  // A panel without a size yet still counts as one pixel in the overlap test.
  int w = std::max(panelWidth, 1), h = std::max(panelHeight, 1);
  bool meets = left < vs.right && left + w > vs.left && top < vs.bottom && top + h > vs.top;
  if (!meets) {
    left = 380 > screenWidth - 10 ? screenWidth - screenWidth / 3 : 380;
    top = 0;
  }
  return {left, top};
}

}  // namespace lumibar
