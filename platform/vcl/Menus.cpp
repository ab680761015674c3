#include "platform/vcl/Menus.h"

#include <algorithm>
#include <map>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ImgList.h"

namespace vcl {

namespace {
UINT g_nextCommand = 1000;

// A menu of entries (a submenu, or a context menu's own): an image stands
// where the check mark would, so entries with and without an image share
// one text column and one shortcut column.
HMENU CreateEntriesMenu() {
  HMENU menu = CreatePopupMenu();
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_STYLE;
  info.dwStyle = MNS_CHECKORBMP;
  SetMenuInfo(menu, &info);
  return menu;
}
std::map<UINT, TMenuItem*>& Commands() {
  static std::map<UINT, TMenuItem*> m;
  return m;
}
std::map<HMENU, TMenuItem*>& Handles() {
  static std::map<HMENU, TMenuItem*> m;
  return m;
}
}  // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), command_(g_nextCommand++) {
  Commands()[command_] = this;
}

TMenuItem::~TMenuItem() {
  for (TMenuItem* c : items_) c->parent_ = nullptr;
  if (parent_) parent_->Remove(this);
  Commands().erase(command_);
  if (menu_) {
    Handles().erase(menu_);
    // Entries are detached first so the submenus (owned by their items) survive.
    while (GetMenuItemCount(menu_) > 0) RemoveMenu(menu_, 0, MF_BYPOSITION);
    DestroyMenu(menu_);
  }
  if (bitmap_) DeleteObject(bitmap_);
}

TMenuItem* TMenuItem::FromCommand(UINT id) {
  auto it = Commands().find(id);
  return it == Commands().end() ? nullptr : it->second;
}

TMenuItem* TMenuItem::FromHandle(HMENU menu) {
  auto it = Handles().find(menu);
  return it == Handles().end() ? nullptr : it->second;
}

void TMenuItem::Add(TMenuItem* item) {
  if (item->parent_) item->parent_->Remove(item);
  item->parent_ = this;
  items_.push_back(item);
  if (!menu_) {
    menu_ = CreateEntriesMenu();
    Handles()[menu_] = this;
    if (parent_) parent_->RebuildEntries();
  }
  RebuildEntries();
  if (TMenu* m = RootMenu()) m->MenuChanged();
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  RebuildEntries();
}

TMenu* TMenuItem::RootMenu() const {
  const TMenuItem* i = this;
  while (i->parent_) i = i->parent_;
  return i->menuOwner_;
}

void TMenuItem::SetCaption(const std::string& c) {
  caption_ = c;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut sc) {
  shortCut_ = sc;
  Changed();
}

void TMenuItem::SetChecked(bool c) {
  if (c && radio_ && parent_) {
    for (TMenuItem* sib : parent_->items_)
      if (sib != this && sib->radio_ && sib->group_ == group_) sib->checked_ = false;
  }
  checked_ = c;
  if (parent_) parent_->RebuildEntries();
}

void TMenuItem::SetRadioItem(bool r) {
  radio_ = r;
  Changed();
}

void TMenuItem::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Changed();
}

void TMenuItem::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  Changed();
}

void TMenuItem::SetDefault(bool d) {
  default_ = d;
  Changed();
}

void TMenuItem::SetImageIndex(int i) {
  image_ = i;
  if (bitmap_) {
    DeleteObject(bitmap_);
    bitmap_ = nullptr;
  }
  Changed();
}

bool TMenuItem::IsEffectivelyEnabled() const {
  for (const TMenuItem* i = this; i && i->parent_; i = i->parent_)
    if (!i->enabled_ || !i->visible_) return false;
  return true;
}

void TMenuItem::Click() {
  if (OnClick) OnClick();
}

void TMenuItem::Changed() {
  if (parent_) {
    parent_->RebuildEntries();
    if (TMenu* m = RootMenu()) m->MenuChanged();
  }
}

