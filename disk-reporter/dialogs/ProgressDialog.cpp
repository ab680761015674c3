#include "disk-reporter/dialogs/ProgressDialog.h"

#include <cstdio>

#include "disk-reporter/cleanup/DialogFit.h"
#include "disk-reporter/dialogs/BoxOwner.h"
#include "platform/mfc/MouseAndColorMessages.h"

namespace {
constexpr int kIdPercent = 1004;
constexpr int kIdStop = 1097;
constexpr int kIdBarFrame = 1098;
constexpr int kIdBar = 1003;
}  // namespace

BEGIN_MESSAGE_MAP(CProgressDialog, CDialog)
ON_BN_CLICKED(kIdStop, OnStop)
END_MESSAGE_MAP()

CProgressDialog::CProgressDialog(int) {}

CProgressDialog::~CProgressDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CProgressDialog::Create(CWnd*) {
  if (!CreateOwnedBox(*this, kTemplate, &m_hOwner, &m_bOwnerDisabled)) return FALSE;
  RECT frame = {};
  m_wndBarFrame.GetClientRect(&frame);
  const bool large = AfxIsLargeFontScreen();
  const int x = large ? 30 : 23, y = large ? 73 : 60;
  const RECT place = {x, y, x + frame.right, y + frame.bottom};
  m_wndProgress.CreateEx(0, PROGRESS_CLASSA, nullptr, WS_CHILD | WS_VISIBLE | PBS_SMOOTH, place,
                         this, kIdBar);
  return TRUE;
}

void CProgressDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kIdBarFrame, m_wndBarFrame);
}

BOOL CProgressDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FitLeftTexts(m_hWnd, 7);  // the hint line whole in a wider font
  return TRUE;
}

void CProgressDialog::SetRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  if (m_wndProgress.m_hWnd)
    m_wndProgress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower & 0xFFFF, upper & 0xFFFF));
}

void CProgressDialog::SetStep(int step) {
  m_nStep = step;
  if (m_wndProgress.m_hWnd) m_wndProgress.SetStep(step);
}

int CProgressDialog::SetPos(int pos) {
  if (!PumpMessages(this)) m_bStop = true;
  int previous = 0;
  if (m_wndProgress.m_hWnd && ::IsWindow(m_wndProgress.m_hWnd))
    previous = m_wndProgress.SetPos(pos) & 0xFFFF;
  UpdatePercentText(pos);
  return previous;
}

int CProgressDialog::Percent(int lower, int upper, int pos) {
  if (upper == lower) return 0;  // an empty range shows 0 %
  const long long p =
      (static_cast<long long>(pos) - lower) * 100 / (static_cast<long long>(upper) - lower);
  const int percent = static_cast<int>(p);
  return percent == 100 ? 100 : percent % 100;
}

void CProgressDialog::UpdatePercentText(int pos) {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d %c", Percent(m_nLower, m_nUpper, pos), '%');
  char shown[32] = {};
  ::GetDlgItemTextA(m_hWnd, kIdPercent, shown, sizeof shown);
  if (lstrcmpA(shown, text) != 0) ::SetDlgItemTextA(m_hWnd, kIdPercent, text);
}

void CProgressDialog::OnStop() { m_bStop = true; }

BOOL CProgressDialog::DestroyWindow() {
  ReenableParent();
  return m_hWnd ? CDialog::DestroyWindow() : FALSE;
}

void CProgressDialog::ReenableParent() { GiveBackBoxOwner(m_hOwner, &m_bOwnerDisabled); }
