#include "platform/vcl/Controls.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

#include "platform/vcl/Menus.h"

namespace vcl {

const char* const kVclWindowClass = "VclWindow";

namespace {
const char* const kObjectProp = "vcl.object";
int g_nextId = 100;
// Windows whose notifications belong to another control (a toolbar's tooltip).
std::map<HWND, TWinControl*>& NotifySources() {
  static std::map<HWND, TWinControl*> m;
  return m;
}
}  // namespace

// Runs its body once; the TWinControl constructor calls it, so the window classes exist before a
// CreateHandle needs them.
void InitControls() {
  static bool done = false;
  if (done) return;
  done = true;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES |
                                           ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES |
                                           ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES |
                                           ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // Without CS_DBLCLKS, windows of this class would get a second plain button press instead of
  // WM_LBUTTONDBLCLK.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &TWinControl::OwnProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
  if (!wc.hIcon) wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.lpszClassName = kVclWindowClass;
  RegisterClassExA(&wc);
}

// ---- TControl ---------------------------------------------------------------

TControl::TControl(TComponent* owner, TWinControl* parent) : TComponent(owner), parent_(parent) {
  // Only the TControl part is built at this point, so the parent may store the pointer but cannot
  // yet rely on the derived class.
  if (parent_) parent_->AddControl(this);
}

TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged();
}

void TControl::SetAlign(TAlign a) {
  align_ = a;
  if (parent_) parent_->Realign();
}

// A control without alignment takes no space from its siblings, so only aligned ones make the
// parent lay out again.
void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  if (parent_ && align_ != TAlign::None) parent_->Realign();
}

void TControl::SetEnabled(bool e) { enabled_ = e; }

// ---- TWinControl ------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner, TWinControl* parent) : TControl(owner, parent) {
  InitControls();
  // The font and colour are copied once, here; a later change on the parent does not reach
  // children that already exist.
  if (parent) {
    font_ = parent->font_;
    color_ = parent->color_;
  }
}

TWinControl::~TWinControl() {
  // Children are detached, not deleted. Clearing parent_ keeps their own destructors from calling
  // RemoveControl on this object after it is gone.
  for (TControl* c : controls_) c->parent_ = nullptr;
  controls_.clear();
  if (handle_) DestroyWindow(handle_);
}

// A control that is not in the list is ignored, and the remaining controls are not laid out again.
void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it != controls_.end()) controls_.erase(it);
}

TWinControl* TWinControl::FromHandle(HWND wnd) {
  if (!wnd) return nullptr;
  return static_cast<TWinControl*>(GetPropA(wnd, kObjectProp));
}

// Finds the nearest control at or above a window, such as the inner edit of a combo box. The climb
// stops at the first window that is not a child, because GetParent would return the owner of a
// popup and lead into another window tree.
TWinControl* TWinControl::FindControl(HWND wnd) {
  while (wnd) {
    if (TWinControl* c = FromHandle(wnd)) return c;
    if (GetWindowLongA(wnd, GWL_STYLE) & WS_CHILD)
      wnd = GetParent(wnd);
    else
      break;
  }
  return nullptr;
}

// Creates the window from the state already held in the object: bounds, visibility, enabled state
// and font. A null cls selects the program's own class. Throws when Windows refuses to create the
// window.
void TWinControl::CreateHandle(const char* cls, DWORD style, DWORD exStyle, HWND owner,
                               const char* text) {
  HWND parentWnd = owner;
  if (Parent()) {
    parentWnd = Parent()->Handle();
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    // Child ids count up from 100 and travel in the menu argument of CreateWindowExA, which
    // Windows reads as the control id for a child window.
    id_ = g_nextId++;
  }
  if (Visible()) style |= WS_VISIBLE;
  if (!Enabled()) style |= WS_DISABLED;
  // Set before the window is created, because WndProc already tests ownClass_ for messages sent
  // during creation.
  ownClass_ = cls == nullptr;
  HWND wnd = CreateWindowExA(exStyle, ownClass_ ? kVclWindowClass : cls, text, style, left_, top_,
                             width_, height_, parentWnd,
                             Parent() ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)) : nullptr,
                             GetModuleHandleA(nullptr), ownClass_ ? this : nullptr);
  if (!wnd) throw Exception("Cannot create window: error " + std::to_string(GetLastError()));
  // A system class knows nothing of the object, so it is attached afterwards. The property must be
  // set before the window procedure is replaced, since SubclassProc finds the object through it.
  // Windows of the own class were attached in WM_NCCREATE.
  if (!ownClass_) {
    handle_ = wnd;
    SetPropA(wnd, kObjectProp, this);
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    oldProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
  }
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
  ReadBounds();
}

