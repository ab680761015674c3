/*
 * Sends mouse messages straight to a real popup window and repaints its children, then checks what
 * the message map handed to the typed handlers. The window records each mouse call in a list and
 * claims the colours of one chosen static control. The sends are synchronous, so a test can read
 * the list as soon as they return.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/mfc/MouseAndColorMessages.h"
#include "platform/win32/testing/WineTest.h"

// The mouse and control-colour entries of message maps, on real windows.
namespace {

class Pad : public CWnd {
 public:
  struct Event {
    UINT msg;
    UINT flags;
    CPoint point;
  };
  std::vector<Event> events;
  HWND paintedChild = nullptr;
  UINT kind = 0;

  Pad() {
    CreateEx(0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_BTNFACE)), "pad",
             WS_POPUP | WS_VISIBLE, RECT{50, 50, 250, 150}, nullptr, 0);
  }
  ~Pad() override { DestroyWindow(); }

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint p) { events.push_back({WM_MOUSEMOVE, flags, p}); }
  afx_msg void OnLButtonDown(UINT flags, CPoint p) { events.push_back({WM_LBUTTONDOWN, flags, p}); }
  afx_msg void OnLButtonUp(UINT flags, CPoint p) { events.push_back({WM_LBUTTONUP, flags, p}); }
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    // Until a test sets paintedChild no child matches it, so they get the default answer.
    if (wnd->m_hWnd != paintedChild) return reinterpret_cast<HBRUSH>(Default());
    kind = ctlColor;
    dc->SetBkColor(RGB(0, 0, 0));
    dc->SetTextColor(RGB(255, 255, 0));
    // A stock brush, so it needs no deleting.
    return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  }

  DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Pad, CWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
// clang-format on

TEST(MouseMessages, TypedFlagsAndSignedPoints) {
  Pad pad;
  pad.SendMessage(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(12, 34));
  // The -5 travels as the low word 0xFFFB; read without its sign it would arrive as 65531.
  pad.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 7));  // captured, left of the window
  pad.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, -9));
  ASSERT_EQ(pad.events.size(), 3u);
  EXPECT_EQ(pad.events[0].msg, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(pad.events[0].flags, static_cast<UINT>(MK_SHIFT));
  EXPECT_EQ(pad.events[0].point.x, 12);
  EXPECT_EQ(pad.events[0].point.y, 34);
  EXPECT_EQ(pad.events[1].msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(pad.events[1].point.x, -5);
  EXPECT_EQ(pad.events[2].point.y, -9);
}

TEST(CtlColor, ParentChoosesColoursOfOneChildOnly) {
  Pad pad;
  HWND black = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 60, 20, pad.m_hWnd,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
  HWND plain = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 40, 60, 20, pad.m_hWnd,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
  // Must be set before the redraw, since the parent is asked for colours while the children paint.
  pad.paintedChild = black;
  RedrawWindow(pad.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  wintest::PumpFor(50);
  auto pixel = [](HWND w) {
    HDC dc = GetDC(w);
    // The middle of a 60 by 20 child; with empty text it shows the background alone.
    COLORREF c = GetPixel(dc, 30, 10);
    ReleaseDC(w, dc);
    return c;
  };
  EXPECT_EQ(pixel(black), RGB(0, 0, 0));
  EXPECT_EQ(pad.kind, static_cast<UINT>(CTLCOLOR_STATIC));
  EXPECT_NE(pixel(plain), RGB(0, 0, 0));  // the default brush
}

}  // namespace
