#pragma once
// The duplicate finder: CDuplicatesStartDialog, the volume picker with its
// explanation and a checkable list of the volumes, and CDuplicatesDialog,
// which runs the picker, then the search (DuplicateSearch behind the wait
// and progress boxes) inside its initialisation, and lists each group of
// identical files as consecutive rows in one shade, the next group in the
// other. Rows never move; a deleted file's row is locked in place.
#include <cstdint>
#include <string>
#include <vector>

#include "disk-reporter/cleanup/DeleteSelectedFiles.h"
#include "disk-reporter/cleanup/DuplicateSearch.h"
#include "disk-reporter/controls/HoverButton.h"
#include "disk-reporter/controls/ReportListView.h"
#include "platform/mfc/Afx.h"

class CDuplicatesStartDialog : public CDialog {
 public:
  static constexpr UINT_PTR kSelectionTimer = 124;
  static constexpr UINT kTickMs = 50;

  explicit CDuplicatesStartDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // Flag i stands for drive letter A: + i; read from the rows on every tick
  // that sees a change and again when the picker closes.
  bool m_abSelected[DuplicateSearch::kVolumeFlags] = {};
  // Cleared only by "&Cancel".
  std::uint8_t m_bProceed = 1;

  CReportListView& List() { return m_wndList; }
  int RowCount() const { return m_nRows; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnCancelButton();
  afx_msg void OnDestroy();

 private:
  void ReadSelection();

  CReportListView m_wndList;
  CImageList m_imgStates;
  CHoverButton m_btnNext;
  CHoverButton m_btnCancel;
  int m_nRows = 0;
  std::int32_t m_nLastSeen = 50;
  bool m_bLargeFonts = false;
  bool m_bTimerRunning = false;

  DECLARE_MESSAGE_MAP()
};

class CDuplicatesDialog : public CDialog, public CDeleteOwner {
 public:
  static constexpr UINT_PTR kStatusTimer = 125;
  static constexpr UINT kTickMs = 50;
  static constexpr int kFreeingNoticeRows = 2000;

  explicit CDuplicatesDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // Runs the picker; false when the search is not to run.
  virtual bool PickVolumes(bool (&flags)[DuplicateSearch::kVolumeFlags]);
  // The search with its boxes; rows come out in the list.
  void ScanSelectedVolumes(const bool (&flags)[DuplicateSearch::kVolumeFlags]);
  void MatchDuplicates();
  // Appends the list row of one result row.
  void AddDuplicateRow(const DupRow& row);
  void DeleteSelectedFiles();

  // The file system and reader of the search; the real ones unless set
  // before the window opens.
  IScanFileSystem* m_pFileSystem = nullptr;
  IDupReader* m_pReader = nullptr;
  // The Windows directory, lower-cased; read from the system unless set.
  std::string m_strWindowsDir;
  bool m_bWindowsDirGiven = false;

  CReportListView& List() { return m_wndList; }
  int RowCount() const { return m_nRows; }
  DuplicateSearch& Search() { return m_search; }
  bool SearchRan() const { return m_bSearchRan; }
  std::string StatusText() const;

  // CDeleteOwner
  CWnd& DeletingWindow() override { return *this; }
  CReportListView& DeleteList() override { return m_wndList; }
  bool RowFilePath(int row, std::string& path) override;
  std::uint64_t RowFileIndex(int row) override;
  bool LocksDeletedRows() const override { return true; }
  const char* OutOfMemoryText() const override { return "Ran out of memory (Duplicates). Aborting!"; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSelectAll();
  afx_msg void OnSelectNone();
  afx_msg void OnBaseSelect();
  afx_msg void OnDelete() { DeleteSelectedFiles(); }
  afx_msg void OnDestroy();

 private:
  int CountCheckedRows() const;
  void ReadWindowsDir();

  DuplicateSearch m_search;
  // Per row, in list order: the file, its group (kept apart from the item
  // data, whose shade bit a locked row always carries) and its file index
  // when it was digested (0 unknown).
  std::vector<DupFileRef> m_rowFiles;
  std::vector<std::int32_t> m_rowGroups;
  std::vector<std::uint64_t> m_rowFileIndexes;
  CReportListView m_wndList;
  CImageList m_imgStates;
  CStatic m_wndStatus;
  CHoverButton m_btnClose;
  CHoverButton m_btnSelectAll;
  CHoverButton m_btnSelectNone;
  CHoverButton m_btnDelete;
  CHoverButton m_btnBaseSelect;
  int m_nRows = 0;
  std::int32_t m_nShownCount = -1;
  bool m_bLargeFonts = false;
  bool m_bSearchRan = false;
  bool m_bOutOfMemory = false;
  bool m_bTimerRunning = false;

  DECLARE_MESSAGE_MAP()
};
