#pragma once
// Drawing: colours (system colours included), font, brush and pen
// descriptions whose GDI handles are made on demand and owned (RAII), and
// TCanvas on a borrowed device context. A canvas selects its tools when it
// draws and puts the DC's previous objects back when it is released.
#include <windows.h>

#include <string>

#include "platform/win32/GdiObjects.h"

namespace vcl {

// A colour: an RGB value (0x00BBGGRR) or a system colour (clSystemFlag | COLOR_xxx).
using TColor = unsigned;
constexpr TColor clSystemFlag = 0x80000000u;
constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clRed = 0x0000FF, clBlue = 0xFF0000,
                 clYellow = 0x00FFFF, clSilver = 0xC0C0C0, clGray = 0x808080, clNavy = 0x800000,
                 clGreen = 0x008000, clLime = 0x00FF00, clMaroon = 0x000080;
constexpr TColor clWindow = clSystemFlag | COLOR_WINDOW;
constexpr TColor clWindowText = clSystemFlag | COLOR_WINDOWTEXT;
constexpr TColor clBtnFace = clSystemFlag | COLOR_BTNFACE;
constexpr TColor clBtnShadow = clSystemFlag | COLOR_BTNSHADOW;
constexpr TColor clBtnText = clSystemFlag | COLOR_BTNTEXT;
constexpr TColor clActiveCaption = clSystemFlag | COLOR_ACTIVECAPTION;
constexpr TColor clCaptionText = clSystemFlag | COLOR_CAPTIONTEXT;
constexpr TColor clHighlight = clSystemFlag | COLOR_HIGHLIGHT;
constexpr TColor clHighlightText = clSystemFlag | COLOR_HIGHLIGHTTEXT;
COLORREF ColorToRGB(TColor c);

enum class TBrushStyle : unsigned char { Solid = 0, Clear, DiagCross, Cross, BDiagonal, FDiagonal, Horizontal, Vertical };
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFont {
 public:
  TFont() = default;
  TFont(const std::string& name, int height) : name_(name), height_(height) {}
  TFont(const TFont& o)
      : name_(o.name_), height_(o.height_), style_(o.style_), color_(o.color_),
        charset_(o.charset_), pixelsPerInch_(o.pixelsPerInch_) {}
  // Takes name, style, colour, character set and the point size: between
  // fonts of different resolutions the pixel height is converted.
  TFont& operator=(const TFont& o);

  const std::string& Name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; handle_.reset(); }
  // Character height in pixels at PixelsPerInch (negative LOGFONT height);
  // 0 = the face's default.
  int Height() const { return height_; }
  void SetHeight(int h) { height_ = h; handle_.reset(); }
  // Point size at PixelsPerInch (rounded).
  int Size() const;
  void SetSize(int points);
  // Resolution the height is counted in: the screen's unless set (a
  // printer's font takes the printer's). Changing it keeps the height.
  int PixelsPerInch() const;
  void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
  unsigned Style() const { return style_; }
  void SetStyle(unsigned s) { style_ = s; handle_.reset(); }
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  // LOGFONT character set, 0 to 255 (DEFAULT_CHARSET unless set).
  int Charset() const { return charset_; }
  void SetCharset(int c) { charset_ = c; handle_.reset(); }
  HFONT Handle() const;  // owned by the font
  // The font as a LOGFONT (height negative: character height).
  LOGFONTA LogFont() const;
  // Name, height, style and character set from a LOGFONT (colour unchanged).
  void SetLogFont(const LOGFONTA& lf);

  // The screen's vertical pixels per inch.
  static int ScreenPixelsPerInch();

 private:
  std::string name_ = "MS Sans Serif";
  int height_ = 11;
  unsigned style_ = 0;
  TColor color_ = clWindowText;
  int charset_ = DEFAULT_CHARSET;
  int pixelsPerInch_ = 0;  // 0: the screen's
  mutable win32::Font handle_;
};

class TBrush {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { if (c != color_) { color_ = c; handle_.reset(); } }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle s) { if (s != style_) { style_ = s; handle_.reset(); } }
  HBRUSH Handle() const;  // owned by the brush

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = TBrushStyle::Solid;
  mutable win32::Brush handle_;
};

class TPen {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { if (c != color_) { color_ = c; handle_.reset(); } }
  int Width() const { return width_; }
  void SetWidth(int w) { if (w != width_) { width_ = w; handle_.reset(); } }
  HPEN Handle() const;  // owned by the pen

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  mutable win32::Pen handle_;
};

// Draws on a device context it does not own.
class TCanvas {
 public:
  TCanvas() = default;
  explicit TCanvas(HDC dc) { SetHandle(dc); }
  ~TCanvas() { SetHandle(nullptr); }
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // Attaches a DC (borrowed); nullptr detaches and restores the DC's objects.
  void SetHandle(HDC dc);
  HDC Handle() const { return dc_; }

  TFont& Font() { return font_; }
  TBrush& Brush() { return brush_; }
  TPen& Pen() { return pen_; }

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void FillRect(const RECT& r);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void TextOut(int x, int y, const std::string& text);
  // Fills `r` with the brush and writes `text` from x, y, clipped to `r`.
  void TextRect(const RECT& r, int x, int y, const std::string& text);
  SIZE TextExtent(const std::string& text);
  int TextWidth(const std::string& text) { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) { return TextExtent(text).cy; }
  void Draw(int x, int y, HBITMAP bmp);

 private:
  void UsePen();
  void UseBrush();
  void UseFont();

  HDC dc_ = nullptr;
  TFont font_;
  TBrush brush_;
  TPen pen_;
  HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr, oldFont_ = nullptr;
};

}  // namespace vcl
