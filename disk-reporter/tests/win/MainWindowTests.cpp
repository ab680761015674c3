#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "disk-reporter/mainwnd/CorvaniteDialog.h"
#include "disk-reporter/mainwnd/Messages.h"
#include "disk-reporter/resources/resource.h"
#include "disk-reporter/settings/Settings.h"
#include "disk-reporter/volumes/SizeText.h"
#include "disk-reporter/volumes/VolumeList.h"
#include "disk-reporter/tests/win/FixtureDrives.h"
#include "disk-reporter/tests/win/LargeFontsChild.h"
#include "disk-reporter/tests/win/MainWindowFixture.h"
#include "disk-reporter/tests/win/TestPointer.h"
#include "disk-reporter/tests/win/TextFit.h"
#include "platform/win32/testing/WineTest.h"

// The real main window, created modeless in-process on the fixture drives
// E: (fixed "DATA"), F: (CD "DISC"), G: (network "SHARE"), H: (floppy "FLOPPY").
namespace {

// Reads what is on the screen now, so painting has to be finished before the call. GetPixel
// returns CLR_INVALID for a point outside the clipping region, which would match no expected
// colour.
COLORREF ClientPixel(HWND wnd, int x, int y) {
  HDC dc = GetDC(wnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(wnd, dc);
  return c;
}


class MainWindow : public ::testing::Test {
 protected:
  // Runs before each test of the fixture. A test that needs other drives, flags or a position
  // stores them again before it opens the window.
  void SetUp() override { StoreSettings(kFixtures, kCfg); }
};

TEST_F(MainWindow, FourRowsFooterAndLayout) {
  auto dlg = OpenMainWindow();
  HWND wnd = dlg->m_hWnd;
  ASSERT_EQ(dlg->Rows().size(), 4u);
  // The rows start at 40 and take 20 pixels each: 40 + 4 * 20 = 120. The footer adds 80, which
  // gives the window height of 200 below.
  EXPECT_EQ(dlg->RowsBottom(), 120);
  RECT r;
  GetWindowRect(wnd, &r);
  EXPECT_EQ(r.right - r.left, 515);
  EXPECT_EQ(r.bottom - r.top, 200);
  EXPECT_EQ(wintest::WindowText(wnd), "Corvanite v1.14");
  EXPECT_FALSE(GetWindowLongA(wnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);  // taskbar mode

  const char* names[] = {"Data (E:)", "Disc (F:)", "Share (G:)", "Floppy (H:)"};
  for (int i = 0; i < 4; ++i) {
    const VolumeRow& row = dlg->Rows()[static_cast<std::size_t>(i)];
    EXPECT_EQ(wintest::WindowText(row.hwndName), names[i]);
    EXPECT_EQ(wintest::WindowText(row.hwndTotal), g_VolumeList.FormatVolumeSize(i, 't'));
    // The controls of one row share an id that counts down from 0xEFFF, so row 3 has 0xEFFC. An id
    // finds a row but not one control in it, hence the handles kept in VolumeRow.
    EXPECT_EQ(GetDlgCtrlID(row.hwndName), 0xEFFF - i);
    RECT pr;
    GetWindowRect(row.hwndPicture, &pr);
    // A null source window means screen coordinates. Passing the rectangle as two points converts
    // both corners at once.
    MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&pr), 2);
    EXPECT_EQ(pr.left, 12);
    // The picture starts 3 pixels above the row's texts. For row 2 it covers 77 to 96, and the
    // next picture starts at 97, so neighbours stay one pixel apart.
    EXPECT_EQ(pr.top, 37 + 20 * i);
    EXPECT_EQ(pr.right - pr.left, 45);
    EXPECT_EQ(pr.bottom - pr.top, 19);
    // Texts: y to y + 14, name centred, sizes right-aligned, free in bold.
    const struct {
      HWND wnd;
      int left, right;
      LONG align;
    } texts[] = {{row.hwndName, 71, 175, SS_CENTER},
                 {row.hwndTotal, 255, 330, SS_RIGHT},
                 {row.hwndUsed, 335, 410, SS_RIGHT},
                 {row.hwndFree, 425, 497, SS_RIGHT}};
    for (const auto& t : texts) {
      RECT tr;
      GetWindowRect(t.wnd, &tr);
      MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&tr), 2);
      EXPECT_EQ(tr.left, t.left);
      EXPECT_EQ(tr.right, t.right);
      EXPECT_EQ(tr.top, 40 + 20 * i);
      EXPECT_EQ(tr.bottom, 54 + 20 * i);
      // The alignment is a value in the low style bits, not a flag of its own; the mask takes away
      // the visibility, child and other bits before the comparison.
      EXPECT_EQ(GetWindowLongA(t.wnd, GWL_STYLE) & SS_TYPEMASK, t.align);
      EXPECT_EQ(GetDlgCtrlID(t.wnd), 0xEFFF - i);
    }
    // WM_GETFONT only lends the handle, so the font is read here and not deleted.
    LOGFONTA lf = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(row.hwndFree, WM_GETFONT, 0, 0)), sizeof lf,
               &lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(row.hwndUsed, WM_GETFONT, 0, 0)), sizeof lf,
               &lf);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
  }
  // Pictures by type: hard disk, CD with a green lamp, network, floppy with a green lamp.
  HBITMAP pics[4];
  // STM_GETIMAGE returns the bitmap a static shows. Comparing all six pairs of handles proves that
  // each drive type has its own picture.
  for (int i = 0; i < 4; ++i)
    pics[i] = reinterpret_cast<HBITMAP>(SendMessageA(
        dlg->Rows()[static_cast<std::size_t>(i)].hwndPicture, STM_GETIMAGE, IMAGE_BITMAP, 0));
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(pics[i], pics[j]);

  // Sizes depend on the machine running the test, so the footer is compared with the strings held
  // by g_VolumeList instead of fixed text.
  EXPECT_EQ(wintest::DlgItemText(wnd, IDC_TOTAL_TEXT), g_VolumeList.m_szTotal);
  EXPECT_EQ(wintest::DlgItemText(wnd, IDC_FREE_TEXT), g_VolumeList.m_szFree);
  EXPECT_EQ(wintest::DlgItemText(wnd, IDC_SWAP_TEXT), g_VolumeList.m_szSwap);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(wnd, IDC_MEM_USAGE)));  // NT
  RECT fr;
  GetWindowRect(GetDlgItem(wnd, IDC_FOOTER), &fr);
  MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&fr), 2);
  EXPECT_EQ(fr.left, 9);
  EXPECT_EQ(fr.top, 120);
  RECT qr;
  GetWindowRect(dlg->QuitButton().m_hWnd, &qr);
  MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&qr), 2);
  EXPECT_EQ(qr.left, 158);
  // The button keeps its distance from the end of the rows: 120 + 27 = 147. The footer's top is
  // that end itself.
  EXPECT_EQ(qr.top, 147);

  // Bars: an outline, a used part in the band's colour, the empty part.
  wintest::PumpFor(100);
  // RDW_UPDATENOW paints before the call returns; without it the pixel checks below could read an
  // older picture.
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const VolumeEntry& e = g_VolumeList.m_pEntries[0];
  // How far the bar is filled depends on the real drive, so the expected length and colour are
  // computed from the same entry the window shows.
  layout::BarLook bar = layout::ComputeBar(e.dUsed, e.dTotal);
  EXPECT_EQ(ClientPixel(wnd, 182, 45), RGB(0, 0, 0));        // left edge
  EXPECT_EQ(ClientPixel(wnd, 253, 45), RGB(255, 255, 255));  // right edge
  // The point at 184 lies two pixels inside the outline, which starts at 182. A nearly empty drive
  // may not fill that far, so its colour is then left unchecked.
  if (bar.filled > 2) {
    EXPECT_EQ(ClientPixel(wnd, 184, 51), bar.fill);
  }
  // Just inside the right edge at 253, so this expects E: to have some space free.
  EXPECT_EQ(ClientPixel(wnd, 251, 51), layout::kBarEmpty);
  // The footer figures sit in black boxes, blanks included.
  RECT sw;
  GetWindowRect(GetDlgItem(wnd, IDC_SWAP_TEXT), &sw);
  MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&sw), 2);
  EXPECT_EQ(sw.left, 139);
  EXPECT_EQ(sw.top, 126);
  EXPECT_EQ(ClientPixel(wnd, sw.right - 2, sw.top + 1), RGB(0, 0, 0));
  EXPECT_EQ(ClientPixel(wnd, sw.right - 2, sw.bottom - 1), RGB(0, 0, 0));
  EXPECT_TRUE(wintest::SaveWindowShot(wnd, "corvanite-main"));
  dlg->DestroyWindow();
}

