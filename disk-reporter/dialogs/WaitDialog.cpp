#include "disk-reporter/dialogs/WaitDialog.h"

#include <algorithm>
#include <cstdio>

#include "disk-reporter/dialogs/BoxOwner.h"
#include "platform/mfc/MouseAndColorMessages.h"

namespace {
constexpr int kIdMessage = 1035;
constexpr int kIdAnimation = 1037;
constexpr int kIdBarFrame = 1101;
constexpr int kIdGroup = 1102;
constexpr int kIdBar = 1003;
constexpr UINT kAnimationResource = 164;

RECT ClientRectOf(HWND child, HWND dlg) {
  RECT r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The bar's place is in pixels, the box's layout in dialog units: where the
// template's font comes out smaller than on Windows (Wine substitutes it),
// the bar reaches the lines of the frame around it. The frame then grows to
// keep right of and below the bar the room the template keeps beside the
// bar's marker, and the box grows with it, staying centred. A bar clear of
// the lines changes nothing.
void KeepBarInFrame(HWND box, HWND group, HWND marker, const RECT& bar) {
  if (!group || !marker) return;
  const RECT g = ClientRectOf(group, box), m = ClientRectOf(marker, box);
  const int dx = bar.right > g.right - ::GetSystemMetrics(SM_CXEDGE)
                     ? std::max(0L, bar.right + (g.right - m.right) - g.right)
                     : 0;
  const int dy = bar.bottom > g.bottom - ::GetSystemMetrics(SM_CYEDGE)
                     ? std::max(0L, bar.bottom + (g.bottom - m.bottom) - g.bottom)
                     : 0;
  if (dx == 0 && dy == 0) return;
  ::SetWindowPos(group, nullptr, 0, 0, g.right - g.left + dx, g.bottom - g.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT w;
  ::GetWindowRect(box, &w);
  ::SetWindowPos(box, nullptr, w.left - dx / 2, w.top - dy / 2, w.right - w.left + dx,
                 w.bottom - w.top + dy, SWP_NOZORDER | SWP_NOACTIVATE);
}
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
  KeepBarInFrame(m_hWnd, ::GetDlgItem(m_hWnd, kIdGroup), m_wndBarFrame.m_hWnd, place);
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
