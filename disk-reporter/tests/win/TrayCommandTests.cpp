#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "disk-reporter/mainwnd/CorvaniteDialog.h"
#include "disk-reporter/mainwnd/Messages.h"
#include "disk-reporter/resources/resource.h"
#include "disk-reporter/tests/win/MainWindowFixture.h"
#include "platform/mfc/NotifyIcon.h"
#include "platform/win32/testing/WineTest.h"

// The main window's notification-area icon, its two menus and its commands,
// on the real window. The shell's icon calls are recorded through the seam
// (a bare virtual display may have no notification area); one test makes
// the real calls.
namespace {

// The structure is copied whole, so a test can look at it after the caller has changed or
// destroyed its own.
struct IconCall {
  DWORD message;
  NOTIFYICONDATAA data;
};
std::vector<IconCall> g_iconCalls;
// Answers TRUE so the window goes on as if the shell had taken the icon.
BOOL WINAPI RecordIconCall(DWORD message, PNOTIFYICONDATAA data) {
  g_iconCalls.push_back({message, *data});
  return TRUE;
}

struct TimerCall {
  UINT_PTR id;
  UINT ms;
};
std::vector<TimerCall> g_timerCalls;
// Passes the call on, so a real timer exists and a later KillTimer can show whether it is still
// running.
UINT_PTR WINAPI RecordTimer(HWND w, UINT_PTR id, UINT ms, TIMERPROC proc) {
  g_timerCalls.push_back({id, ms});
  return SetTimer(w, id, ms, proc);
}

int CountIconCalls(DWORD message) {
  int n = 0;
  for (const auto& c : g_iconCalls) n += c.message == message;
  return n;
}

// Timers with other ids are recorded too, but do not count here.
int CountPollStarts() {
  int n = 0;
  for (const auto& c : g_timerCalls) n += c.id == CCorvaniteDialog::kPollTimer;
  return n;
}

class TrayCommands : public ::testing::Test {
 protected:
  // The recorders must be in place before a test opens the window, or the first icon add and poll
  // start would be missed.
  void SetUp() override {
    g_iconCalls.clear();
    g_timerCalls.clear();
    mfc::g_pfnShellNotifyIcon = &RecordIconCall;
    CCorvaniteDialog::s_pfnSetTimer = &RecordTimer;
  }
  // Both pointers outlive the test, so the real calls go back for whatever runs next in this
  // process.
  void TearDown() override {
    mfc::g_pfnShellNotifyIcon = &::Shell_NotifyIconA;
    CCorvaniteDialog::s_pfnSetTimer = &::SetTimer;
  }
};

// A popup menu shown by the code under test, seen from inside its tracking
// loop: its items, its default item and its place; then it is closed.
struct ShownMenu {
  bool shown = false;
  std::vector<std::pair<UINT, std::string>> items;
  // The same value GetMenuDefaultItem gives for a menu without a default item.
  UINT defaultItem = static_cast<UINT>(-1);
  RECT rect = {};
};
// Points at a local of WhileMenuShown and is set only while that function runs.
ShownMenu* g_watch = nullptr;

// Returns without stopping the timer while no popup is visible, so the next tick tries again.
// "#32768" is the system's window class for menus.
VOID CALLBACK WatchMenu(HWND, UINT, UINT_PTR id, DWORD) {
  HWND popup = FindWindowA("#32768", nullptr);
  if (!g_watch || !popup || !IsWindowVisible(popup)) return;
  // The popup is only a window; MN_GETHMENU asks it for the menu handle behind it.
  HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
  if (!menu) return;
  g_watch->shown = true;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    g_watch->items.emplace_back(GetMenuItemID(menu, i), text);
  }
  // TRUE asks for the position of the default item, not its command id.
  g_watch->defaultItem = GetMenuDefaultItem(menu, TRUE, 0);
  GetWindowRect(popup, &g_watch->rect);
  // The timer stops before the menu closes, so a further tick cannot append the items a second
  // time.
  KillTimer(nullptr, id);
  EndMenu();
}