TEST_F(MainWindow, FewerRowsMoveTheFooterUp) {
  const struct {
    std::uint32_t drives;
    std::size_t rows;
  } cases[] = {{0, 0}, {1u << ('E' - 'A'), 1}};
  // No drives give b = 40 and a height of 120; E: alone (bit 4, 0x10) gives b = 60 and a height of
  // 140. The width does not depend on the rows.
  for (const auto& c : cases) {
    StoreSettings(c.drives, kCfg);
    auto dlg = OpenMainWindow();
    HWND wnd = dlg->m_hWnd;
    const int b = 40 + 20 * static_cast<int>(c.rows);
    EXPECT_EQ(dlg->Rows().size(), c.rows);
    EXPECT_EQ(dlg->RowsBottom(), b);
    RECT r;
    GetWindowRect(wnd, &r);
    EXPECT_EQ(r.right - r.left, 515);
    EXPECT_EQ(r.bottom - r.top, b + 80);
    auto topOf = [&](HWND w) {
      RECT cr;
      GetWindowRect(w, &cr);
      MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&cr), 2);
      return cr.top;
    };
    EXPECT_EQ(topOf(GetDlgItem(wnd, IDC_FOOTER)), b);
    EXPECT_EQ(topOf(GetDlgItem(wnd, IDC_TOTAL_TEXT)), b + 6);
    EXPECT_EQ(topOf(dlg->QuitButton().m_hWnd), b + 27);
    if (c.rows == 0) {
      // The padding blanks are part of the expected text: the figure keeps its full width even
      // when there is nothing to add up.
      EXPECT_EQ(wintest::DlgItemText(wnd, IDC_TOTAL_TEXT), "     0.00 kB          ");
      dlg->PollTick();  // a poll over no rows
    }
    dlg->DestroyWindow();
  }
}

