#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "disk-reporter/dialogs/Prop1.h"
#include "disk-reporter/dialogs/Prop2.h"
#include "disk-reporter/dialogs/Prop3.h"
#include "disk-reporter/dialogs/Prop4.h"
#include "disk-reporter/dialogs/SettingsDialog.h"
#include "disk-reporter/resources/SettingsResource.h"
#include "disk-reporter/mainwnd/CorvaniteDialog.h"
#include "disk-reporter/mainwnd/Messages.h"
#include "disk-reporter/resources/resource.h"
#include "disk-reporter/settings/Settings.h"
#include "disk-reporter/tests/win/LargeFontsChild.h"
#include "disk-reporter/tests/win/MainWindowFixture.h"
#include "disk-reporter/tests/win/TestPointer.h"
#include "disk-reporter/tests/win/TextFit.h"
#include "disk-reporter/volumes/SizeText.h"
#include "disk-reporter/volumes/VolumeList.h"
#include "platform/mfc/NotifyIcon.h"
#include "platform/win32/testing/WineTest.h"

// The real Settings window, run modally in-process against the real registry
// of the test prefix; each test drives it from a timer inside its modal loop.
namespace {

struct Stored {
  DWORD rev, interval, drives, x, y, cfg;
};
const char* const kNames[] = {"Rev", "Interval", "Drives", "WinPosX", "WinPosY", "CfgVal1"};

void Store(const Stored& s) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  const DWORD values[] = {s.rev, s.interval, s.drives, s.x, s.y, s.cfg};
  for (int i = 0; i < 6; ++i)
    RegSetValueExA(key, kNames[i], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&values[i]), 4);
  RegCloseKey(key);
}

Stored Read() {
  DWORD v[6] = {};
  for (int i = 0; i < 6; ++i) {
    DWORD size = 4;
    if (RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, kNames[i], RRF_RT_REG_DWORD, nullptr, &v[i],
                     &size) != ERROR_SUCCESS)
      v[i] = 0xDEADBEEF;
  }
  return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

::testing::AssertionResult SameStore(const Stored& a, const Stored& b) {
  const DWORD x[] = {a.rev, a.interval, a.drives, a.x, a.y, a.cfg};
  const DWORD y[] = {b.rev, b.interval, b.drives, b.x, b.y, b.cfg};
  for (int i = 0; i < 6; ++i)
    if (x[i] != y[i])
      return ::testing::AssertionFailure()
             << kNames[i] << ": 0x" << std::hex << x[i] << " != 0x" << y[i];
  return ::testing::AssertionSuccess();
}

// Steps run one after another from a thread timer, each in a later turn of
// the dialog's own modal loop; the last closes the window. A window still
// open a few seconds after the last step fails the test and is ended.
using Step = std::function<void(CSettingsDialog&)>;
struct Script {
  CSettingsDialog* dlg = nullptr;
  bool seen = false;  // the window was found open once
  std::vector<Step> steps;
  std::size_t next = 0;
  DWORD gapMs = 40;
  UINT_PTR timer = 0;
  int overdue = 0;
};
Script* g_script = nullptr;

// The Settings window open on this thread, or nullptr.
CSettingsDialog* OpenSettingsWindow() {
  HWND w = FindWindowA("#32770", "Settings - Corvanite");
  return w ? dynamic_cast<CSettingsDialog*>(CWnd::FromHandlePermanent(w)) : nullptr;
}

VOID CALLBACK ScriptTick(HWND, UINT, UINT_PTR id, DWORD) {
  Script& s = *g_script;
  KillTimer(nullptr, id);
  s.timer = 0;
  if (!s.dlg) s.dlg = OpenSettingsWindow();
  if (!s.dlg) {
    // Not open yet (opened by the main window): look again.
    if (!s.seen) s.timer = SetTimer(nullptr, 0, s.gapMs, &ScriptTick);
    return;
  }
  s.seen = true;
  if (!s.dlg->m_hWnd || !IsWindow(s.dlg->m_hWnd)) return;
  if (s.next < s.steps.size()) {
    s.steps[s.next++](*s.dlg);
  } else if (++s.overdue > 3000 / static_cast<int>(s.gapMs)) {
    ADD_FAILURE() << "the Settings window is still open after the last step";
    s.dlg->EndDialog(IDABORT);
    return;
  }
  s.timer = SetTimer(nullptr, 0, s.gapMs, &ScriptTick);
}

// Runs `steps` in the Settings window that `open` opens (and runs modally).
void WhileOpen(const std::function<void()>& open, std::vector<Step> steps) {
  Script s;
  s.steps = std::move(steps);
  g_script = &s;
  s.timer = SetTimer(nullptr, 0, s.gapMs, &ScriptTick);
  open();
  if (s.timer) KillTimer(nullptr, s.timer);
  g_script = nullptr;
  EXPECT_TRUE(s.seen) << "no Settings window opened";
  EXPECT_EQ(s.next, s.steps.size()) << "steps left when the window closed";
}

INT_PTR RunModal(CSettingsDialog& dlg, std::vector<Step> steps, DWORD gapMs = 40) {
  Script s;
  s.dlg = &dlg;
  s.steps = std::move(steps);
  s.gapMs = gapMs;
  g_script = &s;
  s.timer = SetTimer(nullptr, 0, gapMs, &ScriptTick);
  INT_PTR r = dlg.DoModal();
  if (s.timer) KillTimer(nullptr, s.timer);
  g_script = nullptr;
  EXPECT_EQ(s.next, s.steps.size()) << "steps left when the window closed";
  return r;
}

// Opens the window on `stored`, runs `steps`, closes it with Esc (the
// keyboard's own key) unless a step already did, and returns the store.
Stored Visit(const Stored& stored, std::vector<Step> steps) {
  Store(stored);
  steps.push_back([](CSettingsDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL); });
  {
    CSettingsDialog dlg;
    RunModal(dlg, std::move(steps));
  }
  return Read();
}

