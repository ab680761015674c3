#include "platform/vcl/Menus.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/win32/GdiObjects.h"

namespace vcl {

namespace {
UINT g_nextCommand = 1000;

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
    menu_ = CreatePopupMenu();
    Handles()[menu_] = this;
    if (parent_) parent_->RebuildEntries();
  }
  // Its own entries may be drawn now (a tree put together from below).
  item->RebuildTree();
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
  if (!bitmap_) {
    TImageList* il = m->Images();
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(screen, il->Width(), il->Height());
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bitmap_);
    RECT r{0, 0, il->Width(), il->Height()};
    FillRect(mem, &r, GetSysColorBrush(COLOR_MENU));
    il->Draw(mem, 0, 0, image_);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
  }
  return bitmap_;
}

void TMenuItem::RebuildTree() {
  if (bitmap_) {
    DeleteObject(bitmap_);
    bitmap_ = nullptr;
  }
  for (TMenuItem* c : items_) c->RebuildTree();
  RebuildEntries();
}

bool TMenuItem::DrawsEntries() const {
  if (bar_ || !menu_) return false;
  TMenu* m = RootMenu();
  if (!m || !m->Images()) return false;
  for (const TMenuItem* c : items_)
    if (c->visible_ && !c->IsLine() && c->image_ >= 0) return true;
  return false;
}

void TMenuItem::RebuildEntries() {
  if (!menu_) return;
  while (GetMenuItemCount(menu_) > 0) RemoveMenu(menu_, 0, MF_BYPOSITION);
  const bool drawn = DrawsEntries();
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
      // A drawn entry keeps its text: GetMenuString and the system's own
      // access keys (Wine's) still see it.
      mi.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_DATA;
      mi.fType = (c->radio_ ? MFT_RADIOCHECK : 0) | (drawn ? MFT_OWNERDRAW : 0);
      mi.dwTypeData = text.data();
      mi.wID = c->command_;
      mi.dwItemData = c->command_;
      mi.fState = (c->checked_ ? MFS_CHECKED : 0) | (c->enabled_ ? 0 : MFS_DISABLED) |
                  (c->default_ ? MFS_DEFAULT : 0);
      if (c->menu_) {
        mi.fMask |= MIIM_SUBMENU;
        mi.hSubMenu = c->menu_;
      }
      // A menu bar's entry shows its image beside its caption.
      if (bar_)
        if (HBITMAP bmp = c->ImageBitmap()) {
          mi.fMask |= MIIM_BITMAP;
          mi.hbmpItem = bmp;
        }
    }
    InsertMenuItemA(menu_, pos++, TRUE, &mi);
  }
}

// ---- drawn entries -----------------------------------------------------------

namespace {

// The system's menu font, bold for a default entry.
win32::Font MenuFont(bool bold) {
  NONCLIENTMETRICSA ncm{};
  ncm.cbSize = sizeof ncm;
  LOGFONTA lf{};
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
    lf = ncm.lfMenuFont;
  } else {
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  }
  if (bold) lf.lfWeight = FW_BOLD;
  return win32::Font(CreateFontIndirectA(&lf));
}

// The caption before the tab, and the shortcut text after it.
struct EntryTexts {
  std::string caption, shortcut;
};

// The columns of one drawn menu, from the entry's left edge, in pixels.
struct EntryLayout {
  int checkLeft = 0, checkWidth = 0, checkHeight = 0;
  int imageLeft = 0, imageWidth = 0, imageHeight = 0;
  int textLeft = 0;
  int shortcutLeft = 0;  // where every shortcut starts
  int width = 0, height = 0;
};

