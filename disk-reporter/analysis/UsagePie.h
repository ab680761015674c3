#pragma once
// Geometry of the Disk Analysis window's three-dimensional pie: the top face
// of each slice as a polygon from the centre along the rim, and the side wall
// of the part of the slice on the front half. Platform-free; the window
// draws the polygons as paths.
#include <cstdint>
#include <vector>

struct PiePoint {
  int x, y;
};

struct PieGeometry {
  int width, height;  // the box the pie is measured from
  int cx, cy;         // centre of the top face
  int rx, ry;         // radii
};

PieGeometry UsagePieGeometry(bool largeFonts);

constexpr double kPieFullTurn = 6.2831854;
constexpr double kPieStep = 0.01745329277777778;  // one degree
constexpr double kPieFrontStart = 1.57079635;     // 3 o'clock
constexpr double kPieFrontEnd = 4.71238905;       // 9 o'clock
constexpr int kPieWallDepth = 20;
constexpr int kPieColours = 17;

// Colours 1-16 of the legend lines, 17 of the free-space slice, as 0x00BBGGRR.
extern const std::uint32_t kSliceColours[kPieColours];
// A wall's colour: 80 less in each channel, 0 where the channel is 80 or less.
std::uint32_t PieWallColour(std::uint32_t colour);

// The rim point at angle `a` (0 at 12 o'clock, clockwise), `dy` pixels lower.
PiePoint PieRimPoint(const PieGeometry& g, double a, int dy = 0);

struct PieSlice {
  int colour;  // index into kSliceColours
  double start, end;
  std::vector<PiePoint> top;   // centre, rim from start to end; closes at the centre
  std::vector<PiePoint> wall;  // empty when the slice has nothing on the front half
};

// The slices of `fractions` (summing to 1): `lines` legend slices and, with
// `freeSlice`, the free-space slice last. A slice of no size draws nothing.
std::vector<PieSlice> BuildUsagePie(const PieGeometry& g, const double* fractions, int lines,
                                    bool freeSlice);