void Show(CSettingsDialog& d, int page) { d.Sheet().SetActivePage(page); }
// The control `id` of page `page` (shown first, so its window exists).
HWND PageItem(CSettingsDialog& d, int page, int id) {
  Show(d, page);
  return GetDlgItem(d.Sheet().GetPage(page)->m_hWnd, id);
}
void Click(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }
// The trackbar moved, and the page's 50 ms timer given the time to read it.
void MoveTrackbar(CSettingsDialog& d, int pos) {
  d.Polling().m_ctlSlider.SetPos(pos);
  EXPECT_TRUE(wintest::PumpUntil([pos] { return g_nInterval == pos; }, 3000)) << pos;
}

RECT ClientRectIn(HWND w, HWND parent) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string ClassOf(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

int Checked(HWND page, int id) {
  return static_cast<int>(SendMessageA(GetDlgItem(page, id), BM_GETCHECK, 0, 0));
}

constexpr Stored kStart = {6, 2, 0xF0, 120, 130, CFG_KEEP_SUBST | CFG_DELETE_DIRECT};

class SettingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Store(kStart);
    LoadSaveSettings(2, 0xFFFFFFFC, 0);
    g_VolumeList.BuildVolumeList();
    ASSERT_TRUE(g_VolumeList.m_bIsNT);  // Wine reports an NT system
  }
};

TEST_F(SettingsWindow, FourPagesWithTheirControlsIdsAndTexts) {
  std::vector<Step> steps;
  steps.push_back([](CSettingsDialog& d) {
    HWND w = d.m_hWnd;
    EXPECT_EQ(wintest::WindowText(w), "Settings - Corvanite");
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_SYSMENU);
    EXPECT_FALSE(d.LargeFonts());
    // The close button: a hover button with id 1 at its pixel rectangle.
    HWND close = GetDlgItem(w, IDOK);
    ASSERT_EQ(close, d.CloseButton().m_hWnd);
    EXPECT_EQ(wintest::WindowText(close), "&Close");
    RECT cr = ClientRectIn(close, w);
    EXPECT_EQ(cr.left, 291);
    EXPECT_EQ(cr.top, 303);
    EXPECT_EQ(cr.right, 361);
    EXPECT_EQ(cr.bottom, 326);
    // The sheet: a child at the frame's corner less 7 pixels, a tab stop
    // that holds controls, no buttons of its own.
    HWND sheet = d.Sheet().m_hWnd;
    ASSERT_TRUE(sheet);
    EXPECT_EQ(GetParent(sheet), w);
    const LONG style = GetWindowLongA(sheet, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_TRUE(GetWindowLongA(sheet, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    RECT frame = ClientRectIn(GetDlgItem(w, IDC_SHEET_FRAME), w);
    RECT sr = ClientRectIn(sheet, w);
    EXPECT_EQ(sr.left, frame.left - 7);
    EXPECT_EQ(sr.top, frame.top - 7);
    for (int id : {IDOK, IDCANCEL, 0x3021, IDHELP}) {
      HWND b = GetDlgItem(sheet, id);
      if (b) {
        EXPECT_FALSE(IsWindowVisible(b)) << id;
      }
    }
    // Tabs in order, with their blanks.
    HWND tab = d.Sheet().GetTabControl();
    ASSERT_EQ(TabCtrl_GetItemCount(tab), 4);
    const char* tabs[] = {"  Polling  ", "  Volumes  ", "  Window  ", "  Miscellaneous  "};
    for (int i = 0; i < 4; ++i) {
      char text[64] = {};
      TCITEMA item = {};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
      EXPECT_STREQ(text, tabs[i]);
    }
    // Only the first page has a window yet.
    EXPECT_TRUE(d.Polling().m_hWnd);
    EXPECT_FALSE(d.Volumes().m_hWnd);
    EXPECT_FALSE(d.Window().m_hWnd);
    EXPECT_FALSE(d.Miscellaneous().m_hWnd);
    EXPECT_EQ(d.Sheet().GetActiveIndex(), 0);
  });
  steps.push_back([](CSettingsDialog& d) {
    HWND p = d.Polling().m_hWnd;
    HWND slider = GetDlgItem(p, IDC_INTERVAL_SLIDER);
    EXPECT_EQ(ClassOf(slider), "msctls_trackbar32");
    const LONG style = GetWindowLongA(slider, GWL_STYLE);
    EXPECT_EQ(style & (TBS_BOTH | TBS_NOTICKS), TBS_BOTH | TBS_NOTICKS);
    EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMIN, 0, 0), 1);
    EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), 180);
    EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 2);
    EXPECT_EQ(wintest::DlgItemText(p, IDC_INTERVAL_TEXT), "Every 2 seconds.");
    EXPECT_EQ(GetWindowLongA(GetDlgItem(p, IDC_INTERVAL_TEXT), GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
    EXPECT_TRUE(wintest::SaveWindowShot(d.m_hWnd, "corvanite-settings-polling"));
    Show(d, 1);
  });
  steps.push_back([](CSettingsDialog& d) {
    HWND p = d.Volumes().m_hWnd;
    ASSERT_TRUE(p);
    for (int n = 0; n < 26; ++n) {
      HWND box = GetDlgItem(p, Prop2::kDriveIds[n]);
      ASSERT_TRUE(box) << n;
      const char name[] = {static_cast<char>('A' + n), ':', 0};
      EXPECT_EQ(wintest::WindowText(box), name);
      EXPECT_EQ(GetWindowLongA(box, GWL_STYLE) & (BS_TYPEMASK | WS_TABSTOP),
                BS_AUTOCHECKBOX | WS_TABSTOP);
      EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), n >= 4 && n <= 7 ? BST_CHECKED : 0) << name;
    }
    EXPECT_TRUE(wintest::SaveWindowShot(d.m_hWnd, "corvanite-settings-volumes"));
    Show(d, 2);
  });
  steps.push_back([](CSettingsDialog& d) {
    HWND p = d.Window().m_hWnd;
    ASSERT_TRUE(p);
    const std::pair<int, const char*> radios[] = {
        {IDC_TASKBAR_ONLY, "Taskbar only (normal)"},
        {IDC_TRAY_ONLY, "System tray only"},
        {IDC_TASKBAR_AND_TRAY, "Both taskbar and system tray"}};
    for (const auto& [id, text] : radios) {
      HWND r = GetDlgItem(p, id);
      EXPECT_EQ(wintest::WindowText(r), text);
      EXPECT_EQ(GetWindowLongA(r, GWL_STYLE) & BS_TYPEMASK, BS_AUTORADIOBUTTON);
      EXPECT_EQ(SendMessageA(r, BM_GETCHECK, 0, 0), id == IDC_TASKBAR_ONLY ? BST_CHECKED : 0);
    }
    EXPECT_TRUE(wintest::SaveWindowShot(d.m_hWnd, "corvanite-settings-window"));
    Show(d, 3);
  });
  steps.push_back([](CSettingsDialog& d) {
    HWND p = d.Miscellaneous().m_hWnd;
    ASSERT_TRUE(p);
    const struct {
      int id;
      const char* caption;
      const char* tip;
    } boxes[] = {
        {1084, "Use more eager search for lost or temporary files",
         "Look for recent history files, temporary *.gid files etc."},
        {1076, "Show physical allocated swap space (file size)",
         "Show file size of the current swap file on disk"},
        {1077, "Show disk free in graphical pie ",
         "Free space appears as a white sector in the pie"},
        {1082, "Include Windows folder/files in duplicate list (danger!)",
         "Check to search in Windows folder, *.dll, *.sys, *.vxd, *.386 and *.drv"},
        {1088, "Detect CD volumes instead of ignoring them",
         "Check to include CDROMs or writers to list of volumes"},
        {1083, "Don't delete to Recycle Bin during file delete",
         "Override Windows settings and use own deletion"},
        {1033, "Don't convert to MB, GB below digital limit",
         "Check to disable Windows round-off for sizes"},
        {1085, "Don't ignore virtual volumes (i.e. subst'ed)",
         "Enabled won't make Corvanite ignore SUBST volumes"},
        {1086, "Don't convert \"UPPER\" to \"Upper\" folder names",
         "Enable this to show real file name"},
        {1087, "Don't detect network mapped devices",
         "To ignore network devices, check this option"},
        {1089, "Don't prefer Norton DiskDoctor in Analysis Window",
         "When checked, Corvanite will not start Norton DiskDoctor"},
    };
    int lastTop = -1;
    for (const auto& b : boxes) {
      HWND box = GetDlgItem(p, b.id);
      ASSERT_TRUE(box) << b.id;
      EXPECT_EQ(wintest::WindowText(box), b.caption);
      EXPECT_EQ(GetWindowLongA(box, GWL_STYLE) & (BS_TYPEMASK | WS_TABSTOP),
                BS_AUTOCHECKBOX | WS_TABSTOP);
      const RECT r = ClientRectIn(box, p);
      EXPECT_GT(r.top, lastTop) << b.id;  // top to bottom
      lastTop = r.top;
      CWnd* wrapper = CWnd::FromHandle(box);
      EXPECT_EQ(d.Miscellaneous().m_ctlToolTip.GetText(wrapper).str(), b.tip) << b.id;
    }
    EXPECT_EQ(d.Miscellaneous().m_ctlToolTip.GetToolCount(), 11);
    // Stored 0x140: "Don't delete ..." and "Don't ignore virtual ..." checked.
    EXPECT_EQ(SendMessageA(GetDlgItem(p, 1083), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(GetDlgItem(p, 1085), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(GetDlgItem(p, 1084), BM_GETCHECK, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(p, 1076)));  // NT
    EXPECT_TRUE(wintest::SaveWindowShot(d.m_hWnd, "corvanite-settings-misc"));
  });
  Stored after = Visit(kStart, std::move(steps));
  EXPECT_TRUE(SameStore(after, kStart));
}

}  // namespace