// `show` has to block in the menu's loop, because that loop is what dispatches the timer. If no
// menu opens and `show` returns, `shown` stays false and the caller's assertion reports it.
ShownMenu WhileMenuShown(const std::function<void()>& show) {
  ShownMenu m;
  g_watch = &m;
  // Without a window SetTimer ignores the id it is given and returns a new one, which is needed to
  // kill it.
  UINT_PTR t = SetTimer(nullptr, 0, 50, &WatchMenu);
  show();
  // Needed when no menu appeared; after a normal run the callback has already killed the timer and
  // this call does nothing.
  KillTimer(nullptr, t);
  g_watch = nullptr;
  return m;
}

using Items = std::vector<std::pair<UINT, std::string>>;
// Compared item by item with ids, order and ampersands; {0, ""} is a separator, which has no id
// and no text.
const Items kMainMenu = {{ID_HIDE, "Hide Corvanite"}, {0, ""},
                         {IDC_ABOUT, "&About Corvanite..."}, {ID_FIND_DUPLICATES, "Find duplicates..."},
                         {0, ""}, {IDC_SETTINGS, "&Settings..."}, {0, ""}, {IDOK, "E&xit"}};
const Items kTrayMenu = {{ID_RESTORE, "&Restore"}, {IDC_ABOUT, "&About Corvanite..."}, {0, ""},
                         {IDC_SETTINGS, "&Settings..."}, {ID_FIND_DUPLICATES, "Find duplicates..."},
                         {0, ""}, {IDOK, "E&xit"}};

TEST_F(TrayCommands, MenuResourcesHoldTheItemsInOrder) {
  const struct {
    UINT id;
    const char* popup;
    const Items* items;
  } menus[] = {{IDR_MAIN_MENU, nullptr, &kMainMenu}, {IDR_TRAY_MENU, "&Tray", &kTrayMenu}};
  for (const auto& m : menus) {
    // LoadMenuA returns a bar whose first entry is the popup, so the title is read from the bar
    // and the items from submenu 0.
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m.id));
    ASSERT_TRUE(bar) << m.id;
    char title[32] = {};
    GetMenuStringA(bar, 0, title, sizeof title, MF_BYPOSITION);
    if (m.popup) {
      EXPECT_STREQ(title, m.popup);
    }
    HMENU popup = GetSubMenu(bar, 0);
    ASSERT_TRUE(popup);
    Items items;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      char text[64] = {};
      GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      items.emplace_back(GetMenuItemID(popup, i), text);
    }
    EXPECT_EQ(items, *m.items) << m.id;
    // Destroys the popup as well, since it is attached to the bar.
    DestroyMenu(bar);
  }
}

TEST_F(TrayCommands, IconAddedByWindowModeAndDeletedAtTheEnd) {
  const struct {
    std::uint32_t mode;
    bool added;
  } cases[] = {{SHOW_TASKBAR_ONLY, false},
               {SHOW_TRAY_ONLY, true},
               {SHOW_TASKBAR_AND_TRAY, true},
               {3, false}};
  // The first shell's layout (up to a 64-character tip): 88 bytes in the
  // 32-bit program, 104 in the 64-bit test build.
  const UINT kFirstShellSize = sizeof(void*) == 4 ? 88 : 104;
  for (const auto& c : cases) {
    g_iconCalls.clear();
    StoreSettings(kFixtures, kCfg | c.mode);
    auto dlg = OpenMainWindow();
    HWND wnd = dlg->m_hWnd;
    ASSERT_EQ(CountIconCalls(NIM_ADD), c.added ? 1 : 0) << c.mode;
    const NOTIFYICONDATAA& d = dlg->TrayIconData();
    EXPECT_EQ(d.cbSize, kFirstShellSize);
    EXPECT_EQ(d.hWnd, wnd);
    EXPECT_EQ(d.uID, 103u);
    EXPECT_EQ(d.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(d.uCallbackMessage, 103u);
    EXPECT_TRUE(d.hIcon);
    EXPECT_STREQ(d.szTip, "Corvanite");
    if (c.added) {
      EXPECT_EQ(g_iconCalls[0].data.cbSize, kFirstShellSize);
    }
    // A restarted shell gets the icon again, when there is one.
    SendMessageA(wnd, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_EQ(CountIconCalls(NIM_ADD), c.added ? 2 : 0) << c.mode;
    EXPECT_EQ(CountIconCalls(NIM_DELETE), 0);
    dlg->DestroyWindow();
    dlg.reset();
    ASSERT_EQ(CountIconCalls(NIM_DELETE), 1) << c.mode;
    EXPECT_EQ(g_iconCalls.back().data.uID, 103u);
  }
}

TEST_F(TrayCommands, RealNotificationAreaTakesAndLosesTheIcon) {
  // Replaces the recorder that SetUp installed, and must do so before the window opens and adds
  // its icon.
  mfc::g_pfnShellNotifyIcon = &::Shell_NotifyIconA;
  StoreSettings(kFixtures, kCfg | SHOW_TRAY_ONLY);
  auto dlg = OpenMainWindow();
  // A copy, which stays usable after the dialog is gone and whose flags can change without
  // touching the dialog's own.
  NOTIFYICONDATAA d = dlg->TrayIconData();
  // Known to the shell: a second add is refused, a change of tip taken.
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &d));
  d.uFlags = NIF_TIP;
  EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
  // The picture is an extra: without a taskbar window the checks still run.
  if (HWND tray = FindWindowA("Shell_TrayWnd", nullptr)) {
    wintest::PumpFor(300);
    wintest::SaveWindowShot(tray, "corvanite-tray-icon");
  }
  dlg->DestroyWindow();
  dlg.reset();
  // The shell knows an icon by window and id, so a refused change shows that the pair is gone.
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &d));
}

