/*
 * Lays out and paints a chart as bars or as a pie, and maps a point back to an item. Draw picks
 * the form from Bar; the drawing leaves its plot box, bar width, radius, centre and the items'
 * spans in the object, and HitTest works from those. HitTest therefore needs an earlier drawing of
 * the same form and items, and a drawing made elsewhere must go through DrawKeepingLayout to leave
 * the window's hit areas alone.
 */
#include "space-analyser/engine/GraphDraw.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

int Trunc(double v) { return static_cast<int>(v); }

// Fill of a bar or slice.
void SetItemFill(TChartCanvas& canvas, const TGraphItem& item, bool colour) {
  if (colour) {
    canvas.BrushColour = item.Colour;
    canvas.BrushStyle = item.Deleted ? bsDiagCross : item.BrushStyle;
  } else {
    canvas.BrushColour = clWhite;
    canvas.BrushStyle = bsSolid;
  }
}

// Colours of the value and label boxes; `selected` switches to the caption colours.
void SetBoxColours(TChartCanvas& canvas, bool colour, bool selected) {
  canvas.BrushStyle = bsSolid;
  if (selected) {
    canvas.BrushColour = clActiveCaption;
    canvas.FontColour = clCaptionText;
  } else if (colour) {
    canvas.BrushColour = clWindow;
    canvas.FontColour = clWindowText;
  } else {
    canvas.BrushColour = clWhite;
    canvas.FontColour = clBlack;
  }
}

}  // namespace

void TGraphDraw::Draw(TChartCanvas& canvas, int x, int y, int w, int h, bool noHighlight,
                      int penWidth) {
  canvas.PenWidth = penWidth;
  // DrawPie recolours the pen for its label boxes, so the caller's colour is saved here and put
  // back at the end.
  TColour pen = canvas.PenColour;
  if (Bar)
    DrawBars(canvas, x, y, w, h, noHighlight);
  else
    DrawPie(canvas, x, y, w, h, noHighlight);
  canvas.PenColour = pen;
}

void TGraphDraw::DrawKeepingLayout(TChartCanvas& canvas, int x, int y, int w, int h,
                                   bool noHighlight, int penWidth) {
  struct Layout {
    TGraphDraw& g;
    std::int32_t l, r, t, b, bw;
    double radius, cx, cy;
    explicit Layout(TGraphDraw& d)
        : g(d), l(d.PlotLeft), r(d.PlotRight), t(d.PlotTop), b(d.PlotBottom), bw(d.BarWidth),
          radius(d.Radius), cx(d.CentreX), cy(d.CentreY) {}
    // Restoring in the destructor brings the layout back even when the drawing throws. The items'
    // MidAngle and Span are not saved, as they follow from the values and Total and not from the
    // box.
    ~Layout() {
      g.PlotLeft = l, g.PlotRight = r, g.PlotTop = t, g.PlotBottom = b, g.BarWidth = bw;
      g.Radius = radius, g.CentreX = cx, g.CentreY = cy;
    }
  } keep(*this);
  Draw(canvas, x, y, w, h, noHighlight, penWidth);
}

void TGraphDraw::DrawBars(TChartCanvas& canvas, int x, int y, int w, int h, bool noHighlight) {
  int cw = 0, ch = 0;
  canvas.TextExtent("O", cw, ch);
  const int m = 2 * canvas.PenWidth;
  const int n = static_cast<int>(Items.size());
  PlotLeft = x + cw;
  PlotRight = x + w - cw;
  PlotTop = y + 2 * ch;
  PlotBottom = y + h - (5 * ch / 2);
  // The division drops the remainder: a plot 100 wide with 3 items gives bars of 33 and a spare
  // strip at the right, where HitTest gets index 3 and selects nothing.
  BarWidth = n > 0 ? (PlotRight - PlotLeft) / n : 0;
  // A box too small for a plot shows nothing, and the hit test selects
  // nothing in it (BarWidth 0): a box too low for bars included.
  if (BarWidth <= 0 || PlotBottom <= PlotTop) {
    BarWidth = 0;
    return;
  }
  const int bottom = PlotBottom - 1;
  for (int i = 0; i < n; ++i) {
    const TGraphItem& item = Items[i];
    double ratio = Max > 0 ? static_cast<double>(item.Value) / Max : 0.0;
    // A value above Max or below zero is clamped, so a bar is never taller than the plot.
    ratio = std::clamp(ratio, 0.0, 1.0);
    const int left = PlotLeft + i * BarWidth;
    const int right = PlotLeft + (i + 1) * BarWidth;
    // The factor is negative, so the top moves up: a plot from 20 to 120 at ratio 0.5 gives 119 -
    // 50 = 69.
    const int top = bottom + Trunc((PlotTop - PlotBottom) * ratio);

    SetItemFill(canvas, item, Colour);
    canvas.Rectangle(left, top, right, bottom);

    SetBoxColours(canvas, Colour, false);
    canvas.TextRect(left + m, top - (11 * ch / 10) - m, right - m, top - m,
                    item.Deleted ? "Del" : item.ValueText);
    SetBoxColours(canvas, Colour, i == Selected && !noHighlight);
    canvas.TextRect(left + m, bottom + m, right - m, bottom + m + (3 * ch / 2), item.Label);
  }
}

