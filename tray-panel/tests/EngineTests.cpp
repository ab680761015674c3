// Tests of the panel's platform-free figures, settings and sound check.
#include <gtest/gtest.h>

#include "tray-panel/tests/WaveFixture.h"

#include <cstring>
#include <map>
#include <vector>

#include "tray-panel/engine/PanelFigures.h"
#include "tray-panel/engine/PanelGeometry.h"
#include "tray-panel/engine/PanelSettings.h"
#include "tray-panel/engine/WaveData.h"

using namespace lumibar;

namespace {

// The two separator sets swap comma and point, which shows that FormatScaled takes both from its
// argument.
const NumberSeparators kComma{",", "."};
const NumberSeparators kDot{".", ","};

// One row of inputs for FormatDiskSize with the exact text it must return.
struct FormatCase {
  std::int64_t bytes;
  DiskUnit unit;
  int decimals;
  NumberSeparators sep;
  const char* want;
};

// The main sample, 1234567890 bytes, is about 1177.3757 MB, so the rows with 0, 1 and 2 decimals
// expect 1177, 1177.4 and 1177.38. INT64_MAX with 2 decimals would overflow if it were multiplied
// by 100 first; it is one byte short of 2^43 MB and rounds up to it.
TEST(FormatDiskSize, UnitsDecimalsSeparatorsAndHalves) {
  const FormatCase cases[] = {
      {1234567890, DiskUnit::Mb, 0, kComma, "1,177"},
      {1234567890, DiskUnit::Mb, 1, kComma, "1,177.4"},
      {1234567890, DiskUnit::Mb, 2, kComma, "1,177.38"},
      {1234567890, DiskUnit::Kb, 0, kComma, "1,205,633"},
      {1234567890, DiskUnit::Bytes, 0, kComma, "1,234,567,890"},
      {1234567890, DiskUnit::Mb, 2, kDot, "1.177,38"},
      {1234567890, DiskUnit::Bytes, 0, {"", "."}, "1234567890"},
      {1234567890,
       DiskUnit::Bytes,
       0,
       {"\xC2\xA0", ","},
       "1\xC2\xA0"
       "234\xC2\xA0"
       "567\xC2\xA0"
       "890"},
      // Exact halves go to the even neighbour.
      {2621440, DiskUnit::Mb, 0, kComma, "2"},    // 2.5
      {3670016, DiskUnit::Mb, 0, kComma, "4"},    // 3.5
      {262144, DiskUnit::Mb, 1, kComma, "0.2"},   // 0.25
      {786432, DiskUnit::Mb, 1, kComma, "0.8"},   // 0.75
      {131072, DiskUnit::Mb, 2, kComma, "0.12"},  // 0.125
      {393216, DiskUnit::Mb, 2, kComma, "0.38"},  // 0.375
      {2560, DiskUnit::Kb, 0, kComma, "2"},       // 2.5 kB
      {3584, DiskUnit::Kb, 0, kComma, "4"},       // 3.5 kB
      // Just off a half rounds to the nearest.
      {2621441, DiskUnit::Mb, 0, kComma, "3"},
      {2621439, DiskUnit::Mb, 0, kComma, "2"},
      {0, DiskUnit::Mb, 2, kComma, "0.00"},
      {0, DiskUnit::Kb, 0, kComma, "0"},
      {-5, DiskUnit::Bytes, 0, kComma, "0"},
      {1048575, DiskUnit::Mb, 0, kComma, "1"},
      {1048576ll * 999999 + 1048000, DiskUnit::Mb, 0, kComma, "1,000,000"},
      // Beyond 4 GiB and near the top of the 64-bit range.
      {5ll * 1073741824, DiskUnit::Mb, 0, kComma, "5,120"},
      {INT64_MAX, DiskUnit::Mb, 2, kComma, "8,796,093,022,208.00"},
      {INT64_MAX, DiskUnit::Bytes, 0, kComma, "9,223,372,036,854,775,807"},
  };
  // The row's inputs are added to the message, since a failure inside the loop would otherwise not
  // tell which case broke.
  for (const auto& c : cases)
    EXPECT_EQ(FormatDiskSize(c.bytes, c.unit, c.decimals, c.sep), c.want)
        << c.bytes << " unit " << static_cast<int>(c.unit) << " dec " << c.decimals;
}

// Covers ties in both directions and operands at the top of the 64-bit range, where doubling the
// remainder would overflow.
TEST(Rounding, HalvesToEvenWithoutOverflow) {
  EXPECT_EQ(RoundDiv(5, 2), 2u);
  EXPECT_EQ(RoundDiv(7, 2), 4u);
  // The quotient is 2^63 - 1 with remainder 1, a tie on an odd number, so it goes up.
  EXPECT_EQ(RoundDiv(UINT64_MAX, 2), 9223372036854775808ull);  // ...5 rounds to even 2^63
  // With remainder 0, other equals den, so even an odd quotient is left alone.
  EXPECT_EQ(RoundDiv(UINT64_MAX, UINT64_MAX), 1u);
  // 60 * 50 / 160 = 18.75 -> 19; 10 * 1 / 4 = 2.5 -> 2; 14 / 4 = 3.5 -> 4.
  EXPECT_EQ(RoundScaledDiv(50, 60, 160), 19u);
  // whole is 2 with rem 2 and other 2: a tie on an even number, which stays.
  EXPECT_EQ(RoundScaledDiv(1, 10, 4), 2u);
  // The same tie with whole 3, which is odd and moves up to 4.
  EXPECT_EQ(RoundScaledDiv(1, 14, 4), 4u);
}

// 10 MB is 10485760 bytes, which still raises the alarm, while one byte more does not. With a
// threshold of 0 only a drive without free space is alarmed. The rows for 20000 MB and 3 TiB need
// 64-bit products and comparisons.
TEST(Alarm, AtBelowAndAboveTheThreshold) {
  struct {
    std::int64_t free, threshold;
    bool alarm;
  } cases[] = {
      {10485760, 10, true},
      {10485761, 10, false},
      {0, 10, true},
      {0, 0, true},
      {1, 0, false},
      {20971520000ll, 20000, true},
      {20971520001ll, 20000, false},
      {3ll << 40, 20000, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsAlarmed(c.free, c.threshold), c.alarm) << c.free << " <= " << c.threshold << " MB";
}

// Six pixels a character stands in for the font measure.
int SixPerChar(const std::string& s) { return static_cast<int>(s.size()) * 6; }

// Follows one line through separators, mark offsets and the free total, then varies one condition
// at a time. opt is shared by the steps, so a change such as the empty separator also holds for
// those after it.
TEST(DriveLine, SeparatorsOffsetsAndEveryAlarmedDrive) {
  DriveLineOptions opt;
  opt.colourAlarm = true;
  opt.thresholdMb = 10;
  // 1,177 MB, 5 MB (alarm), 2,043 MB, 0 (unreadable: alarm).
  DriveLine line =
      BuildDriveLine({1234567890, 5 * kMegabyte, 2043 * kMegabyte, 0}, opt, SixPerChar);
  // The separator stands between numbers only, so nothing follows the last drive.
  EXPECT_EQ(line.text, "1,177 +5 +2,043 +0");
  EXPECT_TRUE(line.alarmRaised);
  ASSERT_EQ(line.marks.size(), 2u);
  EXPECT_EQ(line.marks[0].text, "5");
  // Seven characters of six pixels less one: 41.
  EXPECT_EQ(line.marks[0].offset, SixPerChar("1,177 +") - 1);
  EXPECT_EQ(line.marks[1].text, "0");
  // The text before the fourth number has 17 characters, so the offset is 17 * 6 - 1 = 101.
  EXPECT_EQ(line.marks[1].offset, SixPerChar("1,177 +5 +2,043 +") - 1);
  // The fourth drive adds 0, and the total is 3225.
  EXPECT_EQ(line.freeDiskMb, 1177 + 5 + 2043);

  // First drive alarmed: offset 0. One drive: no separator.
  line = BuildDriveLine({0}, opt, SixPerChar);
  EXPECT_EQ(line.text, "0");
  ASSERT_EQ(line.marks.size(), 1u);
  // The line is still empty at this point, so neither the measured width nor the one-pixel shift
  // applies.
  EXPECT_EQ(line.marks[0].offset, 0);

  // Empty separator runs the numbers together.
  opt.separatorText = "";
  // Both drives have less than 10 MB free, but marks do not change the text.
  EXPECT_EQ(BuildDriveLine({kMegabyte, 2 * kMegabyte}, opt, SixPerChar).text, "12");

  // More alarmed drives than any fixed table: all are marked.
  std::vector<std::int64_t> many(12, 0);
  // Each of the twelve drives has 0 bytes free, and marks is a vector that grows with them.
  EXPECT_EQ(BuildDriveLine(many, opt, SixPerChar).marks.size(), 12u);

  // Colour alarm off: raised, nothing marked.
  opt.colourAlarm = false;
  line = BuildDriveLine({0, 0}, opt, SixPerChar);
  // The flag is set before the colour option is looked at, so it does not depend on colouring.
  EXPECT_TRUE(line.alarmRaised);
  EXPECT_TRUE(line.marks.empty());
}

// Sizes are truncated while free space is rounded, and both are done per drive before summing.
TEST(DriveTotals, TruncatedPerDriveFreeRoundedPerDrive) {
  DiskTotals t = SumDiskTotals({1000 * kMegabyte + kMegabyte * 6 / 10, 2000 * kMegabyte, 0});
  // The first drive has about 1000.6 MB and counts as 1000; rounding would have made the sum 3001.
  EXPECT_EQ(t.totalMb, 3000);
  EXPECT_EQ(t.sizesText, "1000+2000+0");
  // A '+' is written only ahead of the second and later drives, so an empty list gives an empty
  // text.
  EXPECT_EQ(SumDiskTotals({}).sizesText, "");
  DriveLineOptions opt;
  // 1000.5 -> 1000 and 0.5 -> 0 (halves to even), 2.5 -> 2: rounded each on its own.
  auto line = BuildDriveLine({1000 * kMegabyte + kMegabyte / 2, kMegabyte / 2, 5 * kMegabyte / 2},
                             opt, SixPerChar);
  // 1000 + 0 + 2. Rounding the sum of 1003.5 instead would give 1004.
  EXPECT_EQ(line.freeDiskMb, 1002);
}

// Runs one set of figures through texts, bar and percentage, which must agree with each other,
// then turns to large sizes and odd reports.
TEST(Memory, FiguresTextsAndBars) {
  // 64 MB total, 10 MB available physical memory: 54 used.
  MemoryFigures m =
      MemoryFiguresFromBytes(64 * kMegabyte, 10 * kMegabyte, 96 * kMegabyte, 40 * kMegabyte);
  MemoryTexts used = BuildMemoryTexts(m, false);
  // Used amounts are total less available: 64 - 10 = 54 and 96 - 40 = 56.
  EXPECT_EQ(used.text, "54+56");
  EXPECT_EQ(used.kind, "Used");
  EXPECT_EQ(used.totals, "64+96");
  EXPECT_EQ(BuildMemoryTexts(m, true).text, "10+40");

  // 60 px: f = 60 * 50 / 160 = 18.75 -> 19; used bar 41 + 19; 69% used, 31% free.
  EXPECT_EQ(MemoryBar(60, m, false).first, 41);
  // Physical and page memory are added for the bar: 50 of 160 MB available give 19 pixels, and the
  // used strip takes the other 41.
  EXPECT_EQ(MemoryBar(60, m, false).rest, 19);
  EXPECT_EQ(MemoryBar(60, m, true).first, 19);
  // The available share is 31.25%, rounded to 31, and the used figure is 100 - 31, so the two
  // views always add up to 100.
  EXPECT_EQ(MemoryPercent(m, false), 69);
  EXPECT_EQ(MemoryPercent(m, true), 31);

  // Beyond 4 GiB (24 GiB), and halves rounded to even.
  m = MemoryFiguresFromBytes(24ull << 30, 3 * kMegabyte / 2, 5 * kMegabyte / 2, 0);
  EXPECT_EQ(m.totalPhysMb, 24576);
  // 1.5 MB goes up to the even 2, and the 2.5 MB below goes down to the same 2.
  EXPECT_EQ(m.availPhysMb, 2);
  EXPECT_EQ(m.totalPageMb, 2);

  // More available than total (as some systems report): used is never negative.
  m = MemoryFiguresFromBytes(2047 * kMegabyte, 2047 * kMegabyte, 4095 * kMegabyte,
                             4096 * kMegabyte);
  // Page memory would be 4095 - 4096 = -1 used, which is held to 0.
  EXPECT_EQ(BuildMemoryTexts(m, false).text, "0+0");
  // Available memory adds up to 6143 MB and is held to the total of 6142, so the free part fills
  // all 60 pixels and the used strip is empty.
  BarSplit b = MemoryBar(60, m, false);
  EXPECT_GE(b.first, 0);
  EXPECT_GE(b.rest, 0);
  EXPECT_EQ(b.first + b.rest, 60);
  // All figures are 0 here; the early return avoids a division by zero.
  EXPECT_EQ(MemoryPercent(MemoryFigures{}, true), 0);
}

// Each row checks the bar and the percentage together, because both rest on the same clamped used
// amount. In the row with 20000000 MB, 300 * 19000000 exceeds 32 bits before the division brings
// it to 285. Free space above the total counts as nothing used, and a total of 0 leaves the whole
// width as rest.
TEST(DiskBar, EmptyFullOverFullAndHuge) {
  struct {
    int width;
    std::int64_t total, free;
    int used, rest, percent;
  } cases[] = {
      {100, 1000, 250, 75, 25, 75},           // the worked example
      {100, 1000, 1000, 0, 100, 0},           // empty drive
      {100, 1000, 0, 100, 0, 100},            // full drive
      {100, 1000, 1001, 0, 100, 0},           // free rounded above the truncated total
      {100, 1000, 5000, 0, 100, 0},           // a bigger medium inserted later
      {300, 20000000, 1000000, 285, 15, 95},  // beyond 32-bit products
      {300, 30000000000ll, 0, 300, 0, 100},  {100, 0, 0, 0, 100, 0},  // no total: nothing used
  };
  for (const auto& c : cases) {
    BarSplit b = DiskBar(c.width, c.total, c.free);
    EXPECT_EQ(b.first, c.used) << c.total << "/" << c.free;
    EXPECT_EQ(b.rest, c.rest) << c.total << "/" << c.free;
    EXPECT_EQ(DiskUsedPercent(c.total, c.free), c.percent) << c.total << "/" << c.free;
  }
}

// The panel is 100 pixels wide, so left + 100 in the checks below is its right edge after the
// move.
TEST(AutoPosition, CaptionGeometryAndLevels) {
  PanelRect panel{500, 300, 600, 320};  // 100 x 20
  // Maximised window at 96 dpi: top 2, right edge 56 px left of the screen's.
  auto p = AutoPosition(panel, {0, 0, 1280, 1024}, false, 1280, 96);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->top, 2);
  EXPECT_EQ(p->left + 100, 1224);
  // Window partly above the screen: top 2. Right edge beyond the screen: held to it.
  p = AutoPosition(panel, {-10, -8, 1400, 600}, false, 1280, 96);
  ASSERT_TRUE(p);
  // The window's top of -8 is raised to 0 before the 2 pixels are added.
  EXPECT_EQ(p->top, 2);
  // 1400 - 56 = 1344 lies beyond the screen and is cut to 1280.
  EXPECT_EQ(p->left + 100, 1280);
  // 120 dpi leaves 70 px for the caption buttons.
  p = AutoPosition(panel, {100, 100, 700, 500}, false, 1280, 120);
  // 700 - 120 * 56 / 96 = 700 - 70 = 630.
  EXPECT_EQ(p->left + 100, 630);
  EXPECT_EQ(p->top, 102);
  // Level 2: panel below the window's top and left of its right edge moves...
  EXPECT_TRUE(AutoPosition(panel, {100, 100, 700, 500}, true, 1280, 96));
  // ...wholly right of the window, or wholly above it, it stays.
  EXPECT_FALSE(AutoPosition({800, 300, 900, 320}, {100, 100, 700, 500}, true, 1280, 96));
  // The panel's bottom edge at 30 is above the window's top at 100, so level 2 gives no position.
  EXPECT_FALSE(AutoPosition({500, 10, 600, 30}, {100, 100, 700, 500}, true, 1280, 96));
}

// The panel is 120 x 20 in these rows. At left -20 it still reaches 100 pixels into the screen and
// is kept, but at -3000 or at top -900 no part is visible and it returns to 380, 0. The left of
// 5000 is first corrected to 683, which is on the screen, so its top of 10 survives.
TEST(StoredPosition, CorrectedAgainstTheScreens) {
  PanelRect screen{0, 0, 1024, 768};
  struct {
    int left, top, wantLeft, wantTop;
  } cases[] = {
      {380, 0, 380, 0},     {5000, 10, 683, 10},
      {10, 5000, 10, 0},    {-20, -5, -20, -5},  // partly off the left and top: kept
      {-3000, 100, 380, 0},  // wholly off every screen: back to the default place
      {100, -900, 380, 0},
  };
  for (const auto& c : cases) {
    PanelPoint p = CorrectStoredPosition(c.left, c.top, 120, 20, 1024, 768, screen);
    EXPECT_EQ(p.left, c.wantLeft) << c.left << "," << c.top;
    EXPECT_EQ(p.top, c.wantTop) << c.left << "," << c.top;
  }
  // Narrow screen: the default place moves left.
  PanelPoint p = CorrectStoredPosition(-3000, 0, 120, 20, 300, 200, {0, 0, 300, 200});
  // 380 is beyond 300 - 10, so the left becomes 300 - 300 / 3 = 200.
  EXPECT_EQ(p.left, 200);
}

// With a reader that finds nothing, loading must give the same values as a freshly built
// structure, so none of the correction rules may alter the defaults.
TEST(Settings, EmptyStoreGivesTheDefaults) {
  PanelSettings s = LoadPanelSettings([](const std::string&) { return std::nullopt; });
  PanelSettings d;
  // Compared in text form, which covers all 19 settings in one check.
  EXPECT_EQ(PanelSettingsValues(s), PanelSettingsValues(d));
  auto v = PanelSettingsValues(s);
  ASSERT_EQ(v.size(), 19u);
  const char* names[] = {
      "ShowColorBars", "ShowNumbers", "ShowFree",       "ShowUsed",        "Left",
      "Top",           "Drives",      "StartMinimized", "StayAlwaysOnTop", "Clever",
      "Secs",          "Thresh",      "SoundFile",      "ColorAlarm",      "SoundAlarm",
      "Units",         "Decade",      "SeparString",    "3dEffect"};
  const char* texts[] = {"1", "1",  "0", "1",  "380",           "0", "",  "0",
                         "1", "0",  "5", "10", "diskalarm.wav", "0", "0", "Mb",
                         "0", " +", "1"};
  // Names, order and default texts are spelled out above, so a renamed setting or a changed
  // default fails here even when loading and saving still agree.
  for (size_t i = 0; i < 19; ++i) {
    EXPECT_EQ(v[i].first, names[i]);
    EXPECT_EQ(v[i].second, texts[i]) << names[i];
  }
}

// Each row stores a single value and leaves the others missing. Text that is no number gives the
// default, while a number out of range is moved to the nearest bound: Thresh "-3" becomes 0, not
// the default 10. Texts such as Units and Drives come back as stored, and an empty separator is a
// value of its own.
TEST(Settings, StoredTextsAreParsedHeldAndFixed) {
  struct {
    const char* name;
    const char* stored;
    std::function<bool(const PanelSettings&)> check;
  } cases[] = {
      {"Secs", "60", [](auto& s) { return s.secs == 60; }},
      {"Secs", "1", [](auto& s) { return s.secs == 5; }},
      {"Secs", "0x1E", [](auto& s) { return s.secs == 30; }},
      {"Secs", "0X1e", [](auto& s) { return s.secs == 30; }},
      {"Secs", "0x", [](auto& s) { return s.secs == 5; }},
      {"Secs", "99999999999", [](auto& s) { return s.secs == 5; }},
      {"Secs", "12abc", [](auto& s) { return s.secs == 5; }},
      {"Secs", "", [](auto& s) { return s.secs == 5; }},
      {"Secs", "3000", [](auto& s) { return s.secs == 2000; }},
      {"Thresh", "-3", [](auto& s) { return s.thresh == 0; }},
      {"Thresh", "25000", [](auto& s) { return s.thresh == 20000; }},
      {"Decade", "257", [](auto& s) { return s.decade == 1; }},
      {"Decade", "3", [](auto& s) { return s.decade == 0; }},
      {"Units", "KB", [](auto& s) { return s.units == "KB"; }},
      {"Clever", "7", [](auto& s) { return s.clever == 7; }},
      {"Left", "-20", [](auto& s) { return s.left == -20; }},
      {"ShowFree", "2", [](auto& s) { return s.showFree && !s.showUsed; }},
      {"ShowUsed", "x", [](auto& s) { return s.showUsed; }},
      {"SeparString", "", [](auto& s) { return s.separator.empty(); }},
      {"Drives", "cq", [](auto& s) { return s.drives == "cq"; }},
  };
  for (const auto& c : cases) {
    std::string name = c.name, stored = c.stored;
    // The reader answers only for the row's own name, so the other settings keep their defaults.
    // That is why ShowFree "2" also has to clear ShowUsed, which is on by default.
    PanelSettings s = LoadPanelSettings([&](const std::string& n) -> std::optional<std::string> {
      if (n == name) return stored;
      return std::nullopt;
    });
    EXPECT_TRUE(c.check(s)) << c.name << " = \"" << c.stored << "\"";
  }
}

// One store breaks both rules at once: nothing to show, and both memory kinds chosen.
TEST(Settings, SetsThatWouldShowNothingOrBothMemoryKinds) {
  std::map<std::string, std::string> store{
      {"ShowColorBars", "0"}, {"ShowNumbers", "0"}, {"ShowFree", "1"}, {"ShowUsed", "1"}};
  PanelSettings s = LoadPanelSettings([&](const std::string& n) -> std::optional<std::string> {
    auto it = store.find(n);
    if (it == store.end()) return std::nullopt;
    return it->second;
  });
  // Numbers are switched back on, while the bars stay off as stored.
  EXPECT_TRUE(s.showNumbers);
  EXPECT_FALSE(s.showColorBars);
  EXPECT_TRUE(s.showFree);
  EXPECT_FALSE(s.showUsed);
}

// Every field except showNumbers differs from its default, so a name missing on either side shows
// up. The values also obey the loading rules, as corrected ones would not come back unchanged;
// showNumbers has to stay on because the bars are off.
TEST(Settings, RoundTrip) {
  PanelSettings s;
  s.showColorBars = false;
  s.showFree = true;
  s.showUsed = false;
  s.left = -15;
  s.top = 700;
  s.drives = "CDXQ";
  s.startMinimized = true;
  s.stayOnTop = false;
  s.clever = 2;
  s.secs = 45;
  s.thresh = 20000;
  s.soundFile = "C:\\sounds\\alarm.wav";
  s.colorAlarm = s.soundAlarm = true;
  s.units = "bytes";
  s.decade = 2;
  // An empty text that is present must not be mistaken for a missing one, which would bring back "
  // +".
  s.separator = "";
  s.effect3D = false;
  auto values = PanelSettingsValues(s);
  std::map<std::string, std::string> store(values.begin(), values.end());
  PanelSettings back = LoadPanelSettings([&](const std::string& n) -> std::optional<std::string> {
    auto it = store.find(n);
    if (it == store.end()) return std::nullopt;
    return it->second;
  });
  // Both sides are compared as name and text pairs, the form in which they are stored.
  EXPECT_EQ(PanelSettingsValues(back), values);
}

// Begins with an image that passes and then spoils one property at a time, so each refusal has a
// single cause.
TEST(WaveCheck, AcceptsWholeFilesRefusesTruncatedOrForeignOnes) {
  auto good = wavefixture::WaveBytes(4000);
  EXPECT_TRUE(IsPlayableWave(good.data(), good.size()));
  // Cut to the first 10240 bytes of a longer file: the header promises more.
  auto big = wavefixture::WaveBytes(20000);
  // The buffer is longer than the size passed in; the check must go by that size and refuse a RIFF
  // end beyond it.
  EXPECT_FALSE(IsPlayableWave(big.data(), 10240));
  // A data chunk claiming more than the RIFF holds.
  auto lying = good;
  // After the 12-byte header and a 16-byte format chunk with its own 8 bytes, the data chunk's
  // length starts at 12 + 24 + 4 = 40. Its two low bytes are raised here.
  lying[40] = 0xFF;
  lying[41] = 0xFF;
  EXPECT_FALSE(IsPlayableWave(lying.data(), lying.size()));
  // No fmt chunk before the data.
  auto noFmt = good;
  // Only the chunk's name changes, so its length still leads on to the data chunk, which is then
  // reached without a format.
  std::memcpy(noFmt.data() + 12, "junk", 4);
  EXPECT_FALSE(IsPlayableWave(noFmt.data(), noFmt.size()));
  const char text[] = "this is not a sound file at all";
  // The text is longer than 12 bytes, so it is the missing "RIFF" that refuses it, not the size.
  EXPECT_FALSE(IsPlayableWave(reinterpret_cast<const std::uint8_t*>(text), sizeof text));
  // One byte short of the 12-byte header, although the bytes themselves are good.
  EXPECT_FALSE(IsPlayableWave(good.data(), 11));
  EXPECT_FALSE(IsPlayableWave(nullptr, 0));
}

}  // namespace
