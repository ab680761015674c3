// The panel's real windows under Wine: start-up and settings in the test
// prefix's registry, the refresh over fixture drives S: and T:, the alarm
// (red number and sound), layout modes, dragging, auto-position, menu
// commands and prompts, and the about box.
#include <gtest/gtest.h>

#include "platform/win32/testing/WineTest.h"

#include "tray-panel/tests/WaveFixture.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <vector>

#include "platform/vcl/GraphicControls.h"
#include "tray-panel/ui/AboutBox.h"
#include "tray-panel/engine/PanelFigures.h"
#include "tray-panel/tests/PanelTestSupport.h"

using namespace paneltest;
using lumibar::TForm1;

namespace {

// Free bytes and total bytes of a root, read straight from the system.
std::uint64_t FreeBytes(const char* root) {
  ULARGE_INTEGER a{}, t{}, f{};
  GetDiskFreeSpaceExA(root, &a, &t, &f);
  return f.QuadPart;
}

// Whole megabytes, rounded half to even, written with the user's separators.
std::string ExpectedMb(std::uint64_t bytes) {
  char sep[8] = {};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, sizeof sep);
  std::uint64_t mb = bytes >> 20, rem = bytes & 0xFFFFF;
  if (rem > 0x80000 || (rem == 0x80000 && (mb & 1))) ++mb;
  std::string digits = std::to_string(mb), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return out;
}

RECT WindowRectOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

bool WriteBytes(const char* path, const std::vector<std::uint8_t>& b) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
  return true;
}

std::int64_t FileSize(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA d{};
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &d)) return -1;
  return (static_cast<std::int64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
}

// Sends a mouse message to a panel at a client point.
void Mouse(vcl::TGraphicPanel* p, UINT msg, int x, int y, WPARAM keys = 0) {
  SendMessageA(p->Handle(), msg, keys, MAKELPARAM(x, y));
}

const COLORREF kRed = RGB(255, 0, 0);

// ---- start-up and settings ---------------------------------------------------------