TEST_F(TrayCommands, HideParksTheWindowAndRestoreStartsThePollAgain) {
  StoreSettings(kFixtures, kCfg | SHOW_TASKBAR_AND_TRAY);
  auto dlg = OpenMainWindow();
  HWND wnd = dlg->m_hWnd;
  RECT before;
  GetWindowRect(wnd, &before);
  SendMessageA(wnd, WM_COMMAND, ID_HIDE, 0);
  EXPECT_TRUE(IsIconic(wnd));
  EXPECT_TRUE(dlg->PollStopped());
  EXPECT_FALSE(KillTimer(wnd, CCorvaniteDialog::kPollTimer));  // it was killed
  RECT r;
  GetWindowRect(wnd, &r);
  EXPECT_EQ(r.left, 3000);
  EXPECT_EQ(r.top, 3000);
  // Leaves only what the restore starts, so entry 0 below can be taken as the poll timer.
  g_timerCalls.clear();
  SendMessageA(wnd, WM_COMMAND, ID_RESTORE, 0);
  EXPECT_FALSE(IsIconic(wnd));
  EXPECT_FALSE(dlg->PollStopped());
  ASSERT_EQ(CountPollStarts(), 1);
  EXPECT_EQ(g_timerCalls[0].ms, 1000u);  // the stored interval of 1 s
  // Success proves that the recorded start left a live timer.
  EXPECT_TRUE(KillTimer(wnd, CCorvaniteDialog::kPollTimer));

  // Restored by its taskbar button (no Restore command): the poll starts too.
  SendMessageA(wnd, WM_COMMAND, ID_HIDE, 0);
  g_timerCalls.clear();
  // No command is sent here, so the poll has to start from the change of window state itself.
  ShowWindow(wnd, SW_RESTORE);
  EXPECT_EQ(CountPollStarts(), 1);
  EXPECT_TRUE(KillTimer(wnd, CCorvaniteDialog::kPollTimer));

  // Hidden, then "E&xit" (the dialog's OK): the window ends, the stored place stays.
  SendMessageA(wnd, WM_COMMAND, ID_HIDE, 0);
  SendMessageA(wnd, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindowVisible(wnd));
  dlg->DestroyWindow();
  // The parked position of 3000 must not have been saved over the stored one.
  EXPECT_EQ(StoredDword("WinPosX"), 6000u);
}

