#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "disk-reporter/controls/HoverButton.h"
#include "disk-reporter/mainwnd/CorvaniteDialog.h"
#include "disk-reporter/resources/resource.h"
#include "disk-reporter/settings/Settings.h"
#include "disk-reporter/tests/win/TestPointer.h"
#include "platform/win32/testing/WineTest.h"

// Hover buttons on real windows: the cursor is moved for real, looks are read
// back as the picture a static shows or as pixels of the button's edges.
namespace {

// The pointer goes only where each test puts it.
class HoverButton : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(moves_.Active()); }

 private:
  testpointer::OnlyTestMoves moves_;
};

HBITMAP Shown(const CHoverButton& b) {
  return reinterpret_cast<HBITMAP>(SendMessageA(b.PictureWindow(), STM_GETIMAGE, IMAGE_BITMAP, 0));
}

void MoveOnto(HWND wnd, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(wnd, &p);
  SetCursorPos(p.x, p.y);
  // The move counts once the system reports the cursor there.
  wintest::PumpUntil(
      [&] {
        POINT now;
        GetCursorPos(&now);
        return now.x == p.x && now.y == p.y;
      },
      500);
  PostMessageA(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

COLORREF Pixel(HWND wnd, int x, int y) {
  HDC dc = GetDC(wnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(wnd, dc);
  return c;
}

// A plain top-level window to put buttons on.
class Host : public CWnd {
 public:
  Host() {
    CreateEx(
        0, AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE)),
        "hover host", WS_POPUP | WS_VISIBLE | WS_BORDER, RECT{100, 100, 400, 260}, nullptr, 0);
  }
  ~Host() override { DestroyWindow(); }
};

TEST_F(HoverButton, PictureLooksAcrossNeighboursPressAndKeyboard) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  auto dlg = std::make_unique<CCorvaniteDialog>();
  ASSERT_TRUE(dlg->Create(IDD_CORVANITE));
  HWND wnd = dlg->m_hWnd;
  SetWindowPos(wnd, HWND_TOP, 200, 200, 0, 0, SWP_NOSIZE);
  wintest::PumpFor(80);
  CHoverButton& quit = dlg->QuitButton();
  EXPECT_EQ(quit.TimerId(), 1001u);
  EXPECT_EQ(GetDlgCtrlID(quit.PictureWindow()), 63534);
  EXPECT_TRUE(quit.TimerStarted());
  EXPECT_EQ(Shown(quit), quit.NormalPicture());
  ASSERT_NE(quit.NormalPicture(), nullptr);
  ASSERT_NE(quit.HoverPicture(), quit.NormalPicture());

  CWnd* settingsWnd = CWnd::FromHandlePermanent(GetDlgItem(wnd, IDC_SETTINGS));
  auto* settings = static_cast<CHoverButton*>(settingsWnd);
  ASSERT_NE(settings, nullptr);
  MoveOnto(quit.m_hWnd, 20, 6);
  POINT cur;
  GetCursorPos(&cur);
  RECT qr;
  GetWindowRect(quit.m_hWnd, &qr);
  ASSERT_TRUE(wintest::PumpUntil([&] { return Shown(quit) == quit.HoverPicture(); }, 1000))
      << "state " << int(g_nHoverPaintState) << " cursor " << cur.x << "," << cur.y << " button "
      << qr.left << "," << qr.top << " shown " << Shown(quit) << " normal " << quit.NormalPicture()
      << " hover " << quit.HoverPicture();
  EXPECT_EQ(g_nHoverPaintState, 1);
  // Repainted while the cursor rests on it (the first poll, a window moved
  // away): the hover look stays.
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  wintest::PumpFor(60);
  EXPECT_EQ(Shown(quit), quit.HoverPicture());
  // Straight onto the neighbour: one turns normal, the other hover (a tick
  // each; the bound leaves room for a loaded machine).
  MoveOnto(settings->m_hWnd, 20, 6);
  EXPECT_TRUE(wintest::PumpUntil(
      [&] {
        return Shown(quit) == quit.NormalPicture() && Shown(*settings) == settings->HoverPicture();
      },
      500));
  EXPECT_EQ(g_nHoverPaintState, 1);

  // Mouse press: the pushed picture. Keyboard selection (no press): hover.
  SendMessageA(settings->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 6));
  UpdateWindow(settings->m_hWnd);
  EXPECT_EQ(Shown(*settings), settings->PushedPicture());
  ReleaseCapture();
  SendMessageA(settings->m_hWnd, BM_SETSTATE, FALSE, 0);
  SendMessageA(settings->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 200));  // released outside
  UpdateWindow(settings->m_hWnd);
  EXPECT_EQ(Shown(*settings), settings->NormalPicture());
  SendMessageA(quit.m_hWnd, BM_SETSTATE, TRUE, 0);
  UpdateWindow(quit.m_hWnd);
  EXPECT_EQ(Shown(quit), quit.HoverPicture());
  SendMessageA(quit.m_hWnd, BM_SETSTATE, FALSE, 0);
  // A disabled button looks the same.
  EnableWindow(quit.m_hWnd, FALSE);
  InvalidateRect(quit.m_hWnd, nullptr, TRUE);
  UpdateWindow(quit.m_hWnd);
  EXPECT_EQ(Shown(quit), quit.NormalPicture());

  // Every picture is released with the window.
  HBITMAP pics[] = {quit.NormalPicture(), quit.HoverPicture(), quit.PushedPicture()};
  dlg->DestroyWindow();
  dlg.reset();
  for (HBITMAP p : pics) EXPECT_EQ(GetObjectType(p), 0u);
}

