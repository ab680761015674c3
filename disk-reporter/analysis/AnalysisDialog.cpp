#include "disk-reporter/analysis/AnalysisDialog.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "disk-reporter/analysis/Win32ScanFileSystem.h"
#include "disk-reporter/controls/ReporterFont.h"
#include "disk-reporter/dialogs/WaitDialog.h"
#include "disk-reporter/mainwnd/Messages.h"
#include "disk-reporter/resources/AnalysisResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/volumes/VolumeList.h"
#include "platform/win32/ExactPath.h"

CAnalysisDialog::ShellExecuteFn CAnalysisDialog::s_pfnShellExecute = &::ShellExecuteA;
IScanFileSystem* CAnalysisDialog::s_pFileSystem = nullptr;
ScanAllocator CAnalysisDialog::s_allocator = DefaultScanAllocator();

BEGIN_MESSAGE_MAP(CAnalysisDialog, CDialog)
ON_MESSAGE(WM_VOLUME_CHANGED, OnVolumeChanged)
ON_BN_CLICKED(IDC_CHECKER, LaunchDiskChecker)
ON_BN_CLICKED(IDC_DISKCLEAN, OnDiskClean)
ON_BN_CLICKED(IDC_DUPLICATES, OnDuplicates)
ON_BN_CLICKED(IDC_REFRESH, OnRefresh)
ON_BN_CLICKED(IDC_UP, OnUp)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr int kLegendLeft = 24, kLegendRight = 319;

// The wait box's bar for the scan; a close or the end of the program asks
// the scan to stop. Messages run at every change of the bar and otherwise at
// most every kPumpMs: a message round costs as much as listing dozens of
// entries, and that often keeps the windows responsive.
class WaitProgress : public IScanProgress {
 public:
  static constexpr DWORD kPumpMs = 15;
  WaitProgress(CWaitDialog& box, bool& stop) : box_(box), stop_(stop) {}
  bool SetProgress(int percent) override {
    const DWORD now = ::GetTickCount();
    if (percent == last_ && percent != 100 && now - lastPump_ < kPumpMs) return !stop_;
    bool running = true;
    box_.SetProgress(percent, &running);
    last_ = percent;
    lastPump_ = now;
    if (!running) stop_ = true;
    return !stop_;
  }

 private:
  CWaitDialog& box_;
  bool& stop_;
  int last_ = -1;
  DWORD lastPump_ = 0;
};

void SetText(CWnd& w, const char* text) {
  if (w.m_hWnd) w.SetWindowText(text);
}

}  // namespace

CAnalysisDialog::CAnalysisDialog(const char* root)
    : CDialog(kTemplate), AnalysisTables(s_allocator) {
  // Up to the terminator, at most five characters ("C:\" and room to spare).
  std::size_t n = 0;
  while (n < 5 && root && root[n]) ++n;
  std::memcpy(m_szRoot, root, n);
  if (m_szRoot[0] > 'Z') m_szRoot[0] = static_cast<char>(m_szRoot[0] - 32);
  for (int i = 0; i < kPieColours; ++i) m_acrSlice[i] = kSliceColours[i];
  m_pFontNormal.reset(CreateReporterFont(FW_NORMAL));
  m_pFontUnderline.reset(CreateReporterFont(FW_NORMAL, true));
}

CAnalysisDialog::~CAnalysisDialog() {
  if (m_hAnnounced && g_VolumeList.g_hAnalysisWnd == static_cast<void*>(m_hAnnounced))
    g_VolumeList.g_hAnalysisWnd = nullptr;
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  FreeTables();
}

void CAnalysisDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_IN_FOLDER, m_wndInFolder);
  DDX_Control(dx, IDC_PATH, m_wndPath);
  DDX_Control(dx, IDC_STATUS, m_wndStatus);
  DDX_Control(dx, IDC_FILES_FOUND, m_wndFilesFound);
  DDX_Control(dx, IDC_FOLDERS_FOUND, m_wndFoldersFound);
  DDX_Control(dx, IDC_LEGEND_NAME1, m_aLegend[0].m_wndName);
  DDX_Control(dx, IDC_LEGEND_SIZE1, m_aLegend[0].m_wndSize);
  for (int k = 1; k < kLines; ++k) {
    DDX_Control(dx, IDC_LEGEND_NAME2 + k - 1, m_aLegend[k].m_wndName);
    DDX_Control(dx, IDC_LEGEND_SIZE2 + k - 1, m_aLegend[k].m_wndSize);
  }
  DDX_Control(dx, IDC_TOTAL, m_wndTotal);
  DDX_Control(dx, IDC_USED, m_wndUsed);
  DDX_Control(dx, IDC_FREE, m_wndFree);
  DDX_Control(dx, IDC_FILE_SYSTEM, m_wndFileSystem);
}

