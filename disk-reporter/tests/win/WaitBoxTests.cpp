#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "disk-reporter/dialogs/ProgressDialog.h"
#include "disk-reporter/dialogs/WaitDialog.h"
#include "disk-reporter/resources/AnalysisResource.h"
#include "disk-reporter/tests/win/LargeFontsChild.h"
#include "disk-reporter/tests/win/TextFit.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/testing/WineTest.h"

// The wait and progress boxes as real modeless dialogs; the application's
// main window is a plain test window so the boxes find an owner.
namespace {

// Serves as the application's main window for its own lifetime. Only one may exist at a time,
// because the destructor sets the pointer to null and not to an earlier value.
class OwnerWindow {
 public:
  OwnerWindow() {
    wnd_.Attach(CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
    AfxGetApp()->m_pMainWnd = &wnd_;
  }
  ~OwnerWindow() {
    // The pointer is cleared before the window goes, so nothing can find a dead owner. Detach then
    // leaves wnd_ without a handle when it is destroyed in turn.
    AfxGetApp()->m_pMainWnd = nullptr;
    DestroyWindow(wnd_.Detach());
  }
  HWND hwnd() const { return wnd_.m_hWnd; }

 private:
  CWnd wnd_;
};

TEST(WaitBox, TextsBarAnimationAndScreenshot) {
  OwnerWindow owner;
  struct Case {
    char drive;
    WaitBoxMode mode;
    const char* text;
  } cases[] = {{'K', WAIT_SCAN, "Scanning all files and folders on volume K:\\"},
               {'D', WAIT_RESCAN, "Scanning all files and folders on volume D:\\"},
               {'Q', WAIT_DUPLICATES, "Looking for duplicate files on your system."}};
  for (const Case& c : cases) {
    CWaitDialog box(c.drive, c.mode);
    ASSERT_TRUE(box.Create());
    EXPECT_EQ(wintest::DlgItemText(box.m_hWnd, IDC_WAIT_TEXT), c.text);
    EXPECT_TRUE(IsWindowVisible(box.m_hWnd));
    EXPECT_TRUE(box.AnimationPlaying()) << "the clip opens and plays";
    RECT bar;
    GetWindowRect(box.Bar().m_hWnd, &bar);
    // Turns screen coordinates into the box's client coordinates, treating the RECT as two points.
    MapWindowPoints(nullptr, box.m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.left, 20);
    EXPECT_EQ(bar.top, 90);
    // SetProgress returns the position before the call: 0 at first, then 40.
    EXPECT_EQ(box.SetProgress(40), 0);
    EXPECT_EQ(box.SetProgress(70), 40);
    if (c.mode == WAIT_SCAN) {
      wintest::PumpFor(400);
      EXPECT_TRUE(wintest::SaveWindowShot(box.m_hWnd, "corvanite-wait-box"));
    }
    box.DestroyWindow();
  }
}

// A box disables its owner while open and enables it again on closing, but only if the owner was
// enabled when the box opened. Otherwise closing a box would wake a window that a modal loop still
// holds disabled.
TEST(WaitBox, OwnerIsGivenBackWhateverTheMode) {
  OwnerWindow owner;
  for (WaitBoxMode mode : {WAIT_SCAN, WAIT_RESCAN, WAIT_DUPLICATES}) {
    {
      CWaitDialog box('K', mode);
      ASSERT_TRUE(box.Create());
      EXPECT_EQ(box.Owner(), owner.hwnd());
      EXPECT_FALSE(IsWindowEnabled(owner.hwnd()));
      box.DestroyWindow();
      EXPECT_TRUE(IsWindowEnabled(owner.hwnd())) << int(mode);
    }
    // An owner already disabled (by a modal loop) is left as it was.
    EnableWindow(owner.hwnd(), FALSE);
    {
      CWaitDialog box('K', mode);
      ASSERT_TRUE(box.Create());
    }  // the destructor closes it
    EXPECT_FALSE(IsWindowEnabled(owner.hwnd()));
    // Puts the owner back for the next mode, whose first half expects an enabled one.
    EnableWindow(owner.hwnd(), TRUE);
  }
  CProgressDialog progress;
  ASSERT_TRUE(progress.Create());
  EXPECT_FALSE(IsWindowEnabled(owner.hwnd()));
  progress.DestroyWindow();
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
}

// A quit message taken out by a box's inner pump would be lost to the program's main loop. The box
// therefore posts it again with the same exit code, 7 here, and tells its caller to stop.
TEST(WaitBox, QuitMetWhilePumpingIsPostedAgain) {
  OwnerWindow owner;
  CWaitDialog box('K', WAIT_RESCAN);
  ASSERT_TRUE(box.Create());
  PostQuitMessage(7);
  bool running = true;
  box.SetProgress(10, &running);
  EXPECT_FALSE(running);
  MSG msg;
  // Also takes the message off the queue, so the second half starts without an old quit.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  box.DestroyWindow();

  CProgressDialog progress;
  ASSERT_TRUE(progress.Create());
  PostQuitMessage(3);
  progress.SetPos(5);
  EXPECT_TRUE(progress.m_bStop);  // the loop stops, then the program ends
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  progress.DestroyWindow();
}

TEST(ProgressBox, PercentTexts) {
  // Past the end the figure starts again: 150 of 0 to 100 gives 50 and 200 gives 0, while exactly
  // 100 stays 100. An empty range gives 0, with no division by zero.
  struct Case {
    int lower, upper, pos;
    int percent;
  } cases[] = {{0, 100, 0, 0},   {0, 100, 37, 37}, {0, 100, 100, 100}, {0, 100, 150, 50},
               {0, 100, 200, 0}, {10, 10, 10, 0},  {0, 200, 100, 50}};
  for (const Case& c : cases)
    EXPECT_EQ(CProgressDialog::Percent(c.lower, c.upper, c.pos), c.percent);

  OwnerWindow owner;
  CProgressDialog box;
  ASSERT_TRUE(box.Create());
  SetWindowTextA(box.m_hWnd, "Searching for duplicates...");
  box.SetRange(0, 100);
  box.SetStep(1);
  // The leading blank tells the starting text from the "0 %" that the first SetPos writes.
  EXPECT_EQ(wintest::DlgItemText(box.m_hWnd, IDC_PROGRESS_PERCENT), " 0 %");
  box.SetPos(0);
  EXPECT_EQ(wintest::DlgItemText(box.m_hWnd, IDC_PROGRESS_PERCENT), "0 %");
  box.SetPos(37);
  EXPECT_EQ(wintest::DlgItemText(box.m_hWnd, IDC_PROGRESS_PERCENT), "37 %");
  // The same position again does not rewrite the text.
  HWND percent = GetDlgItem(box.m_hWnd, IDC_PROGRESS_PERCENT);
  // Static because a lambda used as a window procedure cannot capture anything.
  static int s_setTexts = 0;
  static WNDPROC s_old = nullptr;
  // Counts the WM_SETTEXT messages that reach the control and passes everything on to its old
  // procedure.
  s_old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      percent, GWLP_WNDPROC,
      reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_SETTEXT) ++s_setTexts;
        return CallWindowProcA(s_old, w, m, wp, lp);
      })));
  box.SetPos(37);
  EXPECT_EQ(s_setTexts, 0);
  box.SetPos(100);
  EXPECT_EQ(s_setTexts, 1);
  EXPECT_EQ(wintest::DlgItemText(box.m_hWnd, IDC_PROGRESS_PERCENT), "100 %");
  EXPECT_EQ(box.Bar().GetPos(), 100);
  RECT bar;
  GetWindowRect(box.Bar().m_hWnd, &bar);
  MapWindowPoints(nullptr, box.m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.left, 23);
  EXPECT_EQ(bar.top, 60);
  box.SetPos(60);
  EXPECT_TRUE(wintest::SaveWindowShot(box.m_hWnd, "corvanite-progress-box"));
  // The control gets its own procedure back before the box is destroyed.
  SetWindowLongPtrA(percent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_old));
  box.DestroyWindow();
}

