#include "disk-reporter/controls/ReportListView.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

using namespace reportrows;

namespace {

constexpr char kDots[] = "...";

int TextWidth(HDC dc, std::string_view s) {
  SIZE sz = {};
  ::GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &sz);
  return sz.cx;
}

// One row of a list control as the sort moves it: every column's text, the
// image, the item data and the state bits that go with a row.
struct HeldRow {
  std::vector<std::string> texts;
  int image = 0;
  LPARAM data = 0;
  UINT state = 0;
  bool SameItem(const HeldRow& o) const {
    return image == o.image && data == o.data && state == o.state && texts[0] == o.texts[0];
  }
};

// Reads and writes rows of a list control, each with as few messages as the
// control allows: the first column's text comes with the item's fields.
class RowAccess {
 public:
  // Room for any path the system makes; a longer text is read again into a
  // larger buffer.
  explicit RowAccess(CListCtrl& list) : list_(list), buf_(4096) {}

  // Column `col`'s text of `row`, however long.
  std::string Text(int row, int col) {
    for (;;) {
      const int n = list_.GetItemText(row, col, buf_.data(), static_cast<int>(buf_.size()));
      if (n < static_cast<int>(buf_.size()) - 1 || buf_.size() >= (1u << 20))
        return std::string(buf_.data(), static_cast<size_t>(n));
      buf_.resize(buf_.size() * 2);
    }
  }
  // The first column's text and the item's fields, in one request while
  // the text fits the buffer.
  void ReadItem(int row, HeldRow& into) {
    LVITEMA it = {};
    it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    it.iItem = row;
    it.stateMask = kMovedStateMask;
    it.pszText = buf_.data();
    it.cchTextMax = static_cast<int>(buf_.size());
    buf_[0] = '\0';
    list_.GetItem(&it);
    into.image = it.iImage;
    into.data = it.lParam;
    into.state = it.state & kMovedStateMask;
    // The control may hand back its own copy instead of filling the buffer.
    const char* text = it.pszText ? it.pszText : "";
    const size_t n = std::strlen(text);
    if (n + 1 < buf_.size()) {
      into.texts[0].assign(text, n);
    } else {
      buf_.resize(buf_.size() * 2);
      into.texts[0] = Text(row, 0);
    }
  }
  // Writes `row` over `was`, what the control holds there now: only what
  // differs.
  void Write(int row, const HeldRow& r, const HeldRow& was) {
    if (!r.SameItem(was)) {
      LVITEMA it = {};
      it.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
      it.iItem = row;
      it.pszText = const_cast<char*>(r.texts[0].c_str());
      it.iImage = r.image;
      it.lParam = r.data;
      it.state = r.state;
      it.stateMask = kMovedStateMask;
      list_.SetItem(&it);
    }
    for (size_t c = 1; c < r.texts.size(); ++c)
      if (r.texts[c] != was.texts[c]) list_.SetItemText(row, static_cast<int>(c), r.texts[c].c_str());
  }

 private:
  CListCtrl& list_;
  std::vector<char> buf_;
};

// LVM_SORTITEMS hands the compare function two rows' item data: each row's
// place in the sorted list, found by its item data.
int CALLBACK CompareByPlace(LPARAM a, LPARAM b, LPARAM places) {
  const auto& place = *reinterpret_cast<const std::unordered_map<LPARAM, int>*>(places);
  const int pa = place.find(a)->second, pb = place.find(b)->second;
  return pa < pb ? -1 : pa > pb ? 1 : 0;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CReportListView, CListView)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYUP()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_MESSAGE(WM_SETFOCUS, OnFocusChanged)
  ON_MESSAGE(WM_KILLFOCUS, OnFocusChanged)
  ON_MESSAGE(LVM_SETIMAGELIST, OnSetImageList)
  ON_MESSAGE(LVM_SETTEXTBKCOLOR, OnSetTextBkColor)
  ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()
// clang-format on

CReportListView::CReportListView()
    : m_crTextBk(::GetSysColor(COLOR_WINDOW)), m_crGroupShade(::GetSysColor(COLOR_BTNFACE)) {}

BOOL CReportListView::PreCreateWindow(CREATESTRUCTA& cs) {
  // Owner drawing works only in report view, so the other view types are cleared first.
  cs.style = (cs.style & ~LVS_TYPEMASK) | LVS_REPORT | LVS_OWNERDRAWFIXED;
  m_bFullRow = 1;
  return CListView::PreCreateWindow(cs);
}

int CReportListView::HitRow(CPoint point, UINT* flags) const {
  LVHITTESTINFO hit = {};
  hit.pt = point;
  int row = HitTest(&hit);
  if (flags) *flags = hit.flags;
  return row;
}

