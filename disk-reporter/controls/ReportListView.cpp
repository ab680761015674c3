/*
 * Runs a report list whose rows are painted by DrawItem and whose check boxes are state images.
 * Clicks, double-clicks and Space all end in ToggleCheck, which changes the image and the count
 * together. The size, image-list and background messages are noted on their way to the control, so
 * that painting can use the stored widths and colour. Sorting hands the control to SortRows
 * through ControlRows, which reads and exchanges whole rows in place while redrawing is off.
 */
#include "disk-reporter/controls/ReportListView.h"

#include <algorithm>
#include <vector>

using namespace reportrows;

namespace {

constexpr char kDots[] = "...";

int TextWidth(HDC dc, std::string_view s) {
  SIZE sz = {};
  ::GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &sz);
  return sz.cx;
}

// The rows of a list control as the sort sees them: texts fetched from the
// control for every comparison, rows exchanged in place.
class ControlRows {
 public:
  ControlRows(CListCtrl& list, int column, int columns)
      : list_(list), column_(column), columns_(columns) {}
  int Count() const { return list_.GetItemCount(); }
  // Returned as a copy, so the text stays valid while Compare refills a_.
  std::string Text(int row) const { return Fetch(row, column_, a_); }
  int Compare(int row, const std::string& pivot) {
    Fetch(row, column_, a_);
    // Compares bytes, so case counts: "Zip" comes before "apple".
    return a_.compare(pivot);
  }
  bool SameText(int x, int y) {
    Fetch(x, column_, a_);
    // Needs the second buffer, as both texts are held at the same time.
    Fetch(y, column_, b_);
    return a_ == b_;
  }
  void Swap(int x, int y) {
    // Both rows are read whole before either is written, because the writes overwrite their cells.
    Row rx = Read(x), ry = Read(y);
    // The row losing the focus first, so the focus is not cleared after it
    // was set on the other.
    if (rx.state & LVIS_FOCUSED) {
      Write(x, ry);
      Write(y, rx);
    } else {
      Write(y, rx);
      Write(x, ry);
    }
  }

 private:
  struct Row {
    std::vector<std::string> texts;
    int image;
    LPARAM data;
    UINT state;
  };
  // Fetches a cell of unknown length by doubling the buffer while the result fills it. A text of
  // 600 characters returns 511 from the first 512 bytes and counts as cut; the second try with
  // 1024 returns 600 and ends the loop. At 1 MB the text is taken as it comes.
  const std::string& Fetch(int row, int col, std::string& into) const {
    into.resize(512);
    for (;;) {
      int n = list_.GetItemText(row, col, into.data(), static_cast<int>(into.size()));
      if (n < static_cast<int>(into.size()) - 1 || into.size() >= (1u << 20)) {
        into.resize(static_cast<size_t>(n));
        return into;
      }
      into.resize(into.size() * 2);
    }
  }
  Row Read(int row) const {
    Row r;
    r.texts.resize(static_cast<size_t>(columns_));
    for (int c = 0; c < columns_; ++c) Fetch(row, c, r.texts[static_cast<size_t>(c)]);
    LVITEMA it = {};
    it.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    it.iItem = row;
    // Only the states in kMovedStateMask travel with a row; the others stay at their position.
    it.stateMask = kMovedStateMask;
    list_.GetItem(&it);
    r.image = it.iImage;
    r.data = it.lParam;
    r.state = it.state & kMovedStateMask;
    return r;
  }
  void Write(int row, const Row& r) {
    for (int c = 0; c < columns_; ++c) list_.SetItemText(row, c, r.texts[static_cast<size_t>(c)].c_str());
    LVITEMA it = {};
    it.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    it.iItem = row;
    it.iImage = r.image;
    it.lParam = r.data;
    it.state = r.state;
    it.stateMask = kMovedStateMask;
    list_.SetItem(&it);
  }

  CListCtrl& list_;
  int column_;
  int columns_;
  // Scratch buffers reused across comparisons; mutable because the const Text fills one.
  mutable std::string a_, b_;
};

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
  ControlRows rows(*this, column, GetColumnCount());
  // Each exchange rewrites every cell of two rows; with redrawing off they are not painted one by
  // one, and the whole list is invalidated once at the end.
  SetRedraw(FALSE);
  const bool sorted = SortRows(rows, column, GetColumnCount(), ascending, low, high);
  SetRedraw(TRUE);
  Invalidate(FALSE);
  return sorted;
}
