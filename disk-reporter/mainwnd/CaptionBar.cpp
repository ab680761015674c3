// The main window's own caption bar: a gradient with the small icon, the
// fixed title and its own minimise and close buttons, drawn in place of the
// system's caption. The system's painting is kept off the caption by running
// its activation and title handling with WS_VISIBLE cleared for the moment
// and by giving its non-client painting a region without the caption.
#include <algorithm>
#include <cstddef>

#include "disk-reporter/mainwnd/CaptionLook.h"
#include "disk-reporter/mainwnd/CorvaniteDialog.h"

namespace {

enum : int { kNoButton = 0, kMinButton = 1, kCloseButton = 2 };

RECT ToRect(const caption::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

// The caption bar in window coordinates.
RECT GetCaptionRect(HWND wnd) {
  RECT w;
  ::GetWindowRect(wnd, &w);
  const bool sizing = (::GetWindowLongA(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
  const int fx = ::GetSystemMetrics(sizing ? SM_CXFRAME : SM_CXDLGFRAME);
  const int fy = ::GetSystemMetrics(sizing ? SM_CYFRAME : SM_CYDLGFRAME);
  return ToRect(caption::CaptionRect(w.right - w.left, w.bottom - w.top, fx, fy,
                                     ::GetSystemMetrics(SM_CYCAPTION),
                                     ::GetSystemMetrics(SM_CYBORDER)));
}

int GetColorLightness(COLORREF colour) { return caption::GetColorLightness(colour); }

// Fills a rectangle with a solid brush through a pattern copy.
void FillSolidBlock(HDC dc, int x, int y, int w, int h, COLORREF colour) {
  win32::Brush brush(::CreateSolidBrush(colour));
  win32::SelectGuard select(dc, brush);
  ::PatBlt(dc, x, y, w, h, PATCOPY);
}

void CCorvaniteDialog::CreateCaptionFont() {
  NONCLIENTMETRICSA ncm = {};
  // The record of the first systems (without the padded-border metric),
  // which every system takes.
  ncm.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
  ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
  m_fontCaption.reset(::CreateFontIndirectA(&ncm.lfCaptionFont));
}

HBITMAP CCorvaniteDialog::DrawCaptionBitmap(bool active) {
  const RECT r = GetCaptionRect(m_hWnd);
  if (!::EqualRect(&r, &m_rcCaption)) {
    m_bmCaption[0].reset();
    m_bmCaption[1].reset();
    m_rcCaption = r;
  }
  win32::Bitmap& look = m_bmCaption[active ? 1 : 0];
  if (look) return look;

  const int w = r.right - r.left, h = r.bottom - r.top;
  const int cx = std::max(::GetSystemMetrics(SM_CXSIZE), 15);
  const int cy = std::max(::GetSystemMetrics(SM_CYSIZE), 17);
  win32::WholeWindowDC wdc(m_hWnd);
  win32::MemoryDC mem(wdc);
  look.reset(::CreateCompatibleBitmap(wdc, w, h));
  win32::SelectGuard select(mem, look);

  const COLORREF base = ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  FillSolidBlock(mem, 0, 0, caption::kFirstBandX, h, base);
  const auto bands = caption::CaptionBands(base, active);
  for (int i = 0; i < caption::kBandCount; ++i)
    FillSolidBlock(mem, caption::kFirstBandX + caption::kBandWidth * i, 0, caption::kBandWidth, h,
                   bands[static_cast<std::size_t>(i)]);
  // A bar wider than the bands goes on in the last band's colour.
  const int bandsEnd = caption::kFirstBandX + caption::kBandWidth * caption::kBandCount;
  if (w > bandsEnd) FillSolidBlock(mem, bandsEnd, 0, w - bandsEnd, h, bands.back());

  ::DrawIconEx(mem, 2, 1, m_hTrayIcon, cx - 2, cy - 2, 0, nullptr, DI_NORMAL);

  m_rcCloseButton = ToRect(caption::CloseButton(w, cx, cy));
  ::DrawFrameControl(mem, &m_rcCloseButton, DFC_CAPTION, DFCS_CAPTIONCLOSE);
  m_rcMinButton = ToRect(caption::MinimiseButton(w, cx, cy));
  ::DrawFrameControl(mem, &m_rcMinButton, DFC_CAPTION, DFCS_CAPTIONMIN);

  if (!m_fontCaption) CreateCaptionFont();
  RECT title = {cx + 3, 0, m_rcMinButton.left - 2, h};
  if (title.right > title.left) {
    ::SetBkMode(mem, TRANSPARENT);
    ::SetTextColor(mem, caption::TitleColour(active, ::GetSysColor(COLOR_CAPTIONTEXT),
                                             ::GetSysColor(COLOR_INACTIVECAPTIONTEXT)));
    win32::SelectGuard font(mem, m_fontCaption);
    ::DrawTextA(mem, kTitle, -1, &title,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  return look;
}

void CCorvaniteDialog::PaintCaption(bool active) {
  if (IsIconic()) return;
  HBITMAP look = DrawCaptionBitmap(active);
  win32::WholeWindowDC dc(m_hWnd);
  win32::MemoryDC mem(dc);
  win32::SelectGuard select(mem, look);
  ::BitBlt(dc, m_rcCaption.left, m_rcCaption.top, m_rcCaption.right - m_rcCaption.left,
           m_rcCaption.bottom - m_rcCaption.top, mem, 0, 0, SRCCOPY);
}

void CCorvaniteDialog::OnNcPaint(HRGN updateRegion) {
  RECT w;
  GetWindowRect(&w);
  RECT bar = GetCaptionRect(m_hWnd);
  ::OffsetRect(&bar, w.left, w.top);
  const bool real = reinterpret_cast<UINT_PTR>(updateRegion) > 1;
  if (real && !::RectInRegion(updateRegion, &bar)) {
    DefWindowProc(WM_NCPAINT, reinterpret_cast<WPARAM>(updateRegion), 0);
  } else {
    win32::Region outside(::CreateRectRgnIndirect(&w));
    if (real) ::CombineRgn(outside, updateRegion, nullptr, RGN_COPY);
    win32::Region captionRegion(::CreateRectRgnIndirect(&bar));
    ::CombineRgn(outside, outside, captionRegion, RGN_DIFF);
    DefWindowProc(WM_NCPAINT, reinterpret_cast<WPARAM>(outside.get()), 0);
  }
  PaintCaption(m_bActive != 0);
}

BOOL CCorvaniteDialog::OnNcActivate(BOOL active) {
  // A modal window opened from this one has disabled it: inactive look.
  const int now = (active && IsWindowEnabled()) ? 1 : 0;
  if (now == m_bActive) return TRUE;
  mfc::DefWindowProcWhileInvisible(*this, WM_NCACTIVATE, static_cast<WPARAM>(now), 0);
  m_bActive = now;
  SendMessage(WM_NCPAINT, 0, 0);
  return TRUE;
}

LRESULT CCorvaniteDialog::OnSetText(WPARAM wp, LPARAM lp) {
  const LRESULT r = mfc::DefWindowProcWhileInvisible(*this, WM_SETTEXT, wp, lp);
  ::SetRectEmpty(&m_rcCaption);
  SendMessage(WM_NCPAINT, 0, 0);
  PaintCaption(m_bActive != 0);
  return r;
}

void CCorvaniteDialog::OnSysColorChange() {
  // Both looks and the font are built again at the next repaint.
  m_fontCaption.reset();
  ::SetRectEmpty(&m_rcCaption);
}

void CCorvaniteDialog::OnSettingChange(UINT, const char*) { OnSysColorChange(); }

// ---- own buttons ---------------------------------------------------------------

bool CCorvaniteDialog::OnCaptionButton(CPoint client, const RECT& button) const {
  return caption::OnButton(client.x, client.y,
                           {button.left, button.top, button.right, button.bottom},
                           m_rcCloseButton.bottom - m_rcCloseButton.top);
}

void CCorvaniteDialog::DrawCaptionButton(int button, bool pushed) {
  RECT r = button == kMinButton ? m_rcMinButton : m_rcCloseButton;
  ::OffsetRect(&r, ::GetSystemMetrics(SM_CXDLGFRAME), ::GetSystemMetrics(SM_CYDLGFRAME));
  const UINT kind = button == kMinButton ? DFCS_CAPTIONMIN : DFCS_CAPTIONCLOSE;
  win32::WholeWindowDC dc(m_hWnd);
  ::DrawFrameControl(dc, &r, DFC_CAPTION, kind | (pushed ? DFCS_PUSHED : 0));
}

void CCorvaniteDialog::OnNcLButtonDown(UINT, CPoint point) {
  m_nPushedButton = kNoButton;
  RECT w;
  GetWindowRect(&w);
  const POINT p = {point.x - w.left - ::GetSystemMetrics(SM_CXDLGFRAME),
                   point.y - w.top - ::GetSystemMetrics(SM_CYDLGFRAME)};
  const auto within = [&p](const RECT& r) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
  };
  int pressed = kNoButton;
  if (within(m_rcMinButton)) pressed = kMinButton;
  else if (within(m_rcCloseButton)) pressed = kCloseButton;
  if (pressed == kNoButton) {
    Default();  // moving the window by its caption, for one
    return;
  }
  DrawCaptionButton(pressed, true);
  m_nPushedButton = static_cast<std::uint8_t>(pressed);
  ::SetCapture(m_hWnd);
}

void CCorvaniteDialog::OnMouseMove(UINT, CPoint point) {
  const bool idle = m_nPushedButton == kNoButton;
  if (m_nPushedButton == kCloseButton && !OnCaptionButton(point, m_rcCloseButton))
    ResetCaptionButtons();
  if (m_nPushedButton == kMinButton && !OnCaptionButton(point, m_rcMinButton))
    ResetCaptionButtons();
  if (idle) {
    // Back on the button still held down: pushed again.
    if (OnCaptionButton(point, m_rcMinButton) && m_nLastPushed == kMinButton) {
      DrawCaptionButton(kMinButton, true);
      m_nPushedButton = kMinButton;
    } else if (OnCaptionButton(point, m_rcCloseButton) && m_nLastPushed == kCloseButton) {
      DrawCaptionButton(kCloseButton, true);
      m_nPushedButton = kCloseButton;
    }
  }
  Default();
}

void CCorvaniteDialog::OnCaptionButtonUp(CPoint point) {
  if (OnCaptionButton(point, m_rcMinButton) && m_nPushedButton == kMinButton)
    OnHide();
  else if (OnCaptionButton(point, m_rcCloseButton) && m_nPushedButton == kCloseButton)
    SendMessage(WM_CLOSE);
  ::ReleaseCapture();
  m_nPushedButton = kNoButton;
  ResetCaptionButtons();
}

void CCorvaniteDialog::OnCaptureChanged(CWnd*) {
  ResetCaptionButtons();
  Default();
}

void CCorvaniteDialog::ResetCaptionButtons() {
  m_nLastPushed = m_nPushedButton;
  m_nPushedButton = kNoButton;
  DrawCaptionButton(kMinButton, false);
  DrawCaptionButton(kCloseButton, false);
}
