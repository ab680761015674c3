#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "disk-reporter/dialogs/AboutInfoDialog.h"
#include "disk-reporter/dialogs/CreditsDialog.h"
#include "disk-reporter/resources/resource.h"
#include "disk-reporter/tests/win/MainWindowFixture.h"
#include "disk-reporter/tests/win/LargeFontsChild.h"
#include "disk-reporter/tests/win/TextFit.h"
#include "platform/win32/testing/WineTest.h"

// The About box and the credits window on the real windows; the web page
// opened through a recorder program registered in the test prefix as the
// browser, so the exact command line is seen.
namespace {

constexpr const char* kRecorded = "C:\\url-recorder.txt";
constexpr const char* kRecorder = "C:\\tests\\url_recorder.exe";
const std::string kAddress = CAboutInfoDialog::kWebAddress;

// Runs `fn` from a timer inside whatever modal loop is running once a
// visible top-level window titled `title` exists.
struct WhenShown {
  const char* title;
  std::function<void(HWND)> fn;
  bool ran = false;
};
WhenShown* g_when = nullptr;
VOID CALLBACK CheckShown(HWND, UINT, UINT_PTR id, DWORD) {
  HWND w = FindWindowA(nullptr, g_when ? g_when->title : "");
  if (!g_when || g_when->ran || !w || !IsWindowVisible(w)) return;
  KillTimer(nullptr, id);
  g_when->ran = true;
  g_when->fn(w);
}
bool RunWhenShown(const char* title, const std::function<void(HWND)>& fn,
                  const std::function<void()>& open) {
  WhenShown w{title, fn};
  g_when = &w;
  UINT_PTR t = SetTimer(nullptr, 0, 50, &CheckShown);
  open();
  KillTimer(nullptr, t);
  g_when = nullptr;
  return w.ran;
}

std::string Recorded() {
  std::ifstream f(kRecorded, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void SetClassesValue(const char* key, DWORD type, const void* data, DWORD size) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                            nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(k, nullptr, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(k);
}
void SetClassesText(const char* key, const std::string& text, DWORD type = REG_SZ) {
  SetClassesValue(key, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

HINSTANCE WINAPI RefusingShell(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) {
  return reinterpret_cast<HINSTANCE>(2);
}

BOOL CALLBACK CountAboutBoxes(HWND w, LPARAM lp) {
  if (wintest::WindowText(w) == "About Corvanite") ++*reinterpret_cast<int*>(lp);
  return TRUE;
}

class AboutBox : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string from = std::string("\\\\?\\unix") + URL_RECORDER_EXE;
    for (char& c : from)
      if (c == '/') c = '\\';
    ASSERT_TRUE(CopyFileA(from.c_str(), kRecorder, FALSE)) << from << " " << GetLastError();
  }
  void SetUp() override {
    DeleteFileA(kRecorded);
    StoreSettings(kFixtures, kCfg);
  }
  void TearDown() override { CAboutInfoDialog::s_pfnShellExecute = &::ShellExecuteA; }
  // Waits for the recorder to have written its line.
  static std::string WaitForRecord() {
    wintest::PumpUntil([] { return Recorded().find('\n') != std::string::npos; }, 10000);
    wintest::PumpFor(100);
    return Recorded();
  }
};

TEST_F(AboutBox, OpensOnceAtATimeFromTheMainWindow) {
  auto dlg = OpenMainWindow();
  HWND wnd = dlg->m_hWnd;
  int aboutWindows = 0;
  bool pausedAndInactive = false;
  const bool ran = RunWhenShown(
      "About Corvanite",
      [&](HWND about) {
        // A second About (the tray menu's item, for one) does nothing.
        SendMessageA(wnd, WM_COMMAND, IDC_ABOUT, 0);
        EnumWindows(&CountAboutBoxes, reinterpret_cast<LPARAM>(&aboutWindows));
        pausedAndInactive = dlg->AboutOpen() && dlg->HoverPaused() && !dlg->CaptionActive() &&
                            !IsWindowEnabled(wnd);
        EXPECT_EQ(GetWindow(about, GW_OWNER), wnd);
        EXPECT_EQ(wintest::DlgItemText(about, IDC_ABOUT_VERSION),
                  "Version 1.14 (build 95) - October 1998");
        const struct {
          int id;
          const char* caption;
          RECT r;
        } buttons[] = {{IDC_WEB_PAGE, "&Corvanite Web Page...", {12, 289, 152, 312}},
                       {IDC_MORE_INFO, "&More info...", {162, 289, 252, 312}},
                       {IDOK, "&Close", {432, 289, 499, 312}}};
        for (const auto& b : buttons) {
          HWND button = GetDlgItem(about, b.id);
          ASSERT_TRUE(button) << b.id;
          EXPECT_EQ(wintest::WindowText(button), b.caption);
          RECT r;
          GetWindowRect(button, &r);
          MapWindowPoints(nullptr, about, reinterpret_cast<POINT*>(&r), 2);
          EXPECT_EQ(r.left, b.r.left);
          EXPECT_EQ(r.top, b.r.top);
          EXPECT_EQ(r.right, b.r.right);
          EXPECT_EQ(r.bottom, b.r.bottom);
        }
        HBITMAP logo = reinterpret_cast<HBITMAP>(
            SendDlgItemMessageA(about, IDC_ABOUT_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP bm = {};
        GetObjectA(logo, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 248);
        EXPECT_EQ(bm.bmHeight, 74);
        wintest::SaveWindowShot(about, "corvanite-about");
        SendMessageA(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
      },
      [&] { SendMessageA(wnd, WM_COMMAND, IDC_ABOUT, 0); });
  EXPECT_TRUE(ran);
  EXPECT_EQ(aboutWindows, 1);
  EXPECT_TRUE(pausedAndInactive);
  EXPECT_FALSE(dlg->AboutOpen());
  EXPECT_FALSE(dlg->HoverPaused());
  // Closed: it opens again.
  EXPECT_TRUE(RunWhenShown(
      "About Corvanite", [](HWND about) { SendMessageA(about, WM_COMMAND, IDCANCEL, 0); },
      [&] { SendMessageA(wnd, WM_COMMAND, IDC_ABOUT, 0); }));
  dlg->DestroyWindow();
}

TEST_F(AboutBox, WebPageThroughTheShellsDefaultBrowser) {
  SetClassesText("http\\shell\\open\\command", std::string("\"") + kRecorder + "\" \"%1\"");
  CAboutInfoDialog about;
  ASSERT_TRUE(about.Create(IDD_ABOUT));
  wintest::MessageBoxCatcher catcher;
  catcher.Ignore(about.m_hWnd);
  SendMessageA(about.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_WEB_PAGE, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(about.m_hWnd, IDC_WEB_PAGE)));
  EXPECT_EQ(WaitForRecord(), std::string("\"") + kRecorder + "\" \"" + kAddress + "\"\n");
  EXPECT_TRUE(catcher.Boxes().empty());
  about.DestroyWindow();
}

TEST_F(AboutBox, WebPageThroughTheRegisteredPageCommandWhenTheShellRefuses) {
  CAboutInfoDialog::s_pfnShellExecute = &RefusingShell;
  const std::string exe = std::string("\"") + kRecorder + "\"";
  const struct {
    const char* what;
    std::function<void()> store;
    std::string line;  // empty: nothing started
  } cases[] = {
      {"quoted placeholder",
       [&] {
         SetClassesText(".htm", "CorvTestPage");
         SetClassesText("CorvTestPage\\shell\\open\\command", exe + " -page \"%1\"");
       },
       exe + " -page  " + kAddress},
      {"bare placeholder",
       [&] { SetClassesText("CorvTestPage\\shell\\open\\command", exe + " %1 -new"); },
       exe + "  " + kAddress},
      {"no placeholder", [&] { SetClassesText("CorvTestPage\\shell\\open\\command", exe); },
       exe + " " + kAddress},
      {"class without terminator",
       [&] { SetClassesValue(".htm", REG_SZ, "CorvTestPage", 12); }, exe + " " + kAddress},
      {"expandable command",
       [&] {
         SetClassesText("CorvTestPage\\shell\\open\\command",
                        "\"%SystemDrive%\\tests\\url_recorder.exe\" \"%1\"", REG_EXPAND_SZ);
       },
       exe + "  " + kAddress},
      {"class not a string", [&] { SetClassesValue(".htm", REG_BINARY, "CorvTestPage", 12); }, ""},
      {"no page class", [&] { RegDeleteTreeA(HKEY_CLASSES_ROOT, ".htm"); }, ""},
  };
  CAboutInfoDialog about;
  ASSERT_TRUE(about.Create(IDD_ABOUT));
  for (const auto& c : cases) {
    DeleteFileA(kRecorded);
    c.store();
    wintest::MessageBoxCatcher catcher;
    catcher.Ignore(about.m_hWnd);
    SendMessageA(about.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_WEB_PAGE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(about.m_hWnd, IDC_WEB_PAGE)));
    if (c.line.empty()) {
      ASSERT_EQ(catcher.Boxes().size(), 1u) << c.what;
      EXPECT_EQ(catcher.Boxes()[0].text, "Could not start default web browser. Sorry!");
      wintest::PumpFor(300);
      EXPECT_EQ(Recorded(), "") << c.what;
    } else {
      EXPECT_TRUE(catcher.Boxes().empty()) << c.what;
      // WinExec passes the line on as it stands.
      EXPECT_EQ(WaitForRecord(), c.line + "\n") << c.what;
    }
  }
  about.DestroyWindow();
}

// ---- credits ----------------------------------------------------------------

// Pixel rows of the credits area, as the screen shows them.
std::vector<std::string> AreaRows(const CCreditsDialog& credits) {
  HWND area = GetDlgItem(credits.m_hWnd, IDC_CREDITS_AREA);
  const RECT r = credits.ScrollArea();
  HDC dc = GetDC(area);
  std::vector<std::string> rows;
  for (int y = r.top; y < r.bottom; ++y) {
    std::string row;
    for (int x = r.left; x < r.right; x += 4) row += std::to_string(GetPixel(dc, x, y)) + ",";
    rows.push_back(row);
  }
  ReleaseDC(area, dc);
  return rows;
}

void Tick(CCreditsDialog& credits) {
  SendMessageA(credits.m_hWnd, WM_TIMER, CCreditsDialog::kScrollTimer, 0);
  UpdateWindow(credits.m_hWnd);
}

TEST(Credits, ScrollsOnePixelPerTickAndWrapsWithoutLeaking) {
  CCreditsDialog credits(nullptr);
  ASSERT_TRUE(credits.Create(IDD_CREDITS));
  HWND wnd = credits.m_hWnd;
  ShowWindow(wnd, SW_SHOW);
  EXPECT_EQ(wintest::WindowText(wnd), "More info - Corvanite");
  EXPECT_EQ(wintest::WindowText(GetDlgItem(wnd, IDOK)), "&Close");
  wintest::PumpFor(100);
  // The real timer runs: the first line starts on the 15th tick (~1 s).
  EXPECT_TRUE(wintest::PumpUntil([&] { return credits.Scroll().LineIndex() == 1; }, 3000));
  KillTimer(wnd, CCreditsDialog::kScrollTimer);
  for (int i = 0; i < 8; ++i) Tick(credits);
  wintest::PumpFor(50);
  // One tick moves every row up by one and adds one row at the bottom.
  const auto before = AreaRows(credits);
  Tick(credits);
  wintest::PumpFor(50);
  const auto after = AreaRows(credits);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t y = 0; y + 1 < before.size(); ++y) EXPECT_EQ(after[y], before[y + 1]) << y;
  EXPECT_NE(after.back(), before.back());  // the title's next row
  wintest::SaveWindowShot(wnd, "corvanite-credits-title", false);

  // Round after round: the picture and the text again, the objects released.
  auto round = [&] {
    int wraps = 0;
    bool pictureSeen = false;
    int previous = credits.Scroll().LineIndex();
    while (wraps < 1 || credits.Scroll().LineIndex() != 1) {
      Tick(credits);
      if (credits.Scroll().PictureActive() && !pictureSeen) {
        pictureSeen = true;
        for (int i = 0; i < 60; ++i) Tick(credits);
        wintest::SaveWindowShot(wnd, "corvanite-credits-picture", false);
      }
      if (previous == 0 && credits.Scroll().LineIndex() == 1) ++wraps;
      previous = credits.Scroll().LineIndex();
    }
    EXPECT_TRUE(pictureSeen);
    EXPECT_EQ(credits.Scroll().Current(), BuiltInCredits()[0]);
  };
  round();
  for (int i = 0; i < 40; ++i) Tick(credits);
  wintest::SaveWindowShot(wnd, "corvanite-credits-wrap", false);  // the end, then the title
  const std::string gdi = wintest::LiveGdiObjects();
  round();
  round();
  EXPECT_EQ(wintest::LiveGdiObjects(), gdi);
  credits.DestroyWindow();
}

// Rows of the area that hold anything but the background.
int InkedRows(const std::vector<std::string>& rows, std::size_t from, std::size_t to) {
  const std::string blank = rows.front();  // the top row is still background here
  int inked = 0;
  for (std::size_t y = from; y < to; ++y) inked += rows[y] != blank ? 1 : 0;
  return inked;
}

// Earlier lines stay on and move up with the area, whether every tick gets
// its paint or several ticks come before one (the exposed rows then hold
// their part of the text once, never drawn over themselves).
TEST(Credits, DrawnLinesScrollUpAcrossLineBoundaries) {
  // A title of 21 rows from the 15th tick, then two body lines of 15: with
  // a paint every 5 ticks each line still ends on a paint.
  const std::vector<std::string> lines = {"Title line\n", "Second line\f", "Third line\f",
                                          "Fourth line\f"};
  struct Cadence {
    int every;  // ticks to a paint
    const char* shot;
  } cadences[] = {{1, "corvanite-credits-scroll"}, {5, "corvanite-credits-scroll-batched"}};
  std::vector<std::vector<std::string>> finals;
  for (const Cadence& c : cadences) {
    SCOPED_TRACE(c.every);
    CCreditsDialog credits(nullptr, lines);
    ASSERT_TRUE(credits.Create(IDD_CREDITS));
    HWND wnd = credits.m_hWnd;
    KillTimer(wnd, CCreditsDialog::kScrollTimer);
    ShowWindow(wnd, SW_SHOW);
    UpdateWindow(wnd);
    int tick = 0;
    auto ticksTo = [&](int last) {
      while (tick < last) {
        SendMessageA(wnd, WM_TIMER, CCreditsDialog::kScrollTimer, 0);
        if (++tick % c.every == 0) UpdateWindow(wnd);
      }
    };
    ticksTo(35);  // the title whole in the bottom 21 rows
    ASSERT_EQ(credits.Scroll().LineIndex(), 1);
    ASSERT_EQ(credits.Scroll().PixelsShown(), 21);
    const auto title = AreaRows(credits);
    const std::size_t h = title.size();
    ASSERT_GT(h, 60u);
    EXPECT_GT(InkedRows(title, h - 21, h), 5);
    EXPECT_EQ(InkedRows(title, 0, h - 21), 0);
    wintest::SaveWindowShot(wnd, std::string(c.shot) + "-1", false);

    ticksTo(50);  // the second line whole below it
    wintest::SaveWindowShot(wnd, std::string(c.shot) + "-2", false);
    ticksTo(65);  // 30 ticks after the second line started
    ASSERT_EQ(credits.Scroll().LineIndex(), 3);
    const auto later = AreaRows(credits);
    int moved = 0;  // title rows found 30 rows higher
    for (std::size_t y = h - 21; y < h; ++y) moved += later[y - 30] == title[y] ? 1 : 0;
    EXPECT_EQ(moved, 21);
    EXPECT_GT(InkedRows(later, h - 30, h - 15), 5);  // the second line
    EXPECT_GT(InkedRows(later, h - 15, h), 5);       // the third
    wintest::SaveWindowShot(wnd, std::string(c.shot) + "-3", false);
    finals.push_back(later);
    credits.DestroyWindow();
  }
  EXPECT_TRUE(finals[1] == finals[0]);
}

TEST(Credits, AMissingPictureStopsTheTextWithItsMessageAfterThePaint) {
  const std::vector<std::string> lines = {"Body\f", "NOPICTURE\b", "After\f"};
  CCreditsDialog credits(nullptr, lines);
  ASSERT_TRUE(credits.Create(IDD_CREDITS));
  HWND wnd = credits.m_hWnd;
  ShowWindow(wnd, SW_SHOW);
  KillTimer(wnd, CCreditsDialog::kScrollTimer);
  wintest::MessageBoxCatcher catcher;
  catcher.Ignore(wnd);
  for (int i = 0; i < 30; ++i) Tick(credits);
  EXPECT_TRUE(catcher.Boxes().empty());  // not inside the paint
  wintest::PumpFor(100);
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_EQ(catcher.Boxes()[0].text,
            "Could not find bitmap resource \"NOPICTURE\". Be sure to assign the bitmap a QUOTED "
            "resource name");
  EXPECT_EQ(catcher.Boxes()[0].caption, "reporter_tests");
  credits.DestroyWindow();
}

TEST_F(AboutBox, MoreInfoOpensTheCreditsOverTheBox) {
  CAboutInfoDialog about;
  ASSERT_TRUE(about.Create(IDD_ABOUT));
  HWND box = about.m_hWnd;
  HWND owner = nullptr;
  bool boxDisabled = false;
  EXPECT_TRUE(RunWhenShown(
      "More info - Corvanite",
      [&](HWND credits) {
        owner = GetWindow(credits, GW_OWNER);
        boxDisabled = !IsWindowEnabled(box);
        SendMessageA(GetDlgItem(credits, IDOK), BM_CLICK, 0, 0);
      },
      [&] {
        SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_MORE_INFO, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDC_MORE_INFO)));
      }));
  EXPECT_EQ(owner, box);
  EXPECT_TRUE(boxDisabled);
  EXPECT_TRUE(IsWindowEnabled(box));
  EXPECT_FALSE(FindWindowA(nullptr, "More info - Corvanite"));
  about.DestroyWindow();
}

}  // namespace

namespace {

// The box's texts show whole in the system's font, at 96 and at 120 dpi.
void CheckAboutTextsWhole(const char* shot) {
  CAboutInfoDialog box(nullptr);
  EXPECT_TRUE(RunWhenShown(
      "About Corvanite",
      [shot](HWND w) {
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_EQ(textfit::CutTexts(w), std::vector<std::string>{});
        EXPECT_TRUE(wintest::SaveWindowShot(w, shot));
        PostMessageA(w, WM_COMMAND, IDOK, 0);
      },
      [&] { box.DoModal(); }));
}

TEST(AboutBoxTexts, ShowWholeAtEitherFontSize) {
  AtBothFontSizes([](bool large) {
    CheckAboutTextsWhole(large ? "corvanite-texts-about-large-fonts" : "corvanite-texts-about");
  });
}

}  // namespace