LRESULT CALLBACK TWinControl::OwnProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  TWinControl* self = nullptr;
  // The object arrives as the creation parameter. Storing handle_ here lets later creation
  // messages use it before CreateWindowExA returns.
  if (msg == WM_NCCREATE) {
    self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    self->handle_ = wnd;
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    SetPropA(wnd, kObjectProp, self);
  } else {
    self = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
  }
  // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO for a top-level window, have
  // no object yet.
  if (!self) return DefWindowProcA(wnd, msg, wp, lp);
  // The last message is dispatched first because DefaultHandler needs handle_; only then is the
  // link to the object cut.
  if (msg == WM_NCDESTROY) {
    LRESULT r = self->Dispatch(msg, wp, lp);
    RemovePropA(wnd, kObjectProp);
    SetWindowLongPtrA(wnd, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    return r;
  }
  return self->Dispatch(msg, wp, lp);
}

LRESULT CALLBACK TWinControl::SubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = static_cast<TWinControl*>(GetPropA(wnd, kObjectProp));
  if (!self) return DefWindowProcA(wnd, msg, wp, lp);
  // The original procedure is put back and called directly, since DefaultHandler would use
  // handle_, which is null by now. WndProc therefore does not see WM_NCDESTROY for these windows.
  if (msg == WM_NCDESTROY) {
    WNDPROC old = self->oldProc_;
    SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    RemovePropA(wnd, kObjectProp);
    self->handle_ = nullptr;
    NotifySources().erase(wnd);
    return CallWindowProcA(old, wnd, msg, wp, lp);
  }
  return self->Dispatch(msg, wp, lp);
}

LRESULT TWinControl::Dispatch(UINT msg, WPARAM wp, LPARAM lp) { return WndProc(msg, wp, lp); }

LRESULT TWinControl::DefaultHandler(UINT msg, WPARAM wp, LPARAM lp) {
  if (oldProc_) return CallWindowProcA(oldProc_, handle_, msg, wp, lp);
  return DefWindowProcA(handle_, msg, wp, lp);
}

