#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <thread>

#include "disk-reporter/mainwnd/CaptionLook.h"
#include "disk-reporter/mainwnd/CorvaniteDialog.h"
#include "disk-reporter/tests/win/MainWindowFixture.h"
#include "disk-reporter/tests/win/TestPointer.h"
#include "platform/win32/testing/WineTest.h"

// The main window's own caption bar on the real window, read back from the
// screen of Wine's virtual desktop.
namespace {

COLORREF ScreenPixel(int x, int y) {
  HDC dc = GetDC(nullptr);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(nullptr, dc);
  return c;
}

// A pixel of the caption bar, in caption-bar coordinates.
COLORREF BarPixel(const CCorvaniteDialog& dlg, int x, int y) {
  RECT w;
  GetWindowRect(dlg.m_hWnd, &w);
  const RECT bar = dlg.CaptionBarRect();
  return ScreenPixel(w.left + bar.left + x, w.top + bar.top + y);
}

std::string Hex(COLORREF c) {
  char s[16];
  wsprintfA(s, "%06lx", static_cast<unsigned long>(c));
  return s;
}

// The bands' colours in the bottom row (below the icon and the title).
void ExpectBands(const CCorvaniteDialog& dlg, bool active, const char* what) {
  const RECT bar = dlg.CaptionBarRect();
  const int y = bar.bottom - bar.top - 1;
  const COLORREF base = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  const auto bands = caption::CaptionBands(base, active);
  for (int x : {50, 51, 122, 124, 208, 312, 450}) {
    const COLORREF want = bands[static_cast<std::size_t>((x - 50) / 2)];
    EXPECT_EQ(Hex(BarPixel(dlg, x, y)), Hex(want)) << what << " x=" << x;
  }
  EXPECT_EQ(Hex(BarPixel(dlg, 49, y)), Hex(base)) << what;
}

// Every `step`th pixel of an area of the caption bar, as text.
std::string PixelBlock(const CCorvaniteDialog& dlg, const RECT& area, int step = 1) {
  wintest::PumpFor(40);  // the window's drawing reaches the screen
  std::string s;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; x += step) s += Hex(BarPixel(dlg, x, y));
  return s;
}

std::unique_ptr<CCorvaniteDialog> OpenActiveMainWindow() {
  auto dlg = OpenMainWindow();
  SetForegroundWindow(dlg->m_hWnd);
  wintest::PumpFor(100);
  return dlg;
}

class CaptionBar : public ::testing::Test {
 protected:
  void SetUp() override { StoreSettings(kFixtures, kCfg); }
};