void CReportListView::OnLButtonDown(UINT flags, CPoint point) {
  // A click on no row gives -1, which ToggleCheck ignores.
  ToggleCheck(HitRow(point));
  Default();
}

void CReportListView::OnLButtonDblClk(UINT flags, CPoint point) {
  // The press before it has toggled the row already: a double-click on the
  // row's box, icon or label toggles it back, on purpose.
  UINT hit = 0;
  int row = HitRow(point, &hit);
  if (hit & LVHT_ONITEM) ToggleCheck(row);
  Default();
}

void CReportListView::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (key == VK_SPACE) {
    for (int row = GetNextItem(-1, LVNI_FOCUSED); row >= 0; row = GetNextItem(row, LVNI_FOCUSED))
      ToggleCheck(row);
  } else if (key == VK_PRIOR || key == VK_NEXT) {
    // The rows are paged by the control's own key handling; the bar is
    // moved a page and drawn again.
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS | SIF_PAGE;
    if (::GetScrollInfo(m_hWnd, SB_VERT, &si)) {
      // Only the position is written back. It may leave the range, as 5 - 20 = -15 does on Page
      // Up, and SetScrollInfo then clamps it.
      si.fMask = SIF_POS;
      si.nPos += key == VK_NEXT ? static_cast<int>(si.nPage) : -static_cast<int>(si.nPage);
      ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    }
  }
  Default();
}

void CReportListView::OnSize(UINT type, int cx, int cy) {
  m_nClientWidth = cx;
  Default();
}

void CReportListView::OnPaint() {
  if (m_bFullRow && GetItemCount() > 0) {
    RECT bounds;
    RECT clip;
    // When the columns end before the client edge, the update area is widened to that edge, so the
    // part of a row's highlight beyond the last column is redrawn too. With columns ending at 300
    // and a client width of 500, an update of 350..400 becomes 299..500. This comes before
    // Default, which does the painting and would otherwise work with the smaller area.
    if (GetItemRect(0, &bounds, LVIR_BOUNDS) && bounds.right < m_nClientWidth &&
        ::GetUpdateRect(m_hWnd, &clip, FALSE)) {
      RECT extra = clip;
      extra.left = std::min<LONG>(bounds.right - 1, clip.left);
      extra.right = m_nClientWidth;
      ::InvalidateRect(m_hWnd, &extra, FALSE);
    }
  }
  Default();
}

LRESULT CReportListView::OnFocusChanged(WPARAM other, LPARAM) {
  LRESULT r = Default();
  HWND otherWnd = reinterpret_cast<HWND>(other);
  // Focus moving between the list and one of its own children changes nothing here; a null handle
  // does repaint.
  if ((!otherWnd || !::IsChild(m_hWnd, otherWnd)) && m_bFullRow &&
      (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
    RepaintSelectedItems();
  return r;
}

LRESULT CReportListView::OnSetImageList(WPARAM which, LPARAM list) {
  if (which == LVSIL_STATE) {
    int cx = 0, cy = 0;
    // Removing the image list, or failing to read its size, sets the width to 0, and the first
    // cell then loses no space.
    m_nStateImageWidth =
        list && ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(list), &cx, &cy) ? cx : 0;
  }
  return Default();
}

LRESULT CReportListView::OnSetTextBkColor(WPARAM, LPARAM colour) {
  // A copy for DrawItem, which fills plain rows with it; the control still gets the message.
  m_crTextBk = static_cast<COLORREF>(colour);
  return Default();
}

int CReportListView::RowRight(const RECT& bounds) {
  // A list bound to a template control had its first WM_SIZE before it was
  // bound: take the width from the window until a WM_SIZE comes.
  if (m_nClientWidth == 0 && m_hWnd) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    m_nClientWidth = client.right;
  }
  // With a client width of 500, columns ending at 300 give 500 and columns ending at 700 give 700.
  return m_bWholeWidth && bounds.right < m_nClientWidth ? m_nClientWidth : bounds.right;
}

void CReportListView::RepaintSelectedItems() {
  auto invalidate = [&](int row) {
    RECT bounds, label;
    if (!GetItemRect(row, &bounds, LVIR_BOUNDS) || !GetItemRect(row, &label, LVIR_LABEL)) return;
    // The state image and icon lie left of the label and look the same with or without focus, so
    // they are left out.
    bounds.left = label.left;
    bounds.right = RowRight(bounds);
    ::InvalidateRect(m_hWnd, &bounds, FALSE);
  };
  int focused = GetNextItem(-1, LVNI_FOCUSED);
  if (focused >= 0) invalidate(focused);
  // With LVS_SHOWSELALWAYS the highlight does not depend on the focus, so only the focused row,
  // with its focus rectangle, needs painting.
  if (!(GetStyle() & LVS_SHOWSELALWAYS)) {
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = GetNextItem(row, LVNI_SELECTED)) {
      invalidate(row);
    }
  }
  UpdateWindow();
}

