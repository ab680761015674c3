/*
 * Paints an owner-drawn button from three places: DrawItem when Windows asks for a repaint,
 * HoverTick on timer ticks, and the button-up handler. They agree on the look through m_bPressed,
 * m_bMoved, m_bHoverShown and the process-wide g_nHoverPaintState. The mouse handlers mostly set
 * these flags, and the next tick compares the cursor with the window and draws. PrepareLook has to
 * run before StartHoverTimer and the first draw, because it sets the timer id, the style and the
 * picture rectangle.
 */
#include "disk-reporter/controls/HoverButton.h"

#include "disk-reporter/controls/ReporterFont.h"

#include <initializer_list>
#include <utility>

std::int8_t g_nHoverPaintState = 0;

CHoverButton::SetTimerFn CHoverButton::s_pfnSetTimer = &::SetTimer;

namespace {

constexpr int kCaptionTop30 = 34;  // style 30: caption band below the picture
constexpr int kEraseTop30 = 37;    // style 30: released-look fill below the picture
// Ticks for which the flat frame is redrawn once the cursor is away: 10 x 23 ms is about a quarter
// of a second.
constexpr std::int8_t kEdgeTicks = 10;
constexpr int kTimerTries = 10;

bool HasPicture(int style) { return style == 20 || style == 30; }

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CHoverButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()
// clang-format on

CHoverButton::CHoverButton()
    : m_crText(::GetSysColor(COLOR_BTNTEXT)), m_crFace(::GetSysColor(COLOR_BTNFACE)) {
  m_brFace.reset(::CreateSolidBrush(m_crFace));
  m_font.reset(CreateReporterFont(FW_NORMAL));
}

CHoverButton::~CHoverButton() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    if (m_bTimerStarted) ::KillTimer(m_hWnd, m_nTimerId);
    // The static goes before the bitmaps it shows are deleted below.
    if (m_hwndPicture && ::IsWindow(m_hwndPicture)) ::DestroyWindow(m_hwndPicture);
  }
  m_hwndPicture = nullptr;
  for (HBITMAP* b : {&m_hbmHover, &m_hbmNormal, &m_hbmPushed})
    if (*b) ::DeleteObject(std::exchange(*b, nullptr));
}

HBITMAP CHoverButton::LoadPicture(const char* name, UINT flags) {
  if (!name) return nullptr;
  return static_cast<HBITMAP>(
      ::LoadImageA(AfxGetResourceHandle(), name, IMAGE_BITMAP, 0, 0, flags));
}

UINT CHoverButton::PrepareLook(UINT id, const char* pictureA, const char* pictureB,
                               const char* pictureC, const RECT& rect, int style) {
  m_nTimerId = id + kTimerOffset;
  m_nStyle = static_cast<std::uint8_t>(style);
  const int width = rect.right - rect.left;
  // The picture arguments change meaning with the style: here A is normal and B is hover, while
  // style 30 takes A as hover and B as normal.
  if (style == 20) {
    m_hbmHover = LoadPicture(pictureB, LR_CREATEDIBSECTION);
    m_hbmNormal = LoadPicture(pictureA, LR_CREATEDIBSECTION);
    m_hbmPushed = LoadPicture(pictureC, LR_CREATEDIBSECTION);
    m_rcPicture = {0, 0, width, rect.bottom - rect.top};
  } else if (style == 30) {
    m_hbmHover = LoadPicture(pictureA, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT);
    m_hbmNormal = LoadPicture(pictureB, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT);
    // Centres the 32-pixel picture: a button 100 wide gives left = 34 and right = 66.
    int left = width / 2 - 16;
    m_rcPicture = {left, 4, left + 32, 36};
  }
  m_bWantPicture = HasPicture(style);
  m_bTimerStarted = 0;
  return id;
}

BOOL CHoverButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent,
                          UINT id) {
  return CreateEx(0, "BUTTON", caption, style, rect, parent, id);
}

bool CHoverButton::StartHoverTimer() {
  // Bounded: a system out of timers must not hang the interface thread.
  for (int i = 0; i < kTimerTries && !m_bTimerStarted; ++i)
    if (s_pfnSetTimer(m_hWnd, m_nTimerId, kTickMs, nullptr)) m_bTimerStarted = 1;
  return m_bTimerStarted != 0;
}

