#pragma once
// The list-view control ("SysListView32") and image lists.
//   CImageList  owns an HIMAGELIST (destroyed with the object).
//   CListCtrl   a list-view control; each method is one message.
//   CListView   a list control that is a window of its own kind: created with
//               Create (PreCreateWindow gives it the list-view class) or
//               bound to a template control by DDX_Control.
#include <windows.h>
#include <commctrl.h>

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CImageList {
 public:
  CImageList() = default;
  ~CImageList() { DeleteImageList(); }
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // Images `cx` pixels wide cut from bitmap resource `bitmapId`; pixels of
  // `mask` are transparent. `grow` is how many images the list grows by.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL DeleteImageList();

  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }  // NOLINT
  int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
  BOOL Draw(HDC dc, int image, POINT pt, UINT style) const {
    return ImageList_Draw(m_hImageList, image, dc, pt.x, pt.y, style);
  }

 private:
  HIMAGELIST m_hImageList = nullptr;
};

class CListCtrl : public CWnd {
 public:
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  int InsertColumn(int col, const char* heading, int format = LVCFMT_LEFT, int width = -1);
  BOOL GetColumn(int col, LVCOLUMNA* column) const {
    return static_cast<BOOL>(
        SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
  }
  // Number of header columns.
  int GetColumnCount() const;
  HWND GetHeaderCtrl() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)); }

  int InsertItem(const LVITEMA* item) {
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(item)));
  }
  // A row with text, state bits under `stateMask`, image and item data.
  int InsertItem(UINT mask, int item, const char* text, UINT state, UINT stateMask, int image,
                 LPARAM param);
  BOOL DeleteItem(int item) {
    return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item)));
  }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  BOOL GetItem(LVITEMA* item) const {
    return static_cast<BOOL>(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItem(const LVITEMA* item) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItemText(int item, int subItem, const char* text);
  // The text of a cell into `buf` (`size` bytes, terminator included);
  // returns its length.
  int GetItemText(int item, int subItem, char* buf, int size) const;
  // The whole text of a cell, however long.
  CString GetItemText(int item, int subItem) const;
  DWORD_PTR GetItemData(int item) const;
  BOOL SetItemData(int item, DWORD_PTR data);
  UINT GetItemState(int item, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
  }
  BOOL SetItemState(int item, UINT state, UINT mask);
  BOOL GetItemRect(int item, LPRECT rect, UINT code) const {
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(
        SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
  }
  int GetNextItem(int item, int flags) const {
    return static_cast<int>(
        SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(item), MAKELPARAM(flags, 0)));
  }
  int FindItem(const LVFINDINFOA* find, int start = -1) const {
    return static_cast<int>(SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(start),
                                        reinterpret_cast<LPARAM>(find)));
  }
  int HitTest(LVHITTESTINFO* info) const {
    return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
  }
  HIMAGELIST SetImageList(HIMAGELIST list, int which) {
    return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which),
                                                    reinterpret_cast<LPARAM>(list)));
  }
  HIMAGELIST GetImageList(int which) const {
    return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which)));
  }
  BOOL SetTextBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, c)); }
  COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
  BOOL EnsureVisible(int item, BOOL partialOk) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOk));
  }
  // The control's own sort: `compare` gets two rows' item data and `data`.
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
    return static_cast<BOOL>(
        SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(compare)));
  }
};

class CListView : public CListCtrl {
 public:
  CListCtrl& GetListCtrl() { return *this; }
  const CListCtrl& GetListCtrl() const { return *this; }
  // A child list-view window with `style` (WS_CHILD added).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
};