namespace {

TEST_F(SettingsWindow, OpeningShowsTheStoredValues) {
  const struct {
    DWORD interval, drives, cfg;
    int radio;  // checked radio button
  } cases[] = {
      {1, 0x0, 0x0, IDC_TASKBAR_ONLY},
      {180, 0x3FFFFFF, 0x1 | CFG_EAGER_JUNK_SEARCH | CFG_NO_NORTON, IDC_TRAY_ONLY},
      {45, 0x2000001, 0x2 | 0x7FFC, IDC_TASKBAR_AND_TRAY},
      {7, 0xFFFFFFFC, 0x3 | CFG_EXACT_UNITS | CFG_DETECT_CD, IDC_TRAY_ONLY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cfg);
    const Stored stored = {6, c.interval, c.drives, 10, 20, c.cfg};
    Stored after =
        Visit(stored, {[&](CSettingsDialog& d) {
                HWND p1 = d.Polling().m_hWnd;
                EXPECT_EQ(SendMessageA(GetDlgItem(p1, IDC_INTERVAL_SLIDER), TBM_GETPOS, 0, 0),
                          static_cast<LRESULT>(c.interval));
                EXPECT_EQ(wintest::DlgItemText(p1, IDC_INTERVAL_TEXT),
                          std::string(Prop1::IntervalText(static_cast<int>(c.interval))));
                Show(d, 1);
                for (int n = 0; n < 26; ++n)
                  EXPECT_EQ(Checked(d.Volumes().m_hWnd, Prop2::kDriveIds[n]),
                            (c.drives >> n) & 1 ? BST_CHECKED : BST_UNCHECKED)
                      << n;
                Show(d, 2);
                for (int id : {IDC_TASKBAR_ONLY, IDC_TRAY_ONLY, IDC_TASKBAR_AND_TRAY})
                  EXPECT_EQ(Checked(d.Window().m_hWnd, id), id == c.radio ? BST_CHECKED : 0) << id;
                Show(d, 3);
                for (const auto& o : Prop4::kOptionBoxes) {
                  const bool set = (c.cfg & o.bit) && o.bit != CFG_SWAP_FILE_SIZE;  // NT
                  EXPECT_EQ(Checked(d.Miscellaneous().m_hWnd, o.id), set ? BST_CHECKED : 0) << o.id;
                }
              }});
    const Stored expected = {6,  c.interval, c.drives,
                             10, 20,         c.cfg & ~static_cast<DWORD>(CFG_SWAP_FILE_SIZE)};
    EXPECT_TRUE(SameStore(after, expected));
  }
}

TEST_F(SettingsWindow, TheTextFollowsTheTrackbarWithin50Ms) {
  const int positions[] = {1, 180, 45, 2};
  std::vector<Step> steps;
  for (int pos : positions) {
    steps.push_back([pos](CSettingsDialog& d) {
      MoveTrackbar(d, pos);

      EXPECT_EQ(g_nInterval, pos);
      EXPECT_EQ(wintest::DlgItemText(d.Polling().m_hWnd, IDC_INTERVAL_TEXT),
                std::string(Prop1::IntervalText(pos)));
    });
  }
  Visit(kStart, std::move(steps));
  EXPECT_EQ(std::string(Prop1::IntervalText(1)), "Every 1 second.");
  EXPECT_EQ(std::string(Prop1::IntervalText(2)), "Every 2 seconds.");
  EXPECT_EQ(std::string(Prop1::IntervalText(180)), "Every 180 seconds.");
}

// One control used; after closing, the store holds exactly that change.
TEST_F(SettingsWindow, EachControlStoresItsValueWhenTheWindowCloses) {
  struct Case {
    const char* what;
    std::function<void(CSettingsDialog&)> use;
    Stored expected;
  };
  const Stored s = kStart;
  auto with = [&](DWORD interval, DWORD drives, DWORD cfg) {
    return Stored{6, interval, drives, s.x, s.y, cfg};
  };
  std::vector<Case> cases;
  for (int n = 0; n < 26; ++n)
    cases.push_back({"drive box",
                     [n](CSettingsDialog& d) { Click(PageItem(d, 1, Prop2::kDriveIds[n])); },
                     with(2, s.drives ^ (1u << n), s.cfg)});
  const std::pair<int, DWORD> modes[] = {
      {IDC_TRAY_ONLY, 1}, {IDC_TASKBAR_AND_TRAY, 2}, {IDC_TASKBAR_ONLY, 0}};
  for (const auto& [id, mode] : modes)
    cases.push_back({"mode", [id = id](CSettingsDialog& d) { Click(PageItem(d, 2, id)); },
                     with(2, s.drives, s.cfg | mode)});
  for (const auto& o : Prop4::kOptionBoxes) {
    if (o.bit == CFG_SWAP_FILE_SIZE) continue;  // disabled on NT
    cases.push_back({"option box", [id = o.id](CSettingsDialog& d) { Click(PageItem(d, 3, id)); },
                     with(2, s.drives, s.cfg ^ o.bit)});
  }
  for (int pos : {1, 99, 180})
    cases.push_back({"trackbar", [pos](CSettingsDialog& d) { MoveTrackbar(d, pos); },
                     with(static_cast<DWORD>(pos), s.drives, s.cfg)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stored after = Visit(s, {c.use, [](CSettingsDialog&) {}});
    EXPECT_TRUE(SameStore(after, c.expected));
  }
}

// A stored mode 3 has no radio button of its own: it shows as tray only and
// stays 3 unless a button is clicked; the other bits stay as they are.
TEST_F(SettingsWindow, AModeClickKeepsEveryOtherBit) {
  const std::pair<int, DWORD> modes[] = {
      {IDC_TASKBAR_ONLY, 0}, {IDC_TRAY_ONLY, 1}, {IDC_TASKBAR_AND_TRAY, 2}};
  for (const auto& [id, mode] : modes) {
    const Stored stored = {6, 2, 0xF0, 1, 2, 0xABCD0000 | 0x5140 | 3};
    Stored after = Visit(stored, {[id = id](CSettingsDialog& d) { Click(PageItem(d, 2, id)); }});
    EXPECT_EQ(after.cfg, (0xABCD0000 | 0x5140) | mode) << id;
  }
}

// A click reported by a control whose state did not change (a radio button
// that only got the focus, a box clicked twice in one report) changes no bit:
// every bit follows what its control shows.
TEST_F(SettingsWindow, AClickReportWithoutAChangeOfTheControlChangesNoBit) {
  auto report = [](HWND page, int id) {
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
  };
  const Stored stored = {6, 2, 0xF0, 0, 0, 0x5140 | SHOW_TASKBAR_AND_TRAY};
  Stored after = Visit(stored, {[&](CSettingsDialog& d) {
                         Show(d, 1);
                         report(d.Volumes().m_hWnd, IDC_DRIVE_E);
                         report(d.Volumes().m_hWnd, IDC_DRIVE_C);
                         Show(d, 2);
                         report(d.Window().m_hWnd, IDC_TASKBAR_ONLY);
                         report(d.Window().m_hWnd, IDC_TRAY_ONLY);
                         Show(d, 3);
                         report(d.Miscellaneous().m_hWnd, IDC_DELETE_DIRECT);
                         report(d.Miscellaneous().m_hWnd, IDC_NO_NORTON);
                       }});
  EXPECT_TRUE(SameStore(after, stored));
}

TEST_F(SettingsWindow, OpeningAndClosingChangesNoStoredBit) {
  // Every page visited from the keyboard, the focus walked through every
  // control of each, for each window mode; unknown bits and marks without
  // a control included. Only the swap-size bit goes (NT).
  for (DWORD mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    const Stored stored = {6, 77, 0x8A5A5A5A, 0xFFFFFF9C, 444, 0xFFFF8000 | 0x7FFC | mode};
    std::vector<Step> steps;
    for (int page = 0; page < 4; ++page) {
      for (int i = 0; i < 14; ++i)
        steps.push_back([](CSettingsDialog&) { wintest::PressKey(VK_TAB); });
      steps.push_back([](CSettingsDialog&) { wintest::PressKey(VK_TAB, {VK_CONTROL}); });
    }
    steps.push_back([](CSettingsDialog& d) {
      // The keyboard went round all four pages and back to the first.
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(d.Sheet().GetPage(i)->m_hWnd) << i;
      EXPECT_EQ(d.Sheet().GetActiveIndex(), 0);
    });
    Stored after = Visit(stored, std::move(steps));
    Stored expected = stored;
    expected.cfg &= ~static_cast<DWORD>(CFG_SWAP_FILE_SIZE);
    EXPECT_TRUE(SameStore(after, expected));
  }
}

TEST_F(SettingsWindow, AStoredIntervalOutsideTheRangeIsShownAndStoredClamped) {
  const std::pair<DWORD, int> cases[] = {{0, 1}, {181, 180}, {500, 180}, {0xFFFFFFFF, 1}};
  for (const auto& [stored, shown] : cases) {
    Stored after = Visit({6, stored, 0xF0, 0, 0, 320}, {[shown = shown](CSettingsDialog& d) {
                           EXPECT_EQ(d.Polling().m_ctlSlider.GetPos(), shown);
                           EXPECT_EQ(wintest::DlgItemText(d.Polling().m_hWnd, IDC_INTERVAL_TEXT),
                                     std::string(Prop1::IntervalText(shown)));
                           EXPECT_EQ(g_nInterval, shown);
                         }});
    EXPECT_EQ(after.interval, static_cast<DWORD>(shown)) << stored;
  }
}

UINT_PTR WINAPI RefuseTimer(HWND, UINT_PTR, UINT, TIMERPROC) { return 0; }

TEST_F(SettingsWindow, WithoutItsTimerThePollingPageSaysSoAndTheTrackbarChangesNothing) {
  Prop1::s_pfnSetTimer = &RefuseTimer;
  wintest::MessageBoxCatcher boxes;
  boxes.IgnoreCaption("Settings - Corvanite");
  Stored after =
      Visit(kStart, {[](CSettingsDialog& d) {
                       d.Polling().m_ctlSlider.SetPos(150);
                       wintest::PumpFor(4 * Prop1::kTimerMs);
                     },
                     [](CSettingsDialog& d) {
                       EXPECT_EQ(g_nInterval, 2);
                       EXPECT_EQ(wintest::DlgItemText(d.Polling().m_hWnd, IDC_INTERVAL_TEXT),
                                 "Every 2 seconds.");
                     }});
  Prop1::s_pfnSetTimer = &::SetTimer;
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Low on timer resources.");
  EXPECT_EQ(boxes.Boxes()[0].caption, "reporter_tests");
  EXPECT_EQ(after.interval, 2u);
}

TEST_F(SettingsWindow, TheExactUnitsBoxChangesTheThresholdsAtOnce) {
  Visit(kStart, {[](CSettingsDialog& d) {
                   EXPECT_EQ(g_VolumeList.m_dGbLimit, kGbLimit);
                   Click(PageItem(d, 3, IDC_EXACT_UNITS));
                   EXPECT_EQ(g_VolumeList.m_dGbLimit, 1073741824.0);
                   EXPECT_EQ(g_VolumeList.m_dMbLimit, 1048576.0);
                   // 900 MB: "GB" above the rounded threshold, "MB" below the exact one.
                   char text[32];
                   FormatSummaryText(text, sizeof text, 900.0 * 1048576, g_VolumeList.m_dGbLimit,
                                     g_VolumeList.m_dMbLimit);
                   EXPECT_NE(std::string(text).find("MB"), std::string::npos) << text;
                 },
                 [](CSettingsDialog& d) {
                   Click(PageItem(d, 3, IDC_EXACT_UNITS));
                   EXPECT_EQ(g_VolumeList.m_dGbLimit, 873741824.0);
                   EXPECT_EQ(g_VolumeList.m_dMbLimit, 848576.0);
                 }});
}

// Wine is NT: the swap-size bit is cleared and its box disabled when the page
// is first shown. Windows 9x (a flag of the volume list, which Wine cannot
// show) keeps both.
TEST_F(SettingsWindow, TheSwapSizeBoxExistsOnlyOffNt) {
  for (bool nt : {true, false}) {
    g_VolumeList.m_bIsNT = nt;
    const Stored stored = {6, 2, 0xF0, 0, 0, 320 | CFG_SWAP_FILE_SIZE};
    Stored after =
        Visit(stored, {[nt](CSettingsDialog& d) {
                         EXPECT_TRUE(g_dwCfgVal1 & CFG_SWAP_FILE_SIZE);  // not yet
                         HWND box = PageItem(d, 3, IDC_SWAP_FILE_SIZE);
                         EXPECT_EQ(IsWindowEnabled(box) != 0, !nt);
                         EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), nt ? 0 : BST_CHECKED);
                       },
                       [nt](CSettingsDialog& d) {
                         if (!nt) Click(PageItem(d, 3, IDC_SWAP_FILE_SIZE));
                       }});
    EXPECT_EQ(after.cfg, 320u) << nt;
  }
  g_VolumeList.m_bIsNT = true;
}

}  // namespace

