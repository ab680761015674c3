#pragma once
// The look of the main window's own caption bar, free of the platform:
// colours as 0x00BBGGRR words, places in caption-bar pixels.
#include <array>
#include <cstdint>

namespace caption {

// Bands 2 pixels wide at x = 50, 52, ..., 510; left of them the base colour.
constexpr int kFirstBandX = 50;
constexpr int kBandWidth = 2;
constexpr int kBandCount = 231;
// The inactive look keeps the base colour in the bands left of this x.
constexpr int kInactiveRiseX = 124;

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
         (static_cast<std::uint32_t>(b) << 16);
}

// Lightness 0..240 of a colour: ((max + min) * 240 + 255) / 510.
int GetColorLightness(std::uint32_t colour);

// The colour each channel of the active look rises toward from `base`:
// (208, 132, 0) when red is strictly the largest channel, (0, 208, 132) when
// green is, else (0, 132, 208).
std::uint32_t ActiveTarget(std::uint32_t base);

// Each band's colour. Every channel rises by one per band while below its
// target (the active look's, or 208 from x = 124 on in the inactive look);
// a channel at or above its target stays.
std::array<std::uint32_t, kBandCount> CaptionBands(std::uint32_t base, bool active);

// The title's colour: the active look's caption text, but white when that
// is darker than lightness 90; the inactive look's text as it stands.
std::uint32_t TitleColour(bool active, std::uint32_t captionText, std::uint32_t inactiveText);

// The caption bar in window coordinates for a window of w x h pixels with
// frames of (frameX, frameY): inside the frame, its bottom at
// frameY + captionHeight - borderHeight but at least 20.
struct Rect {
  int left, top, right, bottom;
};
Rect CaptionRect(int w, int h, int frameX, int frameY, int captionHeight, int borderHeight);

// The close and minimise buttons for a caption bar w pixels wide and
// caption buttons cx x cy: close at (w - cx + 2, 2)-(w - 4, cy - 2), the
// minimise button cx - 5 to its left.
Rect CloseButton(int w, int cx, int cy);
Rect MinimiseButton(int w, int cx, int cy);

// A client point on a button while the mouse is captured: x within the
// button's edges, y from -(closeHeight + 2) to -2 (the caption above the
// client area), edges included.
bool OnButton(int x, int y, const Rect& button, int closeHeight);

}  // namespace caption
