#pragma once
// CPropertySheet and CPropertyPage over the system's property sheet.
//
// A page is a dialog from a template whose caption is its tab text. The
// sheet makes a page's window when the page is first shown; the page's
// OnInitDialog (with its data exchange) runs then, and OnKillActive, which
// runs the data exchange again (save direction), each time the user leaves
// the page.
//
// The sheet is created modeless (Create). Created with WS_CHILD it is a
// control of its parent window: tabs and pages only, its own buttons hidden
// and disabled, its size shrunk to the tab control, and the parent's dialog
// keys move the focus through it; the sheet itself turns the pages on
// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "platform/mfc/CDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId) : CDialog(templateId) {}

  // PSN_SETACTIVE: TRUE accepts the page.
  virtual BOOL OnSetActive() { return TRUE; }
  // PSN_KILLACTIVE: TRUE lets the user leave; the default exchanges the data.
  virtual BOOL OnKillActive() { return UpdateData(TRUE); }

 protected:
  BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
  // A page never ends itself as a dialog does.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  friend class CPropertySheet;
  static INT_PTR CALLBACK PageDlgProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
};

class CPropertySheet : public CWnd {
 public:
  explicit CPropertySheet(const char* caption = nullptr) : m_strCaption(caption) {}

  // Pages are shown in the order they are added; the caller owns them.
  void AddPage(CPropertyPage* page) { m_pages.push_back(page); }
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  // The index of the page shown, or -1.
  int GetActiveIndex() const;
  CPropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }
  BOOL SetActivePage(int index);
  HWND GetTabControl() const { return reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL)); }

  // Creates the sheet modeless with `style` (WS_CHILD | WS_VISIBLE makes it
  // a control of `parent`; the default is a visible popup with a caption
  // and system menu) and `exStyle`.
  BOOL Create(CWnd* parent, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);

  BOOL PreTranslateMessage(MSG* msg) override;
  // A page of a child sheet is at least as large as the largest page.
  void FitPage(CPropertyPage& page);

 private:
  static int CALLBACK SheetCallback(HWND wnd, UINT msg, LPARAM lp);
  void FitChildToTabs();
  // The largest page in pixels, measured in the font of a page that has its window.
  SIZE LargestPage() const;

  CString m_strCaption;
  std::vector<CPropertyPage*> m_pages;
  SIZE m_sizePage = {0, 0};  // the largest page in pixels (child sheets)
};
