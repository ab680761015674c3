#pragma once
// What the chart needs of a canvas: pen, brush and text colour state and a
// few drawing calls in device coordinates. TGdiChartCanvas draws on any HDC
// (window, bitmap, metafile, printer). Platform-free.
#include <cstdint>
#include <string>

// A colour: 0x00BBGGRR, or a system colour 0x80000000 | COLOR_xxx index.
using TColour = std::uint32_t;
constexpr TColour clBlack = 0x000000;
constexpr TColour clWhite = 0xFFFFFF;
constexpr TColour clActiveCaption = 0x80000002;
constexpr TColour clWindow = 0x80000005;
constexpr TColour clWindowText = 0x80000008;
constexpr TColour clCaptionText = 0x80000009;

enum TBrushStyle : std::uint8_t {
  bsSolid = 0,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross,
};

class TChartCanvas {
 public:
  virtual ~TChartCanvas() = default;

  // State used by the calls below; the caller may set it before drawing.
  TColour PenColour = clBlack;
  int PenWidth = 1;
  TColour BrushColour = clWhite;
  TBrushStyle BrushStyle = bsSolid;
  TColour FontColour = clWindowText;

  // Outlined with the pen, filled with the brush; right/bottom exclusive as in GDI.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  // The slice of the ellipse in the box from the radial through (x1, y1)
  // counter-clockwise to the radial through (x2, y2).
  virtual void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // Fills the box with the brush colour and writes `text` in the font colour
  // from the box's top-left corner, clipped to the box.
  virtual void TextRect(int left, int top, int right, int bottom, const std::string& text) = 0;
  // Width and height of `text` in the canvas font.
  virtual void TextExtent(const std::string& text, int& width, int& height) = 0;
};
