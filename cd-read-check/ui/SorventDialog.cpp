#include "cd-read-check/ui/SorventDialog.h"

#include <algorithm>
#include <climits>

#include "cd-read-check/resources/resource.h"
#include "cd-read-check/ui/AboutDialog.h"

namespace {
constexpr int kMinWidth = 200;   // pixels, whole window
constexpr int kMinHeight = 100;
}  // namespace

CSorventDialog::CSorventDialog(CWnd* parent)
    : CDialog(IDD_SORVENT_DIALOG, parent), ReadCheck(m_fileSystem) {
  m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME)
                        : ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
}

void CSorventDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnClose);
  DDX_Control(dx, IDC_ABOUT, m_btnAbout);
  DDX_Control(dx, IDC_DRIVE_LABEL, m_lblDrive);
  DDX_Control(dx, IDC_FRAME, m_grpFrame);
  DDX_Control(dx, IDC_TEST_CD, m_btnTest);
  DDX_Control(dx, IDC_PROGRESS, m_progress);
  DDX_Control(dx, IDC_STATUS, m_lblStatus);
  DDX_Control(dx, IDC_TOTAL, m_lblTotal);
  DDX_Control(dx, IDC_CHECKED, m_lblChecked);
  DDX_Control(dx, IDC_LOG, m_editLog);
  DDX_Control(dx, IDC_DRIVE_COMBO, m_comboDrive);
}

BEGIN_MESSAGE_MAP(CSorventDialog, CDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_BN_CLICKED(IDC_TEST_CD, OnTestCd)
  ON_BN_CLICKED(IDC_ABOUT, OnAboutButton)
  ON_WM_SIZE()
  ON_BN_CLICKED(IDOK, OnCloseButton)
END_MESSAGE_MAP()

BOOL CSorventDialog::OnInitDialog() {
  CDialog::OnInitDialog();

  CMenu* sysMenu = GetSystemMenu(FALSE);
  if (sysMenu != nullptr) {
    CString about;
    about.LoadString(IDS_ABOUTBOX);
    if (!about.IsEmpty()) {
      sysMenu->AppendMenu(MF_SEPARATOR);
      sysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
    }
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);

  FillDriveList();

  // The log holds any number of lines; it starts empty.
  m_editLog.SetLimitText(0);
  ClearLog();
  m_lblStatus.SetWindowText("");
  m_bChecking = false;
  return TRUE;
}

void CSorventDialog::FillDriveList() {
  DWORD mask = ::GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(mask & (1u << i))) continue;
    char root[4] = {static_cast<char>('A' + i), ':', '\\', '\0'};
    if (::GetDriveTypeA(root) == DRIVE_CDROM) m_comboDrive.AddString(root);
  }
  m_comboDrive.SetCurSel(0);  // no selection when the list is empty
}

void CSorventDialog::OnSysCommand(UINT id, LPARAM param) {
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDialog about;
    about.DoModal();
  } else {
    CDialog::OnSysCommand(id, param);
  }
}

void CSorventDialog::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  int cxIcon = ::GetSystemMetrics(SM_CXICON);
  int cyIcon = ::GetSystemMetrics(SM_CYICON);
  CRect rect;
  GetClientRect(&rect);
  int x = (rect.Width() - cxIcon + 1) / 2;
  int y = (rect.Height() - cyIcon + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CSorventDialog::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_hIcon); }

void CSorventDialog::OnTestCd() { TestCd(); }

void CSorventDialog::OnAboutButton() {
  CAboutDialog about;
  about.DoModal();
}

void CSorventDialog::OnCloseButton() {
  m_bStopRequested = true;  // a running check stops at its next step
  EndDialog(IDOK);
}

void CSorventDialog::OnCancel() {
  // Escape and the title bar's close command end the dialog like Close: a
  // running check stops first instead of reading on behind a closed window.
  if (m_bChecking) m_bStopRequested = true;
  CDialog::OnCancel();
}

void CSorventDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_progress.m_hWnd || type == SIZE_MINIMIZED) return;

  WINDOWPLACEMENT placement;
  GetWindowPlacement(&placement);
  CRect restored(placement.rcNormalPosition);
  if (restored.Width() < kMinWidth || restored.Height() < kMinHeight) {
    // The resize brings a new WM_SIZE, which lays the controls out.
    SetWindowPos(nullptr, 0, 0, std::max(restored.Width(), kMinWidth),
                 std::max(restored.Height(), kMinHeight), SWP_NOMOVE | SWP_NOZORDER);
    return;
  }
  LayOut(cx, cy);
}

void CSorventDialog::LayOut(int cx, int cy) {
  auto place = [this](CWnd& c) {
    CRect r;
    c.GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  CRect bar = place(m_progress);
  // The bar spans the client area, so these are the client size's changes.
  const int dx = cx - bar.right;
  const int dy = cy - bar.bottom;

  m_progress.MoveWindow(0, cy - bar.Height(), cx, bar.Height());
  CRect status = place(m_lblStatus);
  m_lblStatus.MoveWindow(status.left, status.top, cx, status.Height());
  CRect frame = place(m_grpFrame);
  m_grpFrame.MoveWindow(frame.left + dx, frame.top, frame.Width(), frame.Height() + dy);
  CRect log = place(m_editLog);
  m_editLog.MoveWindow(log.left, log.top, log.Width() + dx, log.Height() + dy);
  for (CWnd* c : {static_cast<CWnd*>(&m_comboDrive), static_cast<CWnd*>(&m_lblChecked),
                  static_cast<CWnd*>(&m_lblTotal), static_cast<CWnd*>(&m_lblDrive),
                  static_cast<CWnd*>(&m_btnAbout), static_cast<CWnd*>(&m_btnClose),
                  static_cast<CWnd*>(&m_btnTest)}) {
    CRect r = place(*c);
    c->MoveWindow(r.left + dx, r.top, r.Width(), r.Height());
  }
  Invalidate(TRUE);
}

// Labels are set after every chunk; an unchanged text is not set again, so
// it is not repainted again.
void CSorventDialog::SetIfChanged(CWnd& label, const std::string& text) {
  if (label.GetWindowText().str() != text) label.SetWindowText(text.c_str());
}

bool CSorventDialog::SelectedDrive(std::string& root) {
  int sel = m_comboDrive.GetCurSel();
  if (sel == CB_ERR) return false;
  CString text;
  m_comboDrive.GetLBText(sel, text);
  root = text.str();
  return true;
}

void CSorventDialog::ShowMessage(const std::string& text, const char* caption,
                                 sorvent::BoxIcon icon) {
  UINT type = MB_OK;
  switch (icon) {
    case sorvent::BoxIcon::Warning: type |= MB_ICONEXCLAMATION; break;
    case sorvent::BoxIcon::Error: type |= MB_ICONSTOP; break;
    case sorvent::BoxIcon::Information: type |= MB_ICONINFORMATION; break;
  }
  MessageBox(text.c_str(), caption, type);
}

std::string CSorventDialog::GetTotalText() { return m_lblTotal.GetWindowText().str(); }
void CSorventDialog::SetTotalText(const std::string& text) { m_lblTotal.SetWindowText(text.c_str()); }
void CSorventDialog::SetCheckedText(const std::string& text) { SetIfChanged(m_lblChecked, text); }
void CSorventDialog::SetStatusText(const std::string& text) { SetIfChanged(m_lblStatus, text); }
void CSorventDialog::SetProgressRange(int upper) { m_progress.SetRange32(0, upper); }
void CSorventDialog::SetProgressPos(int pos) { m_progress.SetPos(pos); }
std::string CSorventDialog::GetButtonCaption() { return m_btnTest.GetWindowText().str(); }
void CSorventDialog::SetButtonCaption(const std::string& text) {
  m_btnTest.SetWindowText(text.c_str());
}
void CSorventDialog::ClearLog() { m_editLog.SetWindowText(""); }

void CSorventDialog::AppendLog(const std::string& line) {
  // Append at the end instead of rewriting the whole text per line. A
  // position past the end is taken as the end; asking for the length would
  // cost a conversion of the whole text per line, so a long log would fill
  // in quadratic time.
  m_editLog.SetSel(INT_MAX, INT_MAX);
  m_editLog.ReplaceSel((line + "\r\n").c_str());
}

void CSorventDialog::PumpMessages() { AfxPumpPendingMessages(); }