namespace {

// A change made, then the window closed one way; the change is stored.
TEST_F(SettingsWindow, EveryWayOfClosingStoresTheChanges) {
  const struct {
    const char* how;
    Step close;
    INT_PTR result;
  } ways[] = {
      {"Close button",
       [](CSettingsDialog& d) {
         HWND b = d.CloseButton().m_hWnd;
         SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
         SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
       },
       IDOK},
      {"Enter", [](CSettingsDialog&) { wintest::PressKey(VK_RETURN); }, IDOK},
      {"Esc", [](CSettingsDialog&) { wintest::PressKey(VK_ESCAPE); }, IDCANCEL},
      {"close box", [](CSettingsDialog& d) { d.PostMessage(WM_SYSCOMMAND, SC_CLOSE); }, IDCANCEL},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    Store(kStart);
    INT_PTR result = 0;
    {
      CSettingsDialog dlg;
      result = RunModal(
          dlg, {[](CSettingsDialog& d) { Click(PageItem(d, 1, IDC_DRIVE_A)); },
                [](CSettingsDialog& d) { Click(PageItem(d, 2, IDC_TRAY_ONLY)); }, w.close});
    }
    EXPECT_EQ(result, w.result);
    const Stored after = Read();
    EXPECT_EQ(after.drives, kStart.drives | 1u);
    EXPECT_EQ(after.cfg, kStart.cfg | SHOW_TRAY_ONLY);
  }
}

HWND Focus() { return GetFocus(); }

TEST_F(SettingsWindow, TheKeyboardMovesThroughControlsAndPages) {
  std::vector<Step> steps;
  // The focus starts on the trackbar of the first page.
  steps.push_back([](CSettingsDialog& d) {
    EXPECT_EQ(Focus(), GetDlgItem(d.Polling().m_hWnd, IDC_INTERVAL_SLIDER));
    wintest::PressKey(VK_END);
  });
  steps.push_back([](CSettingsDialog& d) {
    wintest::PumpUntil([] { return g_nInterval == 180; }, 3000);
    EXPECT_EQ(g_nInterval, 180);
    wintest::PressKey(VK_TAB, {VK_CONTROL});  // to Volumes
  });
  steps.push_back([](CSettingsDialog& d) {
    EXPECT_EQ(d.Sheet().GetActiveIndex(), 1);
    SetFocus(GetDlgItem(d.Volumes().m_hWnd, IDC_DRIVE_A));
    wintest::PressKey(VK_TAB);
  });
  steps.push_back([](CSettingsDialog& d) {
    EXPECT_EQ(Focus(), GetDlgItem(d.Volumes().m_hWnd, IDC_DRIVE_B));
    wintest::PressKey(VK_SPACE);
  });
  steps.push_back([](CSettingsDialog& d) {
    EXPECT_EQ(Checked(d.Volumes().m_hWnd, IDC_DRIVE_B), BST_CHECKED);
    EXPECT_EQ(g_dwDrives, kStart.drives | 2u);
    wintest::PressKey(VK_TAB, {VK_CONTROL, VK_SHIFT});  // back to Polling
  });
  steps.push_back([](CSettingsDialog& d) {
    EXPECT_EQ(d.Sheet().GetActiveIndex(), 0);
    wintest::PressKey(VK_PRIOR, {VK_CONTROL});  // round to Miscellaneous
  });
  steps.push_back([](CSettingsDialog& d) { EXPECT_EQ(d.Sheet().GetActiveIndex(), 3); });
  Stored after = Visit(kStart, std::move(steps));
  EXPECT_EQ(after.interval, 180u);
  EXPECT_EQ(after.drives, kStart.drives | 2u);
}

// The page relays the mouse to its tool tips: resting on a box shows its tip.
TEST_F(SettingsWindow, RestingTheMouseOnAnOptionShowsItsToolTip) {
  const testpointer::OnlyTestMoves moves;
  ASSERT_TRUE(moves.Active());
  std::string shown;
  // Tool tips show over the active window only. The pointer goes straight
  // to the box in one move.
  Visit(kStart, {[](CSettingsDialog& d) {
                   PageItem(d, 3, IDC_KEEP_SUBST);
                   SetForegroundWindow(d.m_hWnd);
                 },
                 [](CSettingsDialog& d) {
                   RECT r;
                   GetWindowRect(GetDlgItem(d.Sheet().GetPage(3)->m_hWnd, IDC_KEEP_SUBST), &r);
                   SetCursorPos(r.left + 20, (r.top + r.bottom) / 2);
                 },
                 [&](CSettingsDialog& d) {
                   HWND tip = d.Miscellaneous().m_ctlToolTip.m_hWnd;
                   // The tool tip's delay passes in the window's own loop.
                   const DWORD until = GetTickCount() + 3000;
                   MSG m;
                   while (!IsWindowVisible(tip) && GetTickCount() < until) {
                     while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) AfxTranslateAndDispatch(&m);
                     Sleep(10);
                   }
                   shown = wintest::WindowText(tip);
                   EXPECT_TRUE(wintest::SaveWindowShot(d.m_hWnd, "corvanite-settings-tooltip"));
                 }});
  EXPECT_EQ(shown, "Enabled won't make Corvanite ignore SUBST volumes");
}

}  // namespace

