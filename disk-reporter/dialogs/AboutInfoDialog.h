#pragma once
// CAboutInfoDialog: the About box: the logo, version, author, web address,
// contact line and disclaimer, with buttons that open the program's web
// page in the default browser, open the credits window, or close the box.
#include <windows.h>

#include <string>

#include "disk-reporter/controls/HoverButton.h"
#include "platform/mfc/Afx.h"
#include "platform/win32/GdiObjects.h"

class CAboutInfoDialog : public CDialog {
 public:
  static constexpr const char* kWebAddress = "http://www.example.org/corvanite/";

  explicit CAboutInfoDialog(CWnd* parent = nullptr);
  ~CAboutInfoDialog() override;

  BOOL OnInitDialog() override;

  // Opens `address` with the shell, else with the command registered for
  // web pages (".htm"); 1 when a browser was started, else 0.
  static int OpenUrlWithBrowser(const char* address, int showCommand);
  // The default text value of `subkey` under `root` into `out` (empty when
  // it is not a string); the error of opening the key, else 0.
  static LONG ReadRegistryDefault(HKEY root, const char* subkey, std::string& out);

  // The shell's open call; tests replace it to make the shell refuse.
  using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
  static ShellExecuteFn s_pfnShellExecute;

 protected:
  afx_msg void OnWebPage();
  afx_msg void OnMoreInfo();

 private:
  CHoverButton m_btnWebPage;
  CHoverButton m_btnClose;
  CHoverButton m_btnMoreInfo;
  int m_bLargeFonts = 0;
  win32::Bitmap m_hbmLogo;  // the logo static's picture, owned here

  DECLARE_MESSAGE_MAP()
};