TEST_F(HoverButton, CaptionLookEdgesThroughTheStates) {
  Host host;
  wintest::PumpFor(50);
  CHoverButton button;
  RECT r = {10, 10, 110, 40};
  UINT id = button.PrepareLook(7, nullptr, nullptr, nullptr, r, 0);
  ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, &host, id));
  ASSERT_TRUE(button.StartHoverTimer());
  EXPECT_EQ(button.PictureWindow(), nullptr);  // style 0 has none
  HWND w = button.m_hWnd;
  MoveOnto(host.m_hWnd, 250, 120);  // away
  wintest::PumpFor(60);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(Pixel(w, 50, 0), face);

  // Hover: raised edge, top/left highlight, bottom/right grey.
  MoveOnto(w, 50, 15);
  ASSERT_TRUE(
      wintest::PumpUntil([&] { return Pixel(w, 50, 0) == GetSysColor(COLOR_BTNHIGHLIGHT); }, 1000));
  EXPECT_EQ(Pixel(w, 0, 15), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(Pixel(w, 50, 29), RGB(128, 128, 128));
  EXPECT_EQ(Pixel(w, 99, 15), RGB(128, 128, 128));
  EXPECT_EQ(button.EdgeCountdown(), 10);
  // Repainted while hovered: the raised edge is drawn again.
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(Pixel(w, 50, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(Pixel(w, 99, 15), RGB(128, 128, 128));

  // Selected (keyboard): sunken edge.
  SendMessageA(w, BM_SETSTATE, TRUE, 0);
  UpdateWindow(w);
  EXPECT_EQ(Pixel(w, 50, 0), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(Pixel(w, 50, 29), GetSysColor(COLOR_BTNHIGHLIGHT));
  SendMessageA(w, BM_SETSTATE, FALSE, 0);
  UpdateWindow(w);
  EXPECT_EQ(Pixel(w, 50, 0), face);

  // Leaving: the edge is gone and the shared state cleared.
  MoveOnto(w, 50, 15);
  wintest::PumpFor(60);
  MoveOnto(host.m_hWnd, 250, 120);
  ASSERT_TRUE(wintest::PumpUntil([&] { return g_nHoverPaintState == 0; }, 1000));
  wintest::PumpFor(60);
  EXPECT_EQ(Pixel(w, 50, 0), face);
  EXPECT_EQ(Pixel(w, 50, 29), face);
  button.DestroyWindow();
}

// After a click the cursor leaves without a mouse move over the button: the
// countdown erases the edge on the ticks outside, and stops at 0.
TEST_F(HoverButton, EdgeEraseCountdownAfterAClick) {
  Host host;
  CHoverButton button;
  RECT r = {10, 10, 110, 40};
  UINT id = button.PrepareLook(8, nullptr, nullptr, nullptr, r, 0);
  ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, &host, id));
  ASSERT_TRUE(button.StartHoverTimer());
  HWND w = button.m_hWnd;
  MoveOnto(w, 50, 15);
  ASSERT_TRUE(wintest::PumpUntil([] { return g_nHoverPaintState == 1; }, 1000));
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 15));
  UpdateWindow(w);
  EXPECT_EQ(button.EdgeCountdown(), 10);  // the sunken edge
  wintest::PumpFor(60);                   // ticks while pressed count nothing down
  EXPECT_EQ(button.EdgeCountdown(), 10);
  EXPECT_EQ(g_nHoverPaintState, 0);
  SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(50, 15));
  ReleaseCapture();
  wintest::PumpFor(60);  // inside: nothing erased
  EXPECT_EQ(button.EdgeCountdown(), 10);
  POINT away = {250, 120};
  ClientToScreen(host.m_hWnd, &away);
  SetCursorPos(away.x, away.y);  // no mouse move reaches the button
  ASSERT_TRUE(wintest::PumpUntil([&] { return button.EdgeCountdown() == 0; }, 1000));
  wintest::PumpFor(60);
  EXPECT_EQ(button.EdgeCountdown(), 0);
  EXPECT_EQ(Pixel(w, 50, 0), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Pixel(w, 50, 29), GetSysColor(COLOR_BTNFACE));
  button.DestroyWindow();
}