void CAnalysisDialog::LookUpNortonDiskDoctor() {
  m_bNortonFound = 0;
  for (char version : {'3', '4', '5', '6', '7', '8', '9', '2', '3', '4', '5'}) {
    char key[64];
    std::snprintf(key, sizeof key, "Software\\Symantec\\Norton Utilities\\%c.0\\Install", version);
    HKEY k = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k) != ERROR_SUCCESS) continue;
    // One byte short of the buffer, so the text is always terminated.
    char dir[sizeof m_szNortonDir] = {};
    DWORD size = sizeof dir - 1, type = 0;
    if (::RegQueryValueExA(k, "InstallDir", nullptr, &type, reinterpret_cast<BYTE*>(dir), &size) ==
            ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && dir[0]) {
      std::memcpy(m_szNortonDir, dir, sizeof dir);
      m_bNortonFound = 1;
    }
    ::RegCloseKey(k);
    break;
  }
}

// The legend lines sit on the rows of the colour keys and of the hover test
// (18 or 22 pixels apart), whatever the dialog units of the system's font.
void CAnalysisDialog::PlaceLegend() {
  const int top = m_bLargeFonts ? 44 : 34, step = m_bLargeFonts ? 22 : 18;
  for (int i = 0; i < kLines; ++i) {
    for (CStatic* s : {&m_aLegend[i].m_wndName, &m_aLegend[i].m_wndSize}) {
      RECT r;
      s->GetWindowRect(&r);
      ScreenToClient(&r);
      s->MoveWindow(r.left, top + i * step + 1, r.right - r.left, step - 4, FALSE);
    }
    m_aLegend[i].m_wndName.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pFontNormal.get()));
  }
  // The two tall frames reach below the last line, and frame 1080, which
  // shares their lower edge, with them: it holds the pie and its wall.
  const int bottom = top + kLines * step + (m_bLargeFonts ? 10 : 12);
  for (int id : {IDC_USAGE_GROUP, IDC_INFO_GROUP, IDC_TOOLS_GROUP}) {
    CWnd* group = GetDlgItem(id);
    if (!group) continue;
    RECT r;
    group->GetWindowRect(&r);
    ScreenToClient(&r);
    if (r.bottom < bottom)
      group->MoveWindow(r.left, r.top, r.right - r.left, bottom - r.top, FALSE);
  }
}

// A client area high and wide enough for the buttons placed in pixels.
void CAnalysisDialog::FitButtons() {
  RECT client, frame;
  GetClientRect(&client);
  GetWindowRect(&frame);
  const int needW = (m_bLargeFonts ? 731 : 549) + 12, needH = (m_bLargeFonts ? 481 : 397) + 8;
  const int growW = needW > client.right ? needW - client.right : 0;
  const int growH = needH > client.bottom ? needH - client.bottom : 0;
  if (growW || growH)
    SetWindowPos(nullptr, frame.left - growW / 2, frame.top - growH / 2,
                 frame.right - frame.left + growW, frame.bottom - frame.top + growH,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CAnalysisDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!(g_dwCfgVal1 & CFG_NO_NORTON)) LookUpNortonDiskDoctor();
  m_bChildRan = 0;
  g_VolumeList.g_hAnalysisWnd = m_hAnnounced = m_hWnd;
  m_bLargeFonts = AfxIsLargeFontScreen() ? 1 : 0;
  PlaceLegend();
  if (!m_bLargeFonts) {
    if (CWnd* group = GetDlgItem(IDC_TOOLS_GROUP)) group->MoveWindow(317, 204, 233, 130);
    // The status line inside the moved frame, below its edge, on any font;
    // where the "Quick volume info" frame ends lower than the line would
    // (a font with a smaller cell), below that frame's edge too.
    RECT r, info = {0, 0, 0, 49 + 95};
    m_wndStatus.GetWindowRect(&r);
    ScreenToClient(&r);
    ::MapDialogRect(m_hWnd, &info);
    const int height = r.bottom - r.top;
    const int y = 214 + height <= info.bottom - 2 ? 214 : std::max<int>(214, info.bottom);
    m_wndStatus.MoveWindow(r.left, y, r.right - r.left, height, FALSE);
  }

  if (ScanVolume(WAIT_SCAN)) ComputeFolderUsage(0);
  if (m_bAborted || m_nCloseResult) {
    EndDialog(m_bAborted ? IDABORT : m_nCloseResult);
    return TRUE;
  }
  CreateButtons();
  FitButtons();
  m_nDriveType = static_cast<std::int32_t>(::GetDriveTypeA(m_szRoot));
  if (m_nDriveType == DRIVE_REMOTE) m_btnChecker.EnableWindow(FALSE);
  if (SetTimer(kHoverTimer, kHoverMs) != kHoverTimer)
    MessageBox("Low on timer resources.", nullptr, MB_OK);
  AddToolTips();
  // Focus on Close rather than on the path, whose text would show selected.
  GotoDlgCtrl(&m_btnClose);
  return FALSE;
}

