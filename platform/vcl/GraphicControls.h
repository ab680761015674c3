#pragma once
// Windowless controls painted by their container: TGraphicControl (bounds,
// visibility, colour, font, hint, popup menu and mouse events without a
// window of its own), TGraphicLabel (a caption that can size itself, drawn
// transparent or on its colour), TGraphicPaintBox (drawn by OnPaint) and
// TGraphicPanel, the window that owns their painting: it draws its bevels
// and then its graphic children in creation order (later ones on top),
// sends them the mouse (the pressed control keeps the mouse until the
// button comes up), opens the popup menu of the control under a right
// click, and shows the hint of the control under the mouse as a tooltip.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Icons.h"

namespace vcl {

class TGraphicPanel;
using TMouseMoveEvent = std::function<void(TShiftState, int x, int y)>;

class TGraphicControl : public TControl {
 public:
  TGraphicControl(TComponent* owner, TGraphicPanel* parent);
  ~TGraphicControl() override;

  TGraphicPanel* Host() const { return host_; }
  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool v) override;
  void Invalidate() override;

  TFont& Font() { return font_; }
  void SetFont(const TFont& f);
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);

  // Draws the control; the canvas origin is the control's top left corner.
  virtual void Paint(TCanvas& canvas) = 0;

  TMouseMoveEvent OnMouseMove;

 protected:
  TFont font_;
  TColor color_ = clBtnFace;
  bool transparent_ = false;

 private:
  friend class TGraphicPanel;
  TGraphicPanel* host_;
};

class TGraphicLabel : public TGraphicControl {
 public:
  TGraphicLabel(TComponent* owner, TGraphicPanel* parent, const std::string& caption = "");
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  bool AutoSize() const { return autoSize_; }
  // A self-sizing label is as wide and high as its caption in its font.
  void SetAutoSize(bool a);
  // Width of a text in this label's font (pixels).
  int TextWidth(const std::string& text) const;
  void Paint(TCanvas& canvas) override;

 private:
  void AdjustSize();
  std::string caption_;
  bool autoSize_ = true;
};

class TGraphicPaintBox : public TGraphicControl {
 public:
  TGraphicPaintBox(TComponent* owner, TGraphicPanel* parent);
  // The canvas of the current paint (valid inside OnPaint only).
  TCanvas& Canvas() { return *canvas_; }
  void Paint(TCanvas& canvas) override;
  TNotifyEvent OnPaint;

 private:
  TCanvas* canvas_ = nullptr;
};

// Draws an icon picture at its top left corner, at the icon's own size.
class TGraphicImage : public TGraphicControl {
 public:
  TGraphicImage(TComponent* owner, TGraphicPanel* parent);
  TIcon& Picture() { return picture_; }
  void Paint(TCanvas& canvas) override;

 private:
  TIcon picture_;
};

// Window children (edits, buttons) get their font colour and colour from
// their objects when they ask for their colours.
class TGraphicPanel : public TWinControl {
 public:
  TGraphicPanel(TComponent* owner, TWinControl* parent);
  ~TGraphicPanel() override;

  void SetBevelInner(TBevelCut b);
  void SetBevelOuter(TBevelCut b);

  const std::vector<TGraphicControl*>& GraphicControls() const { return graphics_; }
  // The topmost visible graphic control at a client point, or nullptr.
  TGraphicControl* ControlAt(int x, int y) const;
  // The control that holds the mouse while a button is down (nullptr: none
  // or the panel itself).
  TGraphicControl* MouseOwner() const { return mouseOwner_; }
  void InvalidateRect(const RECT& r);

  TMouseMoveEvent OnMouseMove;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool EraseBackground(HDC) override { return true; }
  bool HandleNotify(NMHDR* hdr, LRESULT& result) override;

 private:
  friend class TGraphicControl;
  void Add(TGraphicControl* c) { graphics_.push_back(c); }
  void Remove(TGraphicControl* c);
  void PaintAll(HDC dc, const RECT& clip);
  void MouseMessage(UINT msg, WPARAM wp, LPARAM lp);
  void TrackTip(TGraphicControl* over);

  std::vector<TGraphicControl*> graphics_;
  TBevelCut inner_ = TBevelCut::None, outer_ = TBevelCut::Raised;
  TGraphicControl* mouseOwner_ = nullptr;
  bool mouseDown_ = false;
  HWND tip_ = nullptr;
  const TControl* tipControl_ = nullptr;
  std::string tipText_;
  win32::Brush childBrush_;
  TColor childBrushColor_ = 0;
};

}  // namespace vcl