TEST_F(CaptionBar, ActiveAndInactiveLooksOnTheScreen) {
  auto dlg = OpenActiveMainWindow();
  HWND wnd = dlg->m_hWnd;
  ASSERT_TRUE(dlg->CaptionActive());
  ASSERT_TRUE(wintest::SaveWindowShot(wnd, "corvanite-caption-active"));
  ExpectBands(*dlg, true, "active");
  const RECT bar = dlg->CaptionBarRect();
  RECT w;
  GetWindowRect(wnd, &w);
  EXPECT_EQ(bar.left, GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(bar.top, GetSystemMetrics(SM_CYDLGFRAME));
  EXPECT_EQ(bar.right, w.right - w.left - GetSystemMetrics(SM_CXDLGFRAME));
  // Released button faces: both drawn as the system draws a caption button.
  const RECT close = dlg->CloseButtonRect(), min = dlg->MinButtonRect();
  EXPECT_EQ(close.right, bar.right - bar.left - 4);
  EXPECT_EQ(min.right, close.right - (close.left - min.left));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(Hex(BarPixel(*dlg, close.left + 2, close.bottom - 3)), Hex(face));
  EXPECT_EQ(Hex(BarPixel(*dlg, min.left + 2, close.top + 3)), Hex(face));

  // Another window active: the inactive look.
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 300,
                               200, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(other);
  wintest::PumpFor(100);
  EXPECT_FALSE(dlg->CaptionActive());
  ASSERT_TRUE(wintest::SaveWindowShot(wnd, "corvanite-caption-inactive"));
  ExpectBands(*dlg, false, "inactive");
  DestroyWindow(other);
  SetForegroundWindow(wnd);
  wintest::PumpFor(100);
  EXPECT_TRUE(dlg->CaptionActive());

  // While a box opened from the window is up it counts as inactive, even
  // when told it is active.
  wintest::MessageBoxCatcher catcher;
  bool inactiveMeanwhile = false;
  catcher.onShow = [&](HWND box) {
    // Out of the way of the caption.
    SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT br, wr;
    GetWindowRect(box, &br);
    GetWindowRect(wnd, &wr);
    if (br.bottom > wr.top) SetWindowPos(wnd, nullptr, wr.left, br.bottom + 5, 0, 0,
                                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    wintest::PumpFor(100);
    SendMessageA(wnd, WM_NCACTIVATE, TRUE, 0);
    inactiveMeanwhile = !dlg->CaptionActive();
    ExpectBands(*dlg, false, "under a box");
  };
  dlg->MessageBox("a box", nullptr, MB_OK);
  EXPECT_TRUE(inactiveMeanwhile);
  dlg->DestroyWindow();
}

TEST_F(CaptionBar, TheWindowTextNeverReachesTheCaption) {
  auto dlg = OpenActiveMainWindow();
  HWND wnd = dlg->m_hWnd;
  const RECT bar = dlg->CaptionBarRect();
  auto row = [&] { return PixelBlock(*dlg, {0, 0, 300, bar.bottom - bar.top}, 3); };
  const std::string before = row();
  SetWindowTextA(wnd, "Some other text that is rather long");
  wintest::PumpFor(50);
  EXPECT_EQ(wintest::WindowText(wnd), "Some other text that is rather long");
  EXPECT_EQ(row(), before);
  SetWindowTextA(wnd, CCorvaniteDialog::kTitle);
  dlg->DestroyWindow();
}

TEST_F(CaptionBar, NewSystemColoursRebuildBothLooks) {
  auto dlg = OpenActiveMainWindow();
  HWND wnd = dlg->m_hWnd;
  const INT which[] = {COLOR_ACTIVECAPTION};
  const COLORREF old[] = {GetSysColor(COLOR_ACTIVECAPTION)};
  const RECT bar = dlg->CaptionBarRect();
  const int y = bar.bottom - bar.top - 1;
  const struct {
    COLORREF base, at50, at208, at450;
    const char* shot;
  } looks[] = {{RGB(0, 0, 128), RGB(0, 1, 129), RGB(0, 80, 208), RGB(0, 132, 208),
                "corvanite-caption-navy"},
               {RGB(128, 0, 0), RGB(129, 1, 0), RGB(208, 80, 0), RGB(208, 132, 0), nullptr}};
  for (const auto& l : looks) {
    SetSysColors(1, which, &l.base);  // the system sends WM_SYSCOLORCHANGE
    SendMessageA(wnd, WM_SYSCOLORCHANGE, 0, 0);
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    wintest::PumpFor(50);
    EXPECT_EQ(Hex(BarPixel(*dlg, 50, y)), Hex(l.at50));
    EXPECT_EQ(Hex(BarPixel(*dlg, 208, y)), Hex(l.at208));
    EXPECT_EQ(Hex(BarPixel(*dlg, 450, y)), Hex(l.at450));
    if (l.shot) wintest::SaveWindowShot(wnd, l.shot);
  }
  SetSysColors(1, which, old);
  SendMessageA(wnd, WM_SETTINGCHANGE, 0, 0);
  RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  wintest::PumpFor(50);
  ExpectBands(*dlg, true, "colours back");
  dlg->DestroyWindow();
}

// The screen point of a button's centre, and a client point there.
POINT ButtonScreenPoint(const CCorvaniteDialog& dlg, const RECT& b) {
  RECT w;
  GetWindowRect(dlg.m_hWnd, &w);
  return {w.left + GetSystemMetrics(SM_CXDLGFRAME) + (b.left + b.right) / 2,
          w.top + GetSystemMetrics(SM_CYDLGFRAME) + (b.top + b.bottom) / 2};
}

LPARAM ClientLParam(HWND wnd, POINT screen) {
  ScreenToClient(wnd, &screen);
  return MAKELPARAM(screen.x, screen.y);
}

TEST_F(CaptionBar, ButtonsPressTrackAndRelease) {
  auto dlg = OpenActiveMainWindow();
  HWND wnd = dlg->m_hWnd;
  const RECT close = dlg->CloseButtonRect(), min = dlg->MinButtonRect();
  const POINT onClose = ButtonScreenPoint(*dlg, close);
  const POINT off = {onClose.x - 200, onClose.y + 60};
  // Every pixel of the close button, released.
  auto face = [&] { return PixelBlock(*dlg, close); };
  const std::string released = face();

  // Pressed, dragged off (pops up), back (down again), released off: nothing.
  SendMessageA(wnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(onClose.x, onClose.y));
  EXPECT_EQ(dlg->PushedCaptionButton(), 2);
  EXPECT_EQ(GetCapture(), wnd);
  EXPECT_NE(face(), released);
  ASSERT_TRUE(wintest::SaveWindowShot(wnd, "corvanite-caption-close-pushed"));
  SendMessageA(wnd, WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(wnd, off));
  EXPECT_EQ(dlg->PushedCaptionButton(), 0);
  EXPECT_EQ(face(), released);
  SendMessageA(wnd, WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(wnd, onClose));
  EXPECT_EQ(dlg->PushedCaptionButton(), 2);
  SendMessageA(wnd, WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(wnd, off));
  SendMessageA(wnd, WM_LBUTTONUP, 0, ClientLParam(wnd, off));
  EXPECT_EQ(dlg->PushedCaptionButton(), 0);
  EXPECT_NE(GetCapture(), wnd);
  EXPECT_TRUE(IsWindowVisible(wnd));
  // A later move onto the button does not push it: the press is over.
  SendMessageA(wnd, WM_MOUSEMOVE, 0, ClientLParam(wnd, onClose));
  EXPECT_EQ(dlg->PushedCaptionButton(), 0);

  // Pressed on minimise and released on close: nothing either.
  const POINT onMin = ButtonScreenPoint(*dlg, min);
  SendMessageA(wnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(onMin.x, onMin.y));
  EXPECT_EQ(dlg->PushedCaptionButton(), 1);
  SendMessageA(wnd, WM_LBUTTONUP, 0, ClientLParam(wnd, onClose));
  EXPECT_TRUE(IsWindowVisible(wnd));
  EXPECT_FALSE(IsIconic(wnd));

  // Minimise released on itself: hidden (minimised, parked, no poll).
  SendMessageA(wnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(onMin.x, onMin.y));
  SendMessageA(wnd, WM_LBUTTONUP, 0, ClientLParam(wnd, onMin));
  EXPECT_TRUE(IsIconic(wnd));
  EXPECT_TRUE(dlg->PollStopped());
  SendMessageA(wnd, WM_COMMAND, ID_RESTORE, 0);
  wintest::PumpFor(50);

  // Close pressed and released on itself: the dialog ends as with Cancel.
  const POINT onClose2 = ButtonScreenPoint(*dlg, close);
  SendMessageA(wnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(onClose2.x, onClose2.y));
  SendMessageA(wnd, WM_LBUTTONUP, 0, ClientLParam(wnd, onClose2));
  wintest::PumpFor(50);
  EXPECT_FALSE(IsWindowVisible(wnd));
  dlg->DestroyWindow();
}

TEST_F(CaptionBar, APressOutsideTheButtonsMovesTheWindow) {
  const testpointer::OnlyTestMoves moves;
  ASSERT_TRUE(moves.Active());
  auto dlg = OpenActiveMainWindow();
  HWND wnd = dlg->m_hWnd;
  RECT before;
  GetWindowRect(wnd, &before);
  const int x = before.left + 250, y = before.top + GetSystemMetrics(SM_CYDLGFRAME) + 8;
  SetCursorPos(x, y);
  wintest::PumpFor(50);
  // The system's move loop runs inside the press: the input comes from
  // another thread while this one pumps.
  std::thread input([x, y] {
    auto send = [](DWORD flags, int dx, int dy) {
      INPUT in = {};
      in.type = INPUT_MOUSE;
      in.mi.dx = dx;
      in.mi.dy = dy;
      in.mi.dwFlags = flags;
      SendInput(1, &in, sizeof in);
      Sleep(60);
    };
    send(MOUSEEVENTF_LEFTDOWN, 0, 0);
    for (int i = 1; i <= 4; ++i) {
      SetCursorPos(x + 10 * i, y + 5 * i);
      Sleep(60);
    }
    send(MOUSEEVENTF_LEFTUP, 0, 0);
  });
  wintest::PumpFor(800);
  input.join();
  wintest::PumpFor(100);
  RECT after;
  GetWindowRect(wnd, &after);
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 20);
  EXPECT_EQ(dlg->PushedCaptionButton(), 0);
  EXPECT_TRUE(IsWindowVisible(wnd));
  dlg->DestroyWindow();
}

TEST_F(CaptionBar, RepaintsAndRebuildsReleaseWhatTheyCreate) {
  auto exercise = [] {
    auto dlg = OpenMainWindow();
    HWND wnd = dlg->m_hWnd;
    for (int i = 0; i < 100; ++i) {
      SendMessageA(wnd, WM_NCPAINT, 0, 0);
      SendMessageA(wnd, WM_NCACTIVATE, i % 2, 0);
      if (i % 10 == 0) SendMessageA(wnd, WM_SYSCOLORCHANGE, 0, 0);
      if (i % 25 == 0) SetWindowTextA(wnd, CCorvaniteDialog::kTitle);
    }
    dlg->DestroyWindow();
    dlg.reset();
    wintest::PumpFor(30);
  };
  exercise();  // first use: the system's own objects and caches
  const std::string before = wintest::LiveGdiObjects();
  exercise();
  EXPECT_EQ(wintest::LiveGdiObjects(), before);
}

}  // namespace