namespace {

// With large fonts the close button takes its second place; the sheet still
// sits at the frame's corner.
TEST(LargeFonts, SettingsCloseButtonTakesItsSecondPlace) {
  if (!IsLargeFontsChild()) {
    RunAsLargeFontsChild("LargeFonts.SettingsCloseButtonTakesItsSecondPlace");
    return;
  }
  Visit(kStart, {[](CSettingsDialog& d) {
          ASSERT_TRUE(d.LargeFonts());
          RECT cr = ClientRectIn(d.CloseButton().m_hWnd, d.m_hWnd);
          EXPECT_EQ(cr.left, 411);
          EXPECT_EQ(cr.top, 371);
          EXPECT_EQ(cr.right, 481);
          EXPECT_EQ(cr.bottom, 398);
          RECT client;
          GetClientRect(d.m_hWnd, &client);
          EXPECT_GE(client.right, cr.right);
          EXPECT_GE(client.bottom, cr.bottom);
          RECT frame = ClientRectIn(GetDlgItem(d.m_hWnd, IDC_SHEET_FRAME), d.m_hWnd);
          RECT sr = ClientRectIn(d.Sheet().m_hWnd, d.m_hWnd);
          EXPECT_EQ(sr.left, frame.left - 7);
          EXPECT_EQ(sr.top, frame.top - 7);
          // Every page holds its controls, and the sheet holds every page.
          for (int page = 0; page < 4; ++page) {
            Show(d, page);
            HWND p = d.Sheet().GetPage(page)->m_hWnd;
            RECT pc;
            GetClientRect(p, &pc);
            for (HWND c = GetWindow(p, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
              RECT r = ClientRectIn(c, p);
              EXPECT_LE(r.right, pc.right) << page << " " << GetDlgCtrlID(c);
              EXPECT_LE(r.bottom, pc.bottom) << page << " " << GetDlgCtrlID(c);
            }
            RECT pr = ClientRectIn(p, d.Sheet().m_hWnd), sc;
            GetClientRect(d.Sheet().m_hWnd, &sc);
            EXPECT_LE(pr.right, sc.right) << page;
            EXPECT_LE(pr.bottom, sc.bottom) << page;
          }
          Show(d, 0);
          EXPECT_TRUE(wintest::SaveWindowShot(d.m_hWnd, "corvanite-settings-large-fonts"));
        }});
}

}  // namespace

namespace {

// Opening and closing the window, every page shown and its tool tips made,
// leaves the process's GDI objects as they were.
TEST_F(SettingsWindow, OpeningAndClosingLeavesNoGdiObjectBehind) {
  auto round = [] {
    Visit(kStart, {[](CSettingsDialog& d) {
            for (int page = 1; page < 4; ++page) Show(d, page);
          }});
  };
  round();  // first use: the system's own objects for these controls
  const std::string before = wintest::LiveGdiObjects();
  for (int i = 0; i < 10; ++i) round();
  EXPECT_EQ(wintest::LiveGdiObjects(), before);
}

}  // namespace

// ---- opened from the real main window -------------------------------------

namespace {

struct IconCall {
  DWORD message;
};
std::vector<IconCall> g_icons;
BOOL WINAPI RecordIcon(DWORD message, PNOTIFYICONDATAA) {
  g_icons.push_back({message});
  return TRUE;
}
std::vector<UINT> g_pollStarts;  // periods of timer 101, ms
UINT_PTR WINAPI RecordPollTimer(HWND w, UINT_PTR id, UINT ms, TIMERPROC proc) {
  if (id == CCorvaniteDialog::kPollTimer) g_pollStarts.push_back(ms);
  return SetTimer(w, id, ms, proc);
}
int IconCalls(DWORD message) {
  int n = 0;
  for (const auto& c : g_icons) n += c.message == message;
  return n;
}
int SettingsWindowsOpen() {
  int n = 0;
  for (HWND w = FindWindowA("#32770", "Settings - Corvanite"); w;
       w = FindWindowExA(nullptr, w, "#32770", "Settings - Corvanite"))
    ++n;
  return n;
}

class SettingsFromMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    g_icons.clear();
    g_pollStarts.clear();
    mfc::g_pfnShellNotifyIcon = &RecordIcon;
    CCorvaniteDialog::s_pfnSetTimer = &RecordPollTimer;
  }
  void TearDown() override {
    mfc::g_pfnShellNotifyIcon = &::Shell_NotifyIconA;
    CCorvaniteDialog::s_pfnSetTimer = &::SetTimer;
  }
};

