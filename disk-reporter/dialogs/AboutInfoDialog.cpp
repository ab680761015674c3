#include "disk-reporter/dialogs/AboutInfoDialog.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "disk-reporter/cleanup/DialogFit.h"
#include "disk-reporter/dialogs/BrowserCommand.h"
#include "disk-reporter/dialogs/CreditsDialog.h"
#include "disk-reporter/dialogs/DialogButtons.h"
#include "disk-reporter/resources/resource.h"

CAboutInfoDialog::ShellExecuteFn CAboutInfoDialog::s_pfnShellExecute = &::ShellExecuteA;

// clang-format off
BEGIN_MESSAGE_MAP(CAboutInfoDialog, CDialog)
  ON_BN_CLICKED(IDC_WEB_PAGE, OnWebPage)
  ON_BN_CLICKED(IDC_MORE_INFO, OnMoreInfo)
END_MESSAGE_MAP()
// clang-format on

CAboutInfoDialog::CAboutInfoDialog(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

CAboutInfoDialog::~CAboutInfoDialog() = default;

BOOL CAboutInfoDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bLargeFonts = AfxIsLargeFontScreen() ? 1 : 0;
  m_hbmLogo.reset(static_cast<HBITMAP>(
      ::LoadImageA(AfxGetResourceHandle(), "ABOUTDLG", IMAGE_BITMAP, 0, 0, 0)));
  SendDlgItemMessageA(m_hWnd, IDC_ABOUT_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                      reinterpret_cast<LPARAM>(m_hbmLogo.get()));
  if (m_bLargeFonts) {
    GetDlgItem(IDC_ABOUT_PICTURE)->MoveWindow(53, 20, 250, 76);
    GetDlgItem(IDC_ABOUT_VERSION)->MoveWindow(76, 105, 216, 16);
  }
  FitStaticText(m_hWnd, IDC_ABOUT_VERSION, 7);
  const DialogButton buttons[] = {
      {&m_btnWebPage, IDC_WEB_PAGE, "&Corvanite Web Page...", {12, 289, 152, 312},
       {15, 350, 180, 377}},
      {&m_btnMoreInfo, IDC_MORE_INFO, "&More info...", {162, 289, 252, 312}, {185, 350, 300, 377}},
      {&m_btnClose, IDOK, "&Close", {432, 289, 499, 312}, {562, 350, 664, 377}},
  };
  CreateDialogButtons(this, buttons, m_bLargeFonts != 0);
  return TRUE;
}

void CAboutInfoDialog::OnWebPage() {
  if (!OpenUrlWithBrowser(kWebAddress, SW_SHOWNORMAL))
    MessageBox("Could not start default web browser. Sorry!", nullptr, MB_OK);
}

void CAboutInfoDialog::OnMoreInfo() {
  // Owned by the box, the active window it is opened from, which it disables
  // while it is up.
  CCreditsDialog credits(this);
  credits.DoModal();
}

int CAboutInfoDialog::OpenUrlWithBrowser(const char* address, int showCommand) {
  const INT_PTR shell = reinterpret_cast<INT_PTR>(
      s_pfnShellExecute(nullptr, "open", address, nullptr, nullptr, showCommand));
  if (shell > 32) return 1;
  std::string pageClass;
  if (ReadRegistryDefault(HKEY_CLASSES_ROOT, ".htm", pageClass) != 0 || pageClass.empty())
    return 0;
  std::string command;
  if (ReadRegistryDefault(HKEY_CLASSES_ROOT, (pageClass + "\\shell\\open\\command").c_str(),
                          command) != 0)
    return 0;
  const std::string line = BuildBrowserCommandLine(command, address);
  if (line.empty()) return 0;
  return ::WinExec(line.c_str(), static_cast<UINT>(showCommand)) > 31 ? 1 : 0;
}

LONG CAboutInfoDialog::ReadRegistryDefault(HKEY root, const char* subkey, std::string& out) {
  out.clear();
  HKEY key;
  const LONG opened = ::RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, &key);
  if (opened != ERROR_SUCCESS) return opened;
  // Only a string is taken, whatever its length, and always terminated here:
  // the registry does not promise a terminator.
  DWORD type = 0, size = 0;
  if (::RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::vector<char> data(size + 1, '\0');
    DWORD got = size;
    if (::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                           &got) == ERROR_SUCCESS) {
      data[std::min<DWORD>(got, size)] = '\0';
      out = data.data();
      if (type == REG_EXPAND_SZ) {
        const DWORD need = ::ExpandEnvironmentStringsA(out.c_str(), nullptr, 0);
        std::vector<char> expanded(need + 1, '\0');
        if (need && ::ExpandEnvironmentStringsA(out.c_str(), expanded.data(), need + 1))
          out = expanded.data();
      }
    }
  }
  ::RegCloseKey(key);
  return 0;
}
