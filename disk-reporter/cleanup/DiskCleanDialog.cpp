#include "disk-reporter/cleanup/DiskCleanDialog.h"

#include <shlobj.h>

#include <vector>

#include "disk-reporter/cleanup/JunkSearch.h"
#include "disk-reporter/cleanup/DialogFit.h"
#include "disk-reporter/cleanup/ListSizeText.h"
#include "disk-reporter/cleanup/ToolButtons.h"
#include "disk-reporter/resources/CleanupResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/volumes/VolumeList.h"

using namespace reportrows;

CDiskCleanIntroDialog::CDiskCleanIntroDialog(CWnd* parent) : CDialog(IDD_DISKCLEAN_INTRO, parent) {}

BOOL CDiskCleanIntroDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bLargeFonts = AfxIsLargeFontScreen();
  const ToolButton next = {&m_btnNext, IDOK, "&Next", {175, 83, 235, 106}, {225, 102, 315, 129}, 0};
  CreateToolButtons(this, &next, 1, m_bLargeFonts, 8);
  FitStaticText(m_hWnd, IDC_INTRO_TEXT, 7);
  return TRUE;
}

// clang-format off
BEGIN_MESSAGE_MAP(CDiskCleanDialog, CDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
  ON_BN_CLICKED(IDC_SELECT_NONE, OnSelectNone)
  ON_BN_CLICKED(IDC_DELETE, OnDelete)
END_MESSAGE_MAP()
// clang-format on

CDiskCleanDialog::CDiskCleanDialog(AnalysisTables& tables, CWnd* parent)
    : CDialog(IDD_DISKCLEAN, parent), m_tables(tables) {}

void CDiskCleanDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_CLEAN_LIST, m_wndList);
  DDX_Control(dx, IDC_CLEAN_STATUS, m_wndStatus);
}

BOOL CDiskCleanDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bLargeFonts = AfxIsLargeFontScreen();
  const ToolButton buttons[] = {
      {&m_btnSelectAll, IDC_SELECT_ALL, "Select &All", {520, 11, 595, 34}, {690, 15, 790, 42}, 0},
      {&m_btnSelectNone, IDC_SELECT_NONE, "Select &None", {520, 38, 595, 61}, {690, 48, 790, 75}, 0},
      {&m_btnDelete, IDC_DELETE, "&Delete", {520, 150, 595, 204}, {690, 175, 790, 233}, 30},
      {&m_btnClose, IDOK, "&Close", {520, 315, 595, 338}, {690, 385, 790, 412}, 0},
  };
  CreateToolButtons(this, buttons, 4, m_bLargeFonts, 10);

  m_imgStates.Create(IDB_CHECK_STATES, 16, 1, RGB(255, 0, 0));
  m_wndList.SetImageList(m_imgStates, LVSIL_STATE);
  m_wndList.InsertColumn(0, "Name", LVCFMT_LEFT, m_bLargeFonts ? 550 : 400);
  m_wndList.InsertColumn(1, "Size", LVCFMT_RIGHT, 78);

  CDiskCleanIntroDialog intro(this);
  intro.DoModal();

  FindJunkFiles();
  if (m_nRows == 0) {
    MessageBox("No appropriate files found.", nullptr, MB_OK | MB_ICONINFORMATION);
    SendMessage(WM_CLOSE);
    return TRUE;
  }
  m_wndList.SortListByColumn(0, true, 0, -1);
  if (SetTimer(kStatusTimer, kStatusTickMs) == kStatusTimer) m_bTimerRunning = true;
  else MessageBox("Low on timer resources.", nullptr, MB_OK);
  return TRUE;
}

void CDiskCleanDialog::OnDestroy() {
  if (m_bTimerRunning) KillTimer(kStatusTimer);
  m_bTimerRunning = false;
  Default();
}

void CDiskCleanDialog::ReadSearchFolders() {
  if (m_bPathsGiven) return;
  char temp[256] = {};
  DWORD n = ::GetTempPathA(255, temp);
  m_strTempPath = n > 0 && n < 255 ? temp : "";
  m_strRecentPath.clear();
  LPITEMIDLIST pidl = nullptr;
  if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_RECENT, &pidl)) && pidl) {
    char recent[MAX_PATH] = {};
    if (::SHGetPathFromIDListA(pidl, recent)) m_strRecentPath = recent;
    ::CoTaskMemFree(pidl);
  }
}

