// List-view and image-list members that need more than one message.
#include "platform/mfc/ListCtrl.h"

#include "platform/mfc/CWinApp.h"

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  DeleteImageList();
  m_hImageList = ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId), cx, grow,
                                      mask, IMAGE_BITMAP, LR_CREATEDIBSECTION);
  return m_hImageList != nullptr;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  DeleteImageList();
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  ImageList_Destroy(m_hImageList);
  m_hImageList = nullptr;
  return TRUE;
}

int CListCtrl::InsertColumn(int col, const char* heading, int format, int width) {
  LVCOLUMNA c = {};
  c.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM | (width >= 0 ? LVCF_WIDTH : 0);
  c.fmt = format;
  c.cx = width;
  c.pszText = const_cast<char*>(heading ? heading : "");
  c.iSubItem = col;
  return static_cast<int>(
      SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&c)));
}

int CListCtrl::GetColumnCount() const {
  HWND header = GetHeaderCtrl();
  return header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int CListCtrl::InsertItem(UINT mask, int item, const char* text, UINT state, UINT stateMask,
                          int image, LPARAM param) {
  LVITEMA it = {};
  it.mask = mask;
  it.iItem = item;
  it.pszText = const_cast<char*>(text ? text : "");
  it.state = state;
  it.stateMask = stateMask;
  it.iImage = image;
  it.lParam = param;
  return InsertItem(&it);
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char* text) {
  LVITEMA it = {};
  it.iSubItem = subItem;
  it.pszText = const_cast<char*>(text ? text : "");
  return static_cast<BOOL>(
      SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

int CListCtrl::GetItemText(int item, int subItem, char* buf, int size) const {
  if (!buf || size <= 0) return 0;
  buf[0] = '\0';
  LVITEMA it = {};
  it.iSubItem = subItem;
  it.pszText = buf;
  it.cchTextMax = size;
  int n = static_cast<int>(
      SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
  if (n < 0) n = 0;
  if (n >= size) n = size - 1;
  buf[n] = '\0';
  return n;
}

CString CListCtrl::GetItemText(int item, int subItem) const {
  // The control says how much it copied; a full buffer may mean more.
  for (int size = 512;; size *= 2) {
    CString s;
    char* buf = s.GetBuffer(size);
    int n = GetItemText(item, subItem, buf, size);
    s.ReleaseBuffer(n);
    if (n < size - 1 || size >= (1 << 20)) return s;
  }
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  LVITEMA it = {};
  it.mask = LVIF_PARAM;
  it.iItem = item;
  return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
  LVITEMA it = {};
  it.mask = LVIF_PARAM;
  it.iItem = item;
  it.lParam = static_cast<LPARAM>(data);
  return SetItem(&it);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  LVITEMA it = {};
  it.state = state;
  it.stateMask = mask;
  return static_cast<BOOL>(
      SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

BOOL CListView::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, nullptr, "", style | WS_CHILD, rect, parent, id);
}

BOOL CListView::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass) cs.lpszClass = WC_LISTVIEWA;
  return TRUE;
}