TEST_F(HoverButton, PictureAboveCaption) {
  Host host;
  CHoverButton button;
  RECT r = {10, 10, 79, 70};  // width 69: picture at 18..50
  UINT id = button.PrepareLook(11, MAKEINTRESOURCEA(IDB_DRIVE_CD_IN),
                               MAKEINTRESOURCEA(IDB_DRIVE_CD_OUT), nullptr, r, 30);
  ASSERT_TRUE(button.Create("Scan", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, &host, id));
  button.StartHoverTimer();
  MoveOnto(host.m_hWnd, 250, 120);
  wintest::PumpFor(60);
  ASSERT_NE(button.PictureWindow(), nullptr);
  EXPECT_EQ(GetDlgCtrlID(button.PictureWindow()), 64535 - 1011);
  auto pictureAt = [&] {
    RECT pr;
    GetWindowRect(button.PictureWindow(), &pr);
    MapWindowPoints(nullptr, button.m_hWnd, reinterpret_cast<POINT*>(&pr), 2);
    return POINT{pr.left, pr.top};
  };
  EXPECT_EQ(pictureAt().x, 18);
  EXPECT_EQ(pictureAt().y, 4);
  EXPECT_EQ(Shown(button), button.NormalPicture());  // the second picture
  EXPECT_NE(button.NormalPicture(), button.HoverPicture());
  EXPECT_EQ(button.PushedPicture(), nullptr);

  MoveOnto(button.m_hWnd, 30, 50);
  ASSERT_TRUE(wintest::PumpUntil([&] { return Shown(button) == button.HoverPicture(); }, 1000));
  // Pressed: hover picture and caption one pixel right and down.
  SendMessageA(button.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 50));
  UpdateWindow(button.m_hWnd);
  EXPECT_EQ(Shown(button), button.HoverPicture());
  EXPECT_EQ(pictureAt().x, 19);
  EXPECT_EQ(pictureAt().y, 5);
  EXPECT_EQ(Pixel(button.m_hWnd, 30, 0), GetSysColor(COLOR_3DDKSHADOW));
  SendMessageA(button.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(300, 300));  // released outside
  ReleaseCapture();
  UpdateWindow(button.m_hWnd);
  EXPECT_EQ(Shown(button), button.NormalPicture());
  EXPECT_EQ(pictureAt().x, 18);
  button.DestroyWindow();
}

// Caption and picture-above-caption buttons through every look: hover,
// repaint, press with ticks while pressed, release, keyboard selection,
// leaving with the edge erased, destruction.
void ExerciseCaptionButtons(Host& host) {
  for (int style : {0, 30}) {
    CHoverButton button;
    RECT r = {10, 10, 79, 70};
    const char* a = style == 30 ? MAKEINTRESOURCEA(IDB_DRIVE_CD_IN) : nullptr;
    const char* b = style == 30 ? MAKEINTRESOURCEA(IDB_DRIVE_CD_OUT) : nullptr;
    UINT id = button.PrepareLook(static_cast<UINT>(21 + style), a, b, nullptr, r, style);
    ASSERT_TRUE(button.Create("Scan", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, &host, id));
    ASSERT_TRUE(button.StartHoverTimer());
    HWND w = button.m_hWnd;
    MoveOnto(w, 30, 50);
    ASSERT_TRUE(wintest::PumpUntil([] { return g_nHoverPaintState == 1; }, 1000)) << style;
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 50));
    wintest::PumpFor(60);
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(30, 50));
    ReleaseCapture();
    SendMessageA(w, BM_SETSTATE, TRUE, 0);
    UpdateWindow(w);
    SendMessageA(w, BM_SETSTATE, FALSE, 0);
    UpdateWindow(w);
    MoveOnto(w, 30, 50);
    wintest::PumpFor(60);
    MoveOnto(host.m_hWnd, 250, 120);
    ASSERT_TRUE(wintest::PumpUntil([] { return g_nHoverPaintState == 0; }, 1000)) << style;
    wintest::PumpFor(300);  // the edge-erase countdown runs out
    button.DestroyWindow();
  }
}

