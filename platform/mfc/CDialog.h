#pragma once
// CDialog: a dialog from a template resource, modal (DoModal) or modeless
// (Create), and the data exchange that binds control members by id.
//
// DoModal disables the owner, creates the dialog modeless (its
// initialisation thus runs with the owner disabled) and runs the
// layer's own loop (IsDialogMessage for the dialog keys) until EndDialog
// sets the end flag. A handler that calls EndDialog from inside a nested
// message pump thus ends the dialog only after the outer handler returns.
#include <windows.h>

#include "platform/mfc/CWnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

// Binds `control` to the dialog's control `id` (subclassing it), once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Text of control `id` to or from `value`.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// Check box `id` to or from `value`: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The group of radio buttons that starts with `id` (the group runs up to the
// next control with WS_GROUP): the index of the checked button to or from
// `value`; -1 is none checked.
void DDX_Radio(CDataExchange* dx, int id, int& value);

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr)
      : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
  ~CDialog() override;

  // Runs the dialog modally; returns the EndDialog result, or -1 when the
  // template cannot be created.
  virtual INT_PTR DoModal();
  // Creates the dialog modeless (shown when its template says WS_VISIBLE).
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  // Ends a modal dialog once control returns to its loop; hides it now.
  void EndDialog(int result);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  void GotoDlgCtrl(CWnd* control);
  void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }
  DWORD GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }
  bool IsModalRunning() const { return m_bModal; }

  virtual BOOL OnInitDialog();
  // The dialog keys (Tab, arrows, Enter, Esc, mnemonics) of a top-level
  // dialog; a dialog that is a child of another leaves them to that one.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  virtual void DoDataExchange(CDataExchange* dx) {}
  virtual void OnOK();
  virtual void OnCancel();
  afx_msg void OnOKCommand() { OnOK(); }
  afx_msg void OnCancelCommand() { OnCancel(); }
  afx_msg LRESULT OnHelpMessage(WPARAM, LPARAM);

  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;

 private:
  HWND CreateFromTemplate(HWND owner);
  void ReenableOwner();
  static INT_PTR CALLBACK DlgProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

  bool m_bModal = false;
  bool m_bEndModal = false;
  INT_PTR m_nModalResult = -1;
  HWND m_hDisabledOwner = nullptr;  // the owner DoModal disabled

  DECLARE_MESSAGE_MAP()
};