void CAnalysisDialog::CreateButtons() {
  const bool norton = m_bNortonFound != 0;
  struct {
    CHoverButton* button;
    UINT id;
    const char* caption;
    UINT hover, normal;
    RECT normalRect, largeRect;
  } buttons[] = {
      {&m_btnChecker,
       IDC_CHECKER,
       norton ? "&DiskDoctor" : "&ScanDisk",
       IDB_CHECKER_HOVER,
       IDB_CHECKER_NORMAL,
       {12, 343, 81, 397},
       {15, 423, 104, 481}},
      {&m_btnDiskClean,
       IDC_DISKCLEAN,
       "&DiskClean",
       IDB_DISKCLEAN_HOVER,
       IDB_DISKCLEAN_NORMAL,
       {96, 343, 165, 397},
       {119, 423, 208, 481}},
      {&m_btnDuplicates,
       IDC_DUPLICATES,
       "Du&plicates",
       IDB_DUPLICATES_HOVER,
       IDB_DUPLICATES_NORMAL,
       {180, 343, 249, 397},
       {223, 423, 312, 481}},
      {&m_btnRefresh,
       IDC_REFRESH,
       "&Refresh",
       IDB_REFRESH_HOVER,
       IDB_REFRESH_NORMAL,
       {408, 343, 472, 397},
       {538, 423, 627, 481}},
      {&m_btnClose,
       IDOK,
       "&Close",
       IDB_CLOSE_HOVER,
       IDB_CLOSE_NORMAL,
       {485, 343, 549, 397},
       {642, 423, 731, 481}},
      {&m_btnUp,
       IDC_UP,
       "&Up",
       IDB_UP_HOVER,
       IDB_UP_NORMAL,
       {328, 22, 375, 76},
       {437, 28, 497, 87}},
  };
  for (const auto& b : buttons) {
    const RECT& r = m_bLargeFonts ? b.largeRect : b.normalRect;
    const UINT id = b.button->PrepareLook(b.id, MAKEINTRESOURCEA(b.hover),
                                          MAKEINTRESOURCEA(b.normal), nullptr, r, 30);
    b.button->Create(b.caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, id);
    b.button->StartHoverTimer();
  }
}

void CAnalysisDialog::AddToolTips() {
  if (!m_wndToolTip.Create(this, TTS_ALWAYSTIP)) return;
  m_wndToolTip.SubclassTools();
  m_wndToolTip.Activate(TRUE);
  m_wndToolTip.AddTool(&m_btnChecker, m_bNortonFound ? IDS_TIP_NORTON : IDS_TIP_SCANDISK);
  m_wndToolTip.AddTool(&m_btnDiskClean, IDS_TIP_DISKCLEAN);
  m_wndToolTip.AddTool(&m_btnDuplicates, IDS_TIP_DUPLICATES);
  m_wndToolTip.AddTool(&m_btnRefresh, IDS_TIP_REFRESH);
  m_wndToolTip.AddTool(&m_btnClose, IDS_TIP_CLOSE);
  m_wndToolTip.AddTool(&m_btnUp, IDS_TIP_UP);
}

