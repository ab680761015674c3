#include "disk-reporter/cleanup/DuplicatesDialog.h"

#include <cstdio>
#include <memory>
#include <new>

#include "disk-reporter/analysis/Win32ScanFileSystem.h"
#include "disk-reporter/cleanup/ListSizeText.h"
#include "disk-reporter/cleanup/ToolButtons.h"
#include "disk-reporter/dialogs/ProgressDialog.h"
#include "disk-reporter/dialogs/WaitDialog.h"
#include "disk-reporter/resources/CleanupResource.h"
#include "disk-reporter/resources/DuplicatesResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/volumes/VolumeList.h"

using namespace reportrows;

namespace {

// The wait box while volumes are read and one progress box per phase.
class DupBoxes : public IDupProgress {
 public:
  explicit DupBoxes(CWaitDialog* wait) : m_pWait(wait) {}
  ~DupBoxes() override { ClosePhase(); }
  void SetScanProgress(int percent) override {
    if (m_pWait) m_pWait->SetProgress(percent);
  }
  void OpenPhase(const char* caption) override {
    ClosePhase();
    m_box = std::make_unique<CProgressDialog>();
    if (!m_box->Create(nullptr)) {
      m_box.reset();
      return;
    }
    m_box->SetRange(0, 100);
    m_box->SetStep(1);
    m_box->SetWindowText(caption);
    m_box->SetPos(0);
  }
  bool SetPhasePos(int pos) override {
    if (!m_box) return false;
    m_box->SetPos(pos);
    return m_box->m_bStop;
  }
  void ClosePhase() override {
    if (m_box) m_box->DestroyWindow();
    m_box.reset();
  }

 private:
  CWaitDialog* m_pWait;
  std::unique_ptr<CProgressDialog> m_box;
};

// Sets a timer, retrying a refused one a bounded number of times.
bool SetTimerRetrying(CWnd* wnd, UINT_PTR id, UINT ms) {
  for (int attempt = 0; attempt < 100; ++attempt)
    if (wnd->SetTimer(id, ms) == id) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------- the picker

// clang-format off
BEGIN_MESSAGE_MAP(CDuplicatesStartDialog, CDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_DUPES_CANCEL, OnCancelButton)
END_MESSAGE_MAP()
// clang-format on

CDuplicatesStartDialog::CDuplicatesStartDialog(CWnd* parent)
    : CDialog(IDD_DUPLICATES_START, parent) {}

void CDuplicatesStartDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_DUPES_PICK_LIST, m_wndList);
}

BOOL CDuplicatesStartDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bLargeFonts = AfxIsLargeFontScreen();
  const ToolButton buttons[] = {
      {&m_btnNext, IDOK, "&Next", {266, 270, 326, 293}, {353, 333, 433, 360}, 0},
      {&m_btnCancel, IDC_DUPES_CANCEL, "&Cancel", {196, 270, 256, 293}, {263, 333, 343, 360}, 0},
  };
  CreateToolButtons(this, buttons, 2, m_bLargeFonts, 10);

  m_wndList.InsertColumn(0, "Volume", LVCFMT_LEFT, 80);
  m_wndList.InsertColumn(1, "Label", LVCFMT_LEFT, m_bLargeFonts ? 283 : 192);
  m_imgStates.Create(IDB_CHECK_STATES, 16, 1, RGB(255, 0, 0));
  m_wndList.SetImageList(m_imgStates, LVSIL_STATE);

  for (const VolumeEntry& v : g_VolumeList.m_pEntries) {
    if (v.nType == DRIVE_RAMDISK || v.dTotal == 0) continue;
    char volume[8];
    std::snprintf(volume, sizeof volume, "%c:\\", v.chLetter);
    char label[32];
    std::snprintf(label, sizeof label, "     %s", v.szLabel);
    const int row = m_wndList.InsertItem(LVIF_TEXT | LVIF_STATE | LVIF_PARAM, m_nRows, volume,
                                         kUnchecked, kStateImageMask, 0,
                                         static_cast<LPARAM>(static_cast<unsigned char>(v.chLetter)));
    if (row < 0) continue;
    m_wndList.SetItemText(row, 1, label);
    ++m_nRows;
    ++m_wndList.m_nCheckedCount;
  }
  // Fixed and network volumes checked; removable and CD-ROM volumes not.
  m_wndList.SetItemState(-1, kChecked, kStateImageMask);
  for (int row = 0; row < m_nRows; ++row) {
    const char letter = static_cast<char>(m_wndList.GetItemData(row));
    for (const VolumeEntry& v : g_VolumeList.m_pEntries)
      if (v.chLetter == letter && (v.nType == DRIVE_REMOVABLE || v.nType == DRIVE_CDROM)) {
        m_wndList.SetItemState(row, kUnchecked, kStateImageMask);
        --m_wndList.m_nCheckedCount;
      }
  }
  if (SetTimerRetrying(this, kSelectionTimer, kTickMs)) m_bTimerRunning = true;
  else MessageBox("Low on timer resources.", nullptr, MB_OK);
  return TRUE;
}

