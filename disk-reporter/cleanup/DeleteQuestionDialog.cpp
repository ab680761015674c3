#include "disk-reporter/cleanup/DeleteQuestionDialog.h"

#include "disk-reporter/cleanup/DialogFit.h"
#include "disk-reporter/resources/CleanupResource.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDeleteQuestionDialog, CDialog)
  ON_BN_CLICKED(IDC_OVERRIDE_ALL, OnOverrideAll)
  ON_BN_CLICKED(IDC_OVERRIDE, OnOverride)
END_MESSAGE_MAP()
// clang-format on

CDeleteQuestionDialog::CDeleteQuestionDialog(const char* path, CWnd* parent)
    : CDialog(IDD_DELETE_QUESTION, parent), m_pszPath(path ? path : "") {}

void CDeleteQuestionDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_QUESTION_PATH, m_wndPath);
}

BOOL CDeleteQuestionDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bLargeFonts = AfxIsLargeFontScreen();
  struct Button {
    CHoverButton* button;
    UINT id;
    const char* caption;
    RECT normal, large;
  };
  const Button buttons[] = {
      {&m_btnOverrideAll, IDC_OVERRIDE_ALL, "Override &All", {25, 135, 100, 158}, {35, 160, 135, 187}},
      {&m_btnOverride, IDC_OVERRIDE, "&Override", {115, 135, 190, 158}, {155, 160, 255, 187}},
      {&m_btnDontDelete, IDOK, "&Don't delete", {210, 135, 285, 158}, {275, 160, 375, 187}},
  };
  for (const Button& b : buttons) {
    const RECT& r = m_bLargeFonts ? b.large : b.normal;
    UINT id = b.button->PrepareLook(b.id, nullptr, nullptr, nullptr, r, 0);
    b.button->Create(b.caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, id);
    b.button->StartHoverTimer();
    GrowClientToHold(m_hWnd, r, 10);
  }
  m_wndPath.SetWindowText(m_pszPath);
  return TRUE;
}

void CDeleteQuestionDialog::OnOverrideAll() {
  m_nAnswer = DELETE_OVERRIDE_ALL;
  SendMessage(WM_CLOSE);
}

void CDeleteQuestionDialog::OnOverride() {
  m_nAnswer = DELETE_OVERRIDE;
  SendMessage(WM_CLOSE);
}
