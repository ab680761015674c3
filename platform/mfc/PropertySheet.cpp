// CPropertySheet and CPropertyPage: the system's property sheet made
// modeless, with the layer's objects attached to the sheet and its pages.
#include "platform/mfc/PropertySheet.h"

#include <prsht.h>

#include <algorithm>

#include "platform/mfc/CWinApp.h"

#ifndef ID_APPLY_NOW
#define ID_APPLY_NOW 0x3021
#endif

namespace {

// The style and extended style the sheet being created asks for, read by
// the pre-create callback (which has no data pointer of its own).
struct SheetStyle {
  DWORD style;
  DWORD exStyle;
};
thread_local SheetStyle g_sheetStyle = {};

// Template styles that belong to a popup dialog frame.
constexpr DWORD kFrameStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_DISABLED |
                               WS_VISIBLE | WS_CHILD | DS_MODALFRAME | DS_CONTEXTHELP | DS_CENTER |
                               DS_CENTERMOUSE | DS_SYSMODAL;

// The style fields of a dialog template, in either layout.
struct TemplateStyle {
  DWORD* style;
  DWORD* exStyle;
};
TemplateStyle StylesOf(void* tmpl) {
  auto* words = static_cast<WORD*>(tmpl);
  // DLGTEMPLATEEX: version, signature, help id, extended style, style.
  if (words[0] == 1 && words[1] == 0xFFFF) {
    auto* dw = reinterpret_cast<DWORD*>(words + 2);
    return {dw + 2, dw + 1};
  }
  auto* t = static_cast<DLGTEMPLATE*>(tmpl);
  return {&t->style, &t->dwExtendedStyle};
}

// The size in dialog units of dialog template `id`.
bool TemplateSize(UINT id, SIZE* size) {
  HINSTANCE inst = AfxGetResourceHandle();
  HRSRC res = ::FindResourceA(inst, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
  if (!res || ::SizeofResource(inst, res) < sizeof(DLGTEMPLATE)) return false;
  const void* data = ::LockResource(::LoadResource(inst, res));
  if (!data) return false;
  const auto* words = static_cast<const WORD*>(data);
  // DLGTEMPLATEEX: version, signature, help id, extended style, style,
  // count, x, y, cx, cy; DLGTEMPLATE: style, extended style, count, x, y, cx, cy.
  const auto* cxcy =
      reinterpret_cast<const short*>(words[0] == 1 && words[1] == 0xFFFF ? words + 11 : words + 7);
  size->cx = cxcy[0];
  size->cy = cxcy[1];
  return true;
}

}  // namespace

BOOL CPropertyPage::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY && lp) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
    if (hdr->hwndFrom == ::GetParent(m_hWnd)) {
      if (hdr->code == PSN_SETACTIVE) {
        if (auto* sheet = dynamic_cast<CPropertySheet*>(FromHandlePermanent(hdr->hwndFrom)))
          sheet->FitPage(*this);
        *result = OnSetActive() ? 0 : -1;
        return TRUE;
      }
      if (hdr->code == PSN_KILLACTIVE) {
        *result = OnKillActive() ? FALSE : TRUE;
        return TRUE;
      }
    }
  }
  return CDialog::OnWndMsg(msg, wp, lp, result);
}

INT_PTR CALLBACK CPropertyPage::PageDlgProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_INITDIALOG) return FALSE;
  // lParam is the sheet's copy of the page record; its lParam is the object.
  const auto* psp = reinterpret_cast<const PROPSHEETPAGEA*>(lp);
  auto* self = psp ? reinterpret_cast<CPropertyPage*>(psp->lParam) : nullptr;
  if (!self || !self->SubclassWindow(wnd)) return TRUE;
  return self->OnInitDialog();
}