void CDuplicatesStartDialog::ReadSelection() {
  for (bool& f : m_abSelected) f = false;
  for (int row = 0; row < m_nRows; ++row) {
    const char letter = static_cast<char>(m_wndList.GetItemData(row));
    const int i = (letter | 0x20) - 'a';
    if (i >= 0 && i < DuplicateSearch::kVolumeFlags) m_abSelected[i] = m_wndList.IsChecked(row);
  }
}

void CDuplicatesStartDialog::OnTimer(UINT_PTR) {
  if (m_wndList.m_nCheckedCount == m_nLastSeen) return;
  m_nLastSeen = m_wndList.m_nCheckedCount;
  ReadSelection();
}

void CDuplicatesStartDialog::OnCancelButton() {
  m_bProceed = 0;
  SendMessage(WM_CLOSE);
}

void CDuplicatesStartDialog::OnDestroy() {
  // However the picker is left, the search takes the rows as they stand.
  if (m_wndList.m_hWnd) ReadSelection();
  if (m_bTimerRunning) KillTimer(kSelectionTimer);
  m_bTimerRunning = false;
  Default();
}

// ---------------------------------------------------------- the result window

// clang-format off
BEGIN_MESSAGE_MAP(CDuplicatesDialog, CDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
  ON_BN_CLICKED(IDC_SELECT_NONE, OnSelectNone)
  ON_BN_CLICKED(IDC_BASE_SELECT, OnBaseSelect)
  ON_BN_CLICKED(IDC_DELETE, OnDelete)
END_MESSAGE_MAP()
// clang-format on

CDuplicatesDialog::CDuplicatesDialog(CWnd* parent) : CDialog(IDD_DUPLICATES, parent) {}

void CDuplicatesDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_DUPES_LIST, m_wndList);
  DDX_Control(dx, IDC_DUPES_STATUS, m_wndStatus);
}

bool CDuplicatesDialog::PickVolumes(bool (&flags)[DuplicateSearch::kVolumeFlags]) {
  CDuplicatesStartDialog picker(this);
  picker.DoModal();
  for (int i = 0; i < DuplicateSearch::kVolumeFlags; ++i) flags[i] = picker.m_abSelected[i];
  return picker.m_bProceed && picker.List().m_nCheckedCount != 0;
}

BOOL CDuplicatesDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  bool flags[DuplicateSearch::kVolumeFlags] = {};
  bool any = false;
  if (PickVolumes(flags))
    for (bool f : flags) any |= f;
  if (!any) {
    SendMessage(WM_CLOSE);
    return TRUE;
  }
  m_bSearchRan = true;
  m_bLargeFonts = AfxIsLargeFontScreen();
  const ToolButton buttons[] = {
      {&m_btnSelectAll, IDC_SELECT_ALL, "Select &All", {520, 11, 595, 34}, {690, 15, 790, 42}, 0},
      {&m_btnBaseSelect, IDC_BASE_SELECT, "&Base Select", {520, 38, 595, 61}, {690, 48, 790, 75}, 0},
      {&m_btnSelectNone, IDC_SELECT_NONE, "Select &None", {520, 66, 595, 89}, {690, 75, 790, 112}, 0},
      {&m_btnDelete, IDC_DELETE, "&Delete", {520, 150, 595, 204}, {690, 175, 790, 233}, 30},
      {&m_btnClose, IDOK, "&Close", {520, 315, 595, 338}, {690, 385, 790, 412}, 0},
  };
  CreateToolButtons(this, buttons, 5, m_bLargeFonts, 10);
  m_wndList.InsertColumn(0, "Name", LVCFMT_LEFT, m_bLargeFonts ? 550 : 400);
  m_wndList.InsertColumn(1, "Size", LVCFMT_RIGHT, 78);
  m_imgStates.Create(IDB_CHECK_STATES, 16, 1, RGB(255, 0, 0));
  m_wndList.SetImageList(m_imgStates, LVSIL_STATE);

  ScanSelectedVolumes(flags);
  if (m_search.m_volumes.empty()) return TRUE;  // out of memory: closing
  ReadWindowsDir();
  MatchDuplicates();
  if (!::IsWindow(m_hWnd) || m_bOutOfMemory) return TRUE;
  if (m_nRows == 0) {
    MessageBox("No duplicate files found.", nullptr, MB_OK | MB_ICONINFORMATION);
    SendMessage(WM_CLOSE);
    return TRUE;
  }
  if (SetTimer(kStatusTimer, kTickMs) == kStatusTimer) m_bTimerRunning = true;
  else MessageBox("Low on timer resources.", nullptr, MB_OK);
  return TRUE;
}