TEST_F(MainWindow, WritingAFileRedrawsThatRowAtTheNextPoll) {
  StoreSettings(1u << ('E' - 'A'), kCfg);
  auto dlg = OpenMainWindow();
  HWND wnd = dlg->m_hWnd;
  wintest::PumpFor(100);  // first poll
  // Paints what is still pending without invalidating anything new. The update region is then
  // empty, and whatever GetUpdateRect finds later was put there by the poll under test.
  RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const VolumeRow& row = dlg->Rows()[0];
  std::string usedBefore = wintest::WindowText(row.hwndUsed);

  // 96 MiB is enough to change the displayed figure, and three times the tolerance used below: a
  // figure left over from before the write would be about 96 MiB off and fail.
  ASSERT_TRUE(wintest::WriteFileOfSize("E:\\grow.bin", 96u << 20));
  ULARGE_INTEGER caller, total, free;
  GetDiskFreeSpaceExA("E:\\", &caller, &total, &free);
  // The counters are cleared right before the poll, so they count its work alone. No messages are
  // pumped until the checks, which keeps the invalidated area from being painted away.
  dlg->m_counters = {};
  dlg->PollTick();
  DeleteFileA("E:\\grow.bin");
  RECT update;
  EXPECT_TRUE(GetUpdateRect(wnd, &update, FALSE));
  // The bar of row 0. The right side of a RECT is exclusive, so 254 includes the outline's last
  // column at 253.
  RECT bar = {182, 40, 254, 54}, both;
  EXPECT_TRUE(IntersectRect(&both, &update, &bar));
  std::string usedAfter = wintest::WindowText(row.hwndUsed);
  EXPECT_NE(usedAfter, usedBefore);
  EXPECT_EQ(usedAfter, row.szUsed);
  // The figure is the file system's, read by the same call at the same poll.
  double used = static_cast<double>(total.QuadPart) - static_cast<double>(free.QuadPart);
  EXPECT_NEAR(g_VolumeList.m_pEntries[0].dUsed, used, 32.0 * (1 << 20));
  EXPECT_GE(dlg->m_counters.invalidations, 1);
  dlg->DestroyWindow();
}