// A click of the footer's "settings" picture button, as the mouse gives it.
void ClickSettingsButton(HWND main) {
  HWND button = GetDlgItem(main, IDC_SETTINGS);
  ASSERT_TRUE(button);
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
}

TEST_F(SettingsFromMainWindow, TheFooterButtonAndTheMenuCommandOpenItOnceAtATime) {
  StoreSettings(kFixtures, kCfg);
  auto main = OpenMainWindow();
  HWND wnd = main->m_hWnd;
  const std::function<void()> routes[] = {
      [&] { ClickSettingsButton(wnd); },
      // "&Settings..." of the main menu and of the tray menu: command 107.
      [&] { SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDC_SETTINGS, 0), 0); },
  };
  for (const auto& open : routes) {
    WhileOpen(open, {[&](CSettingsDialog& d) {
                EXPECT_EQ(GetWindow(d.m_hWnd, GW_OWNER), wnd);
                EXPECT_FALSE(IsWindowEnabled(wnd));
                EXPECT_TRUE(main->HoverPaused());
                // The tray menu's command while the window is open: nothing.
                SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDC_SETTINGS, 0), 0);
                EXPECT_EQ(SettingsWindowsOpen(), 1);
                wintest::PressKey(VK_ESCAPE);
              }});
    EXPECT_EQ(SettingsWindowsOpen(), 0);
    EXPECT_TRUE(IsWindowEnabled(wnd));
    EXPECT_FALSE(main->HoverPaused());
  }
  main->DestroyWindow();
}