void TWinControl::MouseEvent(UINT msg, WPARAM wp, LPARAM lp) {
  TShiftState shift = 0;
  if (wp & MK_SHIFT) shift |= ssShift;
  if (wp & MK_CONTROL) shift |= ssCtrl;
  if (wp & MK_LBUTTON) shift |= ssLeft;
  if (wp & MK_RBUTTON) shift |= ssRight;
  if (wp & MK_MBUTTON) shift |= ssMiddle;
  // The coordinates are signed: with the mouse captured, a point left of the window has a low word
  // such as 65526, which must read as -10.
  int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
  TMouseButton b = TMouseButton::Left;
  if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) b = TMouseButton::Right;
  if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP) b = TMouseButton::Middle;
  bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;
  if (up) {
    if (OnMouseUp) OnMouseUp(b, shift, x, y);
  } else {
    if (OnMouseDown) OnMouseDown(b, shift, x, y);
  }
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (lp) {
        if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lp)))
          if (child->HandleCommandId(HIWORD(wp), LOWORD(wp))) return 0;
      } else if (HandleMenuCommand(LOWORD(wp))) {
        return 0;
      }
      break;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      TWinControl* child = FromHandle(hdr->hwndFrom);
      if (!child) {
        auto it = NotifySources().find(hdr->hwndFrom);
        if (it != NotifySources().end()) child = it->second;
      }
      LRESULT result = 0;
      if (child && child->HandleNotify(hdr, result)) return result;
      break;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (dis->CtlType == ODT_MENU) {
        if (TMenuItem::DrawItem(*dis)) return TRUE;
      } else if (TWinControl* child = FromHandle(dis->hwndItem)) {
        if (child->HandleDrawItem(dis)) return TRUE;
      }
      break;
    }
    // The entries of a menu this window shows that the layer draws.
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (mis->CtlType == ODT_MENU && TMenuItem::MeasureItem(*mis)) return TRUE;
      break;
    }
    case WM_MENUCHAR: {
      LRESULT result = 0;
      if (TMenuItem::MenuChar(reinterpret_cast<HMENU>(lp), LOWORD(wp), result)) return result;
      break;
    }
    case WM_CONTEXTMENU:
      if (PopupMenu() && Enabled() && reinterpret_cast<HWND>(wp) == handle_) {
        POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        if (lp == -1) {
          pt = {0, 0};
          ClientToScreen(handle_, &pt);
        }
        PopupMenu()->Popup(pt.x, pt.y, this);
        return 0;
      }
      break;
    case WM_SIZE:
      if (ownClass_) Realign();
      break;
    case WM_WINDOWPOSCHANGED:
      if (!inSetBounds_) ReadBounds();
      break;
    case WM_ERASEBKGND:
      if (ownClass_ && EraseBackground(reinterpret_cast<HDC>(wp))) return 1;
      break;
    case WM_PAINT:
      if (ownClass_) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(handle_, &ps);
        {
          TCanvas canvas(dc);
          canvas.Font() = font_;
          Paint(canvas);
        }
        EndPaint(handle_, &ps);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      MouseEvent(msg, wp, lp);
      if (ownClass_ && msg == WM_LBUTTONUP && OnClick) OnClick();
      break;
    case WM_LBUTTONDBLCLK:
      if (OnDblClick && !NotifiesDoubleClick()) OnDblClick();
      break;
    default:
      break;
  }
  return DefaultHandler(msg, wp, lp);
}

bool TWinControl::EraseBackground(HDC dc) {
  RECT r;
  GetClientRect(handle_, &r);
  win32::Brush b(CreateSolidBrush(ColorToRGB(color_)));
  ::FillRect(dc, &r, b);
  return true;
}

void TWinControl::ReadBounds() {
  if (!handle_) return;
  RECT r;
  GetWindowRect(handle_, &r);
  if (GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD) {
    // GetWindowRect gives screen coordinates, while a child's position counts from its parent's
    // client area. Passing 2 points converts both corners of the rectangle.
    MapWindowPoints(HWND_DESKTOP, GetParent(handle_), reinterpret_cast<POINT*>(&r), 2);
  }
  int w = r.right - r.left, h = r.bottom - r.top;
  if (IsIconic(handle_) || IsZoomed(handle_)) return;  // keep the normal bounds
  left_ = r.left;
  top_ = r.top;
  width_ = w;
  height_ = h;
}

std::string TWinControl::Text() const {
  if (!handle_) return {};
  int n = GetWindowTextLengthA(handle_);
  // One extra character leaves room for the terminating zero. The length asked for beforehand may
  // be too large, so the string is cut to the count actually copied.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowTextA(handle_, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(n, 0)));
  return s;
}

void TWinControl::SetText(const std::string& text) {
  if (handle_) SetWindowTextA(handle_, text.c_str());
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // Compared before the fields are overwritten. Own-class windows lay out their children on
  // WM_SIZE; for the others WndProc skips that, so the layout is started at the end here.
  bool sizeChanged = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (handle_) {
    inSetBounds_ = true;
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    inSetBounds_ = false;
  }
  BoundsChanged();
  if (sizeChanged && !ownClass_) Realign();
}

void TWinControl::SetVisible(bool v) {
  if (handle_) ShowWindow(handle_, v ? SW_SHOWNA : SW_HIDE);
  TControl::SetVisible(v);
}

void TWinControl::SetEnabled(bool e) {
  TControl::SetEnabled(e);
  if (handle_) EnableWindow(handle_, e);
}

