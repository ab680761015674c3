/*
 * Gives a panel window child controls that have no window of their own. A control adds itself to
 * its host when built and removes itself when destroyed; a panel that goes first clears the back
 * pointers instead. Changes invalidate a control's rectangle, and the next WM_PAINT redraws what
 * it touches through an off-screen bitmap. Mouse messages go to the control under the point, or
 * during a press to the one that took it, with the panel itself as the fallback.
 */
#include "platform/vcl/GraphicControls.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/vcl/Menus.h"
#include "platform/win32/GdiObjects.h"

namespace vcl {

namespace {
TShiftState ShiftFromKeys(WPARAM wp) {
  TShiftState s = 0;
  if (wp & MK_SHIFT) s |= ssShift;
  if (wp & MK_CONTROL) s |= ssCtrl;
  if (wp & MK_LBUTTON) s |= ssLeft;
  if (wp & MK_RBUTTON) s |= ssRight;
  if (wp & MK_MBUTTON) s |= ssMiddle;
  return s;
}

// One memory DC of the screen's kind for measuring texts, kept for the run.
HDC MeasureDC() {
  static win32::MemoryDC dc(nullptr);
  return dc;
}

// Right and bottom are exclusive: Left 10 and Width 50 give 60, one past the last pixel.
RECT BoundsOf(const TControl* c) {
  return RECT{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
}

// Outer and inner edges use separate bits, so PaintAll can OR both results into one DrawEdge call.
UINT EdgeFlags(TBevelCut b, bool inner) {
  if (b == TBevelCut::Raised) return inner ? BDR_RAISEDINNER : BDR_RAISEDOUTER;
  if (b == TBevelCut::Lowered) return inner ? BDR_SUNKENINNER : BDR_SUNKENOUTER;
  return 0;
}
}  // namespace

// ---- TGraphicControl ----------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner, TGraphicPanel* parent)
    : TControl(owner, parent), host_(parent) {
  // Font and colour are copied once; later changes on the panel do not follow. Add makes this the
  // topmost control.
  if (host_) {
    font_ = host_->Font();
    color_ = host_->Color();
    host_->Add(this);
  }
}

TGraphicControl::~TGraphicControl() {
  if (host_) {
    // Must run while host_ is still set, so the panel repaints the area being given up.
    Invalidate();
    host_->Remove(this);
  }
}

// Invalidates the old rectangle and then the new one; without the first call a moved control would
// leave its old image behind.
void TGraphicControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  Invalidate();
  TControl::SetBounds(left, top, width, height);
  Invalidate();
}

void TGraphicControl::SetVisible(bool v) {
  if (v == Visible()) return;
  TControl::SetVisible(v);
  // Invalidate would not do here: it does nothing for a control that has just been hidden.
  if (host_) host_->InvalidateRect(BoundsOf(this));
}

void TGraphicControl::Invalidate() {
  if (host_ && Visible()) host_->InvalidateRect(BoundsOf(this));
}

void TGraphicControl::SetFont(const TFont& f) {
  font_ = f;
  Invalidate();
}

void TGraphicControl::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void TGraphicControl::SetTransparent(bool t) {
  transparent_ = t;
  Invalidate();
}

// ---- TGraphicLabel ----------------------------------------------------------

TGraphicLabel::TGraphicLabel(TComponent* owner, TGraphicPanel* parent, const std::string& caption)
    : TGraphicControl(owner, parent), caption_(caption) {
  AdjustSize();
}

void TGraphicLabel::SetCaption(const std::string& c) {
  if (c == caption_) return;
  caption_ = c;
  // Needed besides AdjustSize: a caption of equal size leaves the bounds unchanged, and SetBounds
  // then returns without a repaint.
  Invalidate();
  AdjustSize();
}

void TGraphicLabel::SetAutoSize(bool a) {
  autoSize_ = a;
  AdjustSize();
}

int TGraphicLabel::TextWidth(const std::string& text) const {
  HDC dc = MeasureDC();
  win32::SelectGuard font(dc, font_.Handle());
  SIZE s{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s);
  return s.cx;
}

void TGraphicLabel::AdjustSize() {
  if (!autoSize_) return;
  HDC dc = MeasureDC();
  win32::SelectGuard font(dc, font_.Handle());
  SIZE s{};
  GetTextExtentPoint32A(dc, caption_.c_str(), static_cast<int>(caption_.size()), &s);
  // An empty caption takes its height from the font, so the label stays one line high and 0 wide.
  if (caption_.empty()) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    s.cy = tm.tmHeight;
  }
  SetBounds(Left(), Top(), s.cx, s.cy);
}

void TGraphicLabel::Paint(TCanvas& canvas) {
  HDC dc = canvas.Handle();
  RECT r{0, 0, Width(), Height()};
  if (!transparent_) {
    win32::Brush b(CreateSolidBrush(ColorToRGB(color_)));
    ::FillRect(dc, &r, b);
  }
  if (caption_.empty()) return;
  win32::SelectGuard font(dc, font_.Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(font_.Color()));
  ::TextOutA(dc, 0, 0, caption_.c_str(), static_cast<int>(caption_.size()));
}