HBITMAP TMenuItem::ImageBitmap() {
  TMenu* m = RootMenu();
  if (image_ < 0 || !m || !m->Images()) return nullptr;
  if (bitmap_ && bitmapChecked_ != checked_) {
    DeleteObject(bitmap_);
    bitmap_ = nullptr;
  }
  if (!bitmap_) {
    bitmapChecked_ = checked_;
    TImageList* il = m->Images();
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(screen, il->Width(), il->Height());
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bitmap_);
    RECT r{0, 0, il->Width(), il->Height()};
    // A checked entry with an image shows the image sunk in a light frame
    // (the image takes the place of the check mark).
    FillRect(mem, &r, GetSysColorBrush(checked_ ? COLOR_BTNHIGHLIGHT : COLOR_MENU));
    il->Draw(mem, 0, 0, image_);
    if (checked_) DrawEdge(mem, &r, BDR_SUNKENOUTER, BF_RECT);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
  }
  return bitmap_;
}

void TMenuItem::RebuildEntries() {
  if (!menu_) return;
  while (GetMenuItemCount(menu_) > 0) RemoveMenu(menu_, 0, MF_BYPOSITION);
  UINT pos = 0;
  for (TMenuItem* c : items_) {
    if (!c->visible_) continue;
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    std::string text = c->caption_;
    if (c->shortCut_) text += "\t" + ShortCutToText(c->shortCut_);
    if (c->IsLine()) {
      mi.fMask = MIIM_FTYPE;
      mi.fType = MFT_SEPARATOR;
    } else {
      mi.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE;
      mi.fType = c->radio_ ? MFT_RADIOCHECK : 0;
      mi.dwTypeData = text.data();
      mi.wID = c->command_;
      mi.fState = (c->checked_ ? MFS_CHECKED : 0) | (c->enabled_ ? 0 : MFS_DISABLED) |
                  (c->default_ ? MFS_DEFAULT : 0);
      if (c->menu_) {
        mi.fMask |= MIIM_SUBMENU;
        mi.hSubMenu = c->menu_;
      }
      if (HBITMAP bmp = c->ImageBitmap()) {
        // A checked entry draws its check mark in place of the item bitmap:
        // its (sunk) image is that check mark then.
        if (c->checked_) {
          mi.fMask |= MIIM_CHECKMARKS;
          mi.hbmpChecked = bmp;
        } else {
          mi.fMask |= MIIM_BITMAP;
          mi.hbmpItem = bmp;
        }
      }
    }
    InsertMenuItemA(menu_, pos++, TRUE, &mi);
  }
}

// ---- TMenu -----------------------------------------------------------------

TMenu::TMenu(TComponent* owner, bool bar) : TComponent(owner) {
  root_ = new TMenuItem(this);
  root_->menuOwner_ = this;
  root_->menu_ = bar ? CreateMenu() : CreateEntriesMenu();
  Handles()[root_->menu_] = root_;
}

TMenu::~TMenu() = default;

namespace {
TMenuItem* FindShortCut(TMenuItem* item, TShortCut sc) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* c = item->Items(i);
    if (c->ShortCut() == sc && !c->IsLine()) return c;
    if (TMenuItem* f = FindShortCut(c, sc)) return f;
  }
  return nullptr;
}
}  // namespace

bool TMenu::IsShortCut(TShortCut sc, bool runParents) {
  if (!sc) return false;
  TMenuItem* item = FindShortCut(root_, sc);
  if (!item) return false;
  std::vector<TMenuItem*> chain;
  for (TMenuItem* p = item->Parent(); p && p != root_; p = p->Parent()) chain.push_back(p);
  for (TMenuItem* p : chain)
    if (!p->Enabled() || !p->Visible()) return false;
  if (runParents)
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Click();
  if (!item->IsEffectivelyEnabled()) return false;
  item->Click();
  return true;
}

void TMainMenu::MenuChanged() {
  if (window_) DrawMenuBar(window_);
}

void TPopupMenu::Popup(int x, int y, TWinControl* control) {
  popupComponent_ = control;
  if (OnPopup) OnPopup();
  HWND owner = control ? GetAncestor(control->Handle(), GA_ROOT) : GetActiveWindow();
  UINT cmd = TrackPopupMenu(Handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, x, y, 0,
                            owner, nullptr);
  if (cmd)
    if (TMenuItem* item = TMenuItem::FromCommand(cmd))
      if (item->IsEffectivelyEnabled()) item->Click();
}

}  // namespace vcl
