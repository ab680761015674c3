#pragma once
// DiskClean: the junk candidates of the analysed volume (from the Disk
// Analysis window's tables in memory, CJunkSearch) in a checkable report list
// with their sizes, a status line with the size and number of checked files,
// and "Select &All", "Select &None", "&Delete" and "&Close".
// CDiskCleanIntroDialog is the short explanation shown first.
#include <cstdint>
#include <string>

#include "disk-reporter/analysis/AnalysisTables.h"
#include "disk-reporter/cleanup/DeleteSelectedFiles.h"
#include "disk-reporter/controls/HoverButton.h"
#include "disk-reporter/controls/ReportListView.h"
#include "platform/mfc/Afx.h"

class CDiskCleanIntroDialog : public CDialog {
 public:
  explicit CDiskCleanIntroDialog(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

 private:
  CHoverButton m_btnNext;
  bool m_bLargeFonts = false;
};

class CDiskCleanDialog : public CDialog, public CDeleteOwner {
 public:
  static constexpr UINT_PTR kStatusTimer = 118;
  static constexpr UINT kStatusTickMs = 50;

  // `tables`: the Disk Analysis window's scan (borrowed; names of deleted
  // files are blanked in it). `parent`: that window.
  CDiskCleanDialog(AnalysisTables& tables, CWnd* parent);

  BOOL OnInitDialog() override;

  // Fills the list with the candidates, in table order.
  void FindJunkFiles();
  // Appends the row of file `file` of the table, unchecked.
  void AddCandidateRow(int file);
  void DeleteSelectedFiles();

  // The TEMP and Recent folders the search looks for; read from the system
  // unless set before the window opens.
  std::string m_strTempPath;
  std::string m_strRecentPath;
  bool m_bPathsGiven = false;

  CReportListView& List() { return m_wndList; }
  int RowCount() const { return m_nRows; }

  // CDeleteOwner
  CWnd& DeletingWindow() override { return *this; }
  CReportListView& DeleteList() override { return m_wndList; }
  bool RowFilePath(int row, std::string& path) override;
  bool LocksDeletedRows() const override { return false; }
  void OnRowRemoved(std::uint32_t itemData) override;
  const char* OutOfMemoryText() const override { return "Ran out of memory (DiskClean). Aborting!"; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSelectAll();
  afx_msg void OnSelectNone();
  afx_msg void OnDelete() { DeleteSelectedFiles(); }
  afx_msg void OnDestroy();

 private:
  double FileSize(int file) const;
  bool FilePath(int file, std::string& path) const;
  void ReadSearchFolders();

  AnalysisTables& m_tables;
  CHoverButton m_btnClose;
  CHoverButton m_btnSelectAll;
  CHoverButton m_btnSelectNone;
  CHoverButton m_btnDelete;
  CReportListView m_wndList;
  CImageList m_imgStates;
  CStatic m_wndStatus;
  int m_nRows = 0;
  std::int32_t m_nShownCount = -1;
  bool m_bLargeFonts = false;
  bool m_bTimerRunning = false;

  DECLARE_MESSAGE_MAP()
};
