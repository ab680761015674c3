#pragma once
// Controls: TControl (bounds, alignment, visibility, hints, mouse events) and
// TWinControl, a control that owns one window. A window made by the layer's
// own class finds its object from the create parameters at WM_NCCREATE; a
// standard control (button, list view, ...) is subclassed after creation.
// Both keep the object in GWLP_USERDATA until WM_NCDESTROY. A parent
// reflects WM_COMMAND, WM_NOTIFY and WM_DRAWITEM to the child's object.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

class TWinControl;
class TPopupMenu;

class TControl : public TComponent {
 public:
  TControl(TComponent* owner, TWinControl* parent);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool e);

  // "short|long": the tooltip before the bar, the status text after it.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& h) { hint_ = h; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool s) { showHint_ = s; }
  TPopupMenu* PopupMenu() const { return popup_; }
  void SetPopupMenu(TPopupMenu* p) { popup_ = p; }

  virtual void Invalidate() {}
  // Runs OnClick (buttons also set their form's modal result).
  virtual void Click() {
    if (OnClick) OnClick();
  }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

 protected:
  // The bounds changed (window moved or resized).
  virtual void BoundsChanged() {}
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

 private:
  friend class TWinControl;
  TWinControl* parent_;
  TAlign align_ = TAlign::None;
  bool visible_ = true;
  bool enabled_ = true;
  bool showHint_ = false;
  std::string hint_;
  TPopupMenu* popup_ = nullptr;
};

class TWinControl : public TControl {
 public:
  TWinControl(TComponent* owner, TWinControl* parent);
  ~TWinControl() override;

  HWND Handle() const { return handle_; }
  // The object of a window made or subclassed by the layer, else nullptr.
  static TWinControl* FromHandle(HWND wnd);
  // The layer's control nearest to `wnd`: the window itself or an ancestor.
  static TWinControl* FindControl(HWND wnd);

  std::string Text() const;
  void SetText(const std::string& text);
  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& c) { SetText(c); }

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool v) override;
  void SetEnabled(bool e) override;
  void Invalidate() override;
  void Update();
  void SetFocus();
  bool Focused() const;
  bool CanFocus() const;
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int w, int h);

  // The font, handed to the window (and to children created later).
  TFont& Font() { return font_; }
  void SetFont(const TFont& f);
  TColor Color() const { return color_; }
  void SetColor(TColor c);

  const std::vector<TControl*>& Controls() const { return controls_; }
  // Lays out the aligned children in the client area: top, bottom, left,
  // right, then client; each group in creation order.
  void Realign();
  void DisableAlign() { ++alignLock_; }
  void EnableAlign();

  int ControlId() const { return id_; }

  // Runs a message through this object's handlers (as the window would).
  LRESULT Perform(UINT msg, WPARAM wp, LPARAM lp) { return SendMessageA(handle_, msg, wp, lp); }

 protected:
  // Makes the window: `cls` null for the layer's own class, else a standard
  // class which is subclassed. Child windows get the parent's handle and a
  // control id; the font is set on the new window.
  void CreateHandle(const char* cls, DWORD style, DWORD exStyle, HWND owner = nullptr,
                    const char* text = "");

  virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultHandler(UINT msg, WPARAM wp, LPARAM lp);

  // Reflected from the parent. Return true when handled. `id` is the
  // command of a control with items of its own (toolbar buttons).
  virtual bool HandleCommand(WORD code) { return false; }
  virtual bool HandleCommandId(WORD code, WORD id) { return HandleCommand(code); }
  virtual bool HandleNotify(NMHDR* hdr, LRESULT& result) { return false; }
  virtual bool HandleDrawItem(DRAWITEMSTRUCT* dis) { return false; }
  // True for a control whose class reports a double-click as a notification
  // of its own (list and tree views send NM_DBLCLK): OnDblClick then runs
  // from that notification only, so one double-click runs it once.
  virtual bool NotifiesDoubleClick() const { return false; }
  // Painting of the layer's own windows; the default fills with Color.
  virtual void Paint(TCanvas& canvas) {}
  virtual bool EraseBackground(HDC dc);
  // A menu command reached the window (forms dispatch them).
  virtual bool HandleMenuCommand(UINT id) { return false; }
 public:
  // Alt+`c` pressed in the control's form: true when the control took it
  // (a page control whose tab caption has the mnemonic). Children first.
  bool DialogChar(char c);

 protected:
  virtual bool HandleMnemonic(char c) { return false; }
  void BoundsChanged() override {}

  bool ownClass_ = false;

 public:
  // Window procedures of the layer's own class and of subclassed controls.
  static LRESULT CALLBACK OwnProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK SubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

 private:
  friend class TControl;
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
  void AddControl(TControl* c) { controls_.push_back(c); }
  void RemoveControl(TControl* c);
  void MouseEvent(UINT msg, WPARAM wp, LPARAM lp);
  void ReadBounds();

  HWND handle_ = nullptr;
  WNDPROC oldProc_ = nullptr;
  TFont font_;
  TColor color_ = clBtnFace;
  std::vector<TControl*> controls_;
  int id_ = 0;
  int alignLock_ = 0;
  bool inSetBounds_ = false;
};

// Notifications from `from` (a control's tooltip) go to `target`.
void RegisterNotifySource(HWND from, TWinControl* target);

// The layer's window class name (own windows: forms, panels, paint boxes).
extern const char* const kVclWindowClass;
// Registers the layer's window class and initialises the common controls.
void InitControls();

}  // namespace vcl