void CDuplicatesDialog::ScanSelectedVolumes(const bool (&flags)[DuplicateSearch::kVolumeFlags]) {
  Win32ScanFileSystem realFs;
  IScanFileSystem& fs = m_pFileSystem ? *m_pFileSystem : realFs;
  CWaitDialog wait(0, WAIT_DUPLICATES);
  const bool shown = wait.Create(nullptr) != FALSE;
  DupBoxes boxes(shown ? &wait : nullptr);
  const char* failed = nullptr;
  const bool ok = m_search.ScanSelectedVolumes(flags, fs, (g_dwCfgVal1 & CFG_KEEP_UPPER_NAMES) != 0,
                                               boxes, &failed);
  if (shown) wait.DestroyWindow();
  if (!ok) {
    m_bOutOfMemory = true;
    char text[80];
    std::snprintf(text, sizeof text, "Ran out of memory (%s). Aborting!", failed ? failed : "dirbuf");
    MessageBox(text, nullptr, MB_OK);
    SendMessage(WM_CLOSE);
  }
}

void CDuplicatesDialog::ReadWindowsDir() {
  if (m_bWindowsDirGiven) return;
  char dir[512] = {};
  const UINT n = ::GetWindowsDirectoryA(dir, 511);
  m_strWindowsDir = n > 0 && n < 511 ? dir : "";
  for (char& c : m_strWindowsDir)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
}

void CDuplicatesDialog::MatchDuplicates() {
  StdioDupReader realReader;
  IDupReader& reader = m_pReader ? *m_pReader : realReader;
  DupBoxes boxes(nullptr);
  const DupOutcome outcome = m_search.MatchDuplicates(
      reader, boxes, m_strWindowsDir, (g_dwCfgVal1 & CFG_DUPES_INCLUDE_WINDOWS) != 0);
  if (outcome == DupOutcome::kOutOfMemory) {
    m_bOutOfMemory = true;
    MessageBox("Ran out of memory (Duplicates). Aborting!", nullptr, MB_OK);
    SendMessage(WM_CLOSE);
    return;
  }
  try {
    m_rowFiles.reserve(m_search.m_rows.size());
    m_rowGroups.reserve(m_search.m_rows.size());
    m_rowFileIndexes.reserve(m_search.m_rows.size());
  } catch (const std::bad_alloc&) {
    m_bOutOfMemory = true;
    MessageBox("Ran out of memory (Duplicates). Aborting!", nullptr, MB_OK);
    SendMessage(WM_CLOSE);
    return;
  }
  m_wndList.SendMessage(WM_SETREDRAW, FALSE);
  for (const DupRow& row : m_search.m_rows) AddDuplicateRow(row);
  m_wndList.SendMessage(WM_SETREDRAW, TRUE);
}

