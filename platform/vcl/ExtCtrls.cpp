#include "platform/vcl/ExtCtrls.h"

#include <algorithm>
#include <map>

namespace vcl {

namespace {
std::map<UINT_PTR, TTimer*>& Timers() {
  static std::map<UINT_PTR, TTimer*> m;
  return m;
}
}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Restart(); }

TTimer::~TTimer() {
  if (id_) {
    KillTimer(nullptr, id_);
    Timers().erase(id_);
  }
}

void TTimer::SetInterval(unsigned ms) {
  interval_ = ms;
  Restart();
}

void TTimer::SetEnabled(bool e) {
  enabled_ = e;
  Restart();
}

void TTimer::Restart() {
  if (id_) {
    KillTimer(nullptr, id_);
    Timers().erase(id_);
    id_ = 0;
  }
  if (enabled_ && interval_ > 0) {
    id_ = SetTimer(nullptr, 0, interval_, &Proc);
    if (id_) Timers()[id_] = this;
  }
}

VOID CALLBACK TTimer::Proc(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Timers().find(id);
  if (it != Timers().end() && it->second->OnTimer) it->second->OnTimer();
}

TPanel::TPanel(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  width_ = 185;
  height_ = 41;
  CreateHandle(nullptr, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

void TPanel::SetBevelOuter(TBevelCut b) {
  bevel_ = b;
  Invalidate();
}

void TPanel::SetAlignment(UINT dtAlign) {
  align_ = dtAlign;
  Invalidate();
}

void TPanel::Paint(TCanvas& canvas) {
  RECT r{0, 0, ClientWidth(), ClientHeight()};
  if (bevel_ != TBevelCut::None)
    DrawEdge(canvas.Handle(), &r, bevel_ == TBevelCut::Raised ? BDR_RAISEDOUTER : BDR_SUNKENOUTER,
             BF_RECT);
  std::string text = Text();
  if (text.empty()) return;
  canvas.TextExtent(text);  // selects the panel's font
  HDC dc = canvas.Handle();
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  InflateRect(&r, -4, 0);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
            align_ | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

LRESULT TPanel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = TWinControl::WndProc(msg, wp, lp);
  if (msg == WM_SETTEXT) Invalidate();  // the caption is painted by the panel
  return r;
}

TPaintBox::TPaintBox(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  width_ = 105;
  height_ = 105;
  CreateHandle(nullptr, 0, 0);
}

void TPaintBox::Paint(TCanvas& canvas) {
  canvas_ = &canvas;
  if (OnPaint) OnPaint();
  canvas_ = nullptr;
}

TSplitter::TSplitter(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  width_ = 3;
  height_ = 100;
  CreateHandle(nullptr, 0, 0);
  SetAlign(TAlign::Left);
}

TControl* TSplitter::Target() const {
  if (!Parent()) return nullptr;
  TControl* found = nullptr;
  for (TControl* c : Parent()->Controls()) {
    if (c == this) break;
    if (c->Align() == Align() && c->Visible()) found = c;
  }
  return found;
}

void TSplitter::MoveBy(int delta) {
  TControl* t = Target();
  if (!t || !Parent()) return;
  bool horizontal = Align() == TAlign::Left || Align() == TAlign::Right;
  int sign = (Align() == TAlign::Right || Align() == TAlign::Bottom) ? -1 : 1;
  int size = horizontal ? t->Width() : t->Height();
  int room = horizontal ? Parent()->ClientWidth() : Parent()->ClientHeight();
  int n = std::clamp(size + sign * delta, minSize_, std::max(minSize_, room - minSize_));
  if (horizontal)
    t->SetWidth(n);
  else
    t->SetHeight(n);
  Parent()->Realign();
}

LRESULT TSplitter::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  bool horizontal = Align() == TAlign::Left || Align() == TAlign::Right;
  switch (msg) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorA(nullptr, horizontal ? IDC_SIZEWE : IDC_SIZENS));
      return TRUE;
    case WM_LBUTTONDOWN: {
      POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      ClientToScreen(Handle(), &p);
      dragStart_ = horizontal ? p.x : p.y;
      dragging_ = true;
      SetCapture(Handle());
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_) {
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ClientToScreen(Handle(), &p);
        int now = horizontal ? p.x : p.y;
        if (now != dragStart_) {
          MoveBy(now - dragStart_);
          dragStart_ = now;
        }
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        dragging_ = false;
        if (msg == WM_LBUTTONUP) ReleaseCapture();
      }
      return 0;
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

}  // namespace vcl
