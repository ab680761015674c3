#pragma once
// CReportListView: the reporter's report list with a check box in front of
// every row (the rows' state images), painted row by row: a highlight across
// the whole width, shaded group rows, grey locked rows, and cells whose text
// does not fit ending in "...". A click on a row or Space toggles its check
// box; the list counts the rows checked through it (the owning dialog polls
// the count and adjusts it when it checks rows by other means). Rows sort in
// place by one column's text. The object is a member of its dialog and
// bound to the template's list control; destroying the window never
// deletes it. Item-data marks and state images: controls/ReportRows.h.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

#include "disk-reporter/controls/ReportRows.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/MouseAndColorMessages.h"

class CReportListView : public CListView {
 public:
  static constexpr COLORREF kLockedColour = RGB(230, 230, 230);
  static constexpr int kFirstColumnMargin = 4;
  static constexpr int kCellMargin = 12;

  CReportListView();
  ~CReportListView() override = default;

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  void PostNcDestroy() override {}
  void DrawItem(LPDRAWITEMSTRUCT item);

  BOOL GetFullRowSelect() const { return m_bFullRow; }
  // `text` itself when it fits `width` with `margin`, else the list's fit
  // buffer holding its start followed by "...".
  const char* FitTextWithEllipsis(HDC dc, const char* text, int width, int margin);
  void ToggleCheck(int row);
  void RepaintSelectedItems();
  // Sorts rows low..high (high -1: the last row) by the text of `column`;
  // false when there was nothing to sort. Everything of a row moves with it.
  bool SortListByColumn(int column, bool ascending, int low = 0, int high = -1);

  // Rows checked minus rows unchecked through ToggleCheck.
  std::int32_t m_nCheckedCount = 0;

  bool IsChecked(int row) const {
    return GetItemState(row, reportrows::kStateImageMask) == reportrows::kChecked;
  }
  COLORREF GroupShadeColour() const { return m_crGroupShade; }
  COLORREF TextBkColour() const { return m_crTextBk; }
  int StateImageWidth() const { return m_nStateImageWidth; }
  int ClientWidth() const { return m_nClientWidth; }

 protected:
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg LRESULT OnFocusChanged(WPARAM other, LPARAM);
  afx_msg LRESULT OnSetImageList(WPARAM which, LPARAM list);
  afx_msg LRESULT OnSetTextBkColor(WPARAM, LPARAM colour);

 private:
  int HitRow(CPoint point, UINT* flags = nullptr) const;
  // Right end of a row's highlight: the row's end, at least the client width.
  int RowRight(const RECT& bounds);
  void DrawCell(HDC dc, const std::string& text, RECT cell, int margin, int inset, int format);

  int m_bWholeWidth = 1;
  int m_bFullRow = 0;
  int m_nClientWidth = 0;
  int m_nStateImageWidth = 0;
  COLORREF m_crTextBk;
  // The shade of a group row: the colour the dialog's background is really
  // painted with (the face colour), so groups read as part of the window.
  COLORREF m_crGroupShade;
  COLORREF m_crLocked = kLockedColour;
  std::string m_strFit;  // the shortened text FitTextWithEllipsis returns

  DECLARE_MESSAGE_MAP()
};