TEST(PanelSettings, FirstStartAsksForDrivesAndSavesAllNineteenValues) {
  ClearSettings();
  InputBoxAnswers answers;
  answers.Answer("ST");
  auto f = MakePanel();
  ASSERT_EQ(answers.Asked_().size(), 1u);
  EXPECT_EQ(answers.Asked_()[0].title, "Give the disks that you wish info for");
  EXPECT_EQ(answers.Asked_()[0].prompt, "Disks:");
  EXPECT_EQ(answers.Asked_()[0].defaultText, "CDE");
  EXPECT_EQ(f->DriveLetters, "ST");

  // The start values.
  EXPECT_TRUE(f->ShowColorBars1->Checked());
  EXPECT_TRUE(f->ShowNumbers1->Checked());
  EXPECT_TRUE(f->ShowUsed1->Checked());
  EXPECT_FALSE(f->Showfree1->Checked());
  EXPECT_TRUE(f->Mb1->Checked());
  EXPECT_TRUE(f->N01->Checked());
  EXPECT_TRUE(f->Decadedigits1->Enabled());
  EXPECT_TRUE(f->StayOnTop1->Checked());
  EXPECT_TRUE(GetWindowLongA(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(f->NoThanks1->Checked());
  EXPECT_FALSE(f->Timer2->Enabled());
  EXPECT_TRUE(f->N5sec1->Checked());
  EXPECT_EQ(f->othersec1->Caption(), "&other...");
  EXPECT_EQ(f->Level->Caption(), "&Level...(=10Mb)");
  EXPECT_TRUE(f->effect3D1->Checked());
  EXPECT_EQ(f->SeparatorText, " +");
  EXPECT_EQ(f->Left(), 380);
  EXPECT_EQ(f->Top(), 0);
  EXPECT_EQ(wintest::WindowText(f->Handle()), "Lumibar");
  // No taskbar button: owned by the application's hidden window, no app-window style.
  EXPECT_FALSE(GetWindowLongA(f->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_NE(GetWindow(f->Handle(), GW_OWNER), nullptr);
  EXPECT_FALSE(IsWindowVisible(App().Handle()));

  bool can = false;
  f->FormCloseQuery(can);
  EXPECT_TRUE(can);
  std::map<std::string, std::string> want{{"ShowColorBars", "1"},
                                          {"ShowNumbers", "1"},
                                          {"ShowFree", "0"},
                                          {"ShowUsed", "1"},
                                          {"Left", "380"},
                                          {"Top", "0"},
                                          {"Drives", "ST"},
                                          {"StartMinimized", "0"},
                                          {"StayAlwaysOnTop", "1"},
                                          {"Clever", "0"},
                                          {"Secs", "5"},
                                          {"Thresh", "10"},
                                          {"SoundFile", "diskalarm.wav"},
                                          {"ColorAlarm", "0"},
                                          {"SoundAlarm", "0"},
                                          {"Units", "Mb"},
                                          {"Decade", "0"},
                                          {"SeparString", " +"},
                                          {"3dEffect", "1"}};
  EXPECT_EQ(ReadSettings(), want);
}

TEST(PanelSettings, StoredValuesAreAppliedAndWrittenBack) {
  SeedSettings({{"Drives", "TS"},
                {"ShowColorBars", "0"},
                {"ShowNumbers", "0"},
                {"ShowFree", "1"},
                {"ShowUsed", "0"},
                {"Left", "5000"},
                {"Top", "5000"},
                {"Secs", "0x1E"},
                {"Thresh", "-3"},
                {"Decade", "257"},
                {"Units", "KB"},
                {"Clever", "7"},
                {"SeparString", ""},
                {"3dEffect", "0"},
                {"SoundFile", "C:\\nothing.wav"},
                {"SoundAlarm", "1"},
                {"ColorAlarm", "1"}});
  auto f = MakePanel();
  int sw = GetSystemMetrics(SM_CXSCREEN);
  EXPECT_EQ(f->Left(), sw - sw / 3);
  EXPECT_EQ(f->Top(), 0);
  // Neither numbers nor bars stored: the numbers are shown.
  EXPECT_TRUE(f->ShowNumbers1->Checked());
  EXPECT_FALSE(f->ShowColorBars1->Checked());
  EXPECT_TRUE(f->Showfree1->Checked());
  EXPECT_EQ(f->RefreshSecs, 30);
  EXPECT_TRUE(f->othersec1->Checked());
  EXPECT_EQ(f->othersec1->Caption(), "&other...(=30s)");
  EXPECT_EQ(f->ThresholdMb, 0);
  EXPECT_EQ(f->Level->Caption(), "&Level...(=0Mb)");
  EXPECT_TRUE(f->N12->Checked());
  EXPECT_TRUE(f->Mb1->Checked());
  EXPECT_EQ(f->UnitsText, "KB");
  EXPECT_NE(f->Label1->Hint().find("Free KB on Disks"), std::string::npos);
  // Clever 7: no level checked, auto-position runs as level 1.
  EXPECT_FALSE(f->N11->Checked() || f->N21->Checked() || f->NoThanks1->Checked());
  EXPECT_TRUE(f->Timer2->Enabled());
  // A missing sound file switches the sound alarm off.
  EXPECT_FALSE(f->alarmwithsound1->Checked());
  EXPECT_TRUE(f->alarmwithcolor1->Checked());
  EXPECT_FALSE(f->Label2->Visible());
  // The separator stored empty stays empty.
  EXPECT_EQ(f->SeparatorText, "");
  f->Timer1->SetEnabled(false);
  f->Timer2->SetEnabled(false);

  f->SaveSettings();
  auto stored = ReadSettings();
  EXPECT_EQ(stored.size(), 19u);
  EXPECT_EQ(stored["Clever"], "0");
  EXPECT_EQ(stored["Units"], "Mb");
  EXPECT_EQ(stored["Secs"], "30");
  EXPECT_EQ(stored["Thresh"], "0");
  EXPECT_EQ(stored["Decade"], "1");
  EXPECT_EQ(stored["SeparString"], "");
  EXPECT_EQ(stored["ShowNumbers"], "1");
  EXPECT_EQ(stored["SoundAlarm"], "0");
  EXPECT_EQ(stored["Left"], std::to_string(sw - sw / 3));
}

TEST(PanelSettings, NotOnTopAndOffScreenPositions) {
  SeedSettings({{"Drives", "S"},
                {"StayAlwaysOnTop", "0"},
                {"Clever", "1"},
                {"Left", "-4000"},
                {"Top", "40"}});
  auto f = MakePanel();
  EXPECT_FALSE(f->StayOnTop1->Checked());
  EXPECT_FALSE(GetWindowLongA(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(f->AutoPosition1->Enabled());
  EXPECT_TRUE(f->N11->Checked());
  EXPECT_FALSE(f->Timer2->Enabled());
  // Wholly off every screen: put back where it can be seen.
  EXPECT_EQ(f->Left(), 380);
  EXPECT_EQ(f->Top(), 0);
}

// ---- refresh -------------------------------------------------------------------------

TEST(PanelRefresh, ShowsTheDrivesAndMemoryOfTheSystem) {
  SeedSettings({{"Drives", "ST"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  // S: and T: share the host's file system, whose free space moves while
  // other processes write: a refresh between two equal readings is compared.
  std::string before, after, shown;
  for (int attempt = 0; attempt < 5; ++attempt) {
    before = ExpectedMb(FreeBytes("S:\\")) + " +" + ExpectedMb(FreeBytes("T:\\"));
    f->RefreshPanel();
    after = ExpectedMb(FreeBytes("S:\\")) + " +" + ExpectedMb(FreeBytes("T:\\"));
    shown = f->Label1->Caption();
    if (before == after) break;
  }
  EXPECT_TRUE(shown == before || shown == after) << shown << " vs " << before;
  EXPECT_EQ(f->Label2->Caption(), shown);

  ULARGE_INTEGER a{}, total{}, fr{};
  ASSERT_TRUE(GetDiskFreeSpaceExA("S:\\", &a, &total, &fr));
  std::int64_t mb = static_cast<std::int64_t>(total.QuadPart >> 20);
  EXPECT_EQ(f->TotalDiskMb, 2 * mb);
  EXPECT_EQ(f->DiskSizesText, std::to_string(mb) + "+" + std::to_string(mb));
  EXPECT_EQ(f->Label7->Hint(), "Used Space on Disks (Total =" + f->DiskSizesText + " Mb)");
  EXPECT_EQ(f->Label1->Hint(), "Free Mb on Disks (Total =" + f->DiskSizesText + " Mb)");

  MEMORYSTATUSEX m{};
  m.dwLength = sizeof m;
  GlobalMemoryStatusEx(&m);
  auto rounded = [](std::uint64_t b) { return std::to_string(lumibar::RoundDiv(b, 1048576)); };
  std::string totals = rounded(m.ullTotalPhys) + "+" + rounded(m.ullTotalPageFile);
  EXPECT_EQ(f->Label3->Hint(), "Used Memory+Swap   (Total=" + totals + " Mb)");
  EXPECT_EQ(f->Label5->Hint(), f->Label3->Hint());
  EXPECT_EQ(f->Label3->Caption(), f->MemoryText);
  EXPECT_EQ(f->Label3->Left(), f->Label1->Width() + 6);
  EXPECT_EQ(f->Label4->Left(), f->Label3->Left() + 1);
  EXPECT_EQ(f->Width(), f->Label1->Width() + f->Label3->Width() + 10);

  // Megabytes with two decimals, then kilobytes.
  f->DecimalsClick(f->N22);
  EXPECT_NE(f->Label1->Caption().find(f->Separators.decimal), std::string::npos);
  f->UnitsClick(f->Kb1);
  EXPECT_FALSE(f->Decadedigits1->Enabled());
  EXPECT_EQ(f->Label1->Hint(), "Free Kb on Disks (Total =" + f->DiskSizesText + " Mb)");
  if (f->Separators.decimal != f->Separators.thousands) {
    EXPECT_EQ(f->Label1->Caption().find(f->Separators.decimal), std::string::npos);
  }

  // Free memory: the numbers then show available amounts.
  f->Showfree1Click();
  EXPECT_FALSE(f->ShowUsed1->Checked());
  EXPECT_EQ(f->Label3->Hint().rfind("Free Memory+Swap", 0), 0u);
  // Memory switched off: the panel is as wide as the drive line and 6 more.
  f->Showfree1Click();
  EXPECT_FALSE(f->Label3->Visible());
  EXPECT_EQ(f->Width(), f->Label1->Width() + 6);
}

TEST(PanelRefresh, NumbersUseTheUsersSeparators) {
  char oldThousand[8] = {}, oldDecimal[8] = {};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, oldThousand, sizeof oldThousand);
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, oldDecimal, sizeof oldDecimal);
  ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, "'"));
  ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, ";"));
  SeedSettings({{"Drives", "S"}, {"Decade", "2"}, {"ShowUsed", "0"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, oldThousand);
  SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, oldDecimal);
  std::string shown = f->Label1->Caption();
  // Two decimals after the user's decimal sign; groups of three after its
  // thousands sign (the fixture drive holds more than 1,000 MB free).
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[shown.size() - 3], ';') << shown;
  if (FreeBytes("S:\\") >= 1000ull << 20) {
    EXPECT_EQ(shown[shown.size() - 7], '\'') << shown;
  }
  EXPECT_EQ(shown.find(','), std::string::npos) << shown;
}

TEST(PanelRefresh, AlarmTurnsTheDriveRedAndPlaysTheSound) {
  ASSERT_TRUE(WriteBytes("C:\\alarm.wav", wavefixture::WaveBytes(4000)));
  // Q: has no drive behind it: it reads 0 and always alarms.
  SeedSettings({{"Drives", "SQ"},
                {"ColorAlarm", "1"},
                {"SoundAlarm", "1"},
                {"SoundFile", "C:\\alarm.wav"},
                {"ShowUsed", "0"}});
  std::int64_t sinkBefore = FileSize("C:\\sound-sink.raw");
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  f->RefreshPanel();
  EXPECT_TRUE(f->AlarmRaised);
  ASSERT_EQ(f->Alarms.size(), 1u);
  EXPECT_EQ(f->Alarms[0].text, "0");
  std::string before = f->Label1->Caption().substr(0, f->Label1->Caption().size() - 1);
  EXPECT_EQ(f->Alarms[0].offset, f->Label1->TextWidth(before) - 1);
  EXPECT_TRUE(f->PaintBox1->Visible());
  EXPECT_TRUE(f->Sound.Playable());

  RECT line{f->Label1->Left(), f->Label1->Top(), f->Label1->Left() + f->Label1->Width(),
            f->Label1->Top() + f->Label1->Height()};
  int red = CountPixels(f->Panel1->Handle(), line, kRed);
  EXPECT_GT(red, 5);
  // Only the alarmed number is red: nothing red left of its offset.
  RECT left = line;
  left.right = f->Label1->Left() + f->Alarms[0].offset;
  EXPECT_EQ(CountPixels(f->Panel1->Handle(), left, kRed), 0);
  wintest::SaveWindowShot(f->Handle(), "panel-alarm");

  // The sound device of the test prefix writes what it plays into a file.
  if (sinkBefore < 0 && !GetEnvironmentVariableA("WINE_TEST_SOUND_SINK", nullptr, 0)) {
    ADD_FAILURE() << "no sound sink configured for this run";
  } else {
    EXPECT_TRUE(wintest::PumpUntil(
        [&] { return FileSize("C:\\sound-sink.raw") > sinkBefore + 1000; }, 8000))
        << "sink size " << FileSize("C:\\sound-sink.raw");
  }

  // Colour alarm off: the red is gone at the next paint.
  f->alarmwithcolor1Click();
  EXPECT_EQ(CountPixels(f->Panel1->Handle(), line, kRed), 0);
  // Sound alarm off, on again with a new file while it may play: the held
  // bytes are replaced only after playback stopped, and a file cut short is
  // refused.
  auto big = wavefixture::WaveBytes(30000);
  big.resize(10240);
  ASSERT_TRUE(WriteBytes("C:\\cut.wav", big));
  f->SoundFileName = "C:\\cut.wav";
  f->LoadAlarmSound();
  EXPECT_TRUE(f->alarmwithsound1->Checked());
  EXPECT_FALSE(f->Sound.Playable());
  EXPECT_FALSE(f->Sound.Play());
}

TEST(PanelRefresh, ColourAlarmSwitchedOnAfterBarsOnlyShowsTheRedNumber) {
  // Q: has no drive behind it: it always alarms.
  SeedSettings({{"Drives", "SQ"}, {"ShowUsed", "0"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  f->ShowNumbers1Click();  // bars only: the overlay box is hidden
  EXPECT_FALSE(f->PaintBox1->Visible());
  f->ShowNumbers1Click();  // numbers again, colour alarm still off
  ASSERT_TRUE(f->ShowNumbers1->Checked());
  f->alarmwithcolor1Click();
  ASSERT_TRUE(f->AlarmRaised);
  EXPECT_TRUE(f->PaintBox1->Visible());
  RECT line{f->Label1->Left(), f->Label1->Top(), f->Label1->Left() + f->Label1->Width(),
            f->Label1->Top() + f->Label1->Height()};
  EXPECT_GT(CountPixels(f->Panel1->Handle(), line, kRed), 5);
}

TEST(PanelRefresh, RefreshesPaintsAndLayoutsLeaveNoGdiObjects) {
  // Q: alarms, so the red overlay is painted as well.
  SeedSettings({{"Drives", "SQ"}, {"ColorAlarm", "1"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  auto round = [&] {
    f->RefreshPanel();
    RedrawWindow(f->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    f->ShowNumbers1Click();  // bars only
    f->ShowNumbers1Click();  // both again
    f->effect3D1Click();
    f->effect3D1Click();
    f->TaskIcon1->SetToolTip(std::to_string(GetTickCount()));
  };
  round();  // the first round makes what is kept for the run
  std::string before = wintest::LiveGdiObjects();
  ASSERT_NE(before.find("font "), std::string::npos) << before;  // the count sees the fonts
  for (int i = 0; i < 20; ++i) round();
  EXPECT_EQ(wintest::LiveGdiObjects(), before);
}

TEST(PanelRefresh, SoundFileThatCannotBeOpenedKeepsTheHeldSound) {
  ASSERT_TRUE(WriteBytes("C:\\held.wav", wavefixture::WaveBytes(2000)));
  ASSERT_TRUE(WriteBytes("C:\\locked.wav", wavefixture::WaveBytes(3000)));
  SeedSettings({{"Drives", "S"}, {"SoundAlarm", "1"}, {"SoundFile", "C:\\held.wav"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  ASSERT_TRUE(f->Sound.Playable());
  size_t held = f->Sound.Data().size();
  HANDLE lock = CreateFileA("C:\\locked.wav", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  f->SoundFileName = "C:\\locked.wav";
  f->LoadAlarmSound();
  CloseHandle(lock);
  EXPECT_TRUE(f->alarmwithsound1->Checked());
  EXPECT_EQ(f->Sound.Data().size(), held);
  EXPECT_TRUE(f->Sound.Playable());
}

// ---- layout ------------------------------------------------------------------------

TEST(PanelLayout, NumbersBarsBothAndShadows) {
  SeedSettings({{"Drives", "ST"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  int h = f->Label1->Height();

  // Numbers and bars.
  EXPECT_EQ(f->Height(), h + 10);
  EXPECT_EQ(f->Label5->Top(), h + 2);
  EXPECT_EQ(f->Label5->Height(), 4);
  for (auto* l : {f->Label6, f->Label7, f->Label8}) {
    EXPECT_EQ(l->Top(), h + 2);
    EXPECT_EQ(l->Height(), 4);
  }
  EXPECT_EQ(f->Label7->Left(), f->Label1->Left());
  EXPECT_EQ(f->Label7->Width() + f->Label8->Width(), f->Label1->Width());
  EXPECT_EQ(f->Label8->Left(), f->Label7->Left() + f->Label7->Width());
  EXPECT_EQ(f->Label5->Left(), f->Label3->Left());
  EXPECT_EQ(f->Label5->Width() + f->Label6->Width(), f->Label3->Width());
  EXPECT_TRUE(f->Label2->Visible() && f->Label4->Visible());
  EXPECT_FALSE(f->Label9->Visible() || f->Label10->Visible());
  wintest::SaveWindowShot(f->Handle(), "panel-both");

  // Numbers only.
  f->ShowColorBars1Click();
  EXPECT_EQ(f->Height(), h + 6);
  EXPECT_FALSE(f->Label7->Visible() || f->Label5->Visible());
  wintest::SaveWindowShot(f->Handle(), "panel-numbers");

  // Numbers off while bars are off: the bars come back (bars only).
  f->ShowNumbers1Click();
  EXPECT_TRUE(f->ShowColorBars1->Checked());
  EXPECT_FALSE(f->ShowNumbers1->Checked());
  EXPECT_EQ(f->Height(), 20);
  EXPECT_EQ(f->Label5->Top(), 3);
  EXPECT_EQ(f->Label5->Height(), 13);
  EXPECT_EQ(f->Label7->Height(), 13);
  EXPECT_EQ(f->Label1->Caption(), std::string(13, ' '));
  EXPECT_TRUE(f->Label9->Visible() && f->Label10->Visible());
  EXPECT_FALSE(f->Label1->Visible() || f->Label2->Visible() || f->Label3->Visible());
  EXPECT_EQ(f->Label9->Caption(),
            std::to_string(lumibar::DiskUsedPercent(f->TotalDiskMb, f->FreeDiskMb)) + "%");
  EXPECT_EQ(f->Label10->Caption().back(), '%');
  EXPECT_EQ(f->Label10->Hint(), "%Used Memory+Swap");
  EXPECT_EQ(f->Label9->Left(), f->Label1->Width() / 2);
  wintest::SaveWindowShot(f->Handle(), "panel-bars");

  // Bars off while numbers are off: the numbers come back; 3D off hides the shadows.
  f->ShowColorBars1Click();
  EXPECT_TRUE(f->ShowNumbers1->Checked());
  f->effect3D1Click();
  EXPECT_FALSE(f->Label2->Visible() || f->Label4->Visible());
  f->effect3D1Click();
  EXPECT_TRUE(f->Label2->Visible() && f->Label4->Visible());
}

TEST(PanelLayout, ResizingRepaintsTheFrame) {
  SeedSettings({{"Drives", "S"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  HWND p = f->Panel1->Handle();
  auto pixel = [&](int x, int y) {
    HDC dc = GetDC(p);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(p, dc);
    return c;
  };
  // Widened (as a longer drive line does) and narrowed again: the frame's old
  // right edge must not stay behind, and the new one must be drawn.
  for (int grow : {40, -40}) {
    UpdateWindow(p);
    int oldRight = f->Width() - 1;
    f->SetWidth(f->Width() + grow);
    UpdateWindow(p);
    int x = grow > 0 ? oldRight : f->Width() - 1;  // the old edge, or the new one
    COLORREF top = pixel(x, 0), bottom = pixel(x, f->Height() - 1);
    RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(top, pixel(x, 0)) << "grow " << grow;
    EXPECT_EQ(bottom, pixel(x, f->Height() - 1)) << "grow " << grow;
  }
}

// ---- dragging and auto-position -------------------------------------------------------

TEST(PanelMove, DraggingWithTheLeftButtonMovesThePanel) {
  SeedSettings({{"Drives", "S"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  RECT before = WindowRectOf(f->Handle());
  int x = f->Label1->Left() + 3, y = f->Label1->Top() + 3;
  Mouse(f->Panel1, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  EXPECT_TRUE(f->Dragging);
  Mouse(f->Panel1, WM_MOUSEMOVE, x + 30, y + 20, MK_LBUTTON);
  // The panel moved with the mouse: the same point is under it again.
  Mouse(f->Panel1, WM_MOUSEMOVE, x, y, MK_LBUTTON);
  Mouse(f->Panel1, WM_LBUTTONUP, x, y);
  EXPECT_FALSE(f->Dragging);
  RECT after = WindowRectOf(f->Handle());
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);

  // The right button does not drag.
  Mouse(f->Panel1, WM_RBUTTONDOWN, x, y, MK_RBUTTON);
  Mouse(f->Panel1, WM_MOUSEMOVE, x + 50, y + 50, MK_RBUTTON);
  EXPECT_EQ(WindowRectOf(f->Handle()).left, after.left);
  SendMessageA(f->Panel1->Handle(), WM_CANCELMODE, 0, 0);
  ReleaseCapture();

  // The mouse taken away mid-drag (the button comes up elsewhere): a later
  // move with no button down ends the drag instead of moving the panel.
  Mouse(f->Panel1, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  ASSERT_TRUE(f->Dragging);
  ReleaseCapture();
  Mouse(f->Panel1, WM_MOUSEMOVE, x + 40, y + 40);
  EXPECT_FALSE(f->Dragging);
  EXPECT_EQ(WindowRectOf(f->Handle()).left, after.left);
  EXPECT_EQ(WindowRectOf(f->Handle()).top, after.top);
}

TEST(PanelMove, AutoPositionPutsThePanelIntoTheCaptionOfTheWindowInFront) {
  SeedSettings({{"Drives", "S"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  HWND target =
      CreateWindowExA(0, "STATIC", "Target window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600,
                      400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(target);
  SetForegroundWindow(target);
  wintest::PumpUntil([&] { return GetForegroundWindow() == target; }, 2000);
  ASSERT_EQ(GetForegroundWindow(), target);
  f->N11->Click();
  EXPECT_TRUE(f->Timer2->Enabled());
  int ppi = 96;
  {
    HDC s = GetDC(nullptr);
    ppi = GetDeviceCaps(s, LOGPIXELSX);
    ReleaseDC(nullptr, s);
  }
  int wantRight = 700 - ppi * 56 / 96;
  EXPECT_TRUE(wintest::PumpUntil(
      [&] {
        RECT r = WindowRectOf(f->Handle());
        return r.right == wantRight && r.top == 102;
      },
      3000))
      << "panel at " << WindowRectOf(f->Handle()).left << "," << WindowRectOf(f->Handle()).top;
  // Wine (virtual desktop) raises the activated window's X window above a
  // topmost one although its own z-order keeps the panel in front (checked
  // here); Windows shows it in front. Restack before taking the picture.
  bool panelAbove = false;
  for (HWND w = GetWindow(f->Handle(), GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w == target) panelAbove = true;
  EXPECT_TRUE(panelAbove);
  SetWindowPos(f->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  wintest::SaveWindowShot(target, "panel-autoposition");

  // Level 2: a panel wholly right of the window stays where it is.
  f->N21->Click();
  f->SetLeft(900);
  f->SetTop(300);
  wintest::PumpFor(700);
  EXPECT_EQ(WindowRectOf(f->Handle()).left, 900);
  // No Thanks stops following.
  f->NoThanks1->Click();
  EXPECT_FALSE(f->Timer2->Enabled());
  DestroyWindow(target);
}

// ---- prompts and commands -------------------------------------------------------------

TEST(PanelCommands, PromptsHoldTheirRanges) {
  SeedSettings({{"Drives", "ST"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  InputBoxAnswers answers;
  struct {
    const char* answer;
    int secs;
    vcl::TMenuItem* checked;
    std::string caption;
  } secs[] = {
      {"abc", 5, f->N5sec1, "&other..."},
      {"3", 5, f->N5sec1, "&other..."},
      {"2001", 2000, f->othersec1, "&other...(=2000s)"},
      {"60", 60, f->N1min1, "&other..."},
      {"45", 45, f->othersec1, "&other...(=45s)"},
  };
  for (const auto& c : secs) {
    answers.Answer(c.answer);
    f->othersec1Click();
    EXPECT_EQ(f->RefreshSecs, c.secs) << c.answer;
    EXPECT_TRUE(c.checked->Checked()) << c.answer;
    EXPECT_EQ(f->othersec1->Caption(), c.caption) << c.answer;
    EXPECT_EQ(f->Timer1->Interval(), static_cast<unsigned>(c.secs) * 1000) << c.answer;
    EXPECT_TRUE(f->Timer1->Enabled());
  }
  EXPECT_EQ(answers.Asked_().back().title, "Enter the seconds for refresh");
  EXPECT_EQ(answers.Asked_().back().prompt, "Seconds:");
  EXPECT_EQ(answers.Asked_().back().defaultText, "60");

  struct {
    const char* answer;
    int mb;
  } thresholds[] = {{"x", 5}, {"-7", 0}, {"25000", 20000}, {"300", 300}};
  for (const auto& c : thresholds) {
    answers.Answer(c.answer);
    f->LevelClick();
    EXPECT_EQ(f->ThresholdMb, c.mb) << c.answer;
    EXPECT_EQ(f->Level->Caption(), "&Level...(=" + std::to_string(c.mb) + "Mb)");
  }
  EXPECT_EQ(answers.Asked_().back().title, "Enter the Threshold Level in Mb");
  EXPECT_EQ(answers.Asked_().back().prompt, "Mb:");

  // An empty separator runs the numbers together.
  answers.Answer("");
  f->SeparationCharacter1Click();
  EXPECT_EQ(f->SeparatorText, "");
  EXPECT_EQ(f->Label1->Caption().find(' '), std::string::npos);
  EXPECT_EQ(answers.Asked_().back().title, "Separation String between numbers");
  EXPECT_EQ(answers.Asked_().back().defaultText, " +");

  // Cancel keeps the value.
  f->SeparationCharacter1Click();  // no answer queued: cancelled
  EXPECT_EQ(f->SeparatorText, "");

  // A sound file that does not exist is refused with a message; the name stays.
  answers.Answer("C:\\no-such-sound.wav");
  f->SoundFile1Click();
  EXPECT_EQ(f->SoundFileName, "diskalarm.wav");
  ASSERT_FALSE(answers.Catcher().Boxes().empty());
  EXPECT_EQ(answers.Catcher().Boxes().back().text, "No such file");
  EXPECT_EQ(answers.Asked_().back().prompt, "sound file (size< 10Kb):");
  // A folder is no sound file either.
  size_t boxes = answers.Catcher().Boxes().size();
  answers.Answer("C:\\windows");
  f->SoundFile1Click();
  EXPECT_EQ(f->SoundFileName, "diskalarm.wav");
  ASSERT_EQ(answers.Catcher().Boxes().size(), boxes + 2);  // the prompt and the message
  EXPECT_EQ(answers.Catcher().Boxes().back().text, "No such file");
  // A file that is no WAV sound, or one larger than the player holds, is
  // refused when chosen: the previous sound stays, and so does the alarm.
  ASSERT_TRUE(WriteBytes("C:\\held-before.wav", wavefixture::WaveBytes(1500)));
  answers.Answer("C:\\held-before.wav");
  f->SoundFile1Click();
  ASSERT_EQ(f->SoundFileName, "C:\\held-before.wav");
  f->alarmwithsound1->SetChecked(true);
  f->LoadAlarmSound();
  ASSERT_TRUE(f->Sound.Playable());
  const std::vector<std::uint8_t> held = f->Sound.Data();
  std::vector<std::uint8_t> big = wavefixture::WaveBytes(lumibar::AlarmSound::kMaxBytes);
  ASSERT_GT(big.size(), lumibar::AlarmSound::kMaxBytes);
  ASSERT_TRUE(WriteBytes("C:\\big.wav", big));
  ASSERT_TRUE(WriteBytes("C:\\notes.wav", {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'}));
  std::vector<std::uint8_t> riffOnly = wavefixture::WaveBytes(100);
  riffOnly[8] = 'A';  // RIFF, but AVI rather than WAVE
  ASSERT_TRUE(WriteBytes("C:\\movie.wav", riffOnly));
  const struct { const char* file; const char* text; } refused[] = {
      {"C:\\notes.wav", "This is not a WAV sound file"},
      {"C:\\movie.wav", "This is not a WAV sound file"},
      {"C:\\big.wav", "The sound file is too large (more than 1 MB)"},
  };
  for (const auto& c : refused) {
    answers.Answer(c.file);
    f->SoundFile1Click();
    ASSERT_FALSE(answers.Catcher().Boxes().empty());
    EXPECT_EQ(answers.Catcher().Boxes().back().text, c.text) << c.file;
    EXPECT_EQ(f->SoundFileName, "C:\\held-before.wav") << c.file;
    EXPECT_TRUE(f->alarmwithsound1->Checked()) << c.file;
    EXPECT_TRUE(f->Sound.Playable()) << c.file;
    EXPECT_EQ(f->Sound.Data(), held) << c.file;
  }
  f->alarmwithsound1->SetChecked(false);
  f->SoundFileName = "diskalarm.wav";

  // A stored folder name switches the sound alarm off as a missing file does.
  f->alarmwithsound1->SetChecked(true);
  f->SoundFileName = "C:\\windows";
  f->LoadAlarmSound();
  EXPECT_FALSE(f->alarmwithsound1->Checked());
  f->SoundFileName = "diskalarm.wav";

  // The drive prompt repeats while the drives add up to nothing.
  answers.Answer("Q");
  answers.Answer("QS");
  f->Disks1Click();
  EXPECT_EQ(f->DriveLetters, "QS");
  EXPECT_GT(f->TotalDiskMb, 0);
}

TEST(PanelCommands, StayOnTopMinimizeAndTheIcon) {
  SeedSettings({{"Drives", "S"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  EXPECT_FALSE(f->TaskIcon1->Active());

  // Not on top: the icon appears at once and the panel can fall behind.
  f->StayOnTop1Click();
  EXPECT_FALSE(GetWindowLongA(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(f->AutoPosition1->Enabled());
  EXPECT_FALSE(f->Timer2->Enabled());
  EXPECT_TRUE(f->TaskIcon1->Active());
  f->RefreshPanel();
  std::string tip = f->Label1->Caption() + " " + f->MemoryText;
  EXPECT_EQ(f->TaskIcon1->ToolTip(), tip.substr(0, 64));
  // A click on the icon brings the panel forward; the icon stays.
  f->TaskIcon1Click();
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
  EXPECT_TRUE(f->TaskIcon1->Active());

  // On top again: the icon goes.
  f->StayOnTop1Click();
  EXPECT_TRUE(GetWindowLongA(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(f->AutoPosition1->Enabled());
  EXPECT_FALSE(f->TaskIcon1->Active());

  // Minimise: hidden into the icon; a click brings it back and removes the icon.
  f->N21->Click();
  f->Minimize1Click();
  EXPECT_FALSE(IsWindowVisible(f->Handle()));
  EXPECT_TRUE(f->TaskIcon1->Active());
  EXPECT_FALSE(f->Timer2->Enabled());
  wintest::PumpFor(50);
  PostMessageA(f->TaskIcon1->Handle(), WM_USER, 0, WM_LBUTTONUP);
  EXPECT_TRUE(wintest::PumpUntil([&] { return IsWindowVisible(f->Handle()) != FALSE; }, 2000));
  EXPECT_FALSE(f->TaskIcon1->Active());
  EXPECT_TRUE(f->Timer2->Enabled());  // level 2 is checked
  f->Timer2->SetEnabled(false);
}

TEST(PanelCommands, CloseSavesOnceAndEndsTheProgram) {
  SeedSettings({{"Drives", "S"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  ClearSettings();
  f->Exit1Click();
  EXPECT_EQ(ReadSettings().size(), 19u);
  MSG m;
  bool quit = false;
  wintest::PumpUntil(
      [&] { return PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && (quit = true); }, 500);
  EXPECT_TRUE(quit);
  EXPECT_EQ(vcl::Application->HelpFile(), "Lumibar.hlp");
}

// ---- measuring ---------------------------------------------------------------------

int g_exCalls = 0;
BOOL WINAPI FakeEx(LPCSTR, PULARGE_INTEGER avail, PULARGE_INTEGER total, PULARGE_INTEGER free) {
  ++g_exCalls;
  avail->QuadPart = 1;  // the caller's share must not be taken for the free space
  total->QuadPart = 6ull << 40;
  free->QuadPart = 5ull << 40;
  return TRUE;
}
lumibar::DiskFreeSpaceExFn LookupFound() { return &FakeEx; }
lumibar::DiskFreeSpaceExFn LookupMissing() { return nullptr; }
BOOL WINAPI FakeClusters(LPCSTR root, LPDWORD spc, LPDWORD bps, LPDWORD freeClusters,
                         LPDWORD clusters) {
  if (root[0] == 'Q') return FALSE;
  *spc = 64;
  *bps = 512;
  *freeClusters = 1000000;
  *clusters = 2000000;
  return TRUE;
}

TEST(DriveSpace, ExtendedCallOrClusterCountsIn64Bits) {
  lumibar::DriveSpaceReader withEx;
  withEx.SetCalls(&LookupFound, &FakeClusters);
  std::int64_t total = 0, free = 0;
  g_exCalls = 0;
  withEx.GetDriveSpace("S:\\", total, free);
  EXPECT_EQ(g_exCalls, 2);  // the first drive also decides whether the call exists
  EXPECT_EQ(total, static_cast<std::int64_t>(6ull << 40));
  EXPECT_EQ(free, static_cast<std::int64_t>(5ull << 40));
  withEx.GetDriveSpace("T:\\", total, free);
  EXPECT_EQ(g_exCalls, 3);

  lumibar::DriveSpaceReader without;
  without.SetCalls(&LookupMissing, &FakeClusters);
  without.GetDriveSpace("S:\\", total, free);
  EXPECT_FALSE(without.UsesExtendedCall());
  EXPECT_EQ(total, 65536000000ll);
  EXPECT_EQ(free, 32768000000ll);
  without.GetDriveSpace("Q:\\", total, free);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(free, 0);

  // The real call under Wine: a letter with no drive reads 0 and 0.
  lumibar::DriveSpaceReader real;
  real.GetDriveSpace("Q:\\", total, free);
  EXPECT_TRUE(real.UsesExtendedCall());
  EXPECT_EQ(total, 0);
  EXPECT_EQ(free, 0);
}

// ---- popup menu ----------------------------------------------------------------------

bool g_menuSeen = false;
VOID CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND menu = FindWindowA("#32768", nullptr);
  g_menuSeen = menu && IsWindowVisible(menu);
  EndMenu();
}

TEST(PanelMenu, RightClickOpensThePopupMenuWithItsMarks) {
  SeedSettings({{"Drives", "S"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  for (vcl::TGraphicControl* over : {static_cast<vcl::TGraphicControl*>(f->Label1),
                                     static_cast<vcl::TGraphicControl*>(f->Label7)}) {
    g_menuSeen = false;
    SetTimer(nullptr, 0, 200, &CloseMenu);
    int x = over->Left() + 1, y = over->Top() + 1;
    Mouse(f->Panel1, WM_RBUTTONDOWN, x, y, MK_RBUTTON);
    Mouse(f->Panel1, WM_RBUTTONUP, x, y);
    EXPECT_TRUE(g_menuSeen) << over->Name();
    EXPECT_FALSE(f->Dragging);
  }
  // The entries carry the options: radio marks in the submenus, checks, states.
  HMENU menu = f->PopupMenu1->Handle();
  ASSERT_TRUE(menu);
  EXPECT_EQ(GetMenuItemCount(menu), 32);
  auto state = [](vcl::TMenuItem* item) {
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE | MIIM_STATE;
    HMENU parent = item->Parent()->Handle();
    GetMenuItemInfoA(parent, item->Command(), FALSE, &mi);
    return mi;
  };
  EXPECT_TRUE(state(f->Mb1).fType & MFT_RADIOCHECK);
  EXPECT_TRUE(state(f->Mb1).fState & MFS_CHECKED);
  EXPECT_FALSE(state(f->Kb1).fState & MFS_CHECKED);
  EXPECT_TRUE(state(f->ShowUsed1).fState & MFS_CHECKED);
  EXPECT_FALSE(state(f->ShowUsed1).fType & MFT_RADIOCHECK);
  f->UnitsClick(f->bytes1);
  EXPECT_TRUE(state(f->bytes1).fState & MFS_CHECKED);
  EXPECT_FALSE(state(f->Mb1).fState & MFS_CHECKED);
  f->Timer1->SetEnabled(false);
}

// The hint the panel's tooltip would show now (asked as the tooltip asks).
struct FindTip {
  HWND owner, tip = nullptr;
};
BOOL CALLBACK FindTipProc(HWND w, LPARAM lp) {
  auto* f = reinterpret_cast<FindTip*>(lp);
  char cls[32] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (lstrcmpiA(cls, TOOLTIPS_CLASSA) == 0 && GetWindow(w, GW_OWNER) == f->owner) {
    f->tip = w;
    return FALSE;
  }
  return TRUE;
}

std::string TipText(vcl::TGraphicPanel* panel) {
  FindTip find{GetAncestor(panel->Handle(), GA_ROOT)};
  EnumThreadWindows(GetCurrentThreadId(), &FindTipProc, reinterpret_cast<LPARAM>(&find));
  if (!find.tip) return "<no tooltip>";
  char text[256] = {};
  TTTOOLINFOA ti{};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.hwnd = panel->Handle();
  ti.uId = reinterpret_cast<UINT_PTR>(panel->Handle());
  ti.lpszText = text;
  SendMessageA(find.tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
  return text;
}

TEST(PanelMenu, HintsFollowThePartUnderTheMouse) {
  SeedSettings({{"Drives", "ST"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  Mouse(f->Panel1, WM_MOUSEMOVE, f->Label1->Left() + 2, f->Label1->Top() + 2);
  EXPECT_EQ(TipText(f->Panel1), f->Label1->Hint());
  Mouse(f->Panel1, WM_MOUSEMOVE, f->Label7->Left() + 1, f->Label7->Top() + 1);
  EXPECT_EQ(TipText(f->Panel1), "Used Space on Disks (Total =" + f->DiskSizesText + " Mb)");
  Mouse(f->Panel1, WM_MOUSEMOVE, f->Label3->Left() + 2, f->Label3->Top() + 2);
  EXPECT_EQ(TipText(f->Panel1).rfind("Used Memory+Swap   (Total=", 0), 0u);
  Mouse(f->Panel1, WM_MOUSEMOVE, f->Width() - 2, f->Height() - 2);
  EXPECT_EQ(TipText(f->Panel1), "Right CLick for Commands");
}

// Chooses "&About" in an open popup menu with the keyboard (three up from the top
// wraps to it: Close, Minimize, About).
VOID CALLBACK ChooseAbout(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND menu = FindWindowA("#32768", nullptr);
  if (!menu) return;
  for (int i = 0; i < 3; ++i) PostMessageA(menu, WM_KEYDOWN, VK_UP, 0);
  PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
}

// ---- about box ------------------------------------------------------------------------

std::vector<std::string> g_opened;
void RecordOpen(const std::string& target) { g_opened.push_back(target); }

TEST(AboutBox, LinksColoursAndHiding) {
  SeedSettings({{"Drives", "S"}});
  auto f = MakePanel();
  f->Timer1->SetEnabled(false);
  auto box = std::make_unique<lumibar::TAboutBox>(nullptr);
  lumibar::TAboutBox::ShellOpen = &RecordOpen;
  g_opened.clear();
  f->About1Click();
  wintest::PumpFor(100);
  EXPECT_TRUE(IsWindowVisible(box->Handle()));
  EXPECT_EQ(wintest::WindowText(box->Handle()), "About");
  EXPECT_EQ(box->Width(), 202);
  EXPECT_EQ(box->Height(), 129);
  EXPECT_EQ(box->Label5->Caption(), "Lumibar Panel");
  EXPECT_EQ(box->Label8->Caption(), "Version 2.43");
  wintest::SaveWindowShot(box->Handle(), "about");

  // A press on a link colours it red until the button comes up; nothing opens.
  HWND mail = box->EmailQV->Handle();
  SendMessageA(mail, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(box->EmailQV->Font().Color(), vcl::clRed);
  SendMessageA(mail, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(box->EmailQV->Font().Color(), vcl::clBlue);
  EXPECT_TRUE(IsWindowVisible(box->Handle()));
  EXPECT_TRUE(g_opened.empty());

  SendMessageA(mail, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(box->Edit1->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_EQ(g_opened.size(), 2u);
  EXPECT_EQ(g_opened[0], "mailto:" + box->EmailQV->Text());
  EXPECT_EQ(g_opened[1], box->Edit1->Text());
  EXPECT_TRUE(IsWindowVisible(box->Handle()));
  ReleaseCapture();

  // A press on the box hides it; so does losing activation.
  Mouse(box->Panel1, WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
  Mouse(box->Panel1, WM_LBUTTONUP, 100, 100);
  EXPECT_FALSE(IsWindowVisible(box->Handle()));
  f->About1Click();
  wintest::PumpFor(50);
  ASSERT_TRUE(IsWindowVisible(box->Handle()));
  SetForegroundWindow(f->Handle());
  SetActiveWindow(f->Handle());
  EXPECT_TRUE(wintest::PumpUntil([&] { return !IsWindowVisible(box->Handle()); }, 2000));

  // Chosen from the popup menu, the box stays up once the menu has closed.
  SetTimer(nullptr, 0, 200, &ChooseAbout);
  Mouse(f->Panel1, WM_RBUTTONDOWN, 5, 5, MK_RBUTTON);
  Mouse(f->Panel1, WM_RBUTTONUP, 5, 5);
  wintest::PumpFor(300);
  EXPECT_TRUE(IsWindowVisible(box->Handle()));
  EXPECT_EQ(GetForegroundWindow(), box->Handle());
}

}  // namespace