// ---- TGraphicPaintBox ---------------------------------------------------------

TGraphicPaintBox::TGraphicPaintBox(TComponent* owner, TGraphicPanel* parent)
    : TGraphicControl(owner, parent) {}

void TGraphicPaintBox::Paint(TCanvas& canvas) {
  canvas_ = &canvas;
  canvas.Font() = font_;
  if (OnPaint) OnPaint();
  canvas_ = nullptr;
}

// ---- TGraphicImage --------------------------------------------------------------

TGraphicImage::TGraphicImage(TComponent* owner, TGraphicPanel* parent)
    : TGraphicControl(owner, parent) {}

void TGraphicImage::Paint(TCanvas& canvas) {
  if (!picture_.Empty())
    DrawIconEx(canvas.Handle(), 0, 0, picture_.Handle(), 0, 0, 0, nullptr, DI_NORMAL);
}

// ---- TGraphicPanel ------------------------------------------------------------

TGraphicPanel::TGraphicPanel(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  // WS_CLIPCHILDREN keeps the panel's blit off its window children, which paint themselves.
  CreateHandle(nullptr, WS_CLIPCHILDREN, 0);
  tip_ = CreateWindowExA(
      WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
      GetAncestor(Handle(), GA_ROOT), nullptr, GetModuleHandleA(nullptr), nullptr);
  if (tip_) {
    TTTOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    // TTF_SUBCLASS lets the tooltip watch the panel's mouse messages itself. The text comes by
    // callback, so one tool can serve all the graphic controls through HandleNotify.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = Handle();
    ti.uId = reinterpret_cast<UINT_PTR>(Handle());
    ti.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    RegisterNotifySource(tip_, this);
  }
}

TGraphicPanel::~TGraphicPanel() {
  // The controls are not deleted here; a null host_ keeps them from calling a panel that is gone.
  for (TGraphicControl* c : graphics_) c->host_ = nullptr;
  graphics_.clear();
  if (tip_) DestroyWindow(tip_);
}

// Removing the control during its press leaves mouseDown_ set, so the panel itself gets the mouse
// until a button comes up.
void TGraphicPanel::Remove(TGraphicControl* c) {
  graphics_.erase(std::remove(graphics_.begin(), graphics_.end(), c), graphics_.end());
  if (mouseOwner_ == c) mouseOwner_ = nullptr;
  if (tipControl_ == c) tipControl_ = nullptr;
}

void TGraphicPanel::SetBevelInner(TBevelCut b) {
  inner_ = b;
  Invalidate();
}

void TGraphicPanel::SetBevelOuter(TBevelCut b) {
  outer_ = b;
  Invalidate();
}

void TGraphicPanel::InvalidateRect(const RECT& r) {
  if (Handle() && r.right > r.left && r.bottom > r.top) ::InvalidateRect(Handle(), &r, FALSE);
}

// Searches backwards, because later controls are painted on top.
TGraphicControl* TGraphicPanel::ControlAt(int x, int y) const {
  for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
    TGraphicControl* c = *it;
    if (!c->Visible()) continue;
    if (x >= c->Left() && x < c->Left() + c->Width() && y >= c->Top() && y < c->Top() + c->Height())
      return c;
  }
  return nullptr;
}

void TGraphicPanel::PaintAll(HDC dc, const RECT& clip) {
  RECT client;
  GetClientRect(Handle(), &client);
  win32::Brush back(CreateSolidBrush(ColorToRGB(Color())));
  ::FillRect(dc, &clip, back);
  UINT edge = EdgeFlags(outer_, false) | EdgeFlags(inner_, true);
  if (edge) DrawEdge(dc, &client, edge, BF_RECT);
  for (TGraphicControl* c : graphics_) {
    if (!c->Visible()) continue;
    RECT b = BoundsOf(c), hit;
    if (!IntersectRect(&hit, &b, &clip)) continue;
    int saved = SaveDC(dc);
    // Clipping must precede the origin shift, because b is in panel coordinates: for a control at
    // left 30, clipping afterwards would start at 60. RestoreDC undoes both, so the next control
    // starts from the same state.
    IntersectClipRect(dc, b.left, b.top, b.right, b.bottom);
    POINT old;
    SetViewportOrgEx(dc, b.left, b.top, &old);
    {
      TCanvas canvas(dc);
      c->Paint(canvas);
    }
    RestoreDC(dc, saved);
  }
}

// A control without a hint counts as the panel, whose own hint then applies. On a change the open
// tip is popped, so the next one asks HandleNotify for the new text.
void TGraphicPanel::TrackTip(TGraphicControl* over) {
  const TControl* c = over && !over->Hint().empty() ? static_cast<const TControl*>(over) : this;
  if (c == tipControl_) return;
  tipControl_ = c;
  tipText_ = GetShortHint(c->Hint());
  if (tip_) SendMessageA(tip_, TTM_POP, 0, 0);
}

bool TGraphicPanel::HandleNotify(NMHDR* hdr, LRESULT& result) {
  if (hdr->hwndFrom != tip_ || hdr->code != TTN_GETDISPINFOA) return false;
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
  // The tooltip gets a pointer, not a copy, so the text lives in a member that outlasts this call.
  info->lpszText = const_cast<char*>(tipText_.c_str());
  result = 0;
  return true;
}

