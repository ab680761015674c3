#pragma once
// CAnalysisDialog: the Disk Analysis window of one volume. It scans the
// volume into its tables (AnalysisTables) behind the "Please wait..." box,
// shows the volume's summary and one folder at a time as a legend of up to
// sixteen lines beside a tilted three-dimensional pie, and walks down (left
// click on a line), up (Up), to Explorer (right click), scans again
// (Refresh, or a media change on a removable, remote or CD volume), and
// starts a disk checker, DiskClean or the duplicate finder.
//
// The scan lets window messages run; while it runs no rescan, move or
// close frees the tables under it: a media-change rescan waits until the
// scan has ended, a close stops the scan first.
#include <windows.h>

#include <cstdint>
#include <string>

#include "disk-reporter/analysis/AnalysisTables.h"
#include "disk-reporter/analysis/UsagePie.h"
#include "disk-reporter/controls/HoverButton.h"
#include "disk-reporter/dialogs/PumpMessages.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/CommonControls.h"
#include "platform/mfc/MouseAndColorMessages.h"
#include "platform/win32/GdiObjects.h"

// One legend line: the entry's name and its size text.
class CFolderLegendPair {
 public:
  CStatic m_wndName;
  CStatic m_wndSize;
};

class CAnalysisDialog : public CDialog, public AnalysisTables {
 public:
  static constexpr UINT kTemplate = 104;
  static constexpr UINT_PTR kHoverTimer = 114;
  static constexpr UINT kHoverMs = 250;
  static constexpr int kLines = FolderUsage::kMaxLines;
  static constexpr std::uint8_t kStatusFrozen = 42;

  // `root` is "X:\".
  explicit CAnalysisDialog(const char* root);
  ~CAnalysisDialog() override;

  BOOL OnInitDialog() override;

  // The scan of the whole volume; TRUE when it could be read.
  BOOL ScanVolume(WaitBoxMode mode);
  // Usage of folder record `s`: legend, "In folder:", the pie's fractions.
  void ComputeFolderUsage(std::int32_t s);

  // The shell call used for Explorer and the disk checkers; tests record
  // the calls instead of starting programs.
  using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
  static ShellExecuteFn s_pfnShellExecute;
  // The file system scanned; null for the real one (tests stand in).
  static IScanFileSystem* s_pFileSystem;
  // Memory for the tables of windows made from now on (tests fail it).
  static ScanAllocator s_allocator;

  // For tests and the tool windows.
  const char* CurrentPath() const { return m_szCurrentPath; }
  int Depth() const { return m_nDepth; }
  int Slices() const { return m_nSlices; }
  int DotStarLine() const { return m_nDotStarLine; }
  int HoveredLine() const;
  // The real path of legend line `line` ("K:\CASE\"); the folder shown for "*.*".
  std::string LinePath(int line) const;
  bool PieValid() const { return m_bPieValid != 0; }
  const double* Fractions() const { return m_adFractions; }
  int Scans() const { return m_nScans; }
  bool ChildRan() const { return m_bChildRan != 0; }
  const char* NortonDir() const { return m_bNortonFound ? m_szNortonDir : nullptr; }
  CHoverButton& CheckerButton() { return m_btnChecker; }
  CHoverButton& DiskCleanButton() { return m_btnDiskClean; }
  CHoverButton& DuplicatesButton() { return m_btnDuplicates; }
  CHoverButton& RefreshButton() { return m_btnRefresh; }
  CHoverButton& UpButton() { return m_btnUp; }
  CToolTipCtrl& ToolTips() { return m_wndToolTip; }
  // One hover tick at a cursor position relative to the window (as OnTimer
  // computes it).
  void HoverTick(POINT cursor);

  afx_msg void OnRefresh();
  afx_msg void OnUp();
  afx_msg void LaunchDiskChecker();
  afx_msg void OnDiskClean();
  afx_msg void OnDuplicates();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg LRESULT OnVolumeChanged(WPARAM, LPARAM);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);

 private:
  friend class CAnalysisScanProgress;
  void LookUpNortonDiskDoctor();
  void PlaceLegend();
  void CreateButtons();
  void FitButtons();
  void AddToolTips();
  void ClearLegend(bool normalFont);
  void MoveToFolder(const std::string& pattern, int depthChange);
  void DrawUsagePie(HDC dc);
  void ShowOutOfMemory(const char* table);
  // After a scan: a media-change rescan that waited, or the close asked for.
  void AfterScan();
  int VolumeIndex() const;
  // Hooks of the tool windows, run modally for this window.
  void RunDiskClean();
  void RunFindDuplicates();

  CFolderLegendPair m_aLegend[kLines];
  std::uint8_t m_abHover[kLines] = {};
  std::int32_t m_anLineFolder[kLines] = {};  // folder record of each legend line
  std::int32_t m_nDotStarLine = 20;
  COLORREF m_acrSlice[kPieColours] = {};
  char m_szRoot[15] = {};
  char m_szLabel[16] = {};
  std::uint8_t m_bPieDirty = 0;
  CStatic m_wndStatus, m_wndFilesFound, m_wndFoldersFound, m_wndInFolder;
  CStatic m_wndTotal, m_wndUsed, m_wndFree, m_wndFileSystem;
  std::uint8_t m_bCheckerBusy = 0;
  int m_bLargeFonts = 0;
  CHoverButton m_btnChecker, m_btnDiskClean, m_btnDuplicates, m_btnRefresh, m_btnClose, m_btnUp;
  std::int32_t m_nDriveType = 0;
  CEdit m_wndPath;
  char m_szCurrentPath[AnalysisFolder::kPathSize] = {};
  std::uint8_t m_nCurrentPathLen = 0;
  std::uint8_t m_nStatusTicks = 0;
  std::int32_t m_nDepth = 0;
  std::int32_t m_nCurrentFolder = 0;
  std::int32_t m_nSlices = 0;
  CToolTipCtrl m_wndToolTip;
  POINT m_ptCursor = {};
  std::uint8_t m_bBusy = 0;
  win32::Font m_pFontNormal;
  win32::Font m_pFontUnderline;
  PieGeometry m_pie = {};
  double m_adFractions[kLines + 1] = {};
  double m_dSliceSum = 0;
  double m_dFolderTotal = 0;
  std::uint8_t m_bPieValid = 0;
  std::uint8_t m_nVolumeIndex = 0;
  std::uint8_t m_bChildRan = 0;
  std::uint8_t m_bChildRunning = 0;
  char m_szNortonDir[1024] = {};
  std::int32_t m_bNortonFound = 0;

  // A scan or usage computation is running: the tables are in use.
  bool m_bScanning = false;
  bool m_bRescanPending = false;  // a media change came during the scan
  bool m_bStopScan = false;       // the window is closing: end the scan
  int m_nCloseResult = 0;         // the close asked for during the scan
  bool m_bAborted = false;        // out of memory: the window is closing
  std::string m_strStatusOk;      // the status the tip gives way to
  int m_nScans = 0;
  HWND m_hAnnounced = nullptr;  // the handle put in g_hAnalysisWnd

  DECLARE_MESSAGE_MAP()
};
