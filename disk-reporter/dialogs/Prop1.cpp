#include "disk-reporter/dialogs/Prop1.h"

#include "disk-reporter/cleanup/DialogFit.h"
#include "disk-reporter/resources/SettingsResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"

IMPLEMENT_DYNCREATE(Prop1, CPropertyPage)

Prop1::SetTimerFn Prop1::s_pfnSetTimer = &::SetTimer;

// clang-format off
BEGIN_MESSAGE_MAP(Prop1, CPropertyPage)
  ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

Prop1::Prop1() : CPropertyPage(IDD_PROP_POLLING) {}

CString Prop1::IntervalText(int seconds) {
  CString text;
  text.Format("Every %d second%s", seconds, seconds == 1 ? "." : "s.");
  return text;
}

void Prop1::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_INTERVAL_SLIDER, m_ctlSlider);
  DDX_Control(dx, IDC_INTERVAL_TEXT, m_ctlInterval);
}

BOOL Prop1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_ctlSlider.SetRange(kMinInterval, kMaxInterval, TRUE);
  m_ctlSlider.SetPos(g_nInterval);
  m_ctlInterval.SetWindowText(IntervalText(g_nInterval));
  // The explanation's lines whole in a font wider than the one they were laid out in.
  FitLeftTexts(m_hWnd, 0);
  FitGroupTitles(m_hWnd);
  if (!s_pfnSetTimer(m_hWnd, kTimerId, kTimerMs, nullptr))
    MessageBox("Low on timer resources.", nullptr, MB_OK);
  m_nShown = g_nInterval;
  return TRUE;
}

void Prop1::OnTimer(UINT_PTR) {
  g_nInterval = m_ctlSlider.GetPos();
  if (g_nInterval == m_nShown) return;
  m_ctlInterval.SetWindowText(IntervalText(g_nInterval));
  m_nShown = g_nInterval;
}
