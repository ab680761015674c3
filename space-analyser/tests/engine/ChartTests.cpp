// Chart geometry, drawing order, colours and hit tests against a canvas that
// records what is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "space-analyser/engine/GraphDraw.h"
#include "space-analyser/tests/engine/RecordingCanvas.h"

using namespace enginetest;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

TGraphDraw Chart(std::initializer_list<std::int64_t> values, bool bar) {
  TGraphDraw g;
  g.Bar = bar;
  g.Total = 0;
  g.Max = 0;
  int i = 0;
  for (std::int64_t v : values) {
    TGraphItem item;
    item.Value = v;
    item.Label = "L" + std::to_string(i);
    item.ValueText = std::to_string(v) + "KB";
    item.Colour = 0x0000FF << (8 * (i++ % 3));
    g.Items.push_back(item);
    g.Total += static_cast<double>(v);
    g.Max = std::max(g.Max, static_cast<double>(v));
  }
  return g;
}

}  // namespace

TEST(PieChart, SpansMidAnglesAndTheBigItemFirst) {
  struct Case {
    std::initializer_list<std::int64_t> values;
    std::vector<double> spans, mids;  // degrees
    int ellipseItem;                  // -1: none
  } cases[] = {
      {{50, 30, 20}, {180, 108, 72}, {90, 234, 324}, -1},
      {{60, 40}, {216, 144}, {108, 288}, 0},
      {{30, 70}, {108, 252}, {54, 234}, 1},
      {{100}, {360}, {180}, 0},
  };
  for (const Case& c : cases) {
    TGraphDraw g = Chart(c.values, false);
    RecordingCanvas canvas;
    g.Draw(canvas, 0, 0, 216, 226, true, 1);
    SCOPED_TRACE(g.Items.size());
    for (std::size_t i = 0; i < g.Items.size(); ++i) {
      EXPECT_NEAR(g.Items[i].Span / kDeg, c.spans[i], 1e-9);
      EXPECT_NEAR(g.Items[i].MidAngle / kDeg, c.mids[i], 1e-9);
    }
    // Radius = min((216-16)/2, (226-26)/2) = 100; square 8..208 x 13..213.
    EXPECT_EQ(g.Radius, 100);
    EXPECT_EQ(g.PlotLeft, 8);
    EXPECT_EQ(g.PlotRight, 208);
    EXPECT_EQ(g.PlotTop, 13);
    EXPECT_EQ(g.PlotBottom, 213);
    EXPECT_EQ(g.CentreX, 108);
    EXPECT_EQ(g.CentreY, 113);
    auto ellipses = canvas.Of("ellipse");
    auto pies = canvas.Of("pie");
    if (c.ellipseItem < 0) {
      EXPECT_TRUE(ellipses.empty());
      EXPECT_EQ(pies.size(), g.Items.size());
    } else {
      ASSERT_EQ(ellipses.size(), 1u);
      EXPECT_EQ(canvas.calls.front().op, "ellipse");  // before every slice
      EXPECT_EQ(ellipses[0].brush, g.Items[c.ellipseItem].Colour);
      EXPECT_EQ(pies.size(), g.Items.size() - 1);
    }
  }
  // Slice ends: 60/40 paints the 40 item from 216 degrees to 360.
  TGraphDraw g = Chart({60, 40}, false);
  RecordingCanvas canvas;
  g.Draw(canvas, 0, 0, 216, 226, true, 1);
  Call pie = canvas.Of("pie").at(0);
  EXPECT_EQ(pie.x1, static_cast<int>(108 + 100 * std::cos(216 * kDeg)));
  EXPECT_EQ(pie.y1, static_cast<int>(113 - 100 * std::sin(216 * kDeg)));
  EXPECT_EQ(pie.x2, 208);
  EXPECT_EQ(pie.y2, 113);
  EXPECT_EQ(pie.brush, g.Items[1].Colour);
}

TEST(PieChart, LabelsSitAtTwoThirdsOfTheRadiusAndDeletedOnesAreCrossed) {
  TGraphDraw g = Chart({100}, false);
  g.Items[0].Label = "abc";  // 24 x 13
  g.Items[0].Deleted = true;
  RecordingCanvas canvas;
  g.Draw(canvas, 0, 0, 216, 226, false, 1);
  // Anchor at 180 degrees: (108 - 66.67, 113) -> box left 41 - 12 = 29, top 113 - 6 = 107.
  auto texts = canvas.Of("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].a, static_cast<int>(108 - 100 / 1.5 - 12));
  EXPECT_NEAR(texts[0].b, 107, 1);  // 113 - 6, less a rounding of sin(180 degrees)
  EXPECT_EQ(texts[0].c, texts[0].a + 24);
  EXPECT_EQ(texts[0].d, texts[0].b + 13);
  auto rects = canvas.Of("rect");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].a, texts[0].a - 2);  // m = 2 * pen width
  EXPECT_EQ(rects[0].d, texts[0].d + 2);
  auto lines = canvas.Of("line");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].a, texts[0].a);
  EXPECT_EQ(lines[0].b, texts[0].b);
  EXPECT_EQ(lines[0].c, texts[0].c);
  EXPECT_EQ(lines[0].d, texts[0].d);
  EXPECT_EQ(lines[1].b, texts[0].d);
  EXPECT_EQ(lines[1].d, texts[0].b);
  // The slice of a deleted item is cross-hatched in its colour.
  EXPECT_EQ(canvas.Of("ellipse").at(0).style, bsDiagCross);
  EXPECT_EQ(canvas.Of("ellipse").at(0).brush, g.Items[0].Colour);
}

