/*
 * Wraps the Windows toolbar, status bar, tree, list and tab controls as TWinControl classes. A
 * constructor sets default sizes and creates the window, after which methods translate calls into
 * window messages and leave much of the state in the control. Traffic the other way arrives in
 * HandleNotify, which raises the events or supplies text on demand; true means the notification
 * was dealt with. A list with virtual rows keeps its data on this side and is asked for cells as
 * they are needed. The tab control knows only captions, so the page control places and shows the
 * sheets itself.
 */
#include "platform/vcl/ComCtrls.h"

#include <algorithm>
#include <cstring>

#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"

namespace vcl {

namespace {
// One counter serves all toolbars, so a command id belongs to a single button. HandleCommandId
// receives the id as a WORD, so ids have to stay within 65535.
int g_nextButton = 30000;
}

// ---- TToolButton / TToolBar ------------------------------------------------------

TToolButton::TToolButton(TToolBar* bar, TToolButtonStyle style, int image, const std::string& hint)
    : TComponent(bar), bar_(bar), style_(style), image_(image), hint_(hint),
      command_(g_nextButton++) {}

// The pressed state is kept by the control alone, so clicks by the user and calls to SetDown are
// both seen here.
bool TToolButton::Down() const {
  return SendMessageA(bar_->Handle(), TB_ISBUTTONCHECKED, static_cast<WPARAM>(command_), 0) != 0;
}

void TToolButton::SetDown(bool d) {
  // Pressing a grouped button first releases the bar's other grouped buttons. Releasing one
  // touches no other, so a group can end up with none pressed.
  if (d && grouped_) {
    for (TToolButton* b : bar_->Buttons())
      if (b != this && b->grouped_) SendMessageA(bar_->Handle(), TB_CHECKBUTTON, b->command_, FALSE);
  }
  SendMessageA(bar_->Handle(), TB_CHECKBUTTON, static_cast<WPARAM>(command_), d);
}

bool TToolButton::Enabled() const {
  return SendMessageA(bar_->Handle(), TB_ISBUTTONENABLED, static_cast<WPARAM>(command_), 0) != 0;
}

void TToolButton::SetEnabled(bool e) {
  SendMessageA(bar_->Handle(), TB_ENABLEBUTTON, static_cast<WPARAM>(command_), e);
}

TToolBar::TToolBar(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  height_ = 29;
  // The CCS flags stop the toolbar from sizing and placing itself, which is left to this layer.
  // WS_CLIPCHILDREN keeps it from painting over embedded controls.
  CreateHandle(TOOLBARCLASSNAME,
               TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER |
                   WS_CLIPCHILDREN,
               0);
  // Tells the control which TBBUTTON layout is used; it must come before the first button is
  // added.
  SendMessageA(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // The tooltip is a window of its own and its notifications carry its own handle; registering it
  // brings them to this bar's HandleNotify.
  if (HWND tips = reinterpret_cast<HWND>(SendMessageA(Handle(), TB_GETTOOLTIPS, 0, 0)))
    RegisterNotifySource(tips, this);
}

void TToolBar::SetImages(TImageList* il) {
  SendMessageA(Handle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(il ? il->Handle() : nullptr));
  SendMessageA(Handle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(23, 22));
}

int TToolBar::ButtonHeight() const {
  // The reply packs the width in the low word and the height in the high word.
  return HIWORD(SendMessageA(Handle(), TB_GETBUTTONSIZE, 0, 0));
}

TToolButton* TToolBar::AddButton(int image, const std::string& hint, TToolButtonStyle style,
                                 bool grouped) {
  // The bar owns the button as a component and deletes it; buttons_ and the returned pointer
  // merely refer to it.
  auto* b = new TToolButton(this, style, image, hint);
  b->grouped_ = grouped;
  TBBUTTON tb{};
  // For a separator this field is the width of the gap in pixels, not an image index.
  tb.iBitmap = style == TToolButtonStyle::Separator ? 6 : image;
  tb.idCommand = b->command_;
  tb.fsState = TBSTATE_ENABLED;
  tb.fsStyle = style == TToolButtonStyle::Separator ? BTNS_SEP
               : style == TToolButtonStyle::Check   ? (grouped ? BTNS_CHECKGROUP : BTNS_CHECK)
                                                    : BTNS_BUTTON;
  SendMessageA(Handle(), TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&tb));
  // Kept in the same order as the control's items, so a position in buttons_ is also an item
  // index.
  buttons_.push_back(b);
  return b;
}

TToolButton* TToolBar::AddSeparator() { return AddButton(0, "", TToolButtonStyle::Separator); }

// Reserves room with a separator of the wanted width and lays the control over it. The item
// rectangle is in the bar's client coordinates, so the control has to be a child of the bar.
void TToolBar::AddControl(TWinControl* control, int width) {
  TToolButton* sep = AddSeparator();
  TBBUTTONINFOA bi{};
  bi.cbSize = sizeof bi;
  bi.dwMask = TBIF_SIZE;
  bi.cx = static_cast<WORD>(width);
  SendMessageA(Handle(), TB_SETBUTTONINFOA, static_cast<WPARAM>(sep->command_),
               reinterpret_cast<LPARAM>(&bi));
  // The separator was added last: after four buttons the size is 5 and its index 4.
  embedded_.emplace_back(static_cast<int>(buttons_.size()) - 1, control);
  control->SetWidth(width);
  PlaceControls();
}

void TToolBar::PlaceControls() {
  for (auto& [index, control] : embedded_) {
    RECT r{};
    SendMessageA(Handle(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    RECT cr{};
    // Measures the real window, which can differ from Height(), as with a combo box and its
    // drop-down part. The result is used for centring: a window 16 high in an item 22 high moves
    // down by 3, and one taller than the item starts at its top.
    GetWindowRect(control->Handle(), &cr);
    int h = cr.bottom - cr.top;
    control->SetBounds(r.left, r.top + std::max(0L, (r.bottom - r.top - h) / 2), r.right - r.left,
                       control->Height());
  }
}

void TToolBar::BoundsChanged() { PlaceControls(); }

TToolButton* TToolBar::ButtonByCommand(int cmd) const {
  for (TToolButton* b : buttons_)
    if (b->command_ == cmd) return b;
  return nullptr;
}

void TToolBar::SetEnabled(bool e) {
  TWinControl::SetEnabled(e);
  // Embedded controls are windows of their own; without this they would get no input from a
  // disabled bar but still look enabled.
  for (auto& [index, control] : embedded_) control->SetEnabled(e);
}

// True says that the id belongs to this bar, even if a disabled state kept the click from running,
// so the caller need not look further.
bool TToolBar::HandleCommandId(WORD code, WORD id) {
  TToolButton* b = ButtonByCommand(id);
  if (!b) return false;
  // A toolbar that takes no input runs no command, however it was reached.
  if (Enabled() && b->Enabled()) b->Click();
  return true;
}

bool TToolBar::HandleNotify(NMHDR* hdr, LRESULT& result) {
  if (hdr->code == TTN_GETDISPINFOA) {
    auto* di = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    TToolButton* b = ButtonByCommand(static_cast<int>(hdr->idFrom));
    // Held in a member because the tooltip reads the pointer after this function has returned. An
    // unknown id gives an empty tip.
    tipText_ = b ? GetShortHint(b->Hint()) : "";
    di->lpszText = tipText_.data();
    return true;
  }
  if (hdr->code == TBN_HOTITEMCHANGE) {
    auto* hot = reinterpret_cast<NMTBHOTITEM*>(hdr);
    // When the pointer leaves the bar there is no new button and the hint is cleared; moving
    // between buttons replaces it.
    TToolButton* b = (hot->dwFlags & HICF_LEAVING) ? nullptr : ButtonByCommand(hot->idNew);
    if (Application) Application->SetHint(b ? GetLongHint(b->Hint()) : "");
    // Leaves the highlighting to the control; a nonzero reply would suppress it.
    return false;
  }
  return false;
}

// ---- TStatusBar --------------------------------------------------------------------

TStatusBar::TStatusBar(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  height_ = 19;
  // The CCS flags keep the bar from docking itself, since SetAlign takes care of that.
  CreateHandle(STATUSCLASSNAME, CCS_NORESIZE | CCS_NOPARENTALIGN | SBARS_SIZEGRIP, 0);
  SetAlign(TAlign::Bottom);
}

// Turns widths into the right edges the control expects: 100, 50, -1 becomes 100, 150, -1. A
// negative width takes the rest of the bar, and widths after it are ignored.
void TStatusBar::SetPanels(const std::vector<int>& widths) {
  std::vector<int> edges;
  int x = 0;
  for (int w : widths) {
    if (w < 0) {
      edges.push_back(-1);
      break;
    }
    x += w;
    edges.push_back(x);
  }
  SendMessageA(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void TStatusBar::SetPanelText(int panel, const std::string& text) {
  SendMessageA(Handle(), SB_SETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.c_str()));
}

std::string TStatusBar::PanelText(int panel) const {
  // The length is in the low word; the high word tells how the text is drawn.
  LRESULT n = LOWORD(SendMessageA(Handle(), SB_GETTEXTLENGTHA, static_cast<WPARAM>(panel), 0));
  // One more byte for the terminator the control writes, cut off again below.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  SendMessageA(Handle(), SB_GETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}

// ---- TTreeView ----------------------------------------------------------------------

TTreeView::TTreeView(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  width_ = 121;
  height_ = 97;
  CreateHandle(WC_TREEVIEWA, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                                 WS_TABSTOP,
               WS_EX_CLIENTEDGE);
  SetColor(clWindow);
}

void TTreeView::SetImages(TImageList* il) {
  TreeView_SetImageList(Handle(), il ? il->Handle() : nullptr, TVSIL_NORMAL);
}

void TTreeView::SetReadOnly(bool r) {
  LONG s = GetWindowLongA(Handle(), GWL_STYLE);
  // The tree is created without TVS_EDITLABELS, so it is read-only until this is called with
  // false.
  SetWindowLongA(Handle(), GWL_STYLE, r ? (s & ~TVS_EDITLABELS) : (s | TVS_EDITLABELS));
}

void TTreeView::Clear() {
  // Deleting nodes can move the selection and report it during the call. The flag mutes OnChange,
  // so its handler doesn't run on a half-emptied tree.
  clearing_ = true;
  TreeView_DeleteAllItems(Handle());
  clearing_ = false;
}

TTreeNode TTreeView::AddChild(TTreeNode parent, const std::string& text, int image, int selectedImage,
                              void* data) {
  TVINSERTSTRUCTA ins{};
  // A null parent makes a top-level node; new nodes go behind their existing siblings.
  ins.hParent = parent ? parent : TVI_ROOT;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  ins.item.pszText = const_cast<char*>(text.c_str());
  ins.item.iImage = image;
  ins.item.iSelectedImage = selectedImage;
  // Stored as a bare pointer: the tree doesn't own the data, which must live as long as the node
  // uses it.
  ins.item.lParam = reinterpret_cast<LPARAM>(data);
  return reinterpret_cast<TTreeNode>(
      SendMessageA(Handle(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
}

void TTreeView::Select(TTreeNode n) { TreeView_SelectItem(Handle(), n); }

void* TTreeView::Data(TTreeNode n) const {
  TVITEMA it{};
  it.mask = TVIF_PARAM;
  it.hItem = n;
  // Null stands for an unknown node as well as for one added without data.
  if (!SendMessageA(Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
  return reinterpret_cast<void*>(it.lParam);
}

std::string TTreeView::NodeText(TTreeNode n) const {
  // Room for 1023 characters and the terminator; longer text comes back cut.
  std::string buf(1024, '\0');
  TVITEMA it{};
  it.mask = TVIF_TEXT;
  it.hItem = n;
  it.pszText = buf.data();
  it.cchTextMax = static_cast<int>(buf.size());
  if (!SendMessageA(Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it))) return {};
  // Drops the unused zero bytes, which would otherwise count as part of the string.
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

int TTreeView::ImageIndex(TTreeNode n) const {
  TVITEMA it{};
  it.mask = TVIF_IMAGE;
  it.hItem = n;
  // If the node can't be read, the zeroed structure gives 0.
  SendMessageA(Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
  return it.iImage;
}

int TTreeView::SelectedIndex(TTreeNode n) const {
  TVITEMA it{};
  it.mask = TVIF_SELECTEDIMAGE;
  it.hItem = n;
  SendMessageA(Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
  return it.iSelectedImage;
}

void TTreeView::SetImageIndex(TTreeNode n, int image, int selectedImage) {
  TVITEMA it{};
  // Both images are written together, so a caller changing one has to pass the other as well.
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  it.hItem = n;
  it.iImage = image;
  it.iSelectedImage = selectedImage;
  SendMessageA(Handle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it));
}

void TTreeView::EndUpdate() {
  SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
  // Switching redraw on paints nothing by itself; changes made meanwhile appear through this
  // repaint.
  InvalidateRect(Handle(), nullptr, TRUE);
}

bool TTreeView::HandleNotify(NMHDR* hdr, LRESULT& result) {
  // The control may report in either character set; no text is read from the message, so both are
  // treated alike.
  if (hdr->code == TVN_SELCHANGEDA || hdr->code == TVN_SELCHANGEDW) {
    if (!clearing_ && OnChange) OnChange();
    return true;
  }
  if (hdr->code == NM_DBLCLK) {
    if (OnDblClick) OnDblClick();
    return true;  // result 0: the node still expands or collapses
  }
  return false;
}

// ---- TListView ------------------------------------------------------------------------

TListView::TListView(TComponent* owner, TWinControl* parent, bool virtualRows)
    : TWinControl(owner, parent), virtual_(virtualRows) {
  width_ = 250;
  height_ = 150;
  // LVS_SHAREIMAGELISTS keeps the control from destroying image lists that others still use.
  // LVS_OWNERDATA can't be switched on later, which is why virtual rows are chosen in the
  // constructor.
  CreateHandle(WC_LISTVIEWA,
               LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | WS_TABSTOP |
                   (virtualRows ? LVS_OWNERDATA : 0),
               WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(Handle(), LVS_EX_FULLROWSELECT);
  SetColor(clWindow);
}

void TListView::SetViewStyle(TViewStyle s) {
  style_ = s;
  DWORD v = s == TViewStyle::Report ? LVS_REPORT
            : s == TViewStyle::List ? LVS_LIST
            : s == TViewStyle::SmallIcon ? LVS_SMALLICON : LVS_ICON;
  LONG st = GetWindowLongA(Handle(), GWL_STYLE);
  // The view is a number within the type bits, not a set of flags, so the old one must be cleared
  // before the new one is put in.
  SetWindowLongA(Handle(), GWL_STYLE, (st & ~LVS_TYPEMASK) | v);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TListView::SetSmallImages(TImageList* il) {
  ListView_SetImageList(Handle(), il ? il->Handle() : nullptr, LVSIL_SMALL);
}

void TListView::SetMultiSelect(bool m) {
  LONG st = GetWindowLongA(Handle(), GWL_STYLE);
  // The style bit says the opposite of the argument: it is set to forbid multiple selection.
  SetWindowLongA(Handle(), GWL_STYLE, m ? (st & ~LVS_SINGLESEL) : (st | LVS_SINGLESEL));
}

void TListView::SetCheckboxes(bool c) {
  // The current set is read first so that full-row selection and other extended styles survive.
  DWORD ex = ListView_GetExtendedListViewStyle(Handle());
  ListView_SetExtendedListViewStyle(Handle(), c ? (ex | LVS_EX_CHECKBOXES) : (ex & ~LVS_EX_CHECKBOXES));
}

void TListView::AddColumn(const std::string& caption, int width, int format) {
  LVCOLUMNA c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
  c.fmt = format;
  c.cx = width;
  c.pszText = const_cast<char*>(caption.c_str());
  // The running count is both the place of the new column and its sub-item number, so column 2
  // shows sub-item 2.
  c.iSubItem = static_cast<int>(columns_);
  SendMessageA(Handle(), LVM_INSERTCOLUMNA, columns_, reinterpret_cast<LPARAM>(&c));
  ++columns_;
}

int TListView::ColumnWidth(int col) const { return ListView_GetColumnWidth(Handle(), col); }

void TListView::SetColumnWidth(int col, int width) { ListView_SetColumnWidth(Handle(), col, width); }

void TListView::Clear() {
  if (virtual_) {
    // Virtual rows live in the members here, so these are dropped along with the control's count.
    SetVirtualRows({}, nullptr, nullptr);
    return;
  }
  ListView_DeleteAllItems(Handle());
}

void TListView::SetVirtualRows(std::vector<void*> rows, std::function<std::vector<std::string>(int)> rowText,
                               std::function<int(int)> image, TCellText cellText) {
  // The control first forgets every row (and its selection), then the new
  // rows replace the old ones: no cell is asked of the old rows after this.
  ListView_SetItemCountEx(Handle(), 0, 0);
  rows_ = std::move(rows);
  rowText_ = std::move(rowText);
  cellText_ = std::move(cellText);
  image_ = std::move(image);
  // -2 means that no image was set for the row and the callback is to be asked; -1 stays free to
  // mean no image.
  images_.assign(rows_.size(), -2);
  cells_.assign(rows_.size(), {});
  cellsKnown_.assign(rows_.size(), 0);
  // Comes after the caches have their new size, because from here on the control may ask for
  // cells.
  ListView_SetItemCountEx(Handle(), static_cast<int>(rows_.size()), 0);
  InvalidateRect(Handle(), nullptr, TRUE);
}

// Fetches a row's texts at the first request for one of its cells and keeps them, so rows that are
// never shown cost nothing. The reference points into that cache and is good until the rows are
// replaced. Rows or columns out of range give an empty text.
const std::string& TListView::Cell(int row, int col) const {
  static const std::string empty;
  if (row < 0 || static_cast<size_t>(row) >= rows_.size() || col < 0) return empty;
  auto r = static_cast<size_t>(row);
  if (!cellsKnown_[r]) {
    // Marked before the callback runs, so a callback that asks for its own row gets empty cells
    // instead of endless recursion.
    cellsKnown_[r] = 1;
    if (rowText_) cells_[r] = rowText_(row);
  }
  return static_cast<size_t>(col) < cells_[r].size() ? cells_[r][static_cast<size_t>(col)] : empty;
}

void TListView::AppendCell(int row, int col, std::string& out) const {
  if (!virtual_) {
    out += ItemText(row, col);
    return;
  }
  if (row < 0 || static_cast<size_t>(row) >= rows_.size() || col < 0) return;
  // Uses the cached row if there is one, or if no single-cell callback was given. Otherwise one
  // cell is produced straight into `out` and nothing is cached, so going through many rows doesn't
  // fill the cache.
  if (cellsKnown_[static_cast<size_t>(row)] || !cellText_) {
    out += Cell(row, col);
    return;
  }
  cellText_(row, col, out);
}

int TListView::AddItem(const std::string& caption, int image, void* data) {
  LVITEMA it{};
  it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  // Inserting at the current count appends. The result is the row's index, or -1 if the control
  // refused it.
  it.iItem = Count();
  it.pszText = const_cast<char*>(caption.c_str());
  it.iImage = image;
  it.lParam = reinterpret_cast<LPARAM>(data);
  return static_cast<int>(SendMessageA(Handle(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)));
}

void TListView::SetSubItem(int row, int col, const std::string& text) {
  LVITEMA it{};
  it.iSubItem = col;
  it.pszText = const_cast<char*>(text.c_str());
  SendMessageA(Handle(), LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
}

std::string TListView::ItemText(int row, int col) const {
  if (virtual_) return Cell(row, col);
  std::string buf(1024, '\0');
  for (;;) {
    LVITEMA it{};
    it.iSubItem = col;
    it.pszText = buf.data();
    it.cchTextMax = static_cast<int>(buf.size());
    LRESULT n = SendMessageA(Handle(), LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                             reinterpret_cast<LPARAM>(&it));
    // A text that fills the buffer may have been cut, so it is read again with four times the
    // room: 1022 characters fit into 1024 bytes, while 1023 lead to a second round with 4096.
    if (static_cast<size_t>(n) + 1 < buf.size()) {
      buf.resize(static_cast<size_t>(n));
      return buf;
    }
    buf.resize(buf.size() * 4);
  }
}

void* TListView::Data(int row) const {
  if (virtual_)
    return row >= 0 && static_cast<size_t>(row) < rows_.size() ? rows_[static_cast<size_t>(row)] : nullptr;
  LVITEMA it{};
  it.mask = LVIF_PARAM;
  it.iItem = row;
  if (!SendMessageA(Handle(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
  return reinterpret_cast<void*>(it.lParam);
}

int TListView::ImageIndex(int row) const {
  if (virtual_) {
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return -1;
    int i = images_[static_cast<size_t>(row)];
    // An image set by hand wins over the callback; with neither there is no image.
    return i != -2 ? i : image_ ? image_(row) : -1;
  }
  LVITEMA it{};
  it.mask = LVIF_IMAGE;
  it.iItem = row;
  SendMessageA(Handle(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
  return it.iImage;
}

void TListView::SetImageIndex(int row, int image) {
  if (virtual_) {
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
    images_[static_cast<size_t>(row)] = image;
    // The control stores no image for a virtual row; redrawing makes it ask again and get the new
    // one.
    ListView_RedrawItems(Handle(), row, row);
    return;
  }
  LVITEMA it{};
  it.mask = LVIF_IMAGE;
  it.iItem = row;
  it.iImage = image;
  SendMessageA(Handle(), LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it));
}

bool TListView::Selected(int row) const {
  return ListView_GetItemState(Handle(), row, LVIS_SELECTED) & LVIS_SELECTED;
}

void TListView::SetSelected(int row, bool s) {
  // The last argument limits the change to the selection bit, so the focus stays where it is.
  ListView_SetItemState(Handle(), row, s ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

bool TListView::Checked(int row) const { return ListView_GetCheckState(Handle(), row) != 0; }

void TListView::SetChecked(int row, bool c) { ListView_SetCheckState(Handle(), row, c); }

// Start with -1 and pass each result back in; -1 comes back when no selected row follows.
int TListView::NextSelected(int after) const {
  return ListView_GetNextItem(Handle(), after, LVNI_SELECTED);
}

void TListView::EndUpdate() {
  SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Handle(), nullptr, TRUE);
}

bool TListView::HandleNotify(NMHDR* hdr, LRESULT& result) {
  switch (hdr->code) {
    case LVN_GETDISPINFOA: {
      auto* di = reinterpret_cast<NMLVDISPINFOA*>(hdr);
      if ((di->item.mask & LVIF_TEXT) && di->item.pszText && di->item.cchTextMax > 0) {
        const std::string& t = Cell(di->item.iItem, di->item.iSubItem);
        // The buffer is the control's and its size includes the terminator; longer text is cut and
        // still terminated.
        lstrcpynA(di->item.pszText, t.c_str(), di->item.cchTextMax);
      }
      if (di->item.mask & LVIF_IMAGE) di->item.iImage = ImageIndex(di->item.iItem);
      return true;
    }
    case LVN_GETDISPINFOW: {
      auto* di = reinterpret_cast<NMLVDISPINFOW*>(hdr);
      if ((di->item.mask & LVIF_TEXT) && di->item.pszText && di->item.cchTextMax > 0) {
        const std::string& t = Cell(di->item.iItem, di->item.iSubItem);
        int n = MultiByteToWideChar(CP_ACP, 0, t.c_str(), -1, di->item.pszText, di->item.cchTextMax);
        // The conversion returns 0 when the text doesn't fit and may then leave no terminator, so
        // the last place is closed by hand.
        if (n == 0) di->item.pszText[di->item.cchTextMax - 1] = L'\0';
      }
      if (di->item.mask & LVIF_IMAGE) di->item.iImage = ImageIndex(di->item.iItem);
      return true;
    }
    case NM_DBLCLK:
      if (OnDblClick) OnDblClick();
      return true;
    case LVN_ITEMCHANGED: {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
      // Focus moves are reported here too. Comparing the old and new state lets through just the
      // changes of the selection bit.
      if ((nm->uChanged & LVIF_STATE) && ((nm->uOldState ^ nm->uNewState) & LVIS_SELECTED) && OnChange)
        OnChange();
      return false;
    }
    default:
      return false;
  }
}

// ---- TPageControl / TTabSheet ---------------------------------------------------------

TTabSheet::TTabSheet(TPageControl* pages, const std::string& caption)
    : TWinControl(pages, pages), pages_(pages), caption_(caption) {
  // Runs before the window is created, so a sheet starts hidden until the page control shows it.
  TControl::SetVisible(false);
  CreateHandle(nullptr, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  // Comes last because adding places the sheet and may show it, which needs its window.
  pages->AddPage(this);
}

// Counts sheets with hidden tabs as well, so this can differ from the tab's position in the
// control.
int TTabSheet::PageIndex() const {
  for (int i = 0; i < pages_->PageCount(); ++i)
    if (pages_->Pages(i) == this) return i;
  return -1;
}

void TTabSheet::SetTabVisible(bool v) {
  tabVisible_ = v;
  pages_->RebuildTabs();
}

TPageControl::TPageControl(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  width_ = 289;
  height_ = 193;
  CreateHandle(WC_TABCONTROLA, WS_TABSTOP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

void TPageControl::AddPage(TTabSheet* p) {
  pages_.push_back(p);
  RebuildTabs();
  // The first sheet added becomes the active one; later ones stay hidden behind it.
  if (!active_) SetActivePage(p);
}

// The control's tab numbers are positions in this list, not in pages_. With sheets A, B, C and B's
// tab hidden, C is page 2 but tab 1.
std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
  std::vector<TTabSheet*> v;
  for (TTabSheet* p : pages_)
    if (p->TabVisible()) v.push_back(p);
  return v;
}

void TPageControl::RebuildTabs() {
  // Builds the tabs anew from the captions. That loses the control's selection, so both branches
  // below set a page again: the first visible one if the active tab has gone, or none if no tab is
  // left.
  TabCtrl_DeleteAllItems(Handle());
  int i = 0;
  for (TTabSheet* p : VisibleTabs()) {
    TCITEMA it{};
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<char*>(p->TabCaption().c_str());
    SendMessageA(Handle(), TCM_INSERTITEMA, static_cast<WPARAM>(i++), reinterpret_cast<LPARAM>(&it));
  }
  if (active_ && !active_->TabVisible()) {
    auto tabs = VisibleTabs();
    SetActivePage(tabs.empty() ? nullptr : tabs.front());
  } else {
    SetActivePage(active_);
  }
}

// Selects the tab, places the sheets and shows the active one. It raises no OnChange; the callers
// that act for the user do so themselves. A sheet whose tab is hidden can still be shown, but no
// tab is selected for it.
void TPageControl::SetActivePage(TTabSheet* page) {
  active_ = page;
  auto tabs = VisibleTabs();
  auto it = std::find(tabs.begin(), tabs.end(), page);
  if (it != tabs.end()) TabCtrl_SetCurSel(Handle(), static_cast<int>(it - tabs.begin()));
  PlacePages();
  for (TTabSheet* p : pages_) p->SetVisible(p == active_);
}

void TPageControl::PlacePages() {
  RECT r;
  GetClientRect(Handle(), &r);
  // Shrinks the client rectangle to the area the tabs leave free.
  TabCtrl_AdjustRect(Handle(), FALSE, &r);
  // Hidden sheets are placed too, so they already have the right size when shown.
  for (TTabSheet* p : pages_) p->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TPageControl::BoundsChanged() { PlacePages(); }

bool TPageControl::HandleMnemonic(char c) {
  auto lower = [](char x) { return (x >= 'A' && x <= 'Z') ? static_cast<char>(x - 'A' + 'a') : x; };
  for (TTabSheet* p : VisibleTabs()) {
    const std::string& cap = p->TabCaption();
    auto amp = cap.find('&');
    // The letter behind the first & counts, regardless of case for A to Z: "&General" answers to g
    // and G. An & at the end has no letter and is passed over.
    if (amp != std::string::npos && amp + 1 < cap.size() && lower(cap[amp + 1]) == lower(c)) {
      SetActivePage(p);
      if (OnChange) OnChange();
      return true;
    }
  }
  return false;
}

bool TPageControl::HandleNotify(NMHDR* hdr, LRESULT& result) {
  if (hdr->code == TCN_SELCHANGE) {
    auto tabs = VisibleTabs();
    // By the time this notification arrives the control has already changed its selection, so this
    // is the new tab.
    int sel = TabCtrl_GetCurSel(Handle());
    if (sel >= 0 && sel < static_cast<int>(tabs.size())) SetActivePage(tabs[static_cast<size_t>(sel)]);
    if (OnChange) OnChange();
    return true;
  }
  return false;
}

}  // namespace vcl