int CAnalysisDialog::VolumeIndex() const {
  for (int i = 0; i < g_VolumeList.m_nCount; ++i)
    if (g_VolumeList.m_pEntries[static_cast<std::size_t>(i)].chLetter == m_szRoot[0]) return i;
  return -1;
}

void CAnalysisDialog::ShowOutOfMemory(const char* table) {
  char text[64];
  std::snprintf(text, sizeof text, "Ran out of memory (%s). Aborting!", table);
  MessageBox(text, nullptr, MB_OK);
  m_bAborted = true;
}

BOOL CAnalysisDialog::ScanVolume(WaitBoxMode mode) {
  m_bScanning = true;
  ++m_nScans;
  const char letter = m_szRoot[0];
  const int index = VolumeIndex();
  // A copy: the main window's poll may refresh the list while the scan runs.
  const VolumeEntry entry =
      index >= 0 ? g_VolumeList.m_pEntries[static_cast<std::size_t>(index)] : VolumeEntry{};
  Win32ScanFileSystem realFs;
  IScanFileSystem& fs = s_pFileSystem ? *s_pFileSystem : realFs;

  CWaitDialog wait(letter, mode);
  std::snprintf(m_szCurrentPath, sizeof m_szCurrentPath, "%c:\\", letter);
  m_nCurrentPathLen = 3;
  SetText(m_wndPath, m_szCurrentPath);

  ScanOptions opts;
  opts.chLetter = letter;
  opts.keepUpperNames = (g_dwCfgVal1 & CFG_KEEP_UPPER_NAMES) != 0;
  opts.volumeTotal = entry.dTotal;
  char pattern[8];
  std::snprintf(pattern, sizeof pattern, "%c:\\*", letter);
  ScanEntry probe{};
  const bool probed = fs.FindFirst(pattern, &probe) == ListResult::kOk;
  fs.FindClose();
  bool opened = false;
  if (probed) {
    opened = wait.Create() != FALSE;
    opts.expectedBytes = 0.85 * entry.dUsed;
  }
  WaitProgress progress(wait, m_bStopScan);
  const char* failedTable = nullptr;
  const ScanOutcome outcome = Scan(fs, opts, &progress, &failedTable);
  m_nVolumeIndex = static_cast<std::uint8_t>(index >= 0 ? index : 0);

  if (outcome == ScanOutcome::kOk) {
    std::string fsName = "N/A", label = " ";
    std::string readLabel, readFs;
    if (fs.VolumeInformation(m_szRoot, &readLabel, &readFs)) {
      char shown[kLabelSize];
      CopyVolumeLabel(shown, readLabel);
      label = shown;
      fsName = readFs;
    }
    std::snprintf(m_szLabel, sizeof m_szLabel, "%s", label.c_str());
    m_strStatusOk = "Status: Ok.";
    if (m_nSkippedFolders > 0)
      m_strStatusOk = "Status: Ok, " + std::to_string(m_nSkippedFolders) +
                      (m_nSkippedFolders == 1 ? " folder" : " folders") + " not listed.";
    SetText(m_wndStatus, m_strStatusOk.c_str());
    SetWindowText(VolumeTitle(m_szLabel, letter).c_str());
    if (index < 0 || std::strcmp(g_VolumeList.FormatVolumeSize(index, 't'), " ") == 0) {
      SetText(m_wndTotal, " ");
      SetText(m_wndUsed, " ");
      SetText(m_wndFree, " ");
    } else {
      const std::string total = std::string(g_VolumeList.FormatVolumeSize(index, 't')) + " total.";
      const std::string used = std::string(g_VolumeList.FormatVolumeSize(index, 'u')) + " used.";
      const std::string free = std::string(g_VolumeList.FormatVolumeSize(index, 'f')) + " free.";
      SetText(m_wndTotal, total.c_str());
      SetText(m_wndUsed, used.c_str());
      SetText(m_wndFree, free.c_str());
    }
    SetText(m_wndFileSystem, ("Filesystem: " + fsName).c_str());
    m_nStatusTicks = 0;
  } else {
    for (CStatic* s : {&m_wndTotal, &m_wndUsed, &m_wndFree, &m_wndFileSystem, &m_wndInFolder})
      SetText(*s, " ");
    m_strStatusOk = "Status: Unable to read from volume.";
    SetText(m_wndStatus, m_strStatusOk.c_str());
    m_nStatusTicks = kStatusFrozen;
    SetWindowText(UnreadableTitle(letter).c_str());
  }
  SetText(m_wndFoldersFound, FoldersFoundText(m_nFolders).c_str());
  SetText(m_wndFilesFound, FilesFoundText(m_nFiles).c_str());
  m_bPieDirty = 1;
  Invalidate(FALSE);
  m_bPieValid = 0;
  if (opened) wait.DestroyWindow();
  m_bScanning = false;
  if (outcome == ScanOutcome::kOutOfMemory) ShowOutOfMemory(failedTable);
  // Stopped by a close or by the end of the program: the window goes too.
  if (outcome == ScanOutcome::kStopped && !m_nCloseResult) m_nCloseResult = IDCANCEL;
  return outcome == ScanOutcome::kOk;
}

