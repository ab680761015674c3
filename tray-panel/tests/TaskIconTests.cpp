// TTaskIcon against a recording shell and against Wine's real notification
// area, and the panel's use of it.
#include <gtest/gtest.h>

#include <vector>

#include "tray-panel/ui/TaskIcon.h"
#include "tray-panel/tests/PanelTestSupport.h"

using namespace paneltest;
using lumibar::TTaskIcon;

namespace {

struct ShellCall {
  DWORD message;
  NOTIFYICONDATAA data;
};
std::vector<ShellCall> g_calls;
bool g_refuse = false;

BOOL WINAPI RecordingShell(DWORD message, PNOTIFYICONDATAA data) {
  g_calls.push_back({message, *data});
  return g_refuse ? FALSE : TRUE;
}

// Installs the recording shell for one test.
struct FakeShell {
  FakeShell() {
    g_calls.clear();
    g_refuse = false;
    TTaskIcon::ShellNotify = &RecordingShell;
  }
  ~FakeShell() { TTaskIcon::ShellNotify = &Shell_NotifyIconA; }
};

// A form to hold the icon's window.
struct Host {
  Host() : form(new vcl::TForm(nullptr)) { App(); }
  ~Host() { delete form; }
  vcl::TForm* form;
};

TEST(TaskIcon, ActiveAddsOnceAndOnlyWhenTheShellAccepts) {
  FakeShell shell;
  Host host;
  auto* icon = new TTaskIcon(host.form, host.form);
  icon->SetActive(true);
  icon->SetActive(true);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].message, static_cast<DWORD>(NIM_ADD));
  const NOTIFYICONDATAA& d = g_calls[0].data;
  EXPECT_EQ(d.cbSize, static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE));  // 88 bytes in 32-bit programs
  EXPECT_EQ(d.hWnd, icon->Handle());
  EXPECT_EQ(d.uFlags, 7u);
  EXPECT_EQ(d.uCallbackMessage, 0x0400u);
  EXPECT_TRUE(icon->Active());

  // A refused delete leaves it active; destroying an active icon removes it.
  g_refuse = true;
  icon->SetActive(false);
  EXPECT_TRUE(icon->Active());
  g_refuse = false;
  g_calls.clear();
  delete icon;
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].message, static_cast<DWORD>(NIM_DELETE));

  // A refused add leaves it inactive.
  icon = new TTaskIcon(host.form, host.form);
  g_refuse = true;
  icon->SetActive(true);
  EXPECT_FALSE(icon->Active());
}

TEST(TaskIcon, TipIsCutAndAlwaysTerminated) {
  FakeShell shell;
  Host host;
  auto* icon = new TTaskIcon(host.form, host.form);
  std::string longTip(100, 'x');
  for (size_t i = 0; i < longTip.size(); ++i) longTip[i] = static_cast<char>('a' + i % 26);
  icon->SetToolTip(longTip);
  EXPECT_TRUE(g_calls.empty());  // inactive: no shell call
  EXPECT_EQ(icon->ToolTip(), longTip.substr(0, 64));
  icon->SetActive(true);
  ASSERT_EQ(g_calls.size(), 1u);
  const char* tip = g_calls[0].data.szTip;
  EXPECT_EQ(std::string(tip), longTip.substr(0, 63));
  EXPECT_EQ(tip[63], '\0');
  // The same text again calls nothing; a new one modifies.
  icon->SetToolTip(longTip);
  EXPECT_EQ(g_calls.size(), 1u);
  icon->SetToolTip("C: 1,177");
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[1].message, static_cast<DWORD>(NIM_MODIFY));
  EXPECT_STREQ(g_calls[1].data.szTip, "C: 1,177");
}

TEST(TaskIcon, IdChangesModifyButDeleteUsesTheAddedId) {
  FakeShell shell;
  Host host;
  auto* icon = new TTaskIcon(host.form, host.form);
  icon->SetActive(true);
  icon->SetTaskIconID(5);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[1].message, static_cast<DWORD>(NIM_MODIFY));
  EXPECT_EQ(g_calls[1].data.uID, 5u);
  icon->SetActive(false);
  ASSERT_EQ(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[2].message, static_cast<DWORD>(NIM_DELETE));
  EXPECT_EQ(g_calls[2].data.uID, 0u);
}

TEST(TaskIcon, ShellNotificationsBecomeEvents) {
  FakeShell shell;
  Host host;
  auto* icon = new TTaskIcon(host.form, host.form);
  int clicks = 0, doubles = 0, rights = 0;
  vcl::TMouseButton button = vcl::TMouseButton::Left;
  int rx = -1, ry = -1;
  icon->OnClick = [&] { ++clicks; };
  icon->OnDblClick = [&] { ++doubles; };
  icon->OnRightClick = [&](vcl::TMouseButton b, vcl::TShiftState, int x, int y) {
    ++rights;
    button = b;
    rx = x;
    ry = y;
  };
  HWND w = icon->Handle();
  SendMessageA(w, WM_USER, 0, WM_LBUTTONUP);
  SendMessageA(w, WM_USER, 0, WM_LBUTTONDBLCLK);
  SendMessageA(w, WM_USER, 0, WM_LBUTTONUP);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(doubles, 1);
  // Another identifier is not this icon.
  SendMessageA(w, WM_USER, 3, WM_LBUTTONUP);
  EXPECT_EQ(clicks, 2);
  SetCursorPos(300, 200);
  POINT pt;
  GetCursorPos(&pt);
  SendMessageA(w, WM_USER, 0, WM_RBUTTONUP);
  EXPECT_EQ(rights, 1);
  EXPECT_EQ(button, vcl::TMouseButton::Right);
  EXPECT_EQ(rx, pt.x);
  EXPECT_EQ(ry, pt.y);
  // After an id change the notifications are matched against the new id.
  icon->SetTaskIconID(4);
  SendMessageA(w, WM_USER, 0, WM_LBUTTONUP);
  SendMessageA(w, WM_USER, 4, WM_LBUTTONUP);
  EXPECT_EQ(clicks, 3);
}