SIZE TextSize(HDC dc, HFONT font, const std::string& text) {
  win32::SelectGuard selected(dc, font);
  RECT r{0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return {r.right - r.left, r.bottom - r.top};
}

// The check mark (or a radio entry's bullet) in `colour`, in `box`; the
// rest of the box keeps what is drawn there.
void DrawMark(HDC dc, const RECT& box, bool radio, COLORREF colour) {
  const int w = box.right - box.left, h = box.bottom - box.top;
  if (w <= 0 || h <= 0) return;
  win32::MemoryDC mem(dc);
  win32::Bitmap mono(CreateBitmap(w, h, 1, 1, nullptr));
  win32::SelectGuard monoSelected(mem, mono);
  RECT r{0, 0, w, h};
  // A black glyph on white.
  DrawFrameControl(mem, &r, DFC_MENU, radio ? DFCS_MENUBULLET : DFCS_MENUCHECK);
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
  win32::Brush brush(CreateSolidBrush(colour));
  {
    win32::SelectGuard brushSelected(dc, brush);
    // The brush where the glyph is black, the screen where it is white.
    BitBlt(dc, box.left, box.top, w, h, mem, 0, 0, 0x00B8074A);
  }
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
}

EntryTexts TextsOf(const TMenuItem& item) {
  EntryTexts t;
  t.caption = item.Caption();
  if (item.ShortCut()) t.shortcut = ShortCutToText(item.ShortCut());
  return t;
}

// Lays out the entries of `menu` (an item whose entries are drawn), all
// measured in the menu font on the screen.
EntryLayout LayOut(const TMenuItem& menu, TImageList* images) {
  EntryLayout l;
  win32::ClientDC dc(nullptr);
  const win32::Font normal = MenuFont(false), bold = MenuFont(true);
  TEXTMETRICA tm{};
  {
    win32::SelectGuard selected(dc, normal);
    GetTextMetricsA(dc, &tm);
  }
  const int gap = std::max(2, static_cast<int>(tm.tmAveCharWidth) / 2);
  l.checkWidth = GetSystemMetrics(SM_CXMENUCHECK);
  l.checkHeight = GetSystemMetrics(SM_CYMENUCHECK);
  l.imageWidth = images ? images->Width() : 0;
  l.imageHeight = images ? images->Height() : 0;
  l.checkLeft = gap;
  l.imageLeft = l.checkLeft + l.checkWidth + gap;
  // The caption starts a character's width after the image.
  l.textLeft = l.imageLeft + l.imageWidth + std::max(4, static_cast<int>(tm.tmAveCharWidth));
  int caption = 0, shortcut = 0, textHeight = tm.tmHeight;
  bool anySubmenu = false;
  for (int i = 0; i < menu.Count(); ++i) {
    const TMenuItem* c = menu.Items(i);
    if (!c->Visible() || c->IsLine()) continue;
    EntryTexts t = TextsOf(*c);
    HFONT f = c->Default() ? bold : normal;
    SIZE s = TextSize(dc, f, t.caption);
    caption = std::max(caption, static_cast<int>(s.cx));
    textHeight = std::max(textHeight, static_cast<int>(s.cy));
    if (!t.shortcut.empty()) shortcut = std::max(shortcut, static_cast<int>(TextSize(dc, f, t.shortcut).cx));
    if (c->Handle()) anySubmenu = true;
  }
  // A shortcut column two characters clear of the widest caption.
  l.shortcutLeft = l.textLeft + caption + 2 * std::max(4, static_cast<int>(tm.tmAveCharWidth));
  l.width = (shortcut ? l.shortcutLeft + shortcut : l.textLeft + caption) +
            std::max(4, static_cast<int>(tm.tmAveCharWidth));
  if (anySubmenu) l.width += l.checkWidth;  // room for the submenu arrow
  l.height = std::max({textHeight + 4, l.imageHeight + 4, l.checkHeight + 2});
  return l;
}

// The drawn entry (an item of a drawn menu) whose command is `id`.
TMenuItem* DrawnEntry(ULONG_PTR id) {
  TMenuItem* item = TMenuItem::FromCommand(static_cast<UINT>(id));
  if (!item || !item->Parent() || !item->Parent()->DrawsEntries()) return nullptr;
  return item;
}

}  // namespace

bool TMenuItem::MeasureItem(MEASUREITEMSTRUCT& mis) {
  if (mis.CtlType != ODT_MENU) return false;
  TMenuItem* item = DrawnEntry(mis.itemData);
  if (!item) return false;
  TMenu* root = item->RootMenu();
  EntryLayout l = LayOut(*item->parent_, root ? root->Images() : nullptr);
  mis.itemWidth = static_cast<UINT>(l.width);
  mis.itemHeight = static_cast<UINT>(l.height);
  return true;
}