TEST_F(TrayCommands, IconCallbackForEachMouseMessage) {
  StoreSettings(kFixtures, kCfg | SHOW_TRAY_ONLY);
  auto dlg = OpenMainWindow();
  HWND wnd = dlg->m_hWnd;
  SendMessageA(wnd, WM_COMMAND, ID_HIDE, 0);
  // Another icon id, or a message the icon does not answer: nothing.
  for (auto [id, mouse] : {std::pair<WPARAM, LPARAM>{104, WM_LBUTTONDBLCLK},
                           {103, WM_MOUSEMOVE}, {103, WM_RBUTTONDOWN}, {103, WM_LBUTTONDOWN}}) {
    // wParam carries the icon id and lParam the mouse message; 0 means not handled, against 1 for
    // the double click below.
    EXPECT_EQ(SendMessageA(wnd, WM_TRAY_NOTIFY, id, mouse), 0);
    EXPECT_TRUE(IsIconic(wnd)) << id << " " << mouse;
  }
  // Left button up: brought forward, still hidden.
  SendMessageA(wnd, WM_TRAY_NOTIFY, 103, WM_LBUTTONUP);
  EXPECT_TRUE(IsIconic(wnd));
  // Double click: restored, polling again.
  g_timerCalls.clear();
  EXPECT_EQ(SendMessageA(wnd, WM_TRAY_NOTIFY, 103, WM_LBUTTONDBLCLK), 1);
  EXPECT_FALSE(IsIconic(wnd));
  EXPECT_EQ(CountPollStarts(), 1);
  // Right button up: the "&Tray" menu at the cursor with "&Restore" as its default.
  SetCursorPos(200, 150);
  wintest::PumpFor(100);  // the desktop's own pointer news first
  // Read back rather than taken as 200, 150, so the comparison holds wherever the pointer really
  // ended up.
  POINT cursor;
  GetCursorPos(&cursor);
  ShownMenu m = WhileMenuShown([&] { SendMessageA(wnd, WM_TRAY_NOTIFY, 103, WM_RBUTTONUP); });
  ASSERT_TRUE(m.shown);
  EXPECT_EQ(m.items, kTrayMenu);
  // Position 0 is "&Restore" in kTrayMenu.
  EXPECT_EQ(m.defaultItem, 0u);
  EXPECT_EQ(m.rect.left, cursor.x);
  EXPECT_EQ(m.rect.top, cursor.y);
  dlg->DestroyWindow();
}

TEST_F(TrayCommands, ContextMenuFromMouseAndKeyboard) {
  StoreSettings(kFixtures, kCfg);
  auto dlg = OpenMainWindow();
  HWND wnd = dlg->m_hWnd;
  ShownMenu m = WhileMenuShown([&] {
    // Both coordinates are -1 when the menu is asked for from the keyboard, so the window chooses
    // the place: 5 pixels in from its client corner.
    SendMessageA(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(-1, -1));
  });
  ASSERT_TRUE(m.shown);
  EXPECT_EQ(m.items, kMainMenu);
  POINT origin = {0, 0};
  ClientToScreen(wnd, &origin);
  EXPECT_EQ(m.rect.left, origin.x + 5);
  EXPECT_EQ(m.rect.top, origin.y + 5);
  // The pause must be over once the menu has closed.
  EXPECT_FALSE(dlg->HoverPaused());
  m = WhileMenuShown([&] {
    // With a real point the menu opens exactly there, in screen coordinates.
    SendMessageA(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(120, 110));
  });
  ASSERT_TRUE(m.shown);
  EXPECT_EQ(m.rect.left, 120);
  EXPECT_EQ(m.rect.top, 110);
  dlg->DestroyWindow();
}