TEST_F(MainWindow, AQuietPollSetsNoTextAndInvalidatesNothing) {
  auto dlg = OpenMainWindow();
  wintest::PumpFor(100);
  // Other programs on the host change its free space now and then: one of
  // a few back-to-back polls sees no change.
  bool quiet = false;
  for (int i = 0; i < 10 && !quiet; ++i) {
    // This poll takes in whatever changed since the last one; only the next, after the counters
    // are cleared, is measured.
    dlg->PollTick();
    dlg->m_counters = {};
    std::string swap = g_VolumeList.m_szSwap;
    dlg->PollTick();
    // When the totals changed, the footer may set its three figures and the try still counts as
    // quiet. A row text or an invalidation spoils it.
    int footer = g_VolumeList.m_bChanged ? 3 : 0;
    quiet = dlg->m_counters.textsSet == footer && dlg->m_counters.invalidations == 0;
  }
  EXPECT_TRUE(quiet);
  dlg->DestroyWindow();
}

// An analysis window that "rescans" on a notice: meanwhile the medium comes
// back and a timer tick of the main window runs a poll inside the notice.
CCorvaniteDialog* g_pollTarget = nullptr;
// Folder behind drive H:. Renaming it takes the medium out, and renaming it back puts it in again.
std::string g_hostFolder;
int g_notices = 0;
int g_nestedNotices = 0;
bool g_inNotice = false;
// The flag is raised before the inner poll and the pumping, so a notice caused by either enters
// here again and is counted as nested. The medium is put back on the first notice only.
// g_pollTarget has to be set before a notice can arrive.
LRESULT CALLBACK AnalysisProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_VOLUME_CHANGED) {
    if (g_inNotice) ++g_nestedNotices;
    ++g_notices;
    g_inNotice = true;
    if (g_notices == 1) MoveFileA((g_hostFolder + "-out").c_str(), g_hostFolder.c_str());
    g_pollTarget->PollTick();
    wintest::PumpFor(30);
    g_inNotice = false;
    return 0;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

TEST_F(MainWindow, AMediumThatGoesRaisesOneNoticePerPollAndNoNestedPoll) {
  auto dlg = OpenMainWindow();
  wintest::PumpFor(100);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = AnalysisProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "FakeAnalysis";
  RegisterClassA(&wc);
  HWND analysis = CreateWindowA("FakeAnalysis", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                wc.hInstance, nullptr);
  g_pollTarget = dlg.get();
  // From here on the polls send their notices to the fake window.
  g_VolumeList.g_hAnalysisWnd = analysis;
  g_hostFolder = HostFolder('H');
  const VolumeRow& h = dlg->Rows()[3];
  // Kept to check that the picture changes when the medium goes and that the very same bitmap
  // returns with it.
  HBITMAP in =
      reinterpret_cast<HBITMAP>(SendMessageA(h.hwndPicture, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_TRUE(MoveFileA(g_hostFolder.c_str(), (g_hostFolder + "-out").c_str()));
  // Cleared after all preparation, because AnalysisProc acts on the first notice counted from
  // here.
  g_notices = g_nestedNotices = 0;
  dlg->PollTick();  // three media rows (F:, G:, H:), one notice, no poll inside it
  EXPECT_EQ(g_notices, 1);
  EXPECT_EQ(g_nestedNotices, 0);
  // The folder was already back when the poll returned. Had the poll inside the notice run, the
  // row would read "Floppy (H:)" by now.
  EXPECT_EQ(wintest::WindowText(h.hwndName), "No Disk (H:)");
  EXPECT_EQ(wintest::WindowText(h.hwndTotal), " ");
  // Its bar is blanked by what the poll invalidated alone.
  RedrawWindow(dlg->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The texts of row 3 start at 40 + 3 * 20 = 100, so 107 is halfway down the bar. The two points
  // check its inside and its left outline.
  EXPECT_EQ(ClientPixel(dlg->m_hWnd, 230, 100 + 7), GetSysColor(COLOR_INACTIVEBORDER));
  EXPECT_EQ(ClientPixel(dlg->m_hWnd, 182, 100 + 7), GetSysColor(COLOR_INACTIVEBORDER));
  EXPECT_NE(reinterpret_cast<HBITMAP>(SendMessageA(h.hwndPicture, STM_GETIMAGE, IMAGE_BITMAP, 0)),
            in);
  // The medium came back during the notice: the next poll sees it.
  dlg->PollTick();
  // The return of a medium is a change too and raises a notice of its own.
  EXPECT_EQ(g_notices, 2);
  EXPECT_EQ(wintest::WindowText(h.hwndName), "Floppy (H:)");
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(h.hwndPicture, STM_GETIMAGE, IMAGE_BITMAP, 0)),
            in);
  dlg->PollTick();
  EXPECT_EQ(g_notices, 2);  // no change, no notice
  // Cleared before the window is destroyed, so that no later poll sends a notice to a dead handle.
  g_VolumeList.g_hAnalysisWnd = nullptr;
  DestroyWindow(analysis);
  dlg->DestroyWindow();
}

TEST_F(MainWindow, RowHoverFrameAfterFourTicks) {
  const testpointer::OnlyTestMoves moves;
  ASSERT_TRUE(moves.Active());
  // A scheme whose inactive border is not the face colour the rows are
  // painted with, so an erase in the wrong colour would show.
  const int element = COLOR_INACTIVEBORDER;
  const COLORREF oldBorder = GetSysColor(element), marked = RGB(255, 0, 255);
  ASSERT_TRUE(SetSysColors(1, &element, &marked));
  ASSERT_NE(GetSysColor(COLOR_BTNFACE), marked);
  auto dlg = OpenMainWindow();
  HWND wnd = dlg->m_hWnd;
  wintest::PumpFor(100);
  POINT p = {300, 40 + 20 + 5};  // row 1, client coordinates
  ClientToScreen(wnd, &p);
  SetCursorPos(p.x, p.y);
  ASSERT_TRUE(wintest::PumpUntil([&] { return dlg->HoverTicks() == 4; }, 2000));
  EXPECT_EQ(dlg->HoverRowY(), 54);
  // The frame: (67, rowY + 3), 437 x 20 in client pixels.
  const int frameTop = 54 + 3;
  EXPECT_EQ(ClientPixel(wnd, 200, frameTop), RGB(255, 255, 255));
  EXPECT_EQ(ClientPixel(wnd, 67, frameTop + 10), RGB(255, 255, 255));
  EXPECT_EQ(ClientPixel(wnd, 200, frameTop + 19), RGB(128, 128, 128));
  EXPECT_EQ(ClientPixel(wnd, 503, frameTop + 10), RGB(128, 128, 128));
  EXPECT_TRUE(wintest::SaveWindowShot(wnd, "corvanite-hover"));
  POINT away = {5, 5};
  ClientToScreen(wnd, &away);
  SetCursorPos(away.x, away.y);
  ASSERT_TRUE(wintest::PumpUntil([&] { return dlg->HoverRowY() == 0; }, 2000));
  // All four sides are background again, the colour the row area is painted with.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const POINT sides[] = {{100, frameTop}, {480, frameTop}, {100, frameTop + 19}, {480, frameTop + 19},
                         {67, frameTop + 10}, {503, frameTop + 10}};
  for (const POINT& at : sides) EXPECT_EQ(ClientPixel(wnd, at.x, at.y), face) << at.x << "," << at.y;
  dlg->DestroyWindow();
  SetSysColors(1, &element, &oldBorder);
}

// At log-off or shutdown the window may never be destroyed: the position
// and settings are stored when the session is asked to end and when it ends.
TEST_F(MainWindow, EndOfSessionSavesThePositionAndSettings) {
  StoreSettings(kFixtures, kCfg, 100, 120);
  auto dlg = OpenMainWindow();
  HWND wnd = dlg->m_hWnd;
  SetWindowPos(wnd, nullptr, 130, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // With the key gone, the values read below can only have been written in answer to the message.
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  EXPECT_EQ(SendMessageA(wnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  EXPECT_EQ(StoredDword("WinPosX"), 130u);
  EXPECT_EQ(StoredDword("WinPosY"), 140u);
  EXPECT_EQ(StoredDword("Drives"), kFixtures);
  EXPECT_EQ(StoredDword("CfgVal1"), kCfg);
  // A second move tells the two saves apart: 130 and 140 come from the question, 150 and 160 from
  // the actual end.
  SetWindowPos(wnd, nullptr, 150, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SendMessageA(wnd, WM_ENDSESSION, FALSE, 0);  // another program refused: nothing new
  EXPECT_EQ(StoredDword("WinPosX"), 130u);
  SendMessageA(wnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(StoredDword("WinPosX"), 150u);
  EXPECT_EQ(StoredDword("WinPosY"), 160u);
  EXPECT_TRUE(IsWindow(wnd));
  dlg->DestroyWindow();
}

TEST_F(MainWindow, PlacementAndThePositionSavedAtClose) {
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // A stored place is kept only if enough of the window would be on the work area. With x =
  // work.right - 10 just 10 of its 515 columns would show, so it is centred instead.
  const struct {
    int x, y;
    bool kept;
  } cases[] = {{100, 120, true},    {6000, 0, false},    {work.right - 10, 100, false},
               {-4000, 100, false}, {100, -3000, false}, {100, work.bottom - 10, false}};
  for (const auto& c : cases) {
    StoreSettings(kFixtures, kCfg, c.x, c.y);
    auto dlg = OpenMainWindow();
    RECT r;
    GetWindowRect(dlg->m_hWnd, &r);
    if (c.kept) {
      EXPECT_EQ(r.left, c.x);
      EXPECT_EQ(r.top, c.y);
    } else {
      // Centred on the work area at its final size.
      EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1) << c.x << "," << c.y;
      EXPECT_NEAR((r.top + r.bottom) / 2, (work.top + work.bottom) / 2, 1) << c.x << "," << c.y;
    }
    dlg->DestroyWindow();
    // The rectangle was taken while the window existed. A centred window saves the place it really
    // had, replacing the unusable one.
    EXPECT_EQ(StoredDword("WinPosX"), static_cast<DWORD>(r.left));
    EXPECT_EQ(StoredDword("WinPosY"), static_cast<DWORD>(r.top));
  }
  // Closed while parked (hidden): the stored place stays.
  StoreSettings(kFixtures, kCfg, 150, 160);
  auto dlg = OpenMainWindow();
  SetWindowPos(dlg->m_hWnd, nullptr, CCorvaniteDialog::kParkedLeft, 10, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  dlg->DestroyWindow();
  EXPECT_EQ(StoredDword("WinPosX"), 150u);
  EXPECT_EQ(StoredDword("WinPosY"), 160u);
}

TEST_F(MainWindow, TaskbarButtonByWindowMode) {
  // The mode sits in the two low bits of CfgVal1. The value 3 has no name of its own and behaves
  // like tray only: a tool window, which gets no taskbar button.
  const struct {
    std::uint32_t mode;
    bool toolWindow;
  } cases[] = {{SHOW_TASKBAR_ONLY, false},
               {SHOW_TRAY_ONLY, true},
               {SHOW_TASKBAR_AND_TRAY, false},
               {3, true}};
  for (const auto& c : cases) {
    StoreSettings(kFixtures, kCfg | c.mode);
    auto dlg = OpenMainWindow();
    EXPECT_EQ((GetWindowLongA(dlg->m_hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0, c.toolWindow)
        << c.mode;
    dlg->DestroyWindow();
    EXPECT_EQ(StoredDword("CfgVal1") & 3u, c.mode);  // a stored 3 is kept
  }
}

std::vector<UINT_PTR> g_refusedTimers;
// Returns 0 for a listed id, as SetTimer itself does on failure, and passes the others on, so a
// test can refuse one timer and leave the rest running.
UINT_PTR WINAPI RefuseSomeTimers(HWND w, UINT_PTR id, UINT ms, TIMERPROC proc) {
  for (UINT_PTR r : g_refusedTimers)
    if (r == id) return 0;
  return SetTimer(w, id, ms, proc);
}

TEST_F(MainWindow, EachRefusedTimerIsReportedOnceAndTheWindowGoesOn) {
  const std::vector<UINT_PTR> cases[] = {
      {CCorvaniteDialog::kFirstPollTimer},
      {CCorvaniteDialog::kPollTimer, CCorvaniteDialog::kFirstPollTimer,
       CCorvaniteDialog::kHoverTimer}};
  CCorvaniteDialog::s_pfnSetTimer = &RefuseSomeTimers;
  for (const auto& refused : cases) {
    g_refusedTimers = refused;
    // Set up before the window opens, because the notices appear while it is being created.
    wintest::MessageBoxCatcher catcher;
    auto dlg = OpenMainWindow();
    HWND wnd = dlg->m_hWnd;
    int notices = 0;
    for (const auto& box : catcher.Boxes()) {
      if (box.text != "Low on timer resources.") continue;
      ++notices;
      EXPECT_EQ(box.caption, "reporter_tests");
      EXPECT_EQ(box.icon, 0u);
    }
    EXPECT_EQ(notices, static_cast<int>(refused.size()));
    // The window was finished all the same, and the granted timers run.
    EXPECT_EQ(wintest::WindowText(wnd), "Corvanite v1.14");
    RECT r;
    GetWindowRect(wnd, &r);
    EXPECT_EQ(r.right - r.left, 515);
    for (UINT_PTR id : {CCorvaniteDialog::kPollTimer, CCorvaniteDialog::kHoverTimer}) {
      const bool granted = std::find(refused.begin(), refused.end(), id) == refused.end();
      // KillTimer succeeds only for a timer that exists, so its result tells whether the window
      // really got this one.
      EXPECT_EQ(KillTimer(wnd, id) != 0, granted) << id;
    }
    dlg->DestroyWindow();
  }
  // The pointer is static and outlives the dialog; left in place, it would refuse timers in later
  // tests.
  CCorvaniteDialog::s_pfnSetTimer = &::SetTimer;
  g_refusedTimers.clear();
}

int FakeNumColors256(HDC) { return 256; }

TEST_F(MainWindow, ColourWarningOnceOnSmallPalettes) {
  // Stored without CFG_COLOR_WARNED, and once only, outside the loop: the second run has to find
  // the flag the first one saved.
  StoreSettings(kFixtures, CFG_KEEP_SUBST);
  CCorvaniteDialog::s_pfnNumColors = &FakeNumColors256;
  for (int run = 0; run < 2; ++run) {
    wintest::MessageBoxCatcher catcher;
    auto dlg = OpenMainWindow();
    dlg->DestroyWindow();
    // The catcher also sees the main window itself (a dialog); count the warnings.
    int warnings = 0;
    for (const auto& box : catcher.Boxes()) {
      if (box.caption == "Corvanite v1.14") continue;
      ++warnings;
      EXPECT_EQ(box.text,
                "This program is best suited\r\nfor more than 256 color displays.\r\n"
                "The graphics may appear ugly.");
      EXPECT_EQ(box.caption, "reporter_tests");
    }
    EXPECT_EQ(warnings, run == 0 ? 1 : 0);
    EXPECT_TRUE(StoredDword("CfgVal1") & CFG_COLOR_WARNED);
  }
  // Goes back to asking the device, which reports -1 for displays deeper than 8 bits per pixel.
  CCorvaniteDialog::s_pfnNumColors = [](HDC dc) { return GetDeviceCaps(dc, NUMCOLORS); };
}

}  // namespace

namespace {

void ExerciseMainWindow() {
  const testpointer::OnlyTestMoves moves;
  StoreSettings(kFixtures, kCfg);
  auto dlg = OpenMainWindow();
  HWND wnd = dlg->m_hWnd;
  HWND quit = dlg->QuitButton().m_hWnd;
  for (int i = 0; i < 30; ++i) {
    dlg->PollTick();
    RedrawWindow(wnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SendMessageA(quit, BM_SETSTATE, i % 2, 0);
    UpdateWindow(quit);
  }
  // Hover frames drawn and erased, button hover looks on and off.
  POINT row = {300, 45}, away = {5, 5};
  ClientToScreen(wnd, &row);
  ClientToScreen(wnd, &away);
  SetCursorPos(row.x, row.y);
  wintest::PumpUntil([&] { return dlg->HoverTicks() == 4; }, 1000);
  SetCursorPos(away.x, away.y);
  wintest::PumpUntil([&] { return dlg->HoverRowY() == 0; }, 1000);
  dlg->DestroyWindow();
  dlg.reset();
  wintest::PumpFor(50);
}

TEST(GdiObjects, PaintsPollsAndHoversReleaseWhatTheyCreate) {
  ExerciseMainWindow();  // first use: the system's own objects and caches
  const std::string before = wintest::LiveGdiObjects();
  ExerciseMainWindow();
  // Both lists are taken with the window gone, so objects that live as long as the window do not
  // count as leaks.
  EXPECT_EQ(wintest::LiveGdiObjects(), before);
}

}  // namespace

namespace {

// In a 120-dpi child process (LargeFontsChild.h).
TEST(LargeFonts, RowsAndFooterTakeTheSecondPositions) {
  if (IsLargeFontsChild()) {
    StoreSettings(kFixtures, kCfg);
    auto dlg = OpenMainWindow();
    HWND wnd = dlg->m_hWnd;
    ASSERT_TRUE(dlg->LargeFonts());
    // With large fonts the rows start at 42 instead of 40, so row 1 is at 62 and the footer at
    // 122.
    EXPECT_EQ(dlg->RowsBottom(), 42 + 4 * 20);
    const VolumeRow& row = dlg->Rows()[1];
    auto topOf = [&](HWND w) {
      RECT r;
      GetWindowRect(w, &r);
      MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&r), 2);
      return r.top;
    };
    EXPECT_EQ(topOf(row.hwndPicture), 62 - 3);
    // The texts start one pixel higher than y but end at the same distance below it, which makes
    // them 15 pixels tall instead of 14.
    EXPECT_EQ(topOf(row.hwndName), 62 - 1);
    // The texts end where they do with small fonts: y + 14.
    for (HWND w : {row.hwndName, row.hwndTotal, row.hwndUsed, row.hwndFree}) {
      RECT tr;
      GetWindowRect(w, &tr);
      MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&tr), 2);
      EXPECT_EQ(tr.bottom, 62 + 14);
    }
    // The footer figures also move up by one pixel: 127 here, where the small-font rule of 6 below
    // the rows would give 128.
    EXPECT_EQ(topOf(GetDlgItem(wnd, IDC_SWAP_TEXT)), 122 + 6 - 1);
    EXPECT_EQ(topOf(GetDlgItem(wnd, IDC_FREE_TEXT)), 122 + 27 - 1);
    EXPECT_EQ(topOf(GetDlgItem(wnd, IDC_MEM_USAGE)), 122 + 3 - 1);
    RECT r;
    GetWindowRect(wnd, &r);
    EXPECT_EQ(r.bottom - r.top, 122 + 80);
    EXPECT_TRUE(wintest::SaveWindowShot(wnd, "corvanite-large-fonts"));
    dlg->DestroyWindow();
    // Without this return the child would start a child of its own, and so on without end.
    return;
  }
  // Has to match the suite and test names above. By default a filter that matches nothing runs no
  // tests and still exits with 0, so after a rename this would pass without checking anything.
  RunAsLargeFontsChild("LargeFonts.RowsAndFooterTakeTheSecondPositions");
}

}  // namespace

namespace {

// The footer's figures show whole in their black boxes, at 96 and at 120
// dpi: the volumes' own sums and the widest figures the sums are written as.
void CheckFooterFiguresWhole(const char* shot) {
  StoreSettings(kFixtures, kCfg);
  auto dlg = OpenMainWindow();
  HWND wnd = dlg->m_hWnd;
  EXPECT_EQ(textfit::CutTexts(wnd), std::vector<std::string>{});
  // Sums as the volume list writes them (blanks around), set as the window sets them.
  for (double gb : {503.94, 1007.89, 8888.88}) {
    char figure[64];
    FormatSummaryText(figure, sizeof figure, gb * 1073741824.0, g_VolumeList.m_dGbLimit,
                      g_VolumeList.m_dMbLimit);
    std::snprintf(g_VolumeList.m_szTotal, sizeof g_VolumeList.m_szTotal, "%s", figure);
    std::snprintf(g_VolumeList.m_szFree, sizeof g_VolumeList.m_szFree, "%s", figure);
    std::snprintf(g_VolumeList.m_szSwap, sizeof g_VolumeList.m_szSwap, "%s", figure);
    dlg->SetFooterTexts();
    EXPECT_EQ(textfit::CutTexts(wnd), std::vector<std::string>{}) << figure;
    // Nothing but blanks is dropped.
    EXPECT_NE(std::string(figure).find(wintest::DlgItemText(wnd, IDC_TOTAL_TEXT)),
              std::string::npos);
  }
  g_VolumeList.RefreshVolumeSizes();
  dlg->SetFooterTexts();
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_TRUE(wintest::SaveWindowShot(wnd, shot));
  dlg->DestroyWindow();
}

TEST(MainWindowTexts, FooterFiguresShowWholeAtEitherFontSize) {
  AtBothFontSizes([](bool large) {
    CheckFooterFiguresWhole(large ? "corvanite-texts-main-large-fonts" : "corvanite-texts-main");
  });
}

}  // namespace
