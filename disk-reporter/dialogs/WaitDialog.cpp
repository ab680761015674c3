#include "disk-reporter/dialogs/WaitDialog.h"

#include <cstdio>

#include "disk-reporter/dialogs/BoxOwner.h"
#include "platform/mfc/MouseAndColorMessages.h"

namespace {
constexpr int kIdMessage = 1035;
constexpr int kIdAnimation = 1037;
constexpr int kIdBarFrame = 1101;
constexpr int kIdBar = 1003;
constexpr UINT kAnimationResource = 164;
}  // namespace

CWaitDialog::CWaitDialog(char drive, WaitBoxMode mode) : m_chDrive(drive), m_nMode(mode) {}

CWaitDialog::~CWaitDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CWaitDialog::Create(CWnd*) {
  if (!CreateOwnedBox(*this, kTemplate, &m_hOwner, &m_bOwnerDisabled)) return FALSE;
  return TRUE;
}

void CWaitDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kIdMessage, m_wndMessage);
  DDX_Control(dx, kIdBarFrame, m_wndBarFrame);
}

BOOL CWaitDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_nMode == WAIT_DUPLICATES) {
    m_wndMessage.SetWindowText("Looking for duplicate files on your system.");
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "Scanning all files and folders on volume %c:\\", m_chDrive);
    m_wndMessage.SetWindowText(text);
  }
  // The animation fills template control 1037, as its child.
  CWnd* frame = GetDlgItem(kIdAnimation);
  if (frame) {
    RECT r;
    frame->GetClientRect(&r);
    if (m_wndAnimation.Create(WS_CHILD | WS_VISIBLE | ACS_CENTER | ACS_TRANSPARENT | ACS_AUTOPLAY,
                              r, frame, kIdAnimation) &&
        m_wndAnimation.Open(kAnimationResource))
      m_bAnimationPlaying = m_wndAnimation.Play(0, 0xFFFF, static_cast<UINT>(-1)) != FALSE;
  }
  RECT bar = {};
  m_wndBarFrame.GetClientRect(&bar);
  const bool large = AfxIsLargeFontScreen();
  const int x = large ? 26 : 20, y = large ? 106 : 90;
  const RECT place = {x, y, x + bar.right, y + bar.bottom};
  if (m_wndProgress.CreateEx(0, PROGRESS_CLASSA, nullptr, WS_CHILD | WS_VISIBLE | PBS_SMOOTH, place,
                             this, kIdBar)) {
    m_wndProgress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    m_wndProgress.SetStep(1);
    m_wndProgress.SetPos(0);
  }
  return TRUE;
}

int CWaitDialog::SetProgress(int pos, bool* running) {
  const bool on = PumpMessages(this);
  if (running) *running = on;
  if (!m_wndProgress.m_hWnd || !::IsWindow(m_wndProgress.m_hWnd)) return 0;
  return m_wndProgress.SetPos(pos) & 0xFFFF;
}

BOOL CWaitDialog::DestroyWindow() {
  // Every mode gives back an owner it disabled: the scan of a window being
  // opened may find its opener still enabled.
  ReenableParent();
  if (m_wndAnimation.m_hWnd && ::IsWindow(m_wndAnimation.m_hWnd)) m_wndAnimation.Stop();
  return m_hWnd ? CDialog::DestroyWindow() : FALSE;
}

void CWaitDialog::ReenableParent() { GiveBackBoxOwner(m_hOwner, &m_bOwnerDisabled); }