TEST(BarChart, GeometryBoxesAndTexts) {
  TGraphDraw g = Chart({100, 50, 25, 0}, true);
  g.Items[1].Deleted = true;
  g.Selected = 2;
  RecordingCanvas canvas;
  canvas.PenColour = 0x123456;
  g.Draw(canvas, 10, 20, 216, 150, false, 2);
  // cw 8, ch 13: plot 18..218 wide, 46..138 high; bars 50 wide.
  EXPECT_EQ(g.PlotLeft, 18);
  EXPECT_EQ(g.PlotRight, 218);
  EXPECT_EQ(g.PlotTop, 46);
  EXPECT_EQ(g.PlotBottom, 138);
  EXPECT_EQ(g.BarWidth, 50);
  auto rects = canvas.Of("rect");
  ASSERT_EQ(rects.size(), 4u);
  const int tops[] = {137 - 92, 137 - 46, 137 - 23, 137};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rects[i].a, 18 + 50 * i);
    EXPECT_EQ(rects[i].c, 18 + 50 * (i + 1));
    EXPECT_EQ(rects[i].b, tops[i]);
    EXPECT_EQ(rects[i].d, 137);
    EXPECT_EQ(rects[i].pen, 0x123456u);  // the caller's pen
    EXPECT_EQ(rects[i].penWidth, 2);
  }
  EXPECT_EQ(rects[0].b, g.PlotTop - 1);  // the tallest reaches PlotTop - 1
  EXPECT_EQ(rects[1].style, bsDiagCross);
  EXPECT_EQ(rects[0].style, bsSolid);

  auto texts = canvas.Of("text");
  ASSERT_EQ(texts.size(), 8u);
  // Value box of bar 0: m = 4; from top - 14 - 4 to top - 4.
  EXPECT_EQ(texts[0].text, "100KB");
  EXPECT_EQ(texts[0].a, 22);
  EXPECT_EQ(texts[0].c, 64);
  EXPECT_EQ(texts[0].b, 45 - 14 - 4);
  EXPECT_EQ(texts[0].d, 45 - 4);
  EXPECT_EQ(texts[0].brush, clWindow);
  // Label box: from bottom + m to bottom + m + 19.
  EXPECT_EQ(texts[1].text, "L0");
  EXPECT_EQ(texts[1].b, 141);
  EXPECT_EQ(texts[1].d, 160);
  EXPECT_EQ(texts[2].text, "Del");
  EXPECT_EQ(texts[5].text, "L2");
  EXPECT_EQ(texts[5].brush, clActiveCaption);
  EXPECT_EQ(texts[5].font, clCaptionText);
  EXPECT_EQ(canvas.PenColour, 0x123456u);
}

TEST(Chart, BlackAndWhiteAndNoHighlight) {
  for (bool bar : {true, false}) {
    TGraphDraw g = Chart({60, 40}, bar);
    g.Colour = false;
    g.Items[1].Deleted = true;
    g.Selected = 0;
    RecordingCanvas canvas;
    g.Draw(canvas, 0, 0, 300, 300, true, 1);
    for (const Call& c : canvas.calls) {
      if (c.op == "rect" || c.op == "ellipse" || c.op == "pie" || c.op == "text") {
        EXPECT_EQ(c.brush, clWhite) << c.op;
        EXPECT_EQ(c.style, bsSolid) << c.op;
      }
      if (c.op == "text") {
        EXPECT_EQ(c.font, clBlack);
      }
    }
    bool del = false;
    for (const Call& c : canvas.Of("text")) del |= c.text == "Del";
    EXPECT_EQ(del, bar);
    if (!bar) {
      EXPECT_EQ(canvas.Of("line").size(), 2u);
    }
  }
}

