#include "disk-reporter/dialogs/Prop3.h"

#include "disk-reporter/cleanup/DialogFit.h"
#include "disk-reporter/resources/SettingsResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"

IMPLEMENT_DYNCREATE(Prop3, CPropertyPage)

// clang-format off
BEGIN_MESSAGE_MAP(Prop3, CPropertyPage)
  ON_BN_CLICKED(IDC_TASKBAR_ONLY, OnTaskbarOnly)
  ON_BN_CLICKED(IDC_TRAY_ONLY, OnTrayOnly)
  ON_BN_CLICKED(IDC_TASKBAR_AND_TRAY, OnTaskbarAndTray)
END_MESSAGE_MAP()
// clang-format on

Prop3::Prop3() : CPropertyPage(IDD_PROP_WINDOW) {}

BOOL Prop3::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  FitGroupTitles(m_hWnd);
  return TRUE;
}

void Prop3::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_TASKBAR_ONLY, m_radioTaskbarOnly);
  DDX_Control(dx, IDC_TRAY_ONLY, m_radioTrayOnly);
  DDX_Control(dx, IDC_TASKBAR_AND_TRAY, m_radioTaskbarAndTray);
  // Both ways the buttons show the mode in force; a stored 3 shows as tray
  // only, and reading the buttons back would turn it into 1.
  const std::uint32_t mode = CurrentWindowMode();
  int index = mode == SHOW_TASKBAR_ONLY ? 0 : mode == SHOW_TASKBAR_AND_TRAY ? 2 : 1;
  CDataExchange show(this, FALSE);
  DDX_Radio(&show, IDC_TASKBAR_ONLY, index);
}

void Prop3::SetWindowMode(std::uint32_t mode) {
  g_dwCfgVal1 = (g_dwCfgVal1 & ~static_cast<std::uint32_t>(CFG_WINDOW_MODE_MASK)) | mode;
}

// Only a button that is checked chooses its mode: a button can report a
// click when the focus reaches it without checking it.
void Prop3::OnTaskbarOnly() {
  if (m_radioTaskbarOnly.GetCheck() == BST_CHECKED) SetWindowMode(SHOW_TASKBAR_ONLY);
}
void Prop3::OnTrayOnly() {
  if (m_radioTrayOnly.GetCheck() == BST_CHECKED) SetWindowMode(SHOW_TRAY_ONLY);
}
void Prop3::OnTaskbarAndTray() {
  if (m_radioTaskbarAndTray.GetCheck() == BST_CHECKED) SetWindowMode(SHOW_TASKBAR_AND_TRAY);
}
