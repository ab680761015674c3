#include "disk-reporter/analysis/UsagePie.h"

#include <cmath>

namespace {
constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
}  // namespace

const std::uint32_t kSliceColours[kPieColours] = {
    Rgb(0, 0, 255),     Rgb(255, 0, 255),   Rgb(0, 240, 0),     Rgb(0, 255, 255),
    Rgb(255, 0, 0),     Rgb(255, 255, 0),   Rgb(255, 190, 127), Rgb(100, 180, 255),
    Rgb(255, 150, 15),  Rgb(255, 60, 140),  Rgb(160, 255, 160), Rgb(250, 180, 180),
    Rgb(190, 180, 255), Rgb(255, 240, 220), Rgb(170, 255, 100), Rgb(255, 140, 255),
    Rgb(230, 230, 230),
};

PieGeometry UsagePieGeometry(bool largeFonts) {
  PieGeometry g =
      largeFonts ? PieGeometry{330, 205, 576, 338, 0, 0} : PieGeometry{200, 145, 434, 272, 0, 0};
  g.rx = static_cast<int>(0.4 * g.width);
  g.ry = static_cast<int>(0.2 * g.height);
  return g;
}

std::uint32_t PieWallColour(std::uint32_t c) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned v = (c >> shift) & 0xFF;
    out |= (v > 80 ? v - 80 : 0) << shift;
  }
  return out;
}

PiePoint PieRimPoint(const PieGeometry& g, double a, int dy) {
  return PiePoint{static_cast<int>(g.cx + std::sin(a) * g.rx),
                  static_cast<int>(g.cy - std::cos(a) * g.ry + dy)};
}

namespace {
// Rim points from `from` to `to` in whole steps, then `to` itself, so
// neighbouring slices meet without a gap.
void AddRim(std::vector<PiePoint>& out, const PieGeometry& g, double from, double to, int dy) {
  int k = 0;
  for (double a = from; a <= to; a = from + ++k * kPieStep) out.push_back(PieRimPoint(g, a, dy));
  const PiePoint last = PieRimPoint(g, to, dy);
  if (out.empty() || out.back().x != last.x || out.back().y != last.y) out.push_back(last);
}
}  // namespace

std::vector<PieSlice> BuildUsagePie(const PieGeometry& g, const double* fractions, int lines,
                                    bool freeSlice) {
  std::vector<PieSlice> slices;
  const int n = lines + (freeSlice ? 1 : 0);
  double s = 0;
  for (int i = 0; i < n; ++i) {
    const double f = fractions[i] > 0 ? fractions[i] : 0;
    double e = s + f * kPieFullTurn;
    if (e > kPieFullTurn) e = kPieFullTurn;
    if (e > s) {
      PieSlice slice;
      slice.colour = freeSlice && i == n - 1 ? kPieColours - 1 : i;
      slice.start = s;
      slice.end = e;
      slice.top.push_back({g.cx, g.cy});
      AddRim(slice.top, g, s, e, 0);
      if (e > kPieFrontStart && s < kPieFrontEnd) {
        const double a1 = s < kPieFrontStart ? kPieFrontStart : s;
        const double a2 = e > kPieFrontEnd ? kPieFrontEnd : e;
        AddRim(slice.wall, g, a1, a2, 0);
        std::vector<PiePoint> lower;
        AddRim(lower, g, a1, a2, kPieWallDepth);
        slice.wall.insert(slice.wall.end(), lower.rbegin(), lower.rend());
      }
      slices.push_back(std::move(slice));
    }
    s = e;
  }
  return slices;
}