TEST(Chart, BarHitTests) {
  struct Case {
    int items, x, y, expected;
  } cases[] = {
      // Plot 100 wide (W = 116 with cw 8): 4 items are 25 wide.
      {4, 8, 50, 0},
      {4, 32, 50, 0},
      {4, 33, 50, 1},
      {4, 107, 50, 3},
      {4, 108, 50, -1},  // PlotRight
      {4, 7, 50, -1},
      {4, 200, 50, -1},
      {4, 40, -500, 1},  // any height within the column
      // 3 items are 33 wide: x - PlotLeft 99 and 100 fall outside.
      {3, 8 + 98, 50, 2},
      {3, 8 + 99, 50, -1},
      {3, 8 + 100, 50, -1},
      {0, 20, 50, -1},
  };
  for (const Case& c : cases) {
    TGraphDraw g;
    for (int i = 0; i < c.items; ++i) g.Items.push_back(TGraphItem{});
    g.Max = 1;
    RecordingCanvas canvas;
    g.Draw(canvas, 0, 0, 116, 200, false, 1);
    g.HitTest(c.x, c.y);
    EXPECT_EQ(g.Selected, c.expected) << c.items << " items at " << c.x;
  }
  // More items than pixels: zero-width bars select nothing.
  TGraphDraw narrow;
  narrow.Items.resize(200);
  RecordingCanvas canvas;
  narrow.Draw(canvas, 0, 0, 116, 200, false, 1);
  EXPECT_EQ(narrow.BarWidth, 0);
  narrow.HitTest(20, 50);
  EXPECT_EQ(narrow.Selected, -1);
  EXPECT_TRUE(canvas.Of("rect").empty());
}

TEST(Chart, PieHitTests) {
  TGraphDraw g = Chart({50, 30, 20}, false);
  RecordingCanvas canvas;
  g.Draw(canvas, 0, 0, 216, 226, false, 1);  // centre 108,113, radius 100
  struct Case {
    int x, y, expected;
  } cases[] = {
      {108, 60, 0},    // above the centre: 90 degrees, dx = 0
      {150, 112, 0},   // just above 3 o'clock
      {150, 114, 2},   // just below 3 o'clock: 359 degrees
      {60, 113, 1},    // left, dy = 0: 180 degrees, in 180..288
      {108, 180, 1},   // below: 270 degrees
      {170, 170, 2},   // 317 degrees
      {207, 113, 0},   // inside near the edge at 0 degrees
      {208, 113, -1},  // on the circle
      {300, 300, -1},  // outside
  };
  for (const Case& c : cases) {
    g.HitTest(c.x, c.y);
    EXPECT_EQ(g.Selected, c.expected) << c.x << "," << c.y;
  }
  // Spans that do not reach the point's direction select nothing.
  g.Items[2].Span = 0;
  g.HitTest(170, 170);
  EXPECT_EQ(g.Selected, -1);
}

TEST(Chart, BoxesTooSmallDrawNothingAndSelectNothing) {
  for (bool bar : {true, false}) {
    for (int size : {0, 1, 8, 16, -5}) {
      TGraphDraw g = Chart({10, 20}, bar);
      RecordingCanvas canvas;
      g.Draw(canvas, 0, 0, size, size, false, 1);
      EXPECT_TRUE(canvas.calls.empty()) << bar << " " << size;
      g.HitTest(0, 0);
      EXPECT_EQ(g.Selected, -1);
      EXPECT_GE(g.Radius, 0);
    }
    // Wide enough for the items but too low to plot them, and the reverse:
    // nothing shows, so a click anywhere in the box selects nothing.
    for (auto [w, h] : {std::pair{300, 10}, std::pair{10, 300}}) {
      TGraphDraw g = Chart({10, 20}, bar);
      RecordingCanvas canvas;
      g.Draw(canvas, 0, 0, w, h, false, 1);
      EXPECT_TRUE(canvas.calls.empty()) << bar << " " << w << "x" << h;
      for (int x = 0; x < w; x += 5) {
        g.HitTest(x, h / 2);
        EXPECT_EQ(g.Selected, -1) << bar << " " << w << "x" << h << " at " << x;
      }
    }
    TGraphDraw empty;
    empty.Bar = bar;
    RecordingCanvas canvas;
    empty.Draw(canvas, 0, 0, 300, 300, false, 1);
    EXPECT_TRUE(canvas.calls.empty());
    empty.HitTest(150, 150);
    EXPECT_EQ(empty.Selected, -1);
  }
}

TEST(PieChart, SliceTooThinToShowIsNotPaintedAsAWholeEllipse) {
  // GDI paints a whole ellipse when a slice's two ends fall on one pixel.
  TGraphDraw g = Chart({100000000, 1, 1}, false);
  RecordingCanvas canvas;
  g.Draw(canvas, 0, 0, 216, 226, false, 1);
  EXPECT_EQ(canvas.Of("ellipse").size(), 1u);  // the big item only
  for (const Call& pie : canvas.Of("pie"))
    EXPECT_FALSE(pie.x1 == pie.x2 && pie.y1 == pie.y2) << "slice painted as a whole ellipse";
  EXPECT_GT(g.Items[1].Span, 0);
}