void CReportListView::ToggleCheck(int row) {
  if (row < 0) return;
  // Locked rows keep their state and do not touch the count.
  if (IsLocked(static_cast<std::uint32_t>(GetItemData(row)))) return;
  // Any state image other than kChecked counts as unchecked, so a row without one becomes checked
  // on its first toggle.
  if (IsChecked(row)) {
    SetItemState(row, kUnchecked, kStateImageMask);
    --m_nCheckedCount;
  } else {
    SetItemState(row, kChecked, kStateImageMask);
    ++m_nCheckedCount;
  }
}

const char* CReportListView::FitTextWithEllipsis(HDC dc, const char* text, int width, int margin) {
  std::string_view t(text ? text : "");
  const std::size_t cut = EllipsisCut(t, width, margin, TextWidth(dc, kDots),
                                      [dc](std::string_view s) { return TextWidth(dc, s); });
  if (cut == kFits) return text;
  // The next shortened text overwrites this buffer, so the result has to be drawn before another
  // cell is fitted.
  m_strFit.assign(t.substr(0, cut));
  m_strFit += kDots;
  return m_strFit.c_str();
}

void CReportListView::DrawCell(HDC dc, const std::string& text, RECT cell, int margin, int inset,
                               int format) {
  const char* shown = FitTextWithEllipsis(dc, text.c_str(), cell.right - cell.left, margin);
  UINT align = DT_LEFT;
  // An unchanged pointer means the text fitted. A shortened text stays left-aligned whatever the
  // column's format, so its start and the dots line up with the cell's left side.
  if (shown == text.c_str()) {
    if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) align = DT_RIGHT;
    else if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) align = DT_CENTER;
  }
  // DrawItem passes margins of twice the inset, 4 for 2 and 12 for 6, which covers both sides of
  // the cell.
  cell.left += inset;
  cell.right -= inset;
  ::DrawTextA(dc, shown, -1, &cell, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
}

void CReportListView::DrawItem(LPDRAWITEMSTRUCT di) {
  HDC dc = di->hDC;
  const int row = static_cast<int>(di->itemID);
  const bool focus = ::GetFocus() == m_hWnd;
  const std::string first = GetItemText(row, 0).str();
  LVITEMA it = {};
  it.mask = LVIF_IMAGE | LVIF_STATE | LVIF_PARAM;
  it.iItem = row;
  // All state bits are asked for, since the selection, focus, state image and overlay are each
  // read from them below.
  it.stateMask = static_cast<UINT>(-1);
  GetItem(&it);
  const UINT state = it.state;
  const auto data = static_cast<std::uint32_t>(it.lParam);
  const bool locked = IsLocked(data);
  // Without the focus a selected row is drawn plain unless LVS_SHOWSELALWAYS is set; a drop target
  // is highlighted either way.
  const bool selected =
      ((focus || (GetStyle() & LVS_SHOWSELALWAYS)) && (state & LVIS_SELECTED)) ||
      (state & LVIS_DROPHILITED);

  RECT bounds, label;
  GetItemRect(row, &bounds, LVIR_BOUNDS);
  GetItemRect(row, &label, LVIR_LABEL);
  RECT rowRect = bounds;
  rowRect.left = label.left;
  rowRect.right = RowRight(bounds);

  const bool highlight = selected && !locked;
  // The control may hand a selected row over in highlight colours: a row
  // that is not highlighted (a locked one) is written in the window's.
  const COLORREF oldText =
      ::SetTextColor(dc, ::GetSysColor(highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const COLORREF oldBk = highlight ? ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT)) : 0;
  CDC cdc(dc);
  // The first match wins: highlight, locked, group shade, plain background. As `highlight`
  // excludes locked rows, a selected locked row stays grey.
  cdc.FillSolidRect(rowRect, highlight ? ::GetSysColor(COLOR_HIGHLIGHT)
                             : locked  ? m_crLocked
                             : IsShaded(data) ? m_crGroupShade
                                              : m_crTextBk);
  // Texts go over the fill as they are, whatever the row's colour.
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);

  // State images count from 1 and 0 means none, so state image 2 is drawn from index 1 of the
  // list.
  const unsigned stateImage = StateImage(state);
  if (stateImage != 0) {
    if (HIMAGELIST states = GetImageList(LVSIL_STATE))
      ImageList_Draw(states, static_cast<int>(stateImage) - 1, dc, di->rcItem.left, di->rcItem.top,
                     ILD_TRANSPARENT);
  }
  HIMAGELIST small = GetImageList(LVSIL_SMALL);
  if (small && di->rcItem.right - di->rcItem.left >= 2) {
    RECT icon;
    GetItemRect(row, &icon, LVIR_ICON);
    // The overlay bits of the item state sit where the draw flags expect them, so they are passed
    // on without shifting.
    ImageList_DrawEx(small, it.iImage, dc, icon.left, icon.top, 16, 16, CLR_NONE, CLR_DEFAULT,
                     ILD_TRANSPARENT | (state & LVIS_OVERLAYMASK));
  }

  RECT cell = label;
  // Only the first cell gives up the state image's width; the second column still starts at
  // label.right.
  cell.right -= m_nStateImageWidth;
  DrawCell(dc, first, cell, kFirstColumnMargin, 2, LVCFMT_LEFT);

  int left = label.right;
  // Runs until GetColumn fails, so no column count is needed. With label.right at 150 and widths
  // of 80 and 60, the cells are 150..230 and 230..290.
  for (int col = 1;; ++col) {
    LVCOLUMNA c = {};
    c.mask = LVCF_WIDTH | LVCF_FMT;
    if (!GetColumn(col, &c)) break;
    RECT sub = {left, rowRect.top, left + c.cx, rowRect.bottom};
    // Moved on before the empty-text check, so an empty cell still takes its width.
    left = sub.right;
    CString text = GetItemText(row, col);
    if (text.IsEmpty()) continue;
    DrawCell(dc, text.str(), sub, kCellMargin, 6, c.fmt);
  }

  ::SetBkMode(dc, oldMode);
  ::SetTextColor(dc, oldText);
  if (highlight) ::SetBkColor(dc, oldBk);
  // Drawn last, so that neither the fill nor the texts cover it.
  if ((state & LVIS_FOCUSED) && focus) ::DrawFocusRect(dc, &rowRect);
}