// Changes the globals as a settings change would, then calls the follow-up directly. In the table
// the message is expected where the mode moves to or from 1: 0 to 2 adds an icon silently, while 2
// to 1 keeps the icon and shows the message.
TEST_F(TrayCommands, FollowUpAfterSettingsOnTheRealWindow) {
  const struct {
    std::uint32_t start, now;
    int adds, deletes;
    bool message;
  } cases[] = {{0, 1, 1, 0, true}, {0, 2, 1, 0, false}, {1, 0, 0, 1, true},
               {2, 1, 0, 0, true}, {0, 0, 0, 0, false}};
  for (const auto& c : cases) {
    StoreSettings(kFixtures, kCfg | c.start);
    auto dlg = OpenMainWindow();
    // Drops the icon add and the poll start of the opening, which are not under test.
    g_iconCalls.clear();
    g_timerCalls.clear();
    // Only the two mode bits are replaced; the other flags keep their stored values.
    g_dwCfgVal1 = (g_dwCfgVal1 & ~3u) | c.now;
    g_nInterval = 7;
    // Must exist before the follow-up runs, since a message box would otherwise wait for a user.
    wintest::MessageBoxCatcher catcher;
    dlg->ApplySettingsFollowUp();
    EXPECT_EQ(CountIconCalls(NIM_ADD), c.adds) << c.start << c.now;
    EXPECT_EQ(CountIconCalls(NIM_DELETE), c.deletes) << c.start << c.now;
    ASSERT_EQ(CountPollStarts(), 1);
    EXPECT_EQ(g_timerCalls[0].ms, 7000u);
    ASSERT_EQ(catcher.Boxes().size(), c.message ? 1u : 0u) << c.start << c.now;
    if (c.message) {
      EXPECT_EQ(catcher.Boxes()[0].text,
                "Changes will take affect the next\r\ntime you start Corvanite.");
      EXPECT_EQ(catcher.Boxes()[0].caption, "reporter_tests");
      EXPECT_EQ(catcher.Boxes()[0].icon, static_cast<UINT>(MB_ICONINFORMATION));
    }
    // An interval out of range is never used as it stands.
    g_timerCalls.clear();
    g_nInterval = 0;
    catcher.QueueAnswer(IDOK);
    dlg->ApplySettingsFollowUp();
    // at() throws when no timer was recorded, so the test fails instead of reading past the end.
    EXPECT_EQ(g_timerCalls.at(0).ms, 1000u);
    dlg->DestroyWindow();
  }
}

// Whether top-level window `a` lies above `b`.
bool Above(HWND a, HWND b) {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == a) return true;
    if (w == b) return false;
  }
  return false;
}

// The icon's clicks while the About box or the Settings window is up bring
// that box forward, never the main window below it (which would then hide
// the box until it is clicked).
TEST_F(TrayCommands, TheIconsClicksBringAnOpenModalBoxForward) {
  StoreSettings(kFixtures, kCfg | SHOW_TASKBAR_AND_TRAY);
  auto dlg = OpenMainWindow();
  HWND wnd = dlg->m_hWnd;
  SetForegroundWindow(wnd);
  wintest::PumpFor(100);
  const struct {
    const char* name;
    UINT command;
  } cases[] = {{"about", IDC_ABOUT}, {"settings", IDC_SETTINGS}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wintest::MessageBoxCatcher catcher;
    catcher.Ignore(wnd);
    HWND box = nullptr;
    ShownMenu menu;
    std::vector<std::string> seen;
    catcher.answerFor = [&](HWND b, const wintest::MessageBoxCatcher::Box&) {
      if (box) return -1;  // activated again: it is being answered already
      box = b;
      auto look = [&](const char* click) {
        seen.push_back(std::string(click) +
                       (GetForegroundWindow() == b ? ": box foreground" : ": main foreground") +
                       (Above(b, wnd) ? ", box above" : ", main above"));
      };
      menu = WhileMenuShown(
          [&] { SendMessageA(wnd, WM_TRAY_NOTIFY, CCorvaniteDialog::kTrayIconId, WM_RBUTTONUP); });
      wintest::PumpFor(50);
      look("right");
      wintest::SaveWindowShot(GetDesktopWindow(),
                              std::string("corvanite-tray-menu-over-") + c.name);
      SendMessageA(wnd, WM_TRAY_NOTIFY, CCorvaniteDialog::kTrayIconId, WM_LBUTTONUP);
      wintest::PumpFor(50);
      look("left");
      return IDCANCEL;
    };
    SendMessageA(wnd, WM_COMMAND, c.command, 0);
    EXPECT_TRUE(menu.shown);
    EXPECT_EQ(menu.items, kTrayMenu);
    EXPECT_EQ(seen, (std::vector<std::string>{"right: box foreground, box above",
                                              "left: box foreground, box above"}));
    // Without a box the main window itself comes forward.
    wintest::PumpFor(50);
    SetForegroundWindow(GetDesktopWindow());
    SendMessageA(wnd, WM_TRAY_NOTIFY, CCorvaniteDialog::kTrayIconId, WM_LBUTTONUP);
    wintest::PumpFor(50);
    EXPECT_EQ(GetForegroundWindow(), wnd);
  }
  dlg->DestroyWindow();
}

}  // namespace