void CAnalysisDialog::ComputeFolderUsage(std::int32_t s) {
  const int index = VolumeIndex();
  UsageOptions opts;
  opts.pieFreeSlice = (g_dwCfgVal1 & CFG_PIE_FREE_SLICE) != 0;
  opts.volumeFree = index >= 0 ? g_VolumeList.m_pEntries[static_cast<std::size_t>(index)].dFree : 0;
  opts.gbLimit = g_VolumeList.m_dGbLimit;
  opts.mbLimit = g_VolumeList.m_dMbLimit;
  FolderUsage u;
  if (!ComputeUsage(s, opts, &u)) {
    ShowOutOfMemory("folderDu");
    EndDialog(IDABORT);
    return;
  }
  std::snprintf(m_szCurrentPath, sizeof m_szCurrentPath, "%s", u.currentPath.c_str());
  m_nCurrentPathLen = static_cast<std::uint8_t>(std::min<std::size_t>(u.currentPath.size(), 255));
  SetText(m_wndPath, m_szCurrentPath);
  m_nSlices = u.nSlices;
  m_nDotStarLine = u.nDotStarLine;
  for (int i = 0; i < kLines; ++i) {
    SetText(m_aLegend[i].m_wndName, i < u.nSlices ? u.names[i].c_str() : "");
    SetText(m_aLegend[i].m_wndSize, i < u.nSlices ? u.sizes[i].c_str() : "");
  }
  std::copy(std::begin(u.folders), std::end(u.folders), m_anLineFolder);
  std::copy(std::begin(u.adFractions), std::end(u.adFractions), m_adFractions);
  m_dSliceSum = u.dSliceSum;
  m_dFolderTotal = u.dFolderTotal;
  m_bPieValid = u.bPieValid ? 1 : 0;
  SetText(m_wndInFolder, u.inFolderText.c_str());
}

void CAnalysisDialog::ClearLegend(bool normalFont) {
  // The marked line's underline goes with its mark, whatever the move.
  const int marked = HoveredLine();
  for (int i = 0; i < kLines; ++i) {
    CFolderLegendPair& line = m_aLegend[i];
    SetText(line.m_wndName, "");
    SetText(line.m_wndSize, "");
    if (normalFont || i == marked)
      line.m_wndName.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pFontNormal.get()), TRUE);
  }
  std::fill(std::begin(m_abHover), std::end(m_abHover), 0);
}

void CAnalysisDialog::AfterScan() {
  if (m_nCloseResult || m_bAborted) {
    EndDialog(m_bAborted ? IDABORT : m_nCloseResult);
    return;
  }
  if (m_bRescanPending) {
    m_bRescanPending = false;
    OnRefresh();
  }
}

void CAnalysisDialog::OnRefresh() {
  if (m_bChildRunning) return;
  if (m_bScanning) {  // the tables are in use: scan again once this scan is over
    m_bRescanPending = true;
    return;
  }
  ClearLegend(false);
  FreeTables();
  m_nSlices = 0;
  m_bPieValid = 0;
  m_bPieDirty = 1;
  Invalidate(FALSE);
  if (ScanVolume(WAIT_RESCAN)) {
    ComputeFolderUsage(0);
    m_nDepth = 0;
    m_nCurrentFolder = 0;
    m_bChildRan = 0;
  }
  AfterScan();
}