bool CReportListView::SortListByColumn(int column, bool ascending, int low, int high) {
  const int columns = GetColumnCount();
  const int count = GetItemCount();
  if (!SortBounds(column, columns, count, low, high)) return false;
  // Every message to the control is slow on some systems: each row's text is
  // read once, the order is worked out in memory, and the rows that end
  // elsewhere are moved by the control itself or, where item data repeats,
  // written back.
  const size_t n = static_cast<size_t>(high - low + 1);
  RowAccess access(*this);
  std::vector<std::string> keys(n);
  std::vector<HeldRow> held(n);  // the item's fields of every row; texts of the rows that move
  for (size_t i = 0; i < n; ++i) {
    const int row = low + static_cast<int>(i);
    held[i].texts.resize(1);
    access.ReadItem(row, held[i]);
    keys[i] = column == 0 ? held[i].texts[0] : access.Text(row, column);
  }
  std::vector<std::string> sorted = keys;
  const std::vector<int> from = SortedOrder(sorted, ascending);
  std::vector<size_t> moved;
  for (size_t i = 0; i < n; ++i)
    if (from[i] != static_cast<int>(i)) moved.push_back(i);
  if (moved.empty()) return true;

  // The control's own sort names rows only by their item data: it can
  // move them while no two rows share theirs. Each row's place by it.
  std::unordered_map<LPARAM, int> place;
  place.reserve(static_cast<size_t>(count));
  bool unique = true;
  for (int row = 0; unique && row < count; ++row) {
    if (row == low) {
      for (size_t i = 0; unique && i < n; ++i)
        unique = place.emplace(held[static_cast<size_t>(from[i])].data, low + static_cast<int>(i)).second;
      row = high;
    } else {
      unique = place.emplace(static_cast<LPARAM>(GetItemData(row)), row).second;
    }
  }
  if (unique) {
    SortItems(CompareByPlace, reinterpret_cast<DWORD_PTR>(&place));
    return true;
  }

  for (size_t i : moved) {
    const int row = low + static_cast<int>(i);
    HeldRow& r = held[i];
    r.texts.resize(static_cast<size_t>(columns));
    for (int c = 1; c < columns; ++c)
      r.texts[static_cast<size_t>(c)] = c == column ? std::move(keys[i]) : access.Text(row, c);
  }
  // The row taking the focus goes last, after the one giving it up.
  std::stable_partition(moved.begin(), moved.end(), [&](size_t i) {
    return !(held[static_cast<size_t>(from[i])].state & LVIS_FOCUSED);
  });
  SetRedraw(FALSE);
  for (size_t i : moved)
    access.Write(low + static_cast<int>(i), held[static_cast<size_t>(from[i])], held[i]);
  SetRedraw(TRUE);
  Invalidate(FALSE);
  return true;
}
