/*
 * Wraps GDI fonts, brushes and pens and a canvas that draws with them. Each of the three creates
 * its GDI handle on first use and then caches it. The canvas selects them into its DC just before
 * drawing and remembers the objects it displaced, which SetHandle puts back before moving to
 * another DC.
 */
#include "platform/vcl/Graphics.h"

namespace vcl {

// A system colour holds its GetSysColor index in the low byte: clSystemFlag | 5 asks for
// GetSysColor(5). Other values lose their top byte.
COLORREF ColorToRGB(TColor c) {
  if (c & clSystemFlag) return GetSysColor(static_cast<int>(c & 0xFF));
  return c & 0xFFFFFF;
}

TFont& TFont::operator=(const TFont& o) {
  if (this != &o) {
    name_ = o.name_;
    int mine = PixelsPerInch(), theirs = o.PixelsPerInch();
    // When resolutions differ, the point size is kept, not the pixel height: 16 pixels at 96 per
    // inch are 12 points, which become 32 pixels at 192. The target keeps its own resolution.
    height_ = mine == theirs ? o.height_ : MulDiv(o.Size(), mine, 72);
    style_ = o.style_;
    color_ = o.color_;
    charset_ = o.charset_;
    handle_.reset();
  }
  return *this;
}

int TFont::ScreenPixelsPerInch() {
  static int ppi = [] {
    HDC dc = GetDC(nullptr);
    int v = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return v > 0 ? v : 96;
  }();
  return ppi;
}

int TFont::PixelsPerInch() const { return pixelsPerInch_ > 0 ? pixelsPerInch_ : ScreenPixelsPerInch(); }

int TFont::Size() const { return MulDiv(height_, 72, PixelsPerInch()); }

// MulDiv rounds to the nearest whole number: 10 points at 96 pixels per inch give 13 pixels, and
// Size turns 13 back into 10.
void TFont::SetSize(int points) { SetHeight(MulDiv(points, PixelsPerInch(), 72)); }

LOGFONTA TFont::LogFont() const {
  LOGFONTA lf{};
  // A negative lfHeight asks for the character height; a positive one would mean the cell height,
  // including internal leading.
  lf.lfHeight = -height_;
  lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style_ & fsItalic) ? 1 : 0;
  lf.lfUnderline = (style_ & fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = (style_ & fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(charset_);
  lstrcpynA(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
  return lf;
}

void TFont::SetLogFont(const LOGFONTA& lf) {
  name_ = lf.lfFaceName;
  height_ = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  style_ = (lf.lfWeight >= FW_BOLD ? fsBold : 0u) | (lf.lfItalic ? fsItalic : 0u) |
           (lf.lfUnderline ? fsUnderline : 0u) | (lf.lfStrikeOut ? fsStrikeOut : 0u);
  charset_ = lf.lfCharSet;
  handle_.reset();
}

// Assignment and SetLogFont free the cached handle, so callers should not keep it across them.
HFONT TFont::Handle() const {
  if (!handle_) {
    LOGFONTA lf = LogFont();
    handle_.reset(CreateFontIndirectA(&lf));
  }
  return handle_.get();
}

HBRUSH TBrush::Handle() const {
  if (!handle_) {
    COLORREF c = ColorToRGB(color_);
    switch (style_) {
      case TBrushStyle::Solid: handle_.reset(CreateSolidBrush(c)); break;
      // The stock brush is returned without being cached, since handle_ would otherwise own it.
      case TBrushStyle::Clear: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
      case TBrushStyle::DiagCross: handle_.reset(CreateHatchBrush(HS_DIAGCROSS, c)); break;
      case TBrushStyle::Cross: handle_.reset(CreateHatchBrush(HS_CROSS, c)); break;
      case TBrushStyle::BDiagonal: handle_.reset(CreateHatchBrush(HS_BDIAGONAL, c)); break;
      case TBrushStyle::FDiagonal: handle_.reset(CreateHatchBrush(HS_FDIAGONAL, c)); break;
      case TBrushStyle::Horizontal: handle_.reset(CreateHatchBrush(HS_HORIZONTAL, c)); break;
      case TBrushStyle::Vertical: handle_.reset(CreateHatchBrush(HS_VERTICAL, c)); break;
    }
  }
  return handle_.get();
}

HPEN TPen::Handle() const {
  if (!handle_) handle_.reset(CreatePen(PS_SOLID, width_, ColorToRGB(color_)));
  return handle_.get();
}

void TCanvas::SetHandle(HDC dc) {
  // Puts the DC's own objects back, since a pen, brush or font must not be deleted while still
  // selected. A null dc just detaches the canvas.
  if (dc_) {
    if (oldPen_) SelectObject(dc_, oldPen_);
    if (oldBrush_) SelectObject(dc_, oldBrush_);
    if (oldFont_) SelectObject(dc_, oldFont_);
  }
  oldPen_ = oldBrush_ = oldFont_ = nullptr;
  dc_ = dc;
}

// The first selection remembers the DC's own object; later ones replace ours.
void TCanvas::UsePen() {
  HGDIOBJ old = SelectObject(dc_, pen_.Handle());
  if (!oldPen_) oldPen_ = old;
}

void TCanvas::UseBrush() {
  HGDIOBJ old = SelectObject(dc_, brush_.Handle());
  if (!oldBrush_) oldBrush_ = old;
  // Hatch gaps show the window colour, never what lies beneath.
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, brush_.Style() == TBrushStyle::Solid ? ColorToRGB(brush_.Color())
                                                       : ColorToRGB(clWindow));
}

void TCanvas::UseFont() {
  HGDIOBJ old = SelectObject(dc_, font_.Handle());
  if (!oldFont_) oldFont_ = old;
  SetTextColor(dc_, ColorToRGB(font_.Color()));
}

void TCanvas::MoveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }

void TCanvas::LineTo(int x, int y) {
  UsePen();
  ::LineTo(dc_, x, y);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  UsePen();
  UseBrush();
  ::Rectangle(dc_, x1, y1, x2, y2);
}

void TCanvas::FillRect(const RECT& r) { ::FillRect(dc_, &r, brush_.Handle()); }

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  UsePen();
  UseBrush();
  ::Ellipse(dc_, x1, y1, x2, y2);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  UsePen();
  UseBrush();
  ::Pie(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  UseFont();
  // UseBrush sets OPAQUE mode on the same DC, so the mode is set again for each text.
  SetBkMode(dc_, TRANSPARENT);
  ::TextOutA(dc_, x, y, text.data(), static_cast<int>(text.size()));
}

void TCanvas::TextRect(const RECT& r, int x, int y, const std::string& text) {
  UseFont();
  SetBkMode(dc_, OPAQUE);
  // ETO_OPAQUE fills all of r with this colour, whatever the brush style, and ETO_CLIPPED cuts off
  // text that runs past r.
  SetBkColor(dc_, ColorToRGB(brush_.Color()));
  ExtTextOutA(dc_, x, y, ETO_CLIPPED | ETO_OPAQUE, &r, text.data(),
              static_cast<UINT>(text.size()), nullptr);
}

SIZE TCanvas::TextExtent(const std::string& text) {
  UseFont();
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &s);
  return s;
}

void TCanvas::Draw(int x, int y, HBITMAP bmp) {
  BITMAP bm{};
  // Fails for a null or invalid handle, and then nothing is drawn; otherwise it supplies the size
  // to copy.
  if (!GetObjectA(bmp, sizeof bm, &bm)) return;
  win32::MemoryDC mem(dc_);
  win32::SelectGuard g(mem, bmp);
  BitBlt(dc_, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
}

}  // namespace vcl