TEST_F(HoverButton, CaptionButtonsReleaseEveryObjectTheyCreate) {
  Host host;
  ExerciseCaptionButtons(host);  // first use: the system's own objects and caches
  const std::string before = wintest::LiveGdiObjects();
  ExerciseCaptionButtons(host);
  wintest::PumpFor(50);
  EXPECT_EQ(wintest::LiveGdiObjects(), before);
}

int g_refusals = 0;
int g_calls = 0;
UINT_PTR WINAPI RefusingSetTimer(HWND w, UINT_PTR id, UINT ms, TIMERPROC p) {
  ++g_calls;
  if (g_refusals > 0) {
    --g_refusals;
    return 0;
  }
  return SetTimer(w, id, ms, p);
}

TEST_F(HoverButton, RefusedTimersAreRetriedABoundedNumberOfTimes) {
  Host host;
  CHoverButton::s_pfnSetTimer = &RefusingSetTimer;
  const struct {
    int refusals;
    bool started;
  } cases[] = {{3, true}, {1000, false}};
  for (const auto& c : cases) {
    CHoverButton button;
    RECT r = {10, 10, 60, 30};
    button.PrepareLook(9, nullptr, nullptr, nullptr, r, 0);
    ASSERT_TRUE(button.Create("x", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, &host, 9));
    g_refusals = c.refusals;
    g_calls = 0;
    EXPECT_EQ(button.StartHoverTimer(), c.started);
    EXPECT_LE(g_calls, 10);
    button.DestroyWindow();
  }
  CHoverButton::s_pfnSetTimer = &::SetTimer;
}

// A button whose timer stays refused goes on without hover looks: a stray
// timer message lights nothing that no tick would put out. When the mouse
// comes again the timer is asked for once more, and once granted the hover
// look comes and goes as usual.
TEST_F(HoverButton, RefusedTimerLeavesTheNormalLookUntilItIsGranted) {
  Host host;
  wintest::PumpFor(50);
  CHoverButton::s_pfnSetTimer = &RefusingSetTimer;
  CHoverButton button;
  RECT r = {10, 10, 110, 40};
  UINT id = button.PrepareLook(8, nullptr, nullptr, nullptr, r, 0);
  ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, &host, id));
  g_refusals = 1000;
  EXPECT_FALSE(button.StartHoverTimer());
  HWND w = button.m_hWnd;
  const COLORREF face = GetSysColor(COLOR_BTNFACE), lit = GetSysColor(COLOR_BTNHIGHLIGHT);
  g_calls = 0;
  MoveOnto(w, 50, 15);
  wintest::PumpFor(80);
  EXPECT_GT(g_calls, 0);  // asked again on the move
  EXPECT_FALSE(button.TimerStarted());
  SendMessageA(w, WM_TIMER, id + 1000, 0);
  UpdateWindow(w);
  EXPECT_EQ(Pixel(w, 50, 0), face);
  EXPECT_EQ(Pixel(w, 99, 15), face);

  g_refusals = 0;
  MoveOnto(w, 52, 15);
  ASSERT_TRUE(wintest::PumpUntil([&] { return button.TimerStarted(); }, 500));
  ASSERT_TRUE(wintest::PumpUntil([&] { return Pixel(w, 50, 0) == lit; }, 1000));
  MoveOnto(host.m_hWnd, 250, 120);
  EXPECT_TRUE(wintest::PumpUntil([&] { return Pixel(w, 50, 0) == face; }, 1000));
  button.DestroyWindow();
  CHoverButton::s_pfnSetTimer = &::SetTimer;
}

}  // namespace
