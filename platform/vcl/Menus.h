#pragma once
// Menus: TMenuItem trees shown as a form's menu bar (TMainMenu) or as a
// context menu (TPopupMenu). Items carry caption, shortcut, hint, check and
// radio marks, enabled and visible states, a default (bold) entry and an
// image; Win32 has no hidden menu entry, so a change rebuilds the entries of
// the parent's menu handle. Commands are dispatched by the item's id.
//
// A menu of entries in which an entry shows an image is drawn by the layer
// (owner-drawn entries, measured and drawn in the system's menu font): a
// column for the check or radio mark, one for the images, then the captions
// and the shortcuts, alike under Windows and Wine and at any resolution.
// (A system-drawn entry's item bitmap shares the check mark's place, and
// Wine draws the caption over a bitmap wider than a check mark.) The window
// that shows the menu passes its WM_MEASUREITEM, WM_DRAWITEM and WM_MENUCHAR
// on (TWinControl does).
#include <windows.h>

#include <string>
#include <vector>

#include "platform/vcl/Classes.h"

namespace vcl {

class TMenu;
class TImageList;
class TWinControl;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  void Add(TMenuItem* item);
  void Remove(TMenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int i) const { return items_[static_cast<size_t>(i)]; }
  TMenuItem* Parent() const { return parent_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);  // "-" makes a separator
  bool IsLine() const { return caption_ == "-"; }
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut sc);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& h) { hint_ = h; }
  bool Checked() const { return checked_; }
  // Checking a radio item unchecks the other radio items of its group.
  void SetChecked(bool c);
  bool RadioItem() const { return radio_; }
  void SetRadioItem(bool r);
  int GroupIndex() const { return group_; }
  void SetGroupIndex(int g) { group_ = g; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Default() const { return default_; }
  void SetDefault(bool d);
  int ImageIndex() const { return image_; }
  void SetImageIndex(int i);

  // Enabled and visible, and so are all its parents.
  bool IsEffectivelyEnabled() const;

  UINT Command() const { return command_; }
  HMENU Handle() const { return menu_; }  // the submenu, or nullptr
  static TMenuItem* FromCommand(UINT id);
  static TMenuItem* FromHandle(HMENU menu);

  // Runs OnClick.
  virtual void Click();
  TNotifyEvent OnClick;

  // Whether the layer draws this item's entries (an entry with an image).
  bool DrawsEntries() const;
  // The owner window's messages for drawn entries; false for any other
  // item or menu (the caller goes on with its default handling).
  static bool MeasureItem(MEASUREITEMSTRUCT& mis);
  static bool DrawItem(const DRAWITEMSTRUCT& dis);
  // An access key typed in a drawn menu: the entry to run or select.
  static bool MenuChar(HMENU menu, WORD key, LRESULT& result);

 private:
  friend class TMenu;
  void Changed();        // rebuilds the parent's entries
  void RebuildEntries(); // the entries of this item's own menu handle
  // The entries of every menu from this item down, bar images drawn anew:
  // after the root's images or the item's place in a tree changed.
  void RebuildTree();
  HBITMAP ImageBitmap();
  TMenu* RootMenu() const;

  TMenuItem* parent_ = nullptr;
  TMenu* menuOwner_ = nullptr;  // set for a menu's root item
  std::vector<TMenuItem*> items_;
  std::string caption_;
  std::string hint_;
  TShortCut shortCut_ = 0;
  bool checked_ = false, radio_ = false, enabled_ = true, visible_ = true, default_ = false;
  int group_ = 0;
  int image_ = -1;
  UINT command_;
  HMENU menu_ = nullptr;
  HBITMAP bitmap_ = nullptr;  // a menu bar entry's image
  bool bar_ = false;          // the root item of a menu bar
};

class TMenu : public TComponent {
 public:
  TMenu(TComponent* owner, bool bar);
  ~TMenu() override;
  TMenuItem* Items() const { return root_; }
  HMENU Handle() const { return root_->menu_; }
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* il);
  // Finds an enabled item with this shortcut and clicks it. A shortcut under
  // a disabled or hidden entry does nothing; the OnClick handlers of the
  // entries above it (a menu's opening handler) run first when `runParents`.
  bool IsShortCut(TShortCut sc, bool runParents);
  // The window showing the menu changed it (menu bars are redrawn).
  virtual void MenuChanged() {}

 protected:
  TMenuItem* root_;
  TImageList* images_ = nullptr;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner, true) {}
  void SetWindow(HWND wnd) { window_ = wnd; }
  void MenuChanged() override;

 private:
  HWND window_ = nullptr;
};

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* owner) : TMenu(owner, false) {}
  // Runs OnPopup, shows the menu at screen point x, y and runs the chosen
  // item. `control` is the control the menu was opened on (PopupComponent).
  void Popup(int x, int y, TWinControl* control = nullptr);
  TWinControl* PopupComponent() const { return popupComponent_; }
  TNotifyEvent OnPopup;

 private:
  TWinControl* popupComponent_ = nullptr;
};

}  // namespace vcl
