/*
 * Works out the colours and places of a self-drawn caption bar from plain numbers, with no state
 * and no platform calls. CaptionBands builds a gradient by raising the base colour toward
 * ActiveTarget or a grey, and the rectangle functions derive one button from the other. The
 * callers do the drawing.
 */
#include "disk-reporter/mainwnd/CaptionLook.h"

#include <algorithm>

namespace caption {
namespace {

int Channel(std::uint32_t c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); }

}  // namespace

int GetColorLightness(std::uint32_t colour) {
  const int r = Channel(colour, 0), g = Channel(colour, 1), b = Channel(colour, 2);
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  return ((hi + lo) * 240 + 255) / 510;
}

std::uint32_t ActiveTarget(std::uint32_t base) {
  const int r = Channel(base, 0), g = Channel(base, 1), b = Channel(base, 2);
  if (r > g && r > b) return Rgb(208, 132, 0);
  if (g > r && g > b) return Rgb(0, 208, 132);
  return Rgb(0, 132, 208);
}

std::array<std::uint32_t, kBandCount> CaptionBands(std::uint32_t base, bool active) {
  const std::uint32_t target = active ? ActiveTarget(base) : Rgb(208, 208, 208);
  // The steps carry over from band to band. An inactive base channel of 192 stays 192 up to x =
  // 122, is 193 at x = 124 and stops at 208 at x = 154.
  int step[3] = {0, 0, 0};
  std::array<std::uint32_t, kBandCount> bands{};
  for (int i = 0; i < kBandCount; ++i) {
    const int x = kFirstBandX + kBandWidth * i;
    if (active || x >= kInactiveRiseX)
      for (int c = 0; c < 3; ++c)
        if (Channel(base, c) + step[c] < Channel(target, c)) ++step[c];
    bands[static_cast<std::size_t>(i)] =
        Rgb(Channel(base, 0) + step[0], Channel(base, 1) + step[1], Channel(base, 2) + step[2]);
  }
  return bands;
}

std::uint32_t TitleColour(bool active, std::uint32_t captionText, std::uint32_t inactiveText) {
  if (!active) return inactiveText;
  return GetColorLightness(captionText) < 90 ? Rgb(255, 255, 255) : captionText;
}

Rect CaptionRect(int w, int h, int frameX, int frameY, int captionHeight, int borderHeight) {
  (void)h;
  const int top = frameY;
  return {frameX, top, w - frameX, std::max(top + captionHeight - borderHeight, 20)};
}

Rect CloseButton(int w, int cx, int cy) { return {w - cx + 2, 2, w - 4, cy - 2}; }

Rect MinimiseButton(int w, int cx, int cy) {
  const Rect c = CloseButton(w, cx, cy);
  // With w = 500 and cx = 18 the close button spans 484 to 496 and this one 471 to 483.
  return {c.left - (cx - 5), c.top, c.right - (cx - 5), c.bottom};
}

bool OnButton(int x, int y, const Rect& button, int closeHeight) {
  return x >= button.left && x <= button.right && y >= -(closeHeight + 2) && y <= -2;
}

}  // namespace caption