LRESULT CAnalysisDialog::OnVolumeChanged(WPARAM, LPARAM) {
  if (m_nDriveType == DRIVE_REMOVABLE || m_nDriveType == DRIVE_REMOTE ||
      m_nDriveType == DRIVE_CDROM)
    OnRefresh();
  return 0;
}

void CAnalysisDialog::OnOK() { OnCancel(); }

void CAnalysisDialog::OnCancel() {
  // DiskClean or the duplicate finder reads this window's tables and is
  // owned by it: the window stays until the tool is closed.
  if (m_bChildRunning) return;
  if (m_bScanning) {  // stop the scan first; the window closes once it has ended
    m_bStopScan = true;
    m_nCloseResult = IDCANCEL;
    return;
  }
  EndDialog(IDOK);
}

void CAnalysisDialog::MoveToFolder(const std::string& pattern, int depthChange) {
  if (m_bScanning) return;
  const std::int32_t found =
      pattern.size() < AnalysisFolder::kPathSize ? FindFolder(pattern.c_str()) : -1;
  if (found < 0) return;
  m_nCurrentFolder = found;
  ClearLegend(depthChange > 0);
  m_nSlices = 0;
  m_bPieValid = 0;
  m_bPieDirty = 1;
  Invalidate(FALSE);
  ComputeFolderUsage(m_nCurrentFolder);
  m_nDepth += depthChange;
  m_bPieDirty = 1;
  Invalidate(FALSE);
}

void CAnalysisDialog::OnUp() {
  if (m_bChildRunning || m_bScanning || m_nDepth == 0) return;
  std::string path(m_szCurrentPath);
  const std::size_t cut = path.size() >= 2 ? path.rfind('\\', path.size() - 2) : std::string::npos;
  if (cut == std::string::npos) return;
  path.resize(cut + 1);
  std::snprintf(m_szCurrentPath, sizeof m_szCurrentPath, "%s", path.c_str());
  m_nCurrentPathLen = static_cast<std::uint8_t>(path.size());
  SetText(m_wndPath, m_szCurrentPath);
  MoveToFolder(path + "*", -1);
}

int CAnalysisDialog::HoveredLine() const {
  for (int i = 0; i < kLines; ++i)
    if (m_abHover[i]) return i;
  return -1;
}

std::string CAnalysisDialog::LinePath(int line) const {
  const std::int32_t folder = m_anLineFolder[line];
  if (line == m_nDotStarLine || folder < 0 || folder >= m_nFolders) return m_szCurrentPath;
  // The line's text may show the name folded; the record holds it as it is.
  const char* pattern = m_pFolders[folder].szPath;
  return std::string(pattern, std::strlen(pattern) - 1);
}

void CAnalysisDialog::OnLButtonUp(UINT, CPoint point) {
  const int line = HoveredLine();
  // The "*.*" line stands for no folder below.
  if (point.x > kLegendLeft && point.x < kLegendRight && line >= 0 && line != m_nDotStarLine &&
      !m_bScanning)
    MoveToFolder(LinePath(line) + "*", +1);
  Default();
}

void CAnalysisDialog::OnRButtonUp(UINT, CPoint) {
  const int line = HoveredLine();
  if (line >= 0 && !m_bScanning) {
    const std::string path = LinePath(line);
    if (win32::PlainPathAltersNames(path)) {
      // The shell takes no "\\?\" form (Wine's makes no item of it), and the
      // plain path would open the sibling ("apache" for "apache.").
      MessageBox((path + " cannot be opened in Explorer: its name ends in a dot or a space, or is "
                         "a device name.")
                     .c_str(),
                 nullptr, MB_OK | MB_ICONWARNING);
    } else {
      CWnd* main = AfxGetMainWnd();
      s_pfnShellExecute(main ? main->m_hWnd : nullptr, "explore", path.c_str(), nullptr, nullptr,
                        SW_SHOWNORMAL);
    }
  }
  Default();
}