TEST(ProgressBox, EnterKeepsItOpenStopAndEscStopTheLoop) {
  OwnerWindow owner;
  // The loop of an operation: stops at the first SetPos after "Stop!".
  auto runLoop = [](CProgressDialog& box, const std::function<void(int)>& at) {
    int steps = 0;
    for (int i = 0; i <= 100; ++i) {
      at(i);
      box.SetPos(i);
      ++steps;
      if (box.m_bStop) break;
    }
    return steps;
  };
  {
    CProgressDialog box;
    ASSERT_TRUE(box.Create());
    HWND stop = GetDlgItem(box.m_hWnd, IDC_PROGRESS_STOP);
    const int steps = runLoop(box, [&](int i) {
      // Sent to the box and to a child; the later count of 11 shows that neither stopped the loop
      // at step 5.
      if (i == 5) {  // Enter on the box: nothing
        PostMessageA(box.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageA(GetDlgItem(box.m_hWnd, IDC_PROGRESS_PERCENT), WM_KEYDOWN, VK_RETURN, 0);
      }
      if (i == 10) {  // a click on "Stop!"
        PostMessageA(stop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageA(stop, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
      }
    });
    EXPECT_EQ(steps, 11);
    EXPECT_TRUE(IsWindow(box.m_hWnd));
    EXPECT_TRUE(IsWindowVisible(box.m_hWnd));
    box.DestroyWindow();
  }
  {
    CProgressDialog box;
    ASSERT_TRUE(box.Create());
    // The key is posted to whichever window has the focus, so the focus is set first.
    SetFocus(GetDlgItem(box.m_hWnd, IDC_PROGRESS_STOP));
    const int steps = runLoop(box, [&](int i) {
      if (i == 3) PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(steps, 4);
    // Stopping only ends the loop; the box stays on screen until it is destroyed.
    EXPECT_TRUE(IsWindowVisible(box.m_hWnd));
  }
  {
    CProgressDialog box;
    ASSERT_TRUE(box.Create());
    SetFocus(GetDlgItem(box.m_hWnd, IDC_PROGRESS_STOP));
    const int steps = runLoop(box, [&](int i) {
      if (i == 2) {  // the space bar on the focused button
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_SPACE, 0);
        PostMessageA(GetFocus(), WM_KEYUP, VK_SPACE, 0);
      }
    });
    EXPECT_EQ(steps, 3);
  }
}

}  // namespace

namespace {

// Empty when `bar` lies inside the frame of the group box around it, clear
// of the frame's lines as the group box draws them; else where it is not.
std::string BarOffFrame(HWND box, HWND bar) {
  RECT b;
  ::GetWindowRect(bar, &b);
  const POINT centre = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  HWND group = nullptr;
  for (HWND c = GetWindow(box, GW_CHILD); c && !group; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[16] = {};
    RECT r;
    GetClassNameA(c, cls, sizeof cls);
    GetWindowRect(c, &r);
    if (lstrcmpiA(cls, "Button") == 0 &&
        (GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX && PtInRect(&r, centre))
      group = c;
  }
  if (!group) return "the bar is in no group box";
  MapWindowPoints(nullptr, group, reinterpret_cast<POINT*>(&b), 2);
  const textfit::Printed frame(group);
  const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  auto line = [&](int x, int y) { return frame.At(x, y) != textfit::Printed::kBlank; };
  // The last line pixel before the bar and the first after it, across the
  // bar's middle each way.
  int top = -1, bottom = frame.Height(), left = -1, right = frame.Width();
  for (int y = 0; y < cy; ++y)
    if (line(cx, y)) top = y;
  for (int y = frame.Height() - 1; y > cy; --y)
    if (line(cx, y)) bottom = y;
  for (int x = 0; x < cx; ++x)
    if (line(x, cy)) left = x;
  for (int x = frame.Width() - 1; x > cx; --x)
    if (line(x, cy)) right = x;
  std::string off;
  if (top < 0 || bottom == frame.Height() || left < 0 || right == frame.Width())
    off += " not enclosed by the frame;";
  if (b.top <= top)
    off += " top " + std::to_string(b.top) + " on the line at " + std::to_string(top) + ";";
  if (b.bottom > bottom)
    off +=
        " bottom " + std::to_string(b.bottom) + " past the line at " + std::to_string(bottom) + ";";
  if (b.left <= left)
    off += " left " + std::to_string(b.left) + " on the line at " + std::to_string(left) + ";";
  if (b.right > right)
    off += " right " + std::to_string(b.right) + " past the line at " + std::to_string(right) + ";";
  return off;
}

// The boxes' texts show whole in the system's font, and their bars sit
// inside their frames, at 96 and at 120 dpi.
void CheckBoxTextsWhole(const std::string& suffix) {
  OwnerWindow owner;
  {
    CWaitDialog wait('K', WAIT_RESCAN);
    ASSERT_TRUE(wait.Create());
    EXPECT_EQ(textfit::CutTexts(wait.m_hWnd), std::vector<std::string>{});
    EXPECT_EQ(BarOffFrame(wait.m_hWnd, wait.Bar().m_hWnd), "");
    EXPECT_TRUE(wintest::SaveWindowShot(wait.m_hWnd, "corvanite-texts-wait-box" + suffix));
  }
  CProgressDialog progress;
  ASSERT_TRUE(progress.Create());
  SetWindowTextA(progress.m_hWnd, "Searching for duplicates...");
  progress.SetRange(0, 100);
  progress.SetPos(60);
  RedrawWindow(progress.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_EQ(textfit::CutTexts(progress.m_hWnd), std::vector<std::string>{});
  EXPECT_EQ(BarOffFrame(progress.m_hWnd, progress.Bar().m_hWnd), "");
  EXPECT_TRUE(wintest::SaveWindowShot(progress.m_hWnd, "corvanite-texts-progress-box" + suffix));
  progress.DestroyWindow();
}

TEST(BoxTexts, ShowWholeAtEitherFontSize) {
  AtBothFontSizes([](bool large) { CheckBoxTextsWhole(large ? "-large-fonts" : ""); });
}

}  // namespace