// Creates the picture static on the first draw or tick that finds a window, and does nothing once
// it exists. Control id 100 has timer id 1100, so its static gets id 63435.
void CHoverButton::EnsurePicture() {
  if (!m_bWantPicture || m_hwndPicture || !m_hWnd) return;
  const UINT id = static_cast<UINT>(kStaticIdBase) - m_nTimerId;
  m_hwndPicture = ::CreateWindowExA(
      0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, m_rcPicture.left, m_rcPicture.top,
      m_rcPicture.right - m_rcPicture.left, m_rcPicture.bottom - m_rcPicture.top, m_hWnd,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleA(nullptr), nullptr);
  ShowBitmap(m_hbmNormal, false);
}

void CHoverButton::ShowBitmap(HBITMAP picture, bool shifted) {
  if (!m_hwndPicture) return;
  ::SendMessageA(m_hwndPicture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  // One pixel right and down gives the pushed look; passing false later puts the picture back,
  // since the position is always taken from m_rcPicture.
  const int d = shifted ? 1 : 0;
  ::SetWindowPos(m_hwndPicture, nullptr, m_rcPicture.left + d, m_rcPicture.top + d, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

void CHoverButton::DrawFrame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  win32::Pen tl(::CreatePen(PS_SOLID, 1, topLeft));
  win32::Pen br(::CreatePen(PS_SOLID, 1, bottomRight));
  {
    // The inner block ends this guard before the second pen is selected, and both guards end
    // before the pens they use are destroyed.
    win32::SelectGuard g(dc, tl);
    ::MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    ::LineTo(dc, r.left, r.top);
    ::LineTo(dc, r.right - 1, r.top);
  }
  // LineTo leaves out its end point, so the bottom line runs to r.left - 1 to colour the corner
  // pixel too.
  win32::SelectGuard g(dc, br);
  ::MoveToEx(dc, r.right - 1, r.top, nullptr);
  ::LineTo(dc, r.right - 1, r.bottom - 1);
  ::LineTo(dc, r.left - 1, r.bottom - 1);
}

void CHoverButton::DrawCaption(HDC dc, RECT r) {
  char text[256];
  // At most 255 characters are drawn; an empty caption leaves the DC untouched.
  int n = ::GetWindowTextA(m_hWnd, text, sizeof text);
  if (n <= 0) return;
  win32::SelectGuard font(dc, m_font);
  int oldMode = ::SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = ::SetTextColor(dc, m_crText);
  ::DrawTextA(dc, text, n, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::SetTextColor(dc, oldColor);
  ::SetBkMode(dc, oldMode);
}

void CHoverButton::DrawItem(LPDRAWITEMSTRUCT item) {
  EnsurePicture();
  HDC dc = item->hDC;
  const RECT r = item->rcItem;
  win32::Pen facePen(::CreatePen(PS_SOLID, 1, m_crFace));
  if (m_nStyle != 20) {
    win32::SelectGuard p(dc, facePen);
    win32::SelectGuard b(dc, m_brFace);
    ::RoundRect(dc, r.left, r.top, r.right, r.bottom, 2, 2);
  }
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  // A repaint keeps the hover look showing; the first draw after a selection
  // ends draws the plain unselected look.
  const bool hover = m_bHoverShown && !selected && !m_bDrawnSelected;
  // Stored only after `hover` has used the value from the previous draw.
  m_bDrawnSelected = selected;
  if (selected) {
    if (m_nStyle == 20) {
      // The space bar can select the button without a mouse press; the pushed picture appears only
      // when m_bPressed is set as well.
      ShowBitmap(m_bPressed ? m_hbmPushed : m_hbmHover, false);
    } else {
      DrawFrame(dc, r, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
      m_nEdgeCountdown = kEdgeTicks;
      if (m_nStyle == 30) ShowBitmap(m_hbmHover, m_bPressed != 0);
    }
  } else if (m_nStyle == 20) {
    ShowBitmap(hover ? m_hbmHover : m_hbmNormal, false);
  } else if (hover) {
    DrawFrame(dc, r, ::GetSysColor(COLOR_BTNHIGHLIGHT), RGB(128, 128, 128));
    if (m_nStyle == 30) ShowBitmap(m_hbmHover, false);
  } else {
    DrawFrame(dc, r, m_crFace, m_crFace);
    if (m_nStyle == 30) ShowBitmap(m_hbmNormal, false);
  }
  if (m_nStyle != 20) {
    // For a pressed 100 x 60 button of style 30 the rectangle shrinks to (2, 2, 98, 58), its top
    // moves to 36, and the shift makes it (3, 37, 99, 59).
    RECT t = r;
    if (selected) ::InflateRect(&t, -2, -2);
    if (m_nStyle == 30) t.top += kCaptionTop30;
    if (m_bPressed) ::OffsetRect(&t, 1, 1);
    DrawCaption(dc, t);
  }
}

void CHoverButton::OnMouseMove(UINT, CPoint) {
  // Tells the next tick to check the cursor; without it a tick only redraws the flat edge. The
  // timer id tested below is 0 until PrepareLook has run.
  m_bMoved = 1;
  // A timer the system refused is asked for again when the mouse comes.
  if (!m_bTimerStarted && m_nTimerId) StartHoverTimer();
  Default();
}

void CHoverButton::OnLButtonDown(UINT, CPoint) {
  // Set before Default, which may draw the button selected at once and then needs this flag for
  // the shifted look.
  m_bPressed = 1;
  m_bHoverShown = false;  // the hover look returns only after a new move
  Default();
}

void CHoverButton::OnLButtonUp(UINT, CPoint point) {
  m_bPressed = 0;
  // The released look is painted before Default, because Default may send the click to the parent
  // and return only when its handler is done.
  if (m_nStyle != 20) {
    win32::ClientDC dc(m_hWnd);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    RECT fill = client;
    // Starts below the picture, whose rows end at 35, so the fill does not paint over it.
    if (m_nStyle == 30) fill.top += kEraseTop30;
    ::FillRect(dc, &fill, m_brFace);
    RECT text = client;
    if (m_nStyle == 30) text.top += kCaptionTop30;
    DrawCaption(dc, text);
    // A release on the caption band leaves the current picture showing; elsewhere the normal one
    // returns.
    if (m_nStyle == 30 && !::PtInRect(&text, point)) ShowBitmap(m_hbmNormal, false);
    DrawFrame(dc, client, m_crFace, m_crFace);
  }
  Default();
}

void CHoverButton::OnTimer(UINT_PTR) {
  // Without its own timer no later tick would take a hover look away: the
  // button then stays in its normal look.
  if (m_bTimerStarted) HoverTick();
  Default();
}

void CHoverButton::HoverTick() {
  EnsurePicture();
  // While the button is held no hover look is drawn, and clearing m_bMoved makes it wait for a new
  // mouse move.
  if (m_bPressed) {
    m_bMoved = 0;
    m_bHoverShown = false;
    if (g_nHoverPaintState != 0 && m_nStyle != 20) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    g_nHoverPaintState = 0;
    return;
  }
  POINT cursor;
  ::GetCursorPos(&cursor);
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  const bool inside = ::PtInRect(&window, cursor) != 0;
  if (!m_bMoved) {
    // Nothing moved since the cursor left: the flat frame is drawn over a leftover edge until the
    // countdown set by the last edge reaches 0.
    if (!inside && m_nStyle != 20 && m_nEdgeCountdown >= 1 && m_nEdgeCountdown <= kEdgeTicks) {
      win32::ClientDC dc(m_hWnd);
      RECT client;
      ::GetClientRect(m_hWnd, &client);
      DrawFrame(dc, client, m_crFace, m_crFace);
      --m_nEdgeCountdown;
    }
    return;
  }
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  RECT band = client;
  if (m_nStyle == 30) band.top += kCaptionTop30;
  if (!inside) {
    // The leaving is handled once; later ticks take the short path above until the mouse moves
    // over the button again.
    m_bMoved = 0;
    m_bHoverShown = false;
    if (m_nStyle == 20) {
      ShowBitmap(m_hbmNormal, false);
    } else {
      if (g_nHoverPaintState > 0) ::InvalidateRect(m_hWnd, nullptr, TRUE);
      win32::ClientDC dc(m_hWnd);
      DrawFrame(dc, client, m_crFace, m_crFace);
      DrawCaption(dc, band);
      if (m_nStyle == 30) ShowBitmap(m_hbmNormal, false);
    }
    g_nHoverPaintState = 0;
  } else if (g_nHoverPaintState != 1) {
    // Going from 0 to 1 keeps later ticks from repainting the same look. m_bMoved stays set while
    // the cursor is inside, so the tick after it leaves reaches the branch above.
    ++g_nHoverPaintState;
    m_bHoverShown = true;
    if (m_nStyle == 20) {
      ShowBitmap(m_hbmHover, false);
    } else {
      win32::ClientDC dc(m_hWnd);
      DrawFrame(dc, client, ::GetSysColor(COLOR_BTNHIGHLIGHT), RGB(128, 128, 128));
      m_nEdgeCountdown = kEdgeTicks;
      DrawCaption(dc, band);
      if (m_nStyle == 30) ShowBitmap(m_hbmHover, false);
    }
  }
}