void CAnalysisDialog::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) {
    Default();
    return;
  }
  RECT r;
  GetWindowRect(&r);
  POINT p;
  ::GetCursorPos(&p);
  HoverTick(POINT{p.x - r.left, p.y - (r.top + ::GetSystemMetrics(SM_CYCAPTION) +
                                       ::GetSystemMetrics(SM_CYBORDER))});
}

void CAnalysisDialog::HoverTick(POINT cursor) {
  m_ptCursor = cursor;
  if (m_bBusy || m_bScanning) return;
  m_bBusy = 1;
  const int top = m_bLargeFonts ? 44 : 34, height = m_bLargeFonts ? 22 : 18;
  int over = -1;
  if (cursor.x > kLegendLeft && cursor.x < kLegendRight)
    for (int i = 0; i < kLines; ++i)
      if (cursor.y > top + i * height && cursor.y < top + (i + 1) * height) over = i;
  const int marked = HoveredLine();
  auto unmark = [this](int j) {
    m_abHover[j] = 0;
    m_aLegend[j].m_wndName.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pFontNormal.get()),
                                       TRUE);
  };
  if (marked >= 0 && (over < 0 || over >= m_nSlices || over != marked)) unmark(marked);
  if (over >= 0 && over < m_nSlices && over != marked) {
    m_abHover[over] = 1;
    m_aLegend[over].m_wndName.SendMessage(WM_SETFONT,
                                          reinterpret_cast<WPARAM>(m_pFontUnderline.get()), TRUE);
    SetText(m_wndStatus, "Tip: Right mouse to explore...");
    if (m_nStatusTicks != kStatusFrozen) m_nStatusTicks = 0;
  }
  if (m_nStatusTicks == 10)
    SetText(m_wndStatus, m_strStatusOk.c_str());
  else if (m_nStatusTicks != kStatusFrozen)
    ++m_nStatusTicks;
  m_bBusy = 0;
}

void CAnalysisDialog::LaunchDiskChecker() {
  if (m_nFiles == 0 || m_bCheckerBusy) return;
  m_bCheckerBusy = 1;
  std::string program;
  if (m_bNortonFound) {
    program = m_szNortonDir;
    program += program.back() == '\\' ? "ndd32.exe" : "\\ndd32.exe";
  } else if (g_VolumeList.m_bIsNT) {
    MessageBox("ScanDisk doesn't exist on WinNT.\r\nThis is meant for Win98/95 users.", nullptr,
               MB_ICONSTOP);
    m_bCheckerBusy = 0;
    return;
  } else {
    char windows[MAX_PATH] = {};
    const UINT n = ::GetWindowsDirectoryA(windows, sizeof windows);
    if (n > 0 && n < sizeof windows) program = std::string(windows) + "\\ScanDskW.EXE";
  }
  char parameter[4];
  std::snprintf(parameter, sizeof parameter, "%c:", m_szRoot[0]);
  CWnd* main = AfxGetMainWnd();
  const INT_PTR result = program.empty() || program.size() >= MAX_PATH
                             ? 0
                             : reinterpret_cast<INT_PTR>(s_pfnShellExecute(
                                   main ? main->m_hWnd : nullptr, "open", program.c_str(),
                                   parameter, nullptr, SW_SHOWNORMAL));
  if (result <= 32)
    MessageBox("Could not run program! It's probably not installed.", nullptr, MB_OK);
  m_bCheckerBusy = 0;
}

void CAnalysisDialog::OnDiskClean() {
  if (m_bBusy || m_bScanning) return;
  m_bBusy = 1;
  if (m_nFiles != 0) {
    if (m_bChildRan) OnRefresh();
    // A close during that rescan ends the window: no tool opens behind it.
    if (!m_bAborted && !m_nCloseResult && m_nFiles != 0) {
      m_bChildRunning = 1;
      RunDiskClean();
      m_bChildRan = 1;
    }
  }
  m_bChildRunning = 0;
  m_bBusy = 0;
}

void CAnalysisDialog::OnDuplicates() {
  if (m_bBusy || m_bScanning) return;
  m_bBusy = 1;
  if (m_bChildRan) OnRefresh();
  if (!m_bAborted && !m_nCloseResult) {
    m_bChildRunning = 1;
    RunFindDuplicates();
    m_bChildRan = 1;
  }
  m_bChildRunning = 0;
  m_bBusy = 0;
}