bool TMenuItem::DrawItem(const DRAWITEMSTRUCT& dis) {
  if (dis.CtlType != ODT_MENU) return false;
  TMenuItem* item = DrawnEntry(dis.itemData);
  if (!item) return false;
  TMenu* root = item->RootMenu();
  TImageList* images = root ? root->Images() : nullptr;
  EntryLayout l = LayOut(*item->parent_, images);
  HDC dc = dis.hDC;
  RECT r = dis.rcItem;
  const bool selected = (dis.itemState & ODS_SELECTED) != 0;
  const bool disabled = (dis.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0 || !item->enabled_;
  BOOL flat = FALSE;
  SystemParametersInfoA(SPI_GETFLATMENU, 0, &flat, 0);
  int back = COLOR_MENU;
  if (selected) back = flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT;
  FillRect(dc, &r, GetSysColorBrush(back));
  if (selected && flat) FrameRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
  const COLORREF ink = GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  const int height = r.bottom - r.top;

  if (item->checked_) {
    const int top = r.top + (height - l.checkHeight) / 2;
    RECT box{r.left + l.checkLeft, top, r.left + l.checkLeft + l.checkWidth, top + l.checkHeight};
    DrawMark(dc, box, item->radio_, ink);
  }
  if (images && item->image_ >= 0) {
    const int x = r.left + l.imageLeft, y = r.top + (height - l.imageHeight) / 2;
    if (disabled)
      ImageList_DrawEx(images->Handle(), item->image_, dc, x, y, 0, 0, CLR_NONE, GetSysColor(back),
                       ILD_TRANSPARENT | ILD_BLEND50);
    else
      images->Draw(dc, x, y, item->image_);
  }

  EntryTexts t = TextsOf(*item);
  const win32::Font font = MenuFont(item->default_);
  win32::SelectGuard fontSelected(dc, font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldText = GetTextColor(dc);
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  if (dis.itemState & ODS_NOACCEL) format |= DT_HIDEPREFIX;
  auto write = [&](const std::string& text, int left, UINT fmt) {
    RECT box{r.left + left, r.top, r.right, r.bottom};
    if (disabled && !selected) {
      // Grey text with a light shadow, as the system greys an entry.
      RECT shadow = box;
      OffsetRect(&shadow, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
      DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shadow, fmt);
    }
    SetTextColor(dc, ink);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, fmt);
  };
  write(t.caption, l.textLeft, format);
  if (!t.shortcut.empty()) write(t.shortcut, l.shortcutLeft, format | DT_NOPREFIX);
  SetTextColor(dc, oldText);
  SetBkMode(dc, oldMode);
  return true;
}

namespace {
// The access key of a caption ("Sca&n..." gives 'N'), 0 when it has none.
char AccessKey(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    ++i;  // "&&" is an ampersand
  }
  return 0;
}
}  // namespace

bool TMenuItem::MenuChar(HMENU menu, WORD key, LRESULT& result) {
  TMenuItem* owner = FromHandle(menu);
  if (!owner || !owner->DrawsEntries() || key == 0 || key > 0x7F) return false;
  const char wanted = static_cast<char>(std::toupper(key));
  // Positions of the entries whose access key it is, and the one now chosen.
  std::vector<int> matches;
  int pos = 0, current = -1;
  for (TMenuItem* c : owner->items_) {
    if (!c->visible_) continue;
    if (!c->IsLine() && AccessKey(c->caption_) == wanted) matches.push_back(pos);
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_STATE;
    if (GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &mi) && (mi.fState & MFS_HILITE)) current = pos;
    ++pos;
  }
  if (matches.empty()) return false;
  if (matches.size() == 1) {
    result = MAKELRESULT(matches[0], MNC_EXECUTE);
  } else {
    // Several: each press chooses the next of them, as the system does.
    int next = matches[0];
    for (int m : matches)
      if (m > current) {
        next = m;
        break;
      }
    result = MAKELRESULT(next, MNC_SELECT);
  }
  return true;
}

// ---- TMenu -----------------------------------------------------------------

TMenu::TMenu(TComponent* owner, bool bar) : TComponent(owner) {
  root_ = new TMenuItem(this);
  root_->menuOwner_ = this;
  root_->menu_ = bar ? CreateMenu() : CreatePopupMenu();
  root_->bar_ = bar;
  Handles()[root_->menu_] = root_;
}

TMenu::~TMenu() = default;

void TMenu::SetImages(TImageList* il) {
  images_ = il;
  root_->RebuildTree();
  MenuChanged();
}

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
  // Drawn entries need an owner that draws them: a window of the layer.
  if (root_->DrawsEntries() && !TWinControl::FromHandle(owner) && Application)
    owner = Application->Handle();
  UINT cmd = TrackPopupMenu(Handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, x, y, 0,
                            owner, nullptr);
  if (cmd)
    if (TMenuItem* item = TMenuItem::FromCommand(cmd))
      if (item->IsEffectivelyEnabled()) item->Click();
}

}  // namespace vcl
