#include "disk-reporter/dialogs/SettingsDialog.h"

#include <algorithm>

#include "disk-reporter/dialogs/Prop1.h"
#include "disk-reporter/dialogs/Prop2.h"
#include "disk-reporter/dialogs/Prop3.h"
#include "disk-reporter/dialogs/Prop4.h"
#include "disk-reporter/resources/SettingsResource.h"
#include "disk-reporter/settings/Settings.h"

namespace {
// The pages in the order of their tabs, made through their runtime classes
// (which also links them in).
const CRuntimeClass* const kPageClasses[CSettingsDialog::kPages] = {
    RUNTIME_CLASS(Prop1), RUNTIME_CLASS(Prop2), RUNTIME_CLASS(Prop3), RUNTIME_CLASS(Prop4)};

void SaveSettings() { LoadSaveSettings(g_nInterval, g_dwDrives, 1); }

// The close button's margins to the right and bottom edges of the client
// area with the template's font on Windows (6 x 13 dialog base units).
constexpr int kCloseMarginRight = 9;
constexpr int kCloseMarginBottom = 7;
}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CSettingsDialog, CDialog)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_ENDSESSION, OnEndSession)
END_MESSAGE_MAP()
// clang-format on

CSettingsDialog::CSettingsDialog(CWnd* parent) : CDialog(IDD_SETTINGS, parent) {
  for (int i = 0; i < kPages; ++i)
    m_pages[i].reset(static_cast<CPropertyPage*>(kPageClasses[i]->CreateObject()));
  LoadSaveSettings(kDefaultInterval, kDefaultDrives, 0);
}

CSettingsDialog::~CSettingsDialog() {
  SaveSettings();
  // The window (and with it the sheet's and pages' windows) goes before the
  // objects that are attached to them.
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

Prop1& CSettingsDialog::Polling() const { return static_cast<Prop1&>(*m_pages[0]); }
Prop2& CSettingsDialog::Volumes() const { return static_cast<Prop2&>(*m_pages[1]); }
Prop3& CSettingsDialog::Window() const { return static_cast<Prop3&>(*m_pages[2]); }
Prop4& CSettingsDialog::Miscellaneous() const { return static_cast<Prop4&>(*m_pages[3]); }

BOOL CSettingsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bLargeFonts = AfxIsLargeFontScreen() ? 1 : 0;

  const RECT close = m_bLargeFonts ? RECT{411, 371, 481, 398} : RECT{291, 303, 361, 326};
  const UINT id = m_btnClose.PrepareLook(IDOK, nullptr, nullptr, nullptr, close, 0);
  m_btnClose.Create("&Close", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, close, this, id);
  m_btnClose.StartHoverTimer();
  KeepInClientArea(close);

  for (auto& page : m_pages) m_sheet.AddPage(page.get());
  m_sheet.Create(this, WS_CHILD | WS_VISIBLE, 0);
  // Tab moves into and through the pages.
  ::SetWindowLongA(m_sheet.m_hWnd, GWL_EXSTYLE,
                   static_cast<LONG>(m_sheet.GetExStyle() | WS_EX_CONTROLPARENT));
  ::SetWindowLongA(m_sheet.m_hWnd, GWL_STYLE, static_cast<LONG>(m_sheet.GetStyle() | WS_TABSTOP));

  RECT frame;
  ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_SHEET_FRAME), &frame);
  ScreenToClient(&frame);
  m_sheet.SetWindowPos(nullptr, frame.left - 7, frame.top - 7, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

// The button's place is in pixels, the window's size in dialog units: where
// the template's font comes out smaller than on Windows (Wine substitutes
// it), the window grows to hold the button with its margins.
void CSettingsDialog::KeepInClientArea(const RECT& button) {
  RECT client;
  GetClientRect(&client);
  const int growX = std::max<LONG>(0, button.right + kCloseMarginRight - client.right);
  const int growY = std::max<LONG>(0, button.bottom + kCloseMarginBottom - client.bottom);
  if (!growX && !growY) return;
  RECT w;
  GetWindowRect(&w);
  SetWindowPos(nullptr, 0, 0, w.right - w.left + growX, w.bottom - w.top + growY,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// However the window closes, the settings are written before anything else
// can end the program (a message box of the follow-up, the end of the
// session); the destructor writes them once more.
void CSettingsDialog::OnDestroy() {
  SaveSettings();
  Default();
}

LRESULT CSettingsDialog::OnEndSession(WPARAM ending, LPARAM) {
  if (ending) SaveSettings();
  return 0;
}
