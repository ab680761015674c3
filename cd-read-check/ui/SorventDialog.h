#pragma once
// CSorventDialog: the program's one window. Holds the controls, the drive
// list and the layout; the read check itself (counters, walk, texts) is the
// ReadCheck base, for which this dialog is the view.
#include "cd-read-check/engine/ReadCheck.h"
#include "cd-read-check/ui/Win32CheckFileSystem.h"
#include "platform/mfc/Afx.h"

class CSorventDialog : public CDialog, public sorvent::ReadCheck {
 public:
  explicit CSorventDialog(CWnd* parent = nullptr);

  CButton m_btnClose;
  CButton m_btnAbout;
  CStatic m_lblDrive;
  CButton m_grpFrame;
  CButton m_btnTest;
  CProgressCtrl m_progress;
  CStatic m_lblStatus;
  CStatic m_lblTotal;
  CStatic m_lblChecked;
  CEdit m_editLog;
  CComboBox m_comboDrive;
  HICON m_hIcon;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  afx_msg void OnSysCommand(UINT id, LPARAM param);
  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg void OnTestCd();
  afx_msg void OnAboutButton();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnCloseButton();

  // The check's view.
  bool SelectedDrive(std::string& root) override;
  void ShowMessage(const std::string& text, const char* caption, sorvent::BoxIcon icon) override;
  std::string GetTotalText() override;
  void SetTotalText(const std::string& text) override;
  void SetCheckedText(const std::string& text) override;
  void SetStatusText(const std::string& text) override;
  void SetProgressRange(int upper) override;
  void SetProgressPos(int pos) override;
  std::string GetButtonCaption() override;
  void SetButtonCaption(const std::string& text) override;
  void ClearLog() override;
  void AppendLog(const std::string& line) override;
  void PumpMessages() override;

 private:
  void FillDriveList();
  void LayOut(int cx, int cy);
  static void SetIfChanged(CWnd& label, const std::string& text);

  Win32CheckFileSystem m_fileSystem;

  DECLARE_MESSAGE_MAP()
};