// While a popup menu is being tracked, its "&Settings..." is chosen by its key.
VOID CALLBACK ChooseSettingsItem(HWND, UINT, UINT_PTR id, DWORD) {
  HWND popup = FindWindowA("#32768", nullptr);
  if (!popup || !IsWindowVisible(popup)) return;
  KillTimer(nullptr, id);
  wintest::PressKey('S');
}

TEST_F(SettingsFromMainWindow, BothMenusOpenItByTheirSettingsItem) {
  StoreSettings(kFixtures, kCfg | SHOW_TASKBAR_AND_TRAY);
  auto main = OpenMainWindow();
  HWND wnd = main->m_hWnd;
  const std::function<void()> menus[] = {
      [&] { SendMessageA(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(-1, -1)); },
      [&] {
        SetCursorPos(300, 300);
        SendMessageA(wnd, WM_TRAY_NOTIFY, CCorvaniteDialog::kTrayIconId, WM_RBUTTONUP);
      },
  };
  for (const auto& menu : menus) {
    bool opened = false;
    WhileOpen(
        [&] {
          SetForegroundWindow(wnd);
          UINT_PTR t = SetTimer(nullptr, 0, 50, &ChooseSettingsItem);
          menu();  // returns when the menu closes; its command comes as a message
          wintest::PumpUntil([&] { return g_script && g_script->seen && !SettingsWindowsOpen(); },
                             5000);
          KillTimer(nullptr, t);
        },
        {[&](CSettingsDialog& d) {
          opened = true;
          EXPECT_EQ(GetWindow(d.m_hWnd, GW_OWNER), wnd);
          wintest::PressKey(VK_ESCAPE);
        }});
    EXPECT_TRUE(opened);
  }
  main->DestroyWindow();
}

