#include "disk-reporter/dialogs/Prop2.h"

#include "disk-reporter/cleanup/DialogFit.h"
#include "disk-reporter/resources/SettingsResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"

IMPLEMENT_DYNCREATE(Prop2, CPropertyPage)

const int Prop2::kDriveIds[kLetters] = {
    IDC_DRIVE_A, IDC_DRIVE_B, IDC_DRIVE_C, IDC_DRIVE_D, IDC_DRIVE_E, IDC_DRIVE_F, IDC_DRIVE_G,
    IDC_DRIVE_H, IDC_DRIVE_I, IDC_DRIVE_J, IDC_DRIVE_K, IDC_DRIVE_L, IDC_DRIVE_M, IDC_DRIVE_N,
    IDC_DRIVE_O, IDC_DRIVE_P, IDC_DRIVE_Q, IDC_DRIVE_R, IDC_DRIVE_S, IDC_DRIVE_T, IDC_DRIVE_U,
    IDC_DRIVE_V, IDC_DRIVE_W, IDC_DRIVE_X, IDC_DRIVE_Y, IDC_DRIVE_Z};

// clang-format off
BEGIN_MESSAGE_MAP(Prop2, CPropertyPage)
  ON_BN_CLICKED(IDC_DRIVE_A, OnDriveA) ON_BN_CLICKED(IDC_DRIVE_B, OnDriveB)
  ON_BN_CLICKED(IDC_DRIVE_C, OnDriveC) ON_BN_CLICKED(IDC_DRIVE_D, OnDriveD)
  ON_BN_CLICKED(IDC_DRIVE_E, OnDriveE) ON_BN_CLICKED(IDC_DRIVE_F, OnDriveF)
  ON_BN_CLICKED(IDC_DRIVE_G, OnDriveG) ON_BN_CLICKED(IDC_DRIVE_H, OnDriveH)
  ON_BN_CLICKED(IDC_DRIVE_I, OnDriveI) ON_BN_CLICKED(IDC_DRIVE_J, OnDriveJ)
  ON_BN_CLICKED(IDC_DRIVE_K, OnDriveK) ON_BN_CLICKED(IDC_DRIVE_L, OnDriveL)
  ON_BN_CLICKED(IDC_DRIVE_M, OnDriveM) ON_BN_CLICKED(IDC_DRIVE_N, OnDriveN)
  ON_BN_CLICKED(IDC_DRIVE_O, OnDriveO) ON_BN_CLICKED(IDC_DRIVE_P, OnDriveP)
  ON_BN_CLICKED(IDC_DRIVE_Q, OnDriveQ) ON_BN_CLICKED(IDC_DRIVE_R, OnDriveR)
  ON_BN_CLICKED(IDC_DRIVE_S, OnDriveS) ON_BN_CLICKED(IDC_DRIVE_T, OnDriveT)
  ON_BN_CLICKED(IDC_DRIVE_U, OnDriveU) ON_BN_CLICKED(IDC_DRIVE_V, OnDriveV)
  ON_BN_CLICKED(IDC_DRIVE_W, OnDriveW) ON_BN_CLICKED(IDC_DRIVE_X, OnDriveX)
  ON_BN_CLICKED(IDC_DRIVE_Y, OnDriveY) ON_BN_CLICKED(IDC_DRIVE_Z, OnDriveZ)
END_MESSAGE_MAP()
// clang-format on

Prop2::Prop2() : CPropertyPage(IDD_PROP_VOLUMES) {}

void Prop2::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  for (int n = 0; n < kLetters; ++n) DDX_Control(dx, kDriveIds[n], m_boxDrive[n]);
}

BOOL Prop2::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  FitGroupTitles(m_hWnd);
  CDataExchange show(this, FALSE);
  for (int n = 0; n < kLetters; ++n) {
    int checked = (g_dwDrives >> n) & 1u ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(&show, kDriveIds[n], checked);
  }
  return TRUE;
}

// The box toggles its own check; the bit takes the box's state, so the two
// stay in step even when a click reaches the box twice or not at all.
void Prop2::SyncDrive(int n) {
  const std::uint32_t bit = 1u << n;
  if (m_boxDrive[n].GetCheck() == BST_CHECKED)
    g_dwDrives |= bit;
  else
    g_dwDrives &= ~bit;
}