void TGraphicPanel::MouseMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // The casts keep the sign: with the mouse captured, a point left of the panel can arrive as
  // 0xFFFB and must become -5, not 65531.
  int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
  TShiftState shift = ShiftFromKeys(wp);
  bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
  bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;
  TMouseButton button = TMouseButton::Left;
  if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) button = TMouseButton::Right;
  if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP) button = TMouseButton::Middle;

  // A null target means the panel itself. A second button pressed during a press does not change
  // the owner.
  TGraphicControl* target = mouseDown_ ? mouseOwner_ : ControlAt(x, y);
  if (down && !mouseDown_) {
    mouseDown_ = true;
    mouseOwner_ = target;
    SetCapture(Handle());
  }
  if (msg == WM_MOUSEMOVE && !mouseDown_) TrackTip(target);

  // Events of a graphic control are in its own coordinates.
  int cx = target ? x - target->Left() : x, cy = target ? y - target->Top() : y;
  if (down) {
    if (target ? bool(target->OnMouseDown) : bool(OnMouseDown))
      (target ? target->OnMouseDown : OnMouseDown)(button, shift, cx, cy);
  } else if (up) {
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once, and before the
    // handlers run; the local target still names the receiver. One release ends the press even if
    // another button is down.
    mouseDown_ = false;
    mouseOwner_ = nullptr;
    if (GetCapture() == Handle()) ReleaseCapture();
    if (target ? bool(target->OnMouseUp) : bool(OnMouseUp))
      (target ? target->OnMouseUp : OnMouseUp)(button, shift, cx, cy);
    if (button == TMouseButton::Left) {
      TControl* clicked = target ? static_cast<TControl*>(target) : this;
      if (clicked->OnClick) clicked->OnClick();
    }
  } else {
    if (target ? bool(target->OnMouseMove) : bool(OnMouseMove))
      (target ? target->OnMouseMove : OnMouseMove)(shift, cx, cy);
  }
}

LRESULT TGraphicPanel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Handle(), &ps);
      RECT client;
      GetClientRect(Handle(), &client);
      // Drawn off screen first, so overlapping labels never flicker.
      win32::MemoryDC mem(dc);
      // The bitmap spans the whole client area so that both DCs use the same coordinates, though
      // only rcPaint is drawn and copied. The minimum of 1 covers an empty client area.
      win32::Bitmap bmp(
          CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom)));
      {
        win32::SelectGuard keep(mem, bmp);
        PaintAll(mem, ps.rcPaint);
        BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, mem, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
      }
      EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
      MouseMessage(msg, wp, lp);
      return 0;
    case WM_RBUTTONUP:
      MouseMessage(msg, wp, lp);
      return DefaultHandler(msg, wp, lp);  // which sends WM_CONTEXTMENU
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lp))) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, ColorToRGB(child->Font().Color()));
        SetBkColor(dc, ColorToRGB(child->Color()));
        // Windows uses the brush after this returns, so it is kept in a member and rebuilt only
        // when the requested colour differs.
        if (!childBrush_ || childBrushColor_ != child->Color()) {
          childBrush_.reset(CreateSolidBrush(ColorToRGB(child->Color())));
          childBrushColor_ = child->Color();
        }
        return reinterpret_cast<LRESULT>(childBrush_.get());
      }
      break;
    case WM_SIZE:
      // The bevels follow the edges: a resize must repaint the old edges too,
      // not only the area it uncovers.
      ::InvalidateRect(Handle(), nullptr, FALSE);
      break;
    case WM_CAPTURECHANGED:
      // lp is the window gaining the capture. If it is another one, the button-up may never arrive
      // here, so the press is dropped.
      if (reinterpret_cast<HWND>(lp) != Handle()) {
        mouseDown_ = false;
        mouseOwner_ = nullptr;
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
      TControl* c = ControlAt(x, y);
      if (!c) c = this;
      // A full double click thus gives OnClick on the first release, OnDblClick and OnMouseDown
      // here, and OnClick again on the second release.
      if (c->OnDblClick) c->OnDblClick();
      // A double click is also a press, as Windows reports no second down.
      MouseMessage(WM_LBUTTONDOWN, wp, lp);
      return 0;
    }
    case WM_CONTEXTMENU: {
      POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      POINT client = pt;
      // -1 means the menu was requested from the keyboard, so it opens at the panel's top left
      // corner instead of a mouse position.
      if (lp == -1) {
        client = {0, 0};
        pt = client;
        ClientToScreen(Handle(), &pt);
      } else {
        ScreenToClient(Handle(), &client);
      }
      TGraphicControl* c = ControlAt(client.x, client.y);
      // A control without its own menu falls back to the panel's. With no menu, or a disabled
      // panel, the base class gets the message.
      TPopupMenu* menu = c && c->PopupMenu() ? c->PopupMenu() : PopupMenu();
      if (menu && Enabled()) {
        menu->Popup(pt.x, pt.y, this);
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

}  // namespace vcl
