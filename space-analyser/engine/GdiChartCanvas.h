#pragma once
// The chart canvas on a GDI device context (window, bitmap, metafile or
// printer DC). Borrows the DC; uses the font selected into it; creates pens
// and brushes as the state asks and puts the DC's objects back when it goes.
// Windows build only.
#include <windows.h>

#include "platform/win32/GdiObjects.h"
#include "space-analyser/engine/ChartCanvas.h"

class TGdiChartCanvas : public TChartCanvas {
 public:
  explicit TGdiChartCanvas(HDC dc);
  ~TGdiChartCanvas() override;
  TGdiChartCanvas(const TGdiChartCanvas&) = delete;
  TGdiChartCanvas& operator=(const TGdiChartCanvas&) = delete;

  void Rectangle(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void TextRect(int left, int top, int right, int bottom, const std::string& text) override;
  void TextExtent(const std::string& text, int& width, int& height) override;

  // A colour value as GDI takes it (system colours resolved).
  static COLORREF ToColorRef(TColour colour);

 private:
  void ApplyPenAndBrush();

  HDC dc_;
  int oldBkMode_;
  COLORREF oldBkColour_;
  HGDIOBJ oldPen_ = nullptr;
  HGDIOBJ oldBrush_ = nullptr;
  win32::Pen pen_;
  win32::Brush brush_;
  TColour penColour_ = 0xFFFFFFFFu;
  int penWidth_ = -1;
  TColour brushColour_ = 0xFFFFFFFFu;
  TBrushStyle brushStyle_ = bsSolid;
  bool brushMade_ = false;
};