void CDuplicatesDialog::AddDuplicateRow(const DupRow& r) {
  const std::string path = m_search.FilePath(r.file);
  const std::string size = RowSizeText(static_cast<double>(m_search.FileSize(r.file)),
                                       g_VolumeList.m_dGbLimit, g_VolumeList.m_dMbLimit);
  const std::uint32_t data = static_cast<std::uint32_t>(r.file.nFile) | (r.bShaded ? kShaded : 0u);
  const int row = m_wndList.InsertItem(LVIF_TEXT | LVIF_STATE | LVIF_PARAM, m_nRows, path.c_str(),
                                       kUnchecked, kStateImageMask, 0, static_cast<LPARAM>(data));
  if (row < 0) return;
  m_wndList.SetItemText(row, 1, size.c_str());
  m_rowFiles.push_back(r.file);
  m_rowGroups.push_back(r.nGroup);
  m_rowFileIndexes.push_back(r.nFileIndex);
  ++m_nRows;
}

bool CDuplicatesDialog::RowFilePath(int row, std::string& path) {
  if (row < 0 || row >= static_cast<int>(m_rowFiles.size())) return false;
  path = m_search.FilePath(m_rowFiles[row]);
  return true;
}

std::uint64_t CDuplicatesDialog::RowFileIndex(int row) {
  if (row < 0 || row >= static_cast<int>(m_rowFileIndexes.size())) return 0;
  return m_rowFileIndexes[row];
}

void CDuplicatesDialog::DeleteSelectedFiles() { ::DeleteSelectedFiles(*this); }

int CDuplicatesDialog::CountCheckedRows() const {
  int n = 0;
  for (int row = 0; row < m_nRows; ++row) n += m_wndList.IsChecked(row) ? 1 : 0;
  return n;
}

std::string CDuplicatesDialog::StatusText() const {
  double sum = 0;
  for (int row = 0; row < m_nRows; ++row)
    if (m_wndList.IsChecked(row)) sum += static_cast<double>(m_search.FileSize(m_rowFiles[row]));
  std::string text = SelectionStatusText(sum, m_wndList.m_nCheckedCount, g_VolumeList.m_dGbLimit,
                                         g_VolumeList.m_dMbLimit);
  text += (g_dwCfgVal1 & CFG_DUPES_INCLUDE_WINDOWS) ? " Unsafe mode option (danger)."
                                                    : " Safe mode option (good).";
  return text;
}

void CDuplicatesDialog::OnTimer(UINT_PTR) {
  if (m_wndList.m_nCheckedCount == m_nShownCount) return;
  m_nShownCount = m_wndList.m_nCheckedCount;
  m_wndStatus.SetWindowText(StatusText().c_str());
}

void CDuplicatesDialog::OnSelectAll() {
  for (int row = 0; row < m_nRows; ++row)
    if (!IsLocked(static_cast<std::uint32_t>(m_wndList.GetItemData(row))))
      m_wndList.SetItemState(row, kChecked, kStateImageMask);
  m_wndList.m_nCheckedCount = CountCheckedRows();
}

void CDuplicatesDialog::OnSelectNone() {
  m_wndList.SetItemState(-1, kUnchecked, kStateImageMask);
  m_wndList.m_nCheckedCount = 0;
}

void CDuplicatesDialog::OnBaseSelect() {
  CString text;
  text.LoadString(IDS_BASE_SELECT_WARNING);
  if (MessageBox(text, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  text.LoadString(IDS_BASE_SELECT_SURE);
  if (MessageBox(text, nullptr, MB_YESNO | MB_ICONWARNING) != IDYES) return;
  // Groups come from the search's own group numbers: a locked row's shade
  // bit says nothing of its group. The first row of each group that is not
  // locked stays unchecked, so one copy of every group is kept.
  std::int32_t group = -1;
  bool keptOne = false;
  for (int row = 0; row < m_nRows; ++row) {
    if (m_rowGroups[row] != group) {
      group = m_rowGroups[row];
      keptOne = false;
    }
    if (IsLocked(static_cast<std::uint32_t>(m_wndList.GetItemData(row)))) continue;
    m_wndList.SetItemState(row, keptOne ? kChecked : kUnchecked, kStateImageMask);
    keptOne = true;
  }
  m_wndList.m_nCheckedCount = CountCheckedRows();
}

void CDuplicatesDialog::OnOK() {
  if (m_nRows > kFreeingNoticeRows)
    MessageBox("Press OK to start freeing memory structures.\r\nThis could take several seconds.",
               nullptr, MB_OK | MB_ICONINFORMATION);
  CDialog::OnOK();
}

void CDuplicatesDialog::OnDestroy() {
  if (m_bTimerRunning) KillTimer(kStatusTimer);
  m_bTimerRunning = false;
  Default();
}