void TGraphDraw::DrawPie(TChartCanvas& canvas, int x, int y, int w, int h, bool noHighlight) {
  int cw = 0, ch = 0;
  canvas.TextExtent("O", cw, ch);
  const int m = 2 * canvas.PenWidth;
  // Too small a box gives radius 0: nothing is drawn and nothing can be hit.
  Radius = std::max(0, std::min((w - 2 * cw) / 2, (h - 2 * ch) / 2));
  PlotLeft = Trunc(x + (w / 2) - Radius);
  PlotRight = Trunc(PlotLeft + 2 * Radius);
  CentreX = (PlotLeft + PlotRight) / 2;
  PlotBottom = Trunc(y + (h / 2) + Radius);
  PlotTop = Trunc(PlotBottom - 2 * Radius);
  CentreY = (PlotTop + PlotBottom) / 2;
  if (Items.empty() || Radius < 1 || Total <= 0) return;

  // Angles run anticlockwise from three o'clock; the sine is subtracted because y grows downwards
  // on the canvas.
  auto pointAt = [&](double angle, double distance, int& px, int& py) {
    px = Trunc(CentreX + distance * std::cos(angle));
    py = Trunc(CentreY - distance * std::sin(angle));
  };

  // The item holding more than half of the pie is painted first as the
  // whole ellipse; the other slices are painted over it.
  int big = -1;
  for (int i = 0; i < static_cast<int>(Items.size()); ++i)
    if (2.0 * static_cast<double>(Items[i].Value) > Total) big = i;
  if (big >= 0) {
    SetItemFill(canvas, Items[big], Colour);
    canvas.Ellipse(PlotLeft, PlotTop, PlotRight, PlotBottom);
  }
  double start = 0;
  for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
    TGraphItem& item = Items[i];
    // Slices follow each other from angle 0: with a Total of 200, the values 50 and 150 span a
    // quarter turn and then the other three quarters.
    double end = start + static_cast<double>(item.Value) / Total * 2 * kPi;
    item.MidAngle = (start + end) / 2;
    item.Span = end - start;
    // The big item has its span and middle angle set like the rest, since its label and HitTest
    // need them; only its painting is skipped.
    if (i != big) {
      int x1, y1, x2, y2;
      pointAt(start, Radius, x1, y1);
      pointAt(end, Radius, x2, y2);
      // GDI paints the whole ellipse when both ends fall on one point:
      // a sliver that small shows nothing instead.
      if ((x1 != x2 || y1 != y2) && item.Span > 0) {
        SetItemFill(canvas, item, Colour);
        canvas.Pie(PlotLeft, PlotTop, PlotRight, PlotBottom, x1, y1, x2, y2);
      }
    }
    start = end;
  }

  // Labels come in a second pass, so that no later slice covers them.
  for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
    const TGraphItem& item = Items[i];
    const bool selected = i == Selected && !noHighlight;
    SetBoxColours(canvas, Colour, selected);
    canvas.PenColour = Colour || selected ? clWindowText : clBlack;
    double ax = CentreX + Radius / 1.5 * std::cos(item.MidAngle);
    double ay = CentreY - Radius / 1.5 * std::sin(item.MidAngle);
    int tw = 0, th = 0;
    canvas.TextExtent(item.Label, tw, th);
    int left = Trunc(ax - (tw / 2));
    int top = Trunc(ay - (th / 2));
    int right = left + tw, bottom = top + th;
    canvas.Rectangle(left - m, top - m, right + m, bottom + m);
    canvas.TextRect(left, top, right, bottom, item.Label);
    if (item.Deleted) {
      canvas.Line(left, top, right, bottom);
      canvas.Line(left, bottom, right, top);
    }
  }
}

void TGraphDraw::HitTest(int x, int y) {
  Selected = -1;
  const int n = static_cast<int>(Items.size());
  if (n == 0) return;
  if (Bar) {
    if (x < PlotLeft || x > PlotRight || BarWidth <= 0) return;
    int index = (x - PlotLeft) / BarWidth;
    if (index < n) Selected = index;
    return;
  }
  // The small offset avoids a division by zero for a point straight above or below the centre.
  double dx = x == CentreX ? 0.001 : x - CentreX;
  double dy = y - CentreY;
  if (dx * dx + dy * dy >= Radius * Radius) return;
  // This gives an angle within one quadrant, and the branches below turn it into the full angle as
  // DrawPie counts it: dx = -10 and dy = -10 give b = pi/4 and a = 3 pi/4.
  double b = std::atan(std::fabs(dy / dx));
  double a;
  if (dx > 0 && dy <= 0)
    a = b;
  else if (dx < 0 && dy < 0)
    a = kPi - b;
  else if (dx < 0)
    a = kPi + b;
  else
    a = 2 * kPi - b;
  // The spans are taken off the angle in drawing order until it goes below zero: with spans 1.57
  // and 4.71, an angle of 2 leaves 0.43 and then -4.28, so item 1 is selected.
  for (int i = 0; i < n && Selected == -1; ++i) {
    a -= Items[i].Span;
    if (a < 0) Selected = i;
  }
}