TEST_F(SettingsFromMainWindow, TheFollowUpForEachKindOfChange) {
  const struct {
    const char* what;
    std::uint32_t startMode;
    int page, id;  // the control clicked, or page -1 for the trackbar
    int adds, deletes;
    bool message;
  } cases[] = {
      {"interval", 0, -1, 0, 0, 0, false},
      {"taskbar to tray", 0, 2, IDC_TRAY_ONLY, 1, 0, true},
      {"taskbar to both", 0, 2, IDC_TASKBAR_AND_TRAY, 1, 0, false},
      {"tray to taskbar", 1, 2, IDC_TASKBAR_ONLY, 0, 1, true},
      {"both to taskbar", 2, 2, IDC_TASKBAR_ONLY, 0, 1, true},
      {"a watched drive", 0, 1, IDC_DRIVE_C, 0, 0, true},
      {"CD detection", 0, 3, IDC_DETECT_CD, 0, 0, true},
      {"subst handling", 0, 3, IDC_KEEP_SUBST, 0, 0, true},
      {"pie slice", 0, 3, IDC_PIE_FREE_SLICE, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreSettings(kFixtures, kCfg | c.startMode);
    auto main = OpenMainWindow();
    g_icons.clear();
    g_pollStarts.clear();
    wintest::MessageBoxCatcher boxes;
    boxes.IgnoreCaption("Settings - Corvanite");
    boxes.Ignore(main->m_hWnd);
    DWORD storedAtMessage = 0;
    boxes.onShow = [&](HWND) { storedAtMessage = StoredDword("CfgVal1") | 0x80000000u; };
    WhileOpen([&] { ClickSettingsButton(main->m_hWnd); },
              {[&](CSettingsDialog& d) {
                 if (c.page < 0) {
                   MoveTrackbar(d, 9);
                 } else {
                   Click(PageItem(d, c.page, c.id));
                 }
               },
               [](CSettingsDialog& d) { d.CloseButton().SendMessage(BM_CLICK); }});
    EXPECT_EQ(IconCalls(NIM_ADD), c.adds);
    EXPECT_EQ(IconCalls(NIM_DELETE), c.deletes);
    ASSERT_EQ(g_pollStarts.size(), 1u);
    EXPECT_EQ(g_pollStarts[0], c.page < 0 ? 9000u : 1000u);
    ASSERT_EQ(boxes.Boxes().size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.Boxes()[0].text,
                "Changes will take affect the next\r\ntime you start Corvanite.");
      // The settings were stored before the message: ending the program
      // from it (log-off, the tray menu's Exit) loses nothing.
      EXPECT_EQ(storedAtMessage & 0x7FFFFFFFu, g_dwCfgVal1);
    }
    EXPECT_EQ(StoredDword("CfgVal1"), g_dwCfgVal1);
    EXPECT_EQ(StoredDword("Interval"), c.page < 0 ? 9u : 1u);
    main->DestroyWindow();
  }
}

TEST_F(SettingsFromMainWindow, TheEndOfTheSessionWhileItIsOpenStoresTheChanges) {
  StoreSettings(kFixtures, kCfg);
  auto main = OpenMainWindow();
  wintest::MessageBoxCatcher boxes;  // the next-start message
  boxes.IgnoreCaption("Settings - Corvanite");
  boxes.Ignore(main->m_hWnd);
  WhileOpen([&] { ClickSettingsButton(main->m_hWnd); }, {[](CSettingsDialog& d) {
              Click(PageItem(d, 1, IDC_DRIVE_Z));
              Click(PageItem(d, 3, IDC_NO_NORTON));
              MoveTrackbar(d, 33);
              EXPECT_EQ(StoredDword("Drives"), kFixtures);  // nothing stored yet
              EXPECT_TRUE(d.SendMessage(WM_QUERYENDSESSION, 0, 0));
              d.SendMessage(WM_ENDSESSION, TRUE, 0);
              // The process may end now.
              EXPECT_EQ(StoredDword("Drives"), kFixtures | (1u << 25));
              EXPECT_EQ(StoredDword("CfgVal1"), kCfg | CFG_NO_NORTON);
              EXPECT_EQ(StoredDword("Interval"), 33u);
              wintest::PressKey(VK_ESCAPE);
            }});
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  main->DestroyWindow();
}

}  // namespace

namespace {

// Every text of the four pages shows whole in the system's font, at 96 and
// at 120 dpi.
void CheckSettingsTextsWhole(const std::string& suffix) {
  Visit(kStart, {[suffix](CSettingsDialog& d) {
          const char* const names[] = {"polling", "volumes", "window", "misc"};
          for (int page = 0; page < 4; ++page) {
            Show(d, page);
            RedrawWindow(d.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_EQ(textfit::CutTexts(d.m_hWnd), std::vector<std::string>{}) << names[page];
            EXPECT_TRUE(wintest::SaveWindowShot(
                d.m_hWnd, std::string("corvanite-texts-settings-") + names[page] + suffix));
          }
        }});
}

TEST_F(SettingsWindow, EveryPageShowsItsTextsWhole) {
  AtBothFontSizes([](bool large) { CheckSettingsTextsWhole(large ? "-large-fonts" : ""); });
}

}  // namespace
