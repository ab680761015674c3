#pragma once
// The chart: a list of items drawn as bars or as a pie into any box of any
// canvas, and the hit test against the last drawing. Owns its items; each
// item borrows the view node it stands for. Platform-free.
#include <cstdint>
#include <string>
#include <vector>

#include "space-analyser/engine/ChartCanvas.h"

struct TDisplayItem;

// One bar or slice.
struct TGraphItem {
  std::string Label;                 // under the bar / in the slice's label box
  std::string ValueText;             // above the bar
  std::int64_t Value = 0;            // bytes; bar height and slice angle follow it
  TColour Colour = clWhite;          // fill in colour mode
  TBrushStyle BrushStyle = bsSolid;  // fill pattern in colour mode when not deleted
  bool Deleted = false;
  TDisplayItem* DisplayItem = nullptr;  // borrowed; none for a "Misc" item
  double MidAngle = 0;  // radians, middle of the slice (written by each pie drawing)
  double Span = 0;      // radians, size of the slice (written by each pie drawing)
};

class TGraphDraw {
 public:
  bool Bar = true;                // bars; false: pie
  std::string Title;              // caption of the shown node (not drawn here)
  double Total = 100.0;           // sum of the values: the pie's scale
  double Max = 100.0;             // largest value: the bars' scale
  std::vector<TGraphItem> Items;  // drawn in this order
  std::int32_t Selected = -1;     // index of the selected item, -1 none
  bool Colour = true;             // colour chart; false: black and white

  // Layout of the last drawing (bars' plot box or the pie's square).
  std::int32_t PlotLeft = 0, PlotRight = 0, PlotTop = 0, PlotBottom = 0;
  std::int32_t BarWidth = 0;
  double Radius = 0, CentreX = 0, CentreY = 0;

  // Draws into the box X, Y, W, H (corner and extents) of `canvas` with pen
  // width PenWidth, showing the selection unless NoHighlight. Uses the
  // canvas's pen colour for outlines and its font for texts, and puts the
  // pen colour back afterwards. A box too small for anything draws nothing.
  void Draw(TChartCanvas& canvas, int x, int y, int w, int h, bool noHighlight, int penWidth);
  void DrawBars(TChartCanvas& canvas, int x, int y, int w, int h, bool noHighlight);
  void DrawPie(TChartCanvas& canvas, int x, int y, int w, int h, bool noHighlight);

  // The same drawing into a picture or onto a page: the layout of the last
  // drawing (the window's, which the hit test uses) is kept.
  void DrawKeepingLayout(TChartCanvas& canvas, int x, int y, int w, int h, bool noHighlight,
                         int penWidth);

  // Sets Selected to the item under X, Y of the last drawing, or -1.
  void HitTest(int x, int y);
};
