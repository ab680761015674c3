#include <gtest/gtest.h>

#include <cmath>

#include "disk-reporter/analysis/UsagePie.h"

TEST(UsagePie, GeometryAndRimPoints) {
  const PieGeometry n = UsagePieGeometry(false), l = UsagePieGeometry(true);
  EXPECT_EQ(n.rx, 80);
  EXPECT_EQ(n.ry, 29);
  EXPECT_EQ(l.rx, 132);
  EXPECT_EQ(l.ry, 41);
  struct Case {
    bool large;
    double a;
    int dy, x, y;
  } cases[] = {
      {false, 0, 0, 434, 243},
      {true, 0, 0, 576, 297},
      {false, kPieFrontStart, 0, 514, 272},  // a hair past 3 o'clock: truncated, not rounded
      {false, 3.14159265, 20, 434, 321},
      {false, 4.0, 0, 373, 290},
  };
  for (const Case& c : cases) {
    const PiePoint p = PieRimPoint(c.large ? l : n, c.a, c.dy);
    EXPECT_EQ(p.x, c.x) << c.a;
    EXPECT_EQ(p.y, c.y) << c.a;
  }
}

TEST(UsagePie, WallColours) {
  struct Case {
    std::uint32_t in, out;
  } cases[] = {{0x0000F000, 0x0000A000}, {0x00E6E6E6, 0x00969696}, {0x00FF5150, 0x00AF0100}};
  for (const Case& c : cases) EXPECT_EQ(PieWallColour(c.in), c.out);
  EXPECT_EQ(PieWallColour(kSliceColours[2]), 0x0000A000u);  // (0, 240, 0) -> (0, 160, 0)
}

TEST(UsagePie, SlicesAndWalls) {
  const PieGeometry g = UsagePieGeometry(false);
  // One slice of the whole pie: the rim from 12 o'clock round, the whole front wall.
  const double whole[17] = {1.0};
  auto slices = BuildUsagePie(g, whole, 1, false);
  ASSERT_EQ(slices.size(), 1u);
  EXPECT_EQ(slices[0].top.front().x, g.cx);
  EXPECT_EQ(slices[0].top.front().y, g.cy);
  EXPECT_EQ(slices[0].top[1].y, g.cy - g.ry);
  EXPECT_GE(slices[0].top.size(), 361u);
  ASSERT_FALSE(slices[0].wall.empty());
  EXPECT_EQ(slices[0].wall.front().x, g.cx + g.rx);  // 3 o'clock ...
  EXPECT_EQ(slices[0].wall.back().x, g.cx + g.rx);
  EXPECT_EQ(slices[0].wall.back().y, slices[0].wall.front().y + kPieWallDepth);  // ... 20 lower
  int lowest = 0;
  for (const PiePoint& p : slices[0].wall) lowest = std::max(lowest, p.y);
  EXPECT_EQ(lowest, g.cy + g.ry + kPieWallDepth - 1);  // one degree steps truncate below 1

  // Walls only where a slice crosses the front half.
  struct Case {
    double from, to;
    bool wall;
  } cases[] = {{4.8, 6.2, false}, {1.0, 2.0, true}, {3.0, 5.0, true}, {0.0, 1.5, false}};
  for (const Case& c : cases) {
    const double f[17] = {c.from / kPieFullTurn, (c.to - c.from) / kPieFullTurn,
                          1 - c.to / kPieFullTurn};
    slices = BuildUsagePie(g, f, 3, false);
    const PieSlice* mid = nullptr;
    for (const PieSlice& s : slices)
      if (s.colour == 1) mid = &s;
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(!mid->wall.empty(), c.wall) << c.from;
  }

  // A slice of nothing draws nothing; the free slice comes last in colour 17.
  const double withFree[17] = {0.5, 0.0, 0.25, 0.25};
  slices = BuildUsagePie(g, withFree, 3, true);
  ASSERT_EQ(slices.size(), 3u);
  EXPECT_EQ(slices[0].colour, 0);
  EXPECT_EQ(slices[1].colour, 2);
  EXPECT_EQ(slices[2].colour, 16);
  EXPECT_NEAR(slices[2].end, kPieFullTurn, 1e-9);
  // Neighbouring slices meet: each rim ends where the next begins.
  EXPECT_EQ(slices[0].top.back().x, slices[1].top[1].x);
  EXPECT_EQ(slices[0].top.back().y, slices[1].top[1].y);
}
