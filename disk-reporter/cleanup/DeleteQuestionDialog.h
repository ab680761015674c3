#pragma once
// CDeleteQuestionDialog: "Couldn't delete file" with the file's path, asked
// when a direct deletion fails. "&Override" and "Override &All" set the answer
// and close the box; every other way out ("&Don't delete", Escape, the close
// box) leaves it at "don't delete". The caller reads m_nAnswer.
#include <cstdint>
#include <string>

#include "disk-reporter/controls/HoverButton.h"
#include "platform/mfc/Afx.h"

// The answer of the question, remembered by the window that deletes.
enum DeleteAnswer : std::uint8_t {
  DELETE_DONT = 0,          // leave this file alone
  DELETE_OVERRIDE = 1,      // clear this file's protection and delete it
  DELETE_OVERRIDE_ALL = 2,  // the same for this and every later file, without asking
};

class CDeleteQuestionDialog : public CDialog {
 public:
  // `path` is shown, not copied: it must outlive the box.
  explicit CDeleteQuestionDialog(const char* path, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  DeleteAnswer m_nAnswer = DELETE_DONT;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnOverrideAll();
  afx_msg void OnOverride();

 private:
  const char* m_pszPath;
  bool m_bLargeFonts = false;
  CHoverButton m_btnOverrideAll;
  CHoverButton m_btnOverride;
  CHoverButton m_btnDontDelete;
  CStatic m_wndPath;

  DECLARE_MESSAGE_MAP()
};
