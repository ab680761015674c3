// The chart drawn by GDI into a bitmap: pixel probes of the bars, the pie's
// slices in their directions, hatching and the selection colours.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "space-analyser/engine/GdiChartCanvas.h"
#include "space-analyser/engine/GraphDraw.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr TColour kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// A white 32-bit top-down bitmap with the GUI font selected.
class Bitmap {
 public:
  Bitmap(int w, int h) : w_(w), h_(h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bmp_);
    oldFont_ = SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, w, h};
    FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Bitmap() {
    SelectObject(dc_, oldFont_);
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // The pixel as a COLORREF.
  COLORREF At(int x, int y) const {
    GdiFlush();
    std::uint32_t p = bits_[y * w_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Saved for a look at it: C:\shots\<name>.bmp becomes <build>/shots/<name>.png.
  void Save(const std::string& name) const {
    GdiFlush();
    CreateDirectoryA("C:\\shots", nullptr);
    std::FILE* f = std::fopen(("C:\\shots\\" + name + ".bmp").c_str(), "wb");
    if (!f) return;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof ih;
    ih.biWidth = w_;
    ih.biHeight = -h_;
    ih.biPlanes = 1;
    ih.biBitCount = 32;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + w_ * h_ * 4;
    std::fwrite(&fh, sizeof fh, 1, f);
    std::fwrite(&ih, sizeof ih, 1, f);
    std::fwrite(bits_, 4, static_cast<std::size_t>(w_) * h_, f);
    std::fclose(f);
  }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_, oldFont_;
  std::uint32_t* bits_ = nullptr;
};

TGraphDraw Chart(std::vector<std::int64_t> values, bool bar) {
  const TColour colours[] = {kRed, kGreen, kBlue};
  TGraphDraw g;
  g.Bar = bar;
  g.Total = 0;
  g.Max = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    TGraphItem item;
    item.Value = values[i];
    item.Label = "L" + std::to_string(i);
    item.ValueText = std::to_string(values[i]) + "KB";
    item.Colour = colours[i % 3];
    g.Items.push_back(item);
    g.Total += static_cast<double>(values[i]);
    g.Max = std::max(g.Max, static_cast<double>(values[i]));
  }
  return g;
}

// The pixel at `degrees` and `fraction` of the radius from the pie's centre.
COLORREF PieAt(const Bitmap& b, const TGraphDraw& g, double degrees, double fraction = 0.9) {
  int x = static_cast<int>(g.CentreX + fraction * g.Radius * std::cos(degrees * kDeg));
  int y = static_cast<int>(g.CentreY - fraction * g.Radius * std::sin(degrees * kDeg));
  return b.At(x, y);
}

}  // namespace

TEST(ChartPixels, PieSlicesLieInTheirDirections) {
  struct Case {
    std::vector<std::int64_t> values;
    std::vector<std::pair<double, TColour>> probes;  // direction in degrees, colour
  } cases[] = {
      {{50, 30, 20},
       {{10, kRed},
        {90, kRed},
        {170, kRed},
        {200, kGreen},
        {270, kGreen},
        {300, kBlue},
        {350, kBlue}}},
      // The 60 item is the ellipse painted first; the 40 slice covers 216..360.
      {{60, 40}, {{30, kRed}, {200, kRed}, {230, kGreen}, {340, kGreen}}},
      // The 70 item is last but painted first; the 30 slice covers 0..108.
      {{30, 70}, {{20, kRed}, {100, kRed}, {120, kGreen}, {300, kGreen}}},
      {{100}, {{0, kRed}, {90, kRed}, {250, kRed}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    Bitmap b(300, 300);
    TGraphDraw g = Chart(c.values, false);
    {
      TGdiChartCanvas canvas(b.dc());
      g.Draw(canvas, 0, 0, 300, 300, false, 1);
    }
    b.Save("engine-pie-" + std::to_string(n++));
    EXPECT_GT(g.Radius, 100);
    for (const auto& p : c.probes)
      EXPECT_EQ(PieAt(b, g, p.first), p.second) << c.values.size() << " items at " << p.first;
    EXPECT_EQ(b.At(2, 2), RGB(255, 255, 255));  // outside the pie
    // The hit test agrees with what was painted.
    for (const auto& p : c.probes) {
      int x = static_cast<int>(g.CentreX + 0.9 * g.Radius * std::cos(p.first * kDeg));
      int y = static_cast<int>(g.CentreY - 0.9 * g.Radius * std::sin(p.first * kDeg));
      g.HitTest(x, y);
      ASSERT_GE(g.Selected, 0);
      EXPECT_EQ(g.Items[g.Selected].Colour, p.second) << p.first;
    }
  }
}

TEST(ChartPixels, DeletedSliceIsHatchedInItsColourOverTheWindowColour) {
  Bitmap b(300, 300);
  TGraphDraw g = Chart({60, 40}, false);
  g.Items[1].Deleted = true;
  {
    TGdiChartCanvas canvas(b.dc());
    g.Draw(canvas, 0, 0, 300, 300, false, 1);
  }
  b.Save("engine-pie-deleted");
  // A block inside the deleted slice holds hatch lines and gaps, and none of
  // the big item's red shows through the gaps.
  int cx = static_cast<int>(g.CentreX + 0.85 * g.Radius * std::cos(290 * kDeg));
  int cy = static_cast<int>(g.CentreY - 0.85 * g.Radius * std::sin(290 * kDeg));
  int green = 0, window = 0, red = 0;
  for (int y = cy - 6; y <= cy + 6; ++y)
    for (int x = cx - 6; x <= cx + 6; ++x) {
      COLORREF p = b.At(x, y);
      green += p == kGreen;
      window += p == GetSysColor(COLOR_WINDOW);
      red += p == kRed;
    }
  EXPECT_GT(green, 10);
  EXPECT_GT(window, 10);
  EXPECT_EQ(red, 0);
}

TEST(ChartPixels, BarsAndSelectionColours) {
  for (bool noHighlight : {false, true}) {
    Bitmap b(300, 200);
    TGraphDraw g = Chart({100, 50, 25}, true);
    g.Selected = 1;
    {
      TGdiChartCanvas canvas(b.dc());
      g.Draw(canvas, 0, 0, 300, 200, noHighlight, 1);
    }
    b.Save(noHighlight ? "engine-bars-plain" : "engine-bars-selected");
    const int bottom = g.PlotBottom - 1;
    for (int i = 0; i < 3; ++i) {
      int x = g.PlotLeft + i * g.BarWidth + g.BarWidth / 2;
      EXPECT_EQ(b.At(x, bottom - 4), g.Items[i].Colour) << i;
      int top = bottom + static_cast<int>((g.PlotTop - g.PlotBottom) * (g.Items[i].Value / 100.0));
      EXPECT_EQ(b.At(x, top + 3), g.Items[i].Colour) << i;
      if (i > 0) {
        EXPECT_EQ(b.At(x, g.PlotTop + 2), RGB(255, 255, 255)) << "above bar " << i;
      }
    }
    // The right part of bar 1's label box, beyond its short text.
    int x = g.PlotLeft + 2 * g.BarWidth - 2 * 1 - 3;
    int y = bottom + 2 + 3;
    EXPECT_EQ(b.At(x, y), GetSysColor(noHighlight ? COLOR_WINDOW : COLOR_ACTIVECAPTION));
  }
}
