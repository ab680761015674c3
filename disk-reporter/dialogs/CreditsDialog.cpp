#include "disk-reporter/dialogs/CreditsDialog.h"

#include <algorithm>

#include "disk-reporter/dialogs/DialogButtons.h"
#include "disk-reporter/resources/resource.h"

namespace {

// After a paint that could not load a picture: its message, shown once the
// paint has ended.
constexpr UINT WM_CREDITS_MISSING_PICTURE = WM_APP + 127;

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CCreditsDialog, CDialog)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_CREDITS_MISSING_PICTURE, OnMissingPicture)
END_MESSAGE_MAP()
// clang-format on

CCreditsDialog::CCreditsDialog(CWnd* parent, const std::vector<std::string>& lines)
    : CDialog(IDD_CREDITS, parent), m_scroll(lines) {}

CCreditsDialog::~CCreditsDialog() {
  ReleasePicture();
  if (m_hdcMem) ::DeleteDC(m_hdcMem);
}

void CCreditsDialog::DoDataExchange(CDataExchange*) {}

BOOL CCreditsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bLargeFonts = AfxIsLargeFontScreen() ? 1 : 0;
  const DialogButton buttons[] = {
      {&m_btnClose, IDOK, "&Close", {307, 169, 367, 192}, {418, 208, 488, 235}}};
  CreateDialogButtons(this, buttons, m_bLargeFonts != 0);
  {
    win32::ClientDC dc(m_hWnd);
    m_hdcMem = ::CreateCompatibleDC(dc);
  }
  m_hwndArea = ::GetDlgItem(m_hWnd, IDC_CREDITS_AREA);
  ::GetClientRect(m_hwndArea, &m_rcScroll);
  SetTimer(kScrollTimer, kScrollMs);
  return TRUE;
}

void CCreditsDialog::OnTimer(UINT_PTR id) {
  if (id != kScrollTimer) {
    Default();
    return;
  }
  m_scroll.Tick();
  // The area keeps what it shows and moves it up; the system adds the
  // exposed row to the area's update region (moving rows not yet painted
  // up with the rest), so a paint after several ticks knows them all.
  ::ScrollWindowEx(m_hwndArea, 0, -1, &m_rcScroll, &m_rcScroll, nullptr, nullptr, SW_INVALIDATE);
  // The dialog's own part over the area, for OnPaint to run (and the picture
  // to be copied again): the area itself must stay limited to what the
  // scroll exposed, and the dialog does not clip its children.
  RECT area = m_rcScroll;
  ::MapWindowPoints(m_hwndArea, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
  ::RedrawWindow(m_hWnd, &area, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
}

bool CCreditsDialog::StartPicture(const std::string& name) {
  m_bmPicture.reset(static_cast<HBITMAP>(
      ::LoadImageA(AfxGetResourceHandle(), name.c_str(), IMAGE_BITMAP, 0, 0, 0)));
  if (!m_bmPicture) return false;
  m_scroll.StartPicture();
  BITMAP bm = {};
  ::GetObjectA(m_bmPicture, sizeof bm, &bm);
  m_nPictureWidth = bm.bmWidth;
  m_nPictureHeight = bm.bmHeight;
  RECT area = m_rcScroll;
  ::MapWindowPoints(m_hwndArea, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
  m_nPictureLeft = (area.left + area.right) / 2 - m_nPictureWidth / 2;
  m_nPictureBase = area.bottom;
  m_hPrevBitmap = ::SelectObject(m_hdcMem, m_bmPicture);
  if (!m_hInitialBitmap) m_hInitialBitmap = m_hPrevBitmap;
  return true;
}

void CCreditsDialog::ReleasePicture() {
  // A bitmap still selected into a DC cannot be deleted.
  if (m_hdcMem && m_hInitialBitmap) ::SelectObject(m_hdcMem, m_hInitialBitmap);
  m_bmPicture.reset();
}

void CCreditsDialog::OnPaint() {
  CPaintDC dc(this);
  if (m_bEraseAll) ::InvalidateRect(m_hwndArea, &m_rcScroll, FALSE);
  PAINTSTRUCT ps;
  HDC area = ::BeginPaint(m_hwndArea, &ps);
  ::SetBkMode(area, TRANSPARENT);
  win32::Font font;
  HGDIOBJ oldFont = nullptr;
  const std::string& line = m_scroll.Current();
  const LineStyle style = StyleOf(line);
  if (style.kind == LineKind::kPicture) {
    if (!m_scroll.PictureActive() && !StartPicture(LineText(line))) {
      // The text stands still from now on; the message waits until this
      // paint has ended.
      KillTimer(kScrollTimer);
      m_strMissing = LineText(line);
      ::EndPaint(m_hwndArea, &ps);
      PostMessage(WM_CREDITS_MISSING_PICTURE);
      return;
    }
  } else if (style.kind != LineKind::kEmpty) {
    font.reset(::CreateFontA(style.height, 0, 0, 0, style.weight, FALSE, style.underline, FALSE,
                             ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                             6, "MS Sans Serif"));
    m_scroll.UseStyle(style);
    ::SetTextColor(area, style.colour);
    oldFont = ::SelectObject(area, font);
  }

  // The paint DC is clipped to the area's update region: the rows the
  // scroll exposed (one per tick since the last paint), or the whole area
  // on the first paint. Each exposed row is filled, then gets its part of
  // the line once, so text is never drawn over itself.
  win32::Brush brush(::CreateSolidBrush(RGB(100, 90, 124)));
  ::FillRect(area, &m_rcScroll, brush);
  m_bEraseAll = 0;

  m_rcWork = m_rcScroll;
  m_rcWork.top = m_rcScroll.bottom - m_scroll.PixelsShown();
  if (!m_scroll.PictureActive()) {
    const std::string text = LineText(line);
    if (!text.empty())
      ::DrawTextA(area, text.c_str(), -1, &m_rcWork, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  } else {
    const int rows = std::min(m_scroll.PixelsShown(), m_nPictureHeight);
    ::StretchBlt(dc, m_nPictureLeft, m_nPictureBase - m_scroll.PixelsShown(), m_nPictureWidth, rows,
                 m_hdcMem, 0, 0, m_nPictureWidth - 1, rows, SRCCOPY);
    if (m_scroll.FinishPictureIfShown(m_nPictureHeight)) ReleasePicture();
  }
  if (oldFont) ::SelectObject(area, oldFont);
  ::EndPaint(m_hwndArea, &ps);
}

LRESULT CCreditsDialog::OnMissingPicture(WPARAM, LPARAM) {
  const std::string text = "Could not find bitmap resource \"" + m_strMissing +
                           "\". Be sure to assign the bitmap a QUOTED resource name";
  MessageBox(text.c_str(), nullptr, MB_OK);
  return 0;
}

void CCreditsDialog::OnOK() {
  KillTimer(kScrollTimer);
  CDialog::OnOK();
}

void CCreditsDialog::OnDestroy() {
  Default();
  ReleasePicture();
}