TEST(TaskIcon, RealNotificationAreaAddsChangesAndRemoves) {
  Host host;
  auto* icon = new TTaskIcon(host.form, host.form);
  vcl::TIcon picture;
  ASSERT_TRUE(picture.LoadFromResource(1, 16));
  icon->SetIcon(picture);
  icon->SetToolTip("12,345 +678 1024+512");
  icon->SetActive(true);
  EXPECT_TRUE(icon->Active());
  // The shell knows it: a second add of the same icon is refused, a modify accepted.
  NOTIFYICONDATAA d{};
  d.cbSize = NOTIFYICONDATAA_V1_SIZE;
  d.hWnd = icon->Handle();
  d.uID = 0;
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &d));
  // Wine's notification area lives in the virtual desktop's taskbar, when shown.
  if (HWND tray = FindWindowA("Shell_TrayWnd", nullptr)) {
    wintest::PumpFor(300);
    wintest::SaveWindowShot(tray, "tray-icon");
  }
  d.uFlags = NIF_TIP;
  lstrcpynA(d.szTip, "changed", sizeof d.szTip);
  EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
  icon->SetToolTip(std::string(80, 'y'));
  icon->SetActive(false);
  EXPECT_FALSE(icon->Active());
  // Gone: modifying it now fails.
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &d));
}

// ---- the panel's use of the icon -------------------------------------------------

TEST(PanelIcon, StartMinimisedAndNotOnTop) {
  FakeShell shell;
  struct {
    const char* minimized;
    const char* onTop;
    bool visibleAfterTick, iconAfterTick, visibleAfterClick, iconAfterClick;
  } cases[] = {
      {"1", "1", false, true, true, false},
      {"0", "0", true, true, true, true},
      {"1", "0", false, true, true, true},
      {"0", "1", true, false, true, false},
  };
  for (const auto& c : cases) {
    SeedSettings({{"Drives", "S"},
                  {"StartMinimized", c.minimized},
                  {"StayAlwaysOnTop", c.onTop},
                  {"Clever", "1"}});
    auto f = MakePanel();
    // The first tick, 100 ms after creation.
    ASSERT_TRUE(wintest::PumpUntil([&] { return f->Timer1->Interval() == 5000; }, 2000));
    f->Timer1->SetEnabled(false);
    std::string label = std::string("minimized ") + c.minimized + " on top " + c.onTop;
    EXPECT_EQ(IsWindowVisible(f->Handle()) != FALSE, c.visibleAfterTick) << label;
    EXPECT_EQ(f->TaskIcon1->Active(), c.iconAfterTick) << label;
    EXPECT_FALSE(IsWindowVisible(App().Handle())) << label;
    // Minimised panels never follow the window in front until they come back.
    if (*c.minimized == '1') {
      EXPECT_FALSE(f->Timer2->Enabled()) << label;
    }
    f->TaskIcon1RightClick(vcl::TMouseButton::Right, 0, 10, 10);
    EXPECT_EQ(IsWindowVisible(f->Handle()) != FALSE, c.visibleAfterClick) << label;
    EXPECT_EQ(f->TaskIcon1->Active(), c.iconAfterClick) << label;
    EXPECT_EQ(f->Timer2->Enabled(), *c.onTop == '1') << label;
    f->Timer2->SetEnabled(false);
  }
}

TEST(PanelIcon, ThePanelNeverHidesWithoutAnIcon) {
  FakeShell shell;
  SeedSettings({{"Drives", "S"}, {"StartMinimized", "1"}});
  g_refuse = true;
  auto f = MakePanel();
  ASSERT_TRUE(wintest::PumpUntil([&] { return f->Timer1->Interval() == 5000; }, 2000));
  f->Timer1->SetEnabled(false);
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
  EXPECT_FALSE(f->TaskIcon1->Active());
  f->Minimize1Click();
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
  g_refuse = false;
  f->Minimize1Click();
  EXPECT_FALSE(IsWindowVisible(f->Handle()));
  EXPECT_TRUE(f->TaskIcon1->Active());

  // The shell started again: the icon is added anew.
  g_calls.clear();
  SendMessageA(f->Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].message, static_cast<DWORD>(NIM_ADD));
  EXPECT_FALSE(IsWindowVisible(f->Handle()));

  // It starts again and refuses the icon: the hidden panel shows itself, and
  // the icon counts as gone (the next minimise adds it anew).
  g_refuse = true;
  SendMessageA(f->Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
  EXPECT_FALSE(f->TaskIcon1->Active());
  g_refuse = false;
  g_calls.clear();
  f->Minimize1Click();
  ASSERT_FALSE(g_calls.empty());
  EXPECT_EQ(g_calls[0].message, static_cast<DWORD>(NIM_ADD));
  EXPECT_FALSE(IsWindowVisible(f->Handle()));
}

}  // namespace
