/*
 * Draws the chart canvas's shapes and texts on a borrowed GDI device context. The shape methods
 * first call ApplyPenAndBrush, which compares the public pen and brush state with the cached one
 * and makes new GDI objects where they differ; TextRect sets its colours itself. The first objects
 * displaced from the DC are kept and the destructor selects them back, so the DC must outlive this
 * object.
 */
#include "space-analyser/engine/GdiChartCanvas.h"

TGdiChartCanvas::TGdiChartCanvas(HDC dc)
    : dc_(dc), oldBkMode_(GetBkMode(dc)), oldBkColour_(GetBkColor(dc)) {}

TGdiChartCanvas::~TGdiChartCanvas() {
  // Selecting the original objects takes ours out of the DC before the members pen_ and brush_ are
  // destroyed, which happens after this body; GDI does not delete an object that is still
  // selected.
  if (oldPen_) SelectObject(dc_, oldPen_);
  if (oldBrush_) SelectObject(dc_, oldBrush_);
  SetBkMode(dc_, oldBkMode_);
  SetBkColor(dc_, oldBkColour_);
}

COLORREF TGdiChartCanvas::ToColorRef(TColour colour) {
  // A set top bit marks a system colour whose index is in the low byte; other values are plain
  // colours with the high byte cut off.
  if (colour & 0x80000000u) return GetSysColor(static_cast<int>(colour & 0xFF));
  return colour & 0x00FFFFFFu;
}

void TGdiChartCanvas::ApplyPenAndBrush() {
  if (PenColour != penColour_ || PenWidth != penWidth_) {
    win32::Pen pen(CreatePen(PS_SOLID, PenWidth, ToColorRef(PenColour)));
    // If creation fails the cache stays as it was, so the old pen remains selected and the next
    // shape tries again.
    if (pen) {
      HGDIOBJ old = SelectObject(dc_, pen);
      // Only the first displaced pen belongs to the DC; later ones are our own and must not be
      // restored.
      if (!oldPen_) oldPen_ = old;
      // The new pen is already selected at this point, so the previous one is out of the DC when
      // it is replaced here.
      pen_ = std::move(pen);
      penColour_ = PenColour;
      penWidth_ = PenWidth;
    }
  }
  if (!brushMade_ || BrushColour != brushColour_ || BrushStyle != brushStyle_) {
    COLORREF c = ToColorRef(BrushColour);
    HBRUSH h = nullptr;
    switch (BrushStyle) {
      case bsSolid:
        h = CreateSolidBrush(c);
        break;
      case bsClear:
        h = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        break;
      case bsHorizontal:
        h = CreateHatchBrush(HS_HORIZONTAL, c);
        break;
      case bsVertical:
        h = CreateHatchBrush(HS_VERTICAL, c);
        break;
      case bsFDiagonal:
        h = CreateHatchBrush(HS_FDIAGONAL, c);
        break;
      case bsBDiagonal:
        h = CreateHatchBrush(HS_BDIAGONAL, c);
        break;
      case bsCross:
        h = CreateHatchBrush(HS_CROSS, c);
        break;
      case bsDiagCross:
        h = CreateHatchBrush(HS_DIAGCROSS, c);
        break;
    }
    if (h) {
      HGDIOBJ old = SelectObject(dc_, h);
      if (!oldBrush_) oldBrush_ = old;
      // Stock objects are never deleted.
      brush_.reset(BrushStyle == bsClear ? nullptr : h);
      brushColour_ = BrushColour;
      brushStyle_ = BrushStyle;
      brushMade_ = true;
    }
  }
  // Hatch gaps show the window colour, so a hatched slice over the big
  // item's ellipse reads as one pattern.
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, BrushStyle == bsSolid ? ToColorRef(BrushColour) : ToColorRef(clWindow));
}

void TGdiChartCanvas::Rectangle(int left, int top, int right, int bottom) {
  ApplyPenAndBrush();
  ::Rectangle(dc_, left, top, right, bottom);
}

void TGdiChartCanvas::Ellipse(int left, int top, int right, int bottom) {
  ApplyPenAndBrush();
  ::Ellipse(dc_, left, top, right, bottom);
}

void TGdiChartCanvas::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2,
                          int y2) {
  ApplyPenAndBrush();
  ::Pie(dc_, left, top, right, bottom, x1, y1, x2, y2);
}

void TGdiChartCanvas::Line(int x1, int y1, int x2, int y2) {
  ApplyPenAndBrush();
  MoveToEx(dc_, x1, y1, nullptr);
  LineTo(dc_, x2, y2);
}

void TGdiChartCanvas::TextRect(int left, int top, int right, int bottom, const std::string& text) {
  RECT r{left, top, right, bottom};
  COLORREF oldText = SetTextColor(dc_, ToColorRef(FontColour));
  COLORREF oldBk = SetBkColor(dc_, ToColorRef(BrushColour));
  ExtTextOutA(dc_, left, top, ETO_CLIPPED | ETO_OPAQUE, &r, text.data(),
              static_cast<UINT>(text.size()), nullptr);
  SetTextColor(dc_, oldText);
  SetBkColor(dc_, oldBk);
}

void TGdiChartCanvas::TextExtent(const std::string& text, int& width, int& height) {
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
  width = size.cx;
  height = size.cy;
}