int CALLBACK CPropertySheet::SheetCallback(HWND, UINT msg, LPARAM lp) {
  if (msg == PSCB_PRECREATE && lp) {
    TemplateStyle t = StylesOf(reinterpret_cast<void*>(lp));
    *t.style = (*t.style & ~kFrameStyles) | g_sheetStyle.style;
    *t.exStyle = g_sheetStyle.exStyle;
  }
  return 0;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
  if (m_hWnd || m_pages.empty()) return FALSE;
  if (style == static_cast<DWORD>(-1))
    style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  std::vector<HPROPSHEETPAGE> pages;
  for (CPropertyPage* page : m_pages) {
    PROPSHEETPAGEA psp = {};
    psp.dwSize = sizeof psp;
    psp.dwFlags = PSP_DEFAULT;
    psp.hInstance = AfxGetResourceHandle();
    psp.pszTemplate = MAKEINTRESOURCEA(page->m_nIDTemplate);
    psp.pfnDlgProc = &CPropertyPage::PageDlgProc;
    psp.lParam = reinterpret_cast<LPARAM>(page);
    HPROPSHEETPAGE h = ::CreatePropertySheetPageA(&psp);
    if (!h) {
      for (HPROPSHEETPAGE made : pages) ::DestroyPropertySheetPage(made);
      return FALSE;
    }
    pages.push_back(h);
  }
  PROPSHEETHEADERA psh = {};
  psh.dwSize = sizeof psh;
  psh.dwFlags = PSH_MODELESS | PSH_USECALLBACK;
  psh.hwndParent = parent ? parent->m_hWnd : nullptr;
  psh.hInstance = AfxGetResourceHandle();
  psh.pszCaption = m_strCaption;
  psh.nPages = static_cast<UINT>(pages.size());
  psh.phpage = pages.data();
  psh.pfnCallback = &CPropertySheet::SheetCallback;
  const SheetStyle previous = g_sheetStyle;
  g_sheetStyle = {style, exStyle};
  HWND wnd = reinterpret_cast<HWND>(::PropertySheetA(&psh));
  g_sheetStyle = previous;
  if (!wnd || wnd == reinterpret_cast<HWND>(-1) || !SubclassWindow(wnd)) return FALSE;
  if (style & WS_CHILD) FitChildToTabs();
  return TRUE;
}

void CPropertySheet::FitChildToTabs() {
  for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
    if (HWND button = ::GetDlgItem(m_hWnd, id)) {
      ::ShowWindow(button, SW_HIDE);
      ::EnableWindow(button, FALSE);
    }
  }
  HWND tab = GetTabControl();
  if (!tab) return;
  // The sheet sizes its tabs in its own font; pages of another font can come
  // out larger (Wine at 120 dpi): the tabs grow to hold the largest page.
  RECT display;
  ::GetClientRect(tab, &display);
  TabCtrl_AdjustRect(tab, FALSE, &display);
  const SIZE need = m_sizePage = LargestPage();
  const LONG growX = std::max<LONG>(0, need.cx - (display.right - display.left));
  const LONG growY = std::max<LONG>(0, need.cy - (display.bottom - display.top));
  if (growX || growY) {
    RECT t;
    ::GetWindowRect(tab, &t);
    ::SetWindowPos(tab, nullptr, 0, 0, t.right - t.left + growX, t.bottom - t.top + growY,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT sheet, tabs;
  GetWindowRect(&sheet);
  ::GetWindowRect(tab, &tabs);
  // The same margin right of and below the tabs as left of and above them.
  const int w = (tabs.right - sheet.left) + (tabs.left - sheet.left);
  const int h = (tabs.bottom - sheet.top) + (tabs.top - sheet.top);
  SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd) FitPage(*page);
}

void CPropertySheet::FitPage(CPropertyPage& page) {
  RECT r;
  ::GetWindowRect(page.m_hWnd, &r);
  const LONG w = std::max(r.right - r.left, m_sizePage.cx);
  const LONG h = std::max(r.bottom - r.top, m_sizePage.cy);
  if (w != r.right - r.left || h != r.bottom - r.top)
    ::SetWindowPos(page.m_hWnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE CPropertySheet::LargestPage() const {
  SIZE most = {0, 0};
  // The dialog units of the pages' font, from a page that has its window.
  HWND made = nullptr;
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd) made = page->m_hWnd;
  if (!made) return most;
  for (CPropertyPage* page : m_pages) {
    SIZE units;
    if (!TemplateSize(page->m_nIDTemplate, &units)) continue;
    RECT r = {0, 0, units.cx, units.cy};
    ::MapDialogRect(made, &r);
    most.cx = std::max(most.cx, r.right);
    most.cy = std::max(most.cy, r.bottom);
  }
  return most;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return m_pages[static_cast<std::size_t>(index)];
}

int CPropertySheet::GetActiveIndex() const {
  if (!m_hWnd) return -1;
  HWND page = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
  for (int i = 0; i < GetPageCount(); ++i)
    if (page && m_pages[static_cast<std::size_t>(i)]->m_hWnd == page) return i;
  return -1;
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (!m_hWnd || index < 0 || index >= GetPageCount()) return FALSE;
  return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(index)));
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
  if (!m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))) return FALSE;
  // A popup sheet is a dialog of its own: all of its keys.
  if (!(GetStyle() & WS_CHILD))
    return static_cast<BOOL>(SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(msg)));
  // As a control, only the keys that turn the pages.
  const bool turn = msg->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 &&
                    (msg->wParam == VK_TAB || msg->wParam == VK_NEXT || msg->wParam == VK_PRIOR);
  return turn &&
         static_cast<BOOL>(SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(msg)));
}
