#include "disk-reporter/dialogs/Prop4.h"

#include "disk-reporter/cleanup/DialogFit.h"
#include "disk-reporter/resources/SettingsResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/volumes/SizeText.h"
#include "disk-reporter/volumes/VolumeList.h"

IMPLEMENT_DYNCREATE(Prop4, CPropertyPage)

const Prop4::Option Prop4::kOptionBoxes[kOptions] = {
    {IDC_EAGER_JUNK_SEARCH, CFG_EAGER_JUNK_SEARCH, IDS_TIP_EAGER_JUNK_SEARCH},
    {IDC_SWAP_FILE_SIZE, CFG_SWAP_FILE_SIZE, IDS_TIP_SWAP_FILE_SIZE},
    {IDC_PIE_FREE_SLICE, CFG_PIE_FREE_SLICE, IDS_TIP_PIE_FREE_SLICE},
    {IDC_DUPES_INCLUDE_WINDOWS, CFG_DUPES_INCLUDE_WINDOWS, IDS_TIP_DUPES_INCLUDE_WINDOWS},
    {IDC_DETECT_CD, CFG_DETECT_CD, IDS_TIP_DETECT_CD},
    {IDC_DELETE_DIRECT, CFG_DELETE_DIRECT, IDS_TIP_DELETE_DIRECT},
    {IDC_EXACT_UNITS, CFG_EXACT_UNITS, IDS_TIP_EXACT_UNITS},
    {IDC_KEEP_SUBST, CFG_KEEP_SUBST, IDS_TIP_KEEP_SUBST},
    {IDC_KEEP_UPPER_NAMES, CFG_KEEP_UPPER_NAMES, IDS_TIP_KEEP_UPPER_NAMES},
    {IDC_IGNORE_NETWORK, CFG_IGNORE_NETWORK, IDS_TIP_IGNORE_NETWORK},
    {IDC_NO_NORTON, CFG_NO_NORTON, IDS_TIP_NO_NORTON},
};

namespace {
constexpr int kSwapFileSize = 1;  // index of the swap-size box
constexpr int kExactUnits = 6;    // index of the exact-units box
}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(Prop4, CPropertyPage)
  ON_BN_CLICKED(IDC_EAGER_JUNK_SEARCH, OnEagerJunkSearch)
  ON_BN_CLICKED(IDC_SWAP_FILE_SIZE, OnSwapFileSize)
  ON_BN_CLICKED(IDC_PIE_FREE_SLICE, OnPieFreeSlice)
  ON_BN_CLICKED(IDC_DUPES_INCLUDE_WINDOWS, OnDupesIncludeWindows)
  ON_BN_CLICKED(IDC_DELETE_DIRECT, OnDeleteDirect)
  ON_BN_CLICKED(IDC_EXACT_UNITS, OnExactUnits)
  ON_BN_CLICKED(IDC_KEEP_SUBST, OnKeepSubst)
  ON_BN_CLICKED(IDC_KEEP_UPPER_NAMES, OnKeepUpperNames)
  ON_BN_CLICKED(IDC_IGNORE_NETWORK, OnIgnoreNetwork)
  ON_BN_CLICKED(IDC_DETECT_CD, OnDetectCd)
  ON_BN_CLICKED(IDC_NO_NORTON, OnNoNorton)
END_MESSAGE_MAP()
// clang-format on

Prop4::Prop4() : CPropertyPage(IDD_PROP_MISC) {}

void Prop4::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  for (int i = 0; i < kOptions; ++i) {
    DDX_Control(dx, kOptionBoxes[i].id, m_boxOption[i]);
    // Only checks: a box is never unchecked here.
    if (g_dwCfgVal1 & kOptionBoxes[i].bit) m_boxOption[i].SetCheck(BST_CHECKED);
  }
  if (g_VolumeList.m_bIsNT) {
    CButton& swap = m_boxOption[kSwapFileSize];
    if (g_dwCfgVal1 & CFG_SWAP_FILE_SIZE) {
      g_dwCfgVal1 &= ~static_cast<std::uint32_t>(CFG_SWAP_FILE_SIZE);
      swap.SetCheck(BST_UNCHECKED);
    }
    swap.EnableWindow(FALSE);
  }
}

BOOL Prop4::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  FitGroupTitles(m_hWnd);
  m_ctlToolTip.Create(this);
  m_ctlToolTip.Activate(TRUE);
  for (int i = 0; i < kOptions; ++i) m_ctlToolTip.AddTool(&m_boxOption[i], kOptionBoxes[i].tipId);
  return TRUE;
}

BOOL Prop4::PreTranslateMessage(MSG* msg) {
  if (m_ctlToolTip.m_hWnd) m_ctlToolTip.RelayEvent(msg);
  return CPropertyPage::PreTranslateMessage(msg);
}

// The box toggles its own check; the bit takes the box's state.
void Prop4::SyncOption(int index) {
  const std::uint32_t bit = kOptionBoxes[index].bit;
  if (m_boxOption[index].GetCheck() == BST_CHECKED)
    g_dwCfgVal1 |= bit;
  else
    g_dwCfgVal1 &= ~bit;
}

void Prop4::OnExactUnits() {
  SyncOption(kExactUnits);
  const bool exact = (g_dwCfgVal1 & CFG_EXACT_UNITS) != 0;
  g_VolumeList.m_dGbLimit = exact ? kExactGbLimit : kGbLimit;
  g_VolumeList.m_dMbLimit = exact ? kExactMbLimit : kMbLimit;
}