void CDiskCleanDialog::FindJunkFiles() {
  ReadSearchFolders();
  CJunkSearch search(CJunkSearch::JunkSearchText(m_strTempPath),
                     CJunkSearch::JunkSearchText(m_strRecentPath),
                     (g_dwCfgVal1 & CFG_EAGER_JUNK_SEARCH) != 0);
  const std::vector<int> files = search.FindJunkFiles(m_tables.m_pFolders, m_tables.m_nFolders,
                                                      m_tables.m_pFiles, m_tables.m_nFiles);
  // The list draws nothing while it fills: Wine's list redraws its bars on
  // every insert otherwise, some thousand times the cost of the insert.
  m_wndList.SetRedraw(FALSE);
  for (int file : files) AddCandidateRow(file);
  m_wndList.SetRedraw(TRUE);
  m_wndList.Invalidate(FALSE);
}

bool CDiskCleanDialog::FilePath(int file, std::string& path) const {
  if (file < 0 || file >= m_tables.m_nFiles) return false;
  const AnalysisFile& f = m_tables.m_pFiles[file];
  if (f.nFolder < 0 || f.nFolder >= m_tables.m_nFolders || !f.pszName) return false;
  path.assign(m_tables.m_pFolders[f.nFolder].szPath);
  if (!path.empty() && path.back() == '*') path.pop_back();
  path += f.pszName;
  return f.pszName[0] != '\0';
}

double CDiskCleanDialog::FileSize(int file) const {
  if (file < 0 || file >= m_tables.m_nFiles) return 0;
  const AnalysisFile& f = m_tables.m_pFiles[file];
  return FileBytes(f.nSizeHigh, f.nSizeLow);
}

void CDiskCleanDialog::AddCandidateRow(int file) {
  std::string path;
  FilePath(file, path);
  const std::string size =
      RowSizeText(FileSize(file), g_VolumeList.m_dGbLimit, g_VolumeList.m_dMbLimit);
  int row = m_wndList.InsertItem(LVIF_TEXT | LVIF_STATE | LVIF_PARAM, m_nRows, path.c_str(),
                                 kUnchecked, kStateImageMask, 0, static_cast<LPARAM>(file));
  if (row < 0) return;
  m_wndList.SetItemText(row, 1, size.c_str());
  ++m_nRows;
}

bool CDiskCleanDialog::RowFilePath(int row, std::string& path) {
  return FilePath(static_cast<int>(m_wndList.GetItemData(row)), path);
}

void CDiskCleanDialog::OnRowRemoved(std::uint32_t itemData) {
  const int file = static_cast<int>(itemData);
  // The file is gone: the analysis window's next tool scans again first.
  if (file >= 0 && file < m_tables.m_nFiles && m_tables.m_pFiles[file].pszName)
    m_tables.m_pFiles[file].pszName[0] = '\0';
  --m_nRows;
}

void CDiskCleanDialog::OnTimer(UINT_PTR id) {
  if (m_wndList.m_nCheckedCount == m_nShownCount) return;
  m_nShownCount = m_wndList.m_nCheckedCount;
  double sum = 0;
  const int rows = m_wndList.GetItemCount();
  for (int row = 0; row < rows; ++row)
    if (m_wndList.IsChecked(row)) sum += FileSize(static_cast<int>(m_wndList.GetItemData(row)));
  m_wndStatus.SetWindowText(
      SelectionStatusText(sum, m_nShownCount, g_VolumeList.m_dGbLimit, g_VolumeList.m_dMbLimit)
          .c_str());
}

void CDiskCleanDialog::OnSelectAll() {
  m_wndList.SetItemState(-1, kChecked, kStateImageMask);
  m_wndList.m_nCheckedCount = m_nRows;
}

void CDiskCleanDialog::OnSelectNone() {
  m_wndList.SetItemState(-1, kUnchecked, kStateImageMask);
  m_wndList.m_nCheckedCount = 0;
}

void CDiskCleanDialog::DeleteSelectedFiles() { ::DeleteSelectedFiles(*this); }
