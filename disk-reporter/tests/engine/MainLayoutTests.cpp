/*
 * Checks the arithmetic behind a main window with plain numbers, no window needed: filling and
 * colouring a usage bar, turning a resting mouse into a frame and a clicked row, and choosing
 * between a given position and centring. The hover state, a tick count and a row position, belongs
 * to the caller. HoverTick updates it and ClickedRow reads it, so the hover checks depend on the
 * order of the calls before them.
 */
#include <gtest/gtest.h>

#include "disk-reporter/mainwnd/MainLayout.h"

namespace {

using layout::Rgb;

// The filled length is cut to whole pixels out of 70: 69.99 of 100 gives 69 percent and 48 pixels,
// and 1 percent fills none. The colour changes exactly at 70 and at 90.
TEST(UsageBar, PercentPixelsAndColourBands) {
  const std::uint32_t green = Rgb(161, 240, 158), yellow = Rgb(232, 240, 144),
                      red = Rgb(240, 173, 175);
  struct Case {
    double used, total;
    int percent, filled;
    std::uint32_t fill;
  } cases[] = {
      {69.99, 100, 69, 48, green}, {70, 100, 70, 49, yellow}, {89.99, 100, 89, 62, yellow},
      {90, 100, 90, 63, red},      {1, 100, 1, 0, green},     {100, 100, 100, 70, red},
      {0, 100, 0, 0, green},       {250, 100, 100, 70, red},  // more used than total: clamped
      {5, 0, 0, 0, green},                                    // unreadable: nothing
  };
  for (const auto& c : cases) {
    layout::BarLook b = layout::ComputeBar(c.used, c.total);
    EXPECT_EQ(b.percent, c.percent) << c.used;
    EXPECT_EQ(b.filled, c.filled) << c.used;
    EXPECT_EQ(b.fill, c.fill) << c.used;
  }
  EXPECT_EQ(layout::ComputeBar(75, 100).edge, Rgb(190, 200, 100));
}

TEST(HoverTracking, FrameOnFourthTickOnceAndRowChanges) {
  using layout::HoverAction;
  struct {
    int ticks = 0, rowY = 0;
  } s;
  const int rows = 4;
  const int row2 = layout::HoverRowTop(2, false);  // 74
  EXPECT_EQ(row2, 74);
  HoverAction a[6];
  // Six ticks at one spot in row 2, five pixels below its top. The count ends at 4, so a mouse
  // that stays put gets no second frame.
  for (auto& x : a) x = layout::HoverTick(s.ticks, s.rowY, 100, row2 + 5, rows, false);
  EXPECT_EQ(a[0], HoverAction::kNone);
  EXPECT_EQ(a[2], HoverAction::kNone);
  EXPECT_EQ(a[3], HoverAction::kDrawFrame);  // the fourth tick
  EXPECT_EQ(a[4], HoverAction::kNone);       // drawn once
  EXPECT_EQ(a[5], HoverAction::kNone);
  EXPECT_EQ(s.ticks, 4);
  EXPECT_EQ(layout::ClickedRow(s.ticks, s.rowY, 100, rows), 2);

  // A move to row 3 restarts the count; a click before three ticks opens nothing.
  layout::HoverTick(s.ticks, s.rowY, 100, layout::HoverRowTop(3, false), rows, false);
  EXPECT_EQ(s.ticks, 0);
  EXPECT_EQ(layout::ClickedRow(s.ticks, s.rowY, 100, rows), -1);
  // An offset of 19 still belongs to row 3. The move above was its first tick, these two are the
  // second and third, and the next one draws.
  layout::HoverTick(s.ticks, s.rowY, 100, layout::HoverRowTop(3, false) + 19, rows, false);
  layout::HoverTick(s.ticks, s.rowY, 100, layout::HoverRowTop(3, false) + 19, rows, false);
  EXPECT_EQ(layout::HoverTick(s.ticks, s.rowY, 100, layout::HoverRowTop(3, false), rows, false),
            HoverAction::kDrawFrame);
  EXPECT_EQ(layout::ClickedRow(s.ticks, s.rowY, 69, rows), -1);  // outside the x range
  EXPECT_EQ(layout::ClickedRow(s.ticks, s.rowY, 506, rows), 3);

  // Leaving the x range erases the frame, once.
  EXPECT_EQ(layout::HoverTick(s.ticks, s.rowY, 507, row2, rows, false), HoverAction::kEraseFrame);
  EXPECT_EQ(layout::HoverTick(s.ticks, s.rowY, 507, row2, rows, false), HoverAction::kNone);
  // Below the last row counts as outside.
  EXPECT_EQ(layout::HoverTick(s.ticks, s.rowY, 100, layout::HoverRowTop(rows, false), rows, false),
            HoverAction::kNone);
  EXPECT_EQ(s.rowY, 0);
}

TEST(HoverTracking, LargeFontRowsGiveTheSameIndex) {
  for (int i = 0; i < 3; ++i) {
    struct {
      int ticks = 0, rowY = 0;
    } s;
    for (int t = 0; t < 4; ++t)
      layout::HoverTick(s.ticks, s.rowY, 200, layout::HoverRowTop(i, true), 3, true);
    // ClickedRow is not told the font, so rowY alone has to yield the index for either font.
    EXPECT_EQ(layout::ClickedRow(s.ticks, s.rowY, 200, 3), i);
  }
}

// Positions are kept up to 20 pixels short of the far edge: on a width of 1024, x = 1004 stays and
// 1005 is centred; on a height of 768, y = 749 is past the limit of 748.
TEST(Placement, CentreMarkerAndPositionsNearTheFarEdges) {
  struct Case {
    int x, y;
    bool centred;
  } cases[] = {
      {2000, 100, true},  {6000, 0, true},   {100, 100, false},
      {1004, 100, false}, {1005, 100, true}, {100, 749, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(layout::KeepCentred(c.x, c.y, 1024, 768), c.centred) << c.x << "," << c.y;
}

}  // namespace