void TWinControl::Invalidate() {
  if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

void TWinControl::SetFocus() {
  if (handle_) ::SetFocus(handle_);
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

bool TWinControl::CanFocus() const {
  return handle_ && IsWindowVisible(handle_) && IsWindowEnabled(handle_);
}

int TWinControl::ClientWidth() const {
  RECT r{};
  if (handle_) GetClientRect(handle_, &r);
  return r.right;
}

int TWinControl::ClientHeight() const {
  RECT r{};
  if (handle_) GetClientRect(handle_, &r);
  return r.bottom;
}

// Adds frame, caption and menu to the wanted client size. If the frame makes 300 by 200 into the
// rectangle -8, -31, 308, 208, the window becomes 316 by 239. The styles are read from the window,
// so it must exist. A child's menu slot holds its id, hence the WS_CHILD test.
void TWinControl::SetClientSize(int w, int h) {
  RECT r{0, 0, w, h};
  DWORD style = GetWindowLongA(handle_, GWL_STYLE);
  DWORD ex = GetWindowLongA(handle_, GWL_EXSTYLE);
  AdjustWindowRectEx(&r, style, GetMenu(handle_) != nullptr && !(style & WS_CHILD), ex);
  SetBounds(left_, top_, r.right - r.left, r.bottom - r.top);
}

void TWinControl::SetFont(const TFont& f) {
  font_ = f;
  if (handle_) SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
}

void TWinControl::SetColor(TColor c) {
  color_ = c;
  Invalidate();
}

// Undoes one level of lock; only the step from 1 to 0 lays out. Calls at zero do nothing, and
// Realign requests made while locked are dropped, with this one layout standing in for them.
void TWinControl::EnableAlign() {
  if (alignLock_ > 0 && --alignLock_ == 0) Realign();
}

// Each aligned, visible control takes its strip from the rectangle that is left, in the fixed
// order of the table and, within one alignment, in list order. In a 200 by 100 area, a Top control
// 20 high leaves 200 by 80, a Left one 50 wide then gets 50 by 80 at 0, 20, and a Client one gets
// 150 by 80 at 50, 20. A Client control does not shrink the rectangle, so several of them overlap.
void TWinControl::Realign() {
  if (!handle_ || alignLock_) return;
  RECT r;
  GetClientRect(handle_, &r);
  static const TAlign order[] = {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right,
                                 TAlign::Client};
  // Holding the lock makes a nested Realign return at once when a child's SetBounds leads back
  // here.
  ++alignLock_;
  for (TAlign a : order) {
    for (TControl* c : controls_) {
      if (c->Align() != a || !c->Visible()) continue;
      int w = c->Width(), h = c->Height();
      switch (a) {
        case TAlign::Top:
          c->SetBounds(r.left, r.top, r.right - r.left, h);
          r.top += h;
          break;
        case TAlign::Bottom:
          c->SetBounds(r.left, r.bottom - h, r.right - r.left, h);
          r.bottom -= h;
          break;
        case TAlign::Left:
          c->SetBounds(r.left, r.top, w, std::max(0L, r.bottom - r.top));
          r.left += w;
          break;
        case TAlign::Right:
          c->SetBounds(r.right - w, r.top, w, std::max(0L, r.bottom - r.top));
          r.right -= w;
          break;
        case TAlign::Client:
          c->SetBounds(r.left, r.top, std::max(0L, r.right - r.left),
                       std::max(0L, r.bottom - r.top));
          break;
        default:
          break;
      }
    }
  }
  --alignLock_;
}

// Offers the character to this control first, then depth first to its children until one accepts
// it. A hidden or disabled window ends the search for its whole branch.
bool TWinControl::DialogChar(char c) {
  if (!handle_ || !IsWindowVisible(handle_) || !IsWindowEnabled(handle_)) return false;
  if (HandleMnemonic(c)) return true;
  for (TControl* child : controls_)
    if (auto* w = dynamic_cast<TWinControl*>(child))
      if (w->DialogChar(c)) return true;
  return false;
}

// Registering the same window again replaces its earlier target.
void RegisterNotifySource(HWND from, TWinControl* target) { NotifySources()[from] = target; }

}  // namespace vcl
