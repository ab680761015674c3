#include <gtest/gtest.h>

#include "disk-reporter/mainwnd/CaptionLook.h"

namespace {

using caption::Rgb;

std::uint32_t BandAt(const std::array<std::uint32_t, caption::kBandCount>& bands, int x) {
  return bands[static_cast<std::size_t>((x - caption::kFirstBandX) / caption::kBandWidth)];
}

TEST(CaptionGradient, ActiveLookRisesTowardTheTargetOfTheLargestChannel) {
  // Navy: blue largest, toward (0, 132, 208).
  auto navy = caption::CaptionBands(Rgb(0, 0, 128), true);
  EXPECT_EQ(BandAt(navy, 50), Rgb(0, 1, 129));
  EXPECT_EQ(BandAt(navy, 206), Rgb(0, 79, 207));
  EXPECT_EQ(BandAt(navy, 208), Rgb(0, 80, 208));
  EXPECT_EQ(BandAt(navy, 310), Rgb(0, 131, 208));
  EXPECT_EQ(BandAt(navy, 312), Rgb(0, 132, 208));
  EXPECT_EQ(BandAt(navy, 510), Rgb(0, 132, 208));

  const struct {
    std::uint32_t base, target;
  } targets[] = {
      {Rgb(128, 0, 0), Rgb(208, 132, 0)},   {Rgb(0, 128, 0), Rgb(0, 208, 132)},
      {Rgb(100, 100, 50), Rgb(0, 132, 208)},  // a tie for the largest: the blue target
      {Rgb(10, 90, 90), Rgb(0, 132, 208)},     {Rgb(128, 128, 128), Rgb(0, 132, 208)},
  };
  for (const auto& t : targets) EXPECT_EQ(caption::ActiveTarget(t.base), t.target) << t.base;
  // Dark red: red and green rise, blue stays at 0; a channel above its target stays.
  auto red = caption::CaptionBands(Rgb(128, 0, 0), true);
  EXPECT_EQ(BandAt(red, 50), Rgb(129, 1, 0));
  EXPECT_EQ(BandAt(red, 510), Rgb(208, 132, 0));
  auto bright = caption::CaptionBands(Rgb(250, 140, 30), true);
  EXPECT_EQ(BandAt(bright, 510), Rgb(250, 140, 30));
}

TEST(CaptionGradient, InactiveLookStaysUntil122ThenRisesTo208) {
  auto grey = caption::CaptionBands(Rgb(128, 128, 128), false);
  EXPECT_EQ(BandAt(grey, 50), Rgb(128, 128, 128));
  EXPECT_EQ(BandAt(grey, 122), Rgb(128, 128, 128));
  EXPECT_EQ(BandAt(grey, 124), Rgb(129, 129, 129));
  EXPECT_EQ(BandAt(grey, 124 + 2 * 79), Rgb(208, 208, 208));
  EXPECT_EQ(BandAt(grey, 510), Rgb(208, 208, 208));
  auto mixed = caption::CaptionBands(Rgb(220, 10, 207), false);
  EXPECT_EQ(BandAt(mixed, 124), Rgb(220, 11, 208));
  EXPECT_EQ(BandAt(mixed, 510), Rgb(220, 204, 208));  // 194 bands of rise
}

TEST(CaptionGradient, LightnessAndTitleColour) {
  const struct {
    std::uint32_t colour;
    int lightness;
  } cases[] = {{Rgb(0, 0, 0), 0},      {Rgb(255, 255, 255), 240}, {Rgb(0, 0, 128), 60},
               {Rgb(255, 0, 0), 120},  {Rgb(191, 0, 0), 90},     {Rgb(189, 0, 0), 89}};
  for (const auto& c : cases) EXPECT_EQ(caption::GetColorLightness(c.colour), c.lightness);
  const std::uint32_t white = Rgb(255, 255, 255), dark = Rgb(0, 0, 64), light = Rgb(191, 0, 0);
  EXPECT_EQ(caption::TitleColour(true, dark, dark), white);
  EXPECT_EQ(caption::TitleColour(true, light, dark), light);
  EXPECT_EQ(caption::TitleColour(false, light, dark), dark);  // inactive: as it stands
}

TEST(CaptionGeometry, BarButtonsAndTheCapturedBand) {
  caption::Rect r = caption::CaptionRect(515, 200, 3, 3, 19, 1);
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.top, 3);
  EXPECT_EQ(r.right, 512);
  EXPECT_EQ(r.bottom, 21);
  EXPECT_EQ(caption::CaptionRect(515, 200, 1, 1, 15, 1).bottom, 20);  // at least 20

  caption::Rect c = caption::CloseButton(509, 18, 18);
  EXPECT_EQ(c.left, 493);
  EXPECT_EQ(c.top, 2);
  EXPECT_EQ(c.right, 505);
  EXPECT_EQ(c.bottom, 16);
  caption::Rect m = caption::MinimiseButton(509, 18, 18);
  EXPECT_EQ(m.left, 480);
  EXPECT_EQ(m.right, 492);
  const int h = c.bottom - c.top;
  const struct {
    int x, y;
    bool on;
  } points[] = {{493, -2, true},  {505, -16, true}, {499, -1, false},
                {499, -17, false}, {492, -5, false}, {506, -5, false}};
  for (const auto& p : points) EXPECT_EQ(caption::OnButton(p.x, p.y, c, h), p.on) << p.x << "," << p.y;
}

}  // namespace
