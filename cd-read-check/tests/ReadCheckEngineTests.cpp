// The read check engine over an in-memory disc: walk order and chunking,
// error lines, stop requests from inside the pump, the disc measurement and
// its failures, 64-bit counts and deep trees.
#include <gtest/gtest.h>

#include "cd-read-check/tests/FakeCheck.h"

using fake::Disc;
using fake::File;
using fake::View;
using sorvent::BoxIcon;

TEST(ReadCheckFigures, KilobytesAndProgress) {
  struct Case {
    std::uint32_t spc, bps, freeC, totalC;
    std::int64_t kb;
    const char* text;
  };
  // Each figure is used clusters times bytes per cluster, divided by 1024 and truncated: one
  // cluster of 1000 bytes gives 0. The last row's product needs about 96 bits; the expected value
  // is that of a byte count capped at INT64_MAX before the division.
  const Case cases[] = {
      {4, 512, 0, 300000, 600000, "600000 kB"},
      {1, 2048, 0, 2294921, 4589842, "4589842 kB"},      // a DVD: > 2 GiB
      {8, 4096, 0, 66053021, 2113696672, "2113696672 kB"},  // a 270 GB disc
      {1, 2048, 0, 1, 2, "2 kB"},
      {1, 1000, 0, 1, 0, "0 kB"},        // under one kB truncates
      {1, 2048, 10, 10, 0, "0 kB"},      // nothing used
      {1, 2048, 11, 10, 0, "0 kB"},      // free above total: never negative
      {0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, INT64_MAX / 1024, nullptr},  // saturates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.totalC);
    sorvent::DiskSpace s{c.spc, c.bps, c.freeC, c.totalC};
    EXPECT_EQ(sorvent::UsedKb(s), c.kb);
    // The saturated row has no text and checks the figure alone.
    if (c.text) {
      EXPECT_EQ(sorvent::KbText(c.kb), c.text);
    }
  }
  EXPECT_EQ(sorvent::KbText(-5), "-5 kB");
  // The smallest 64-bit number has no positive counterpart, so printing it by negating a signed
  // value would overflow.
  EXPECT_EQ(sorvent::KbText(INT64_MIN), "-9223372036854775808 kB");

  // Ranges up to INT_MAX kB (2 TiB) map one to one; larger ones are scaled
  // so range and position stay in proportion.
  EXPECT_EQ(sorvent::ProgressShift(600000), 0);
  EXPECT_EQ(sorvent::ProgressValue(600000, 0), 600000);
  EXPECT_EQ(sorvent::ProgressShift(INT32_MAX), 0);
  // One shift would leave twice INT32_MAX, still too large; the second brings the range down to
  // exactly INT32_MAX. Half the range, shifted by the same 2, then lands on half the bar.
  int shift = sorvent::ProgressShift(std::int64_t{INT32_MAX} * 4);
  EXPECT_EQ(shift, 2);
  EXPECT_EQ(sorvent::ProgressValue(std::int64_t{INT32_MAX} * 4, shift), INT32_MAX);
  EXPECT_EQ(sorvent::ProgressValue(std::int64_t{INT32_MAX} * 2, shift), INT32_MAX / 2);
  // Values outside the bar's range are clamped: negative ones to 0, and those still too large
  // after the shift to INT32_MAX.
  EXPECT_EQ(sorvent::ProgressValue(-1, 0), 0);
  EXPECT_EQ(sorvent::ProgressValue(std::int64_t{INT32_MAX} * 8, 0), INT32_MAX);
}

// Open and read have separate tables: 9 has a text only for reads, 2 only for opens, 13 for both.
// A number without a text must give an empty string and not a null pointer, which EXPECT_STREQ
// would tell apart.
TEST(ReadCheckErrorTexts, TableByErrorNumber) {
  EXPECT_STREQ(sorvent::OpenErrorText(2), "No such file or directory");
  EXPECT_STREQ(sorvent::OpenErrorText(12), "Invalid access code");
  EXPECT_STREQ(sorvent::OpenErrorText(13), "Permission denied");
  EXPECT_STREQ(sorvent::OpenErrorText(24), "Too many open files");
  EXPECT_STREQ(sorvent::OpenErrorText(9), "");
  EXPECT_STREQ(sorvent::ReadErrorText(9), "Bad file number");
  EXPECT_STREQ(sorvent::ReadErrorText(13), "Permission denied");
  EXPECT_STREQ(sorvent::ReadErrorText(2), "");
  EXPECT_STREQ(sorvent::ReadErrorText(22), "");
}

namespace {
// The sizes sit on the chunk's edges: empty, exactly one chunk, and one byte more. The folder
// named with three dots is an ordinary one, which a walk that skipped every name starting with a
// dot would miss. Together the files hold 0 + 102400 + 102401 + 5 + 1 = 204807 bytes.
Disc SampleDisc() {
  Disc d;
  d.AddFile("R:\\", "a", File{0});
  d.AddFile("R:\\", "b", File{102400});
  d.AddFile("R:\\", "c", File{102401});
  d.AddFolder("R:\\", "sub");
  d.AddFile("R:\\sub\\", "d", File{5});
  d.AddFolder("R:\\", "...");
  d.AddFile("R:\\...\\", "e", File{1});
  return d;
}
}  // namespace

TEST(ReadCheckWalk, ReadsEveryFileInChunksDepthFirst) {
  Disc d = SampleDisc();
  View v(d);
  v.TestCd();
  // A file ends only at a read of 0 bytes, so b takes two reads and c three, ten in all. A
  // folder's files come at the place where the folder is listed.
  EXPECT_EQ(d.reads, (std::vector<std::string>{
                         "R:\\a:0", "R:\\b:102400", "R:\\b:0", "R:\\c:102400", "R:\\c:1",
                         "R:\\c:0", "R:\\sub\\d:5", "R:\\sub\\d:0", "R:\\...\\e:1", "R:\\...\\e:0"}));
  EXPECT_EQ(v.BytesChecked(), 204807);
  // One progress update per read, the empty file's included.
  EXPECT_EQ(v.pumps, 10);
  EXPECT_EQ(v.statusSeen.front(), "R:\\a");
  EXPECT_EQ(v.statusSeen.back(), "R:\\...\\e");
  // 1000 clusters of 2048 bytes.
  EXPECT_EQ(v.total, "2000 kB");
  EXPECT_EQ(v.range, 2000);
  EXPECT_EQ(v.pos, 200);  // 204807 / 1024
  // The end: the checked label takes the disc's used space.
  EXPECT_EQ(v.checked, "2000 kB");
  EXPECT_EQ(v.status, "");
  EXPECT_EQ(v.caption, "TEST CD");
  EXPECT_FALSE(v.Checking());
  EXPECT_EQ(v.log, "No error detected on CD!!\r\n");
  ASSERT_EQ(v.boxes.size(), 1u);
  EXPECT_EQ(v.boxes[0].text, "Check is complete!!!");
  EXPECT_EQ(v.boxes[0].caption, "Information");
  EXPECT_EQ(v.boxes[0].icon, BoxIcon::Information);
  EXPECT_EQ(d.openFiles, 0);
  EXPECT_EQ(d.openSearches, 0);
}

TEST(ReadCheckWalk, ButtonShowsStopWhileChecking) {
  Disc d = SampleDisc();
  View v(d);
  std::vector<std::string> captions;
  v.onPump = [&](View& w) { captions.push_back(w.caption); };
  v.TestCd();
  // Without this an empty list would let the loop below pass with nothing compared.
  ASSERT_FALSE(captions.empty());
  for (const auto& c : captions) EXPECT_EQ(c, "STOP");
}

TEST(ReadCheckWalk, EmptyDiscIsCleanAndComplete) {
  Disc d;  // the root lists nothing (error 2)
  View v(d);
  v.TestCd();
  EXPECT_TRUE(d.reads.empty());
  // Holds although no byte was read, because a finished check copies the total's text into the
  // checked label.
  EXPECT_EQ(v.checked, v.total);
  EXPECT_EQ(v.log, "No error detected on CD!!\r\n");
  EXPECT_EQ(v.boxes.at(0).text, "Check is complete!!!");
}

TEST(ReadCheckWalk, FailuresGetOneLineEachAndTheWalkGoesOn) {
  Disc d;
  d.AddFile("R:\\", "gone", File{10, 2});
  d.AddFile("R:\\", "acc", File{10, 12});
  d.AddFile("R:\\", "locked", File{10, 13});
  d.AddFile("R:\\", "many", File{10, 24});
  // 99 is outside the open table, as 5 for the file "io" is outside the read table, so both log
  // lines end right after "Error: ".
  d.AddFile("R:\\", "odd", File{10, 99});
  d.AddFile("R:\\", "badf", File{300000, 0, 9, 1});
  d.AddFile("R:\\", "perm", File{300000, 0, 13, 1});
  d.AddFile("R:\\", "io", File{300000, 0, 5, 1});
  d.AddFile("R:\\", "fine", File{7});
  View v(d);
  v.TestCd();
  EXPECT_EQ(v.log,
            "R:\\gone Error: No such file or directory\r\n"
            "R:\\acc Error: Invalid access code\r\n"
            "R:\\locked Error: Permission denied\r\n"
            "R:\\many Error: Too many open files\r\n"
            "R:\\odd Error: \r\n"
            "R:\\badf Error: Bad file number\r\n"
            "R:\\perm Error: Permission denied\r\n"
            "R:\\io Error: \r\n");
  // A failed read ends that file; the next entries are still read.
  EXPECT_EQ(d.reads, (std::vector<std::string>{"R:\\badf:102400", "R:\\perm:102400",
                                               "R:\\io:102400", "R:\\fine:7", "R:\\fine:0"}));
  EXPECT_FALSE(v.NoErrors());
  // Failures show in the log and in NoErrors; the closing box is the same as for a disc without
  // any.
  EXPECT_EQ(v.boxes.at(0).text, "Check is complete!!!");
  EXPECT_EQ(d.openFiles, 0);
}

TEST(ReadCheckWalk, UnlistableFolderIsAFailure) {
  Disc d;
  d.AddFolder("R:\\", "deep");
  d.AddFolder("R:\\", "torn");
  d.AddFile("R:\\torn\\", "x", File{3});
  d.AddFile("R:\\", "after", File{1});
  d.findFirstError["R:\\deep\\"] = 206;
  // This failure comes only after the listed entries, so x is still read before the folder is
  // logged. Error 1392 has no entry in messages, hence the bare number in its line, while 206 gets
  // the system text.
  d.findNextError["R:\\torn\\"] = 1392;
  d.messages[206] = "The filename or extension is too long.";
  View v(d);
  v.TestCd();
  EXPECT_EQ(v.log,
            "R:\\deep\\ Error: The filename or extension is too long.\r\n"
            "R:\\torn\\ Error: Error 1392\r\n");
  EXPECT_EQ(d.reads.back(), "R:\\after:0");  // the walk went on
  // The failed FindFirst opened no search, but the one on "torn" was open when FindNext failed and
  // still has to be closed.
  EXPECT_EQ(d.openSearches, 0);
}

TEST(ReadCheckStop, StopFromThePumpEndsAtTheNextChunk) {
  // Both passes stop at the same place; only the log differs, since the line about the checked
  // part is written just when nothing failed before the stop.
  for (bool earlierFailure : {false, true}) {
    SCOPED_TRACE(earlierFailure);
    Disc d;
    if (earlierFailure) d.AddFile("R:\\", "locked", File{1, 13});
    d.AddFile("R:\\", "big", File{5 * 102400});
    d.AddFile("R:\\", "later", File{10});
    View v(d);
    int pumpsAtStop = 0;
    v.onPump = [&](View& w) {
      // The failed open does not pump, so the second pump follows the second chunk of "big" in
      // both passes. That makes 204800 bytes, the 200 kB expected below.
      if (w.pumps == 2) {
        w.TestCd();  // the STOP click arrives through the pump
        pumpsAtStop = w.pumps;
        EXPECT_EQ(w.pos, 0);  // measured again: the bar is back at 0
      }
    };
    v.TestCd();
    EXPECT_EQ(pumpsAtStop, 2);
    // Neither a third chunk nor "later" is read: the request is seen before the next read and
    // again before the next entry.
    EXPECT_EQ(d.reads, (std::vector<std::string>{"R:\\big:102400", "R:\\big:102400"}));
    EXPECT_EQ(v.checked, "200 kB");  // the last count read, not the total
    EXPECT_EQ(v.pos, 0);
    EXPECT_EQ(v.caption, "TEST CD");
    EXPECT_EQ(v.status, "");
    EXPECT_EQ(v.log, earlierFailure ? "R:\\locked Error: Permission denied\r\n"
                                    : "No error detected on checked part of CD!!\r\n");
    ASSERT_EQ(v.boxes.size(), 1u);
    EXPECT_EQ(v.boxes[0].text, "Check canceled");
    EXPECT_EQ(d.openFiles, 0);
    EXPECT_EQ(d.openSearches, 0);

    // Ready for the next check, which starts with an empty log.
    d.reads.clear();
    v.onPump = nullptr;
    v.TestCd();
    // The count starts again from 0: the 204800 bytes of the stopped check are not included.
    EXPECT_EQ(v.BytesChecked(), 5 * 102400 + 10);
    EXPECT_EQ(v.boxes.back().text, "Check is complete!!!");
    EXPECT_EQ(v.log.find("checked part"), std::string::npos);
  }
}

TEST(ReadCheckStop, StopInsideASubfolderEndsEveryLevel) {
  Disc d;
  d.AddFolder("R:\\", "a");
  d.AddFolder("R:\\a\\", "b");
  d.AddFile("R:\\a\\b\\", "big", File{3 * 102400});
  d.AddFile("R:\\a\\b\\", "next", File{1});
  d.AddFile("R:\\a\\", "sibling", File{1});
  d.AddFolder("R:\\", "later");
  d.AddFile("R:\\later\\", "x", File{1});
  d.AddFile("R:\\", "last", File{1});
  View v(d);
  v.onPump = [](View& w) {
    // The first pump comes while "big" is being read two folders down. At that moment each level
    // still has entries to visit: "next" in b, "sibling" in a, "later" and "last" in the root. A
    // level that missed the request would add a read to the list.
    if (w.pumps == 1) w.TestCd();
  };
  v.TestCd();
  EXPECT_EQ(d.reads, (std::vector<std::string>{"R:\\a\\b\\big:102400"}));
  EXPECT_EQ(v.boxes.at(0).text, "Check canceled");
  EXPECT_EQ(d.openFiles, 0);
  EXPECT_EQ(d.openSearches, 0);  // every level's search closed
}

TEST(ReadCheckStop, StopStopsEvenWhenTheDiscCannotBeMeasured) {
  Disc d;
  d.AddFile("R:\\", "big", File{5 * 102400});
  View v(d);
  v.onPump = [&](View& w) {
    if (w.pumps == 1) {
      // The disc fails only from here on, so the first measurement succeeds and the check starts.
      // The click measures again, which shows the error box, and must still set the stop request.
      d.spaceOk = false;
      d.spaceError = sorvent::kErrorNotReady;
      w.TestCd();
    }
  };
  v.TestCd();
  EXPECT_EQ(d.reads.size(), 1u);
  ASSERT_EQ(v.boxes.size(), 2u);
  // The nested click shows its box first; the cancel box follows when the outer check ends.
  EXPECT_EQ(v.boxes[0].text, "CD not in drive!");
  EXPECT_EQ(v.boxes[1].text, "Check canceled");
}

TEST(ReadCheckMeasure, FailuresShowTheirTextAndStartNothing) {
  struct Case {
    unsigned long error;
    const char* text;
  };
  // 1 and 21 have texts of their own, 5 takes the text set in messages, and 0x2A9F, without any,
  // is shown as its decimal number.
  const Case cases[] = {
      {1, "CD cannot be read!"},
      {21, "CD not in drive!"},
      {5, "Access is denied."},
      {0x2A9F, "Error 10911"},  // the system has no text for it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Disc d = SampleDisc();
    d.spaceOk = false;
    d.spaceError = c.error;
    d.messages[5] = "Access is denied.";
    View v(d);
    v.TestCd();
    ASSERT_EQ(v.boxes.size(), 1u);
    EXPECT_EQ(v.boxes[0].text, c.text);
    EXPECT_EQ(v.boxes[0].caption, "Error");
    EXPECT_EQ(v.boxes[0].icon, BoxIcon::Error);
    EXPECT_TRUE(d.reads.empty());
    // Still the label's starting text, so a failed measurement writes no figure.
    EXPECT_EQ(v.total, "Total: ?");
    EXPECT_EQ(v.caption, "TEST CD");
    EXPECT_FALSE(v.StopRequested());
  }
}

TEST(ReadCheckMeasure, NoDriveSelected) {
  Disc d = SampleDisc();
  View v(d);
  // With no drives SelectedDrive returns false, as when nothing is chosen in the list.
  v.drives.clear();
  v.TestCd();
  ASSERT_EQ(v.boxes.size(), 1u);
  EXPECT_EQ(v.boxes[0].text, "No drive selected!!");
  EXPECT_EQ(v.boxes[0].caption, "Warning");
  EXPECT_EQ(v.boxes[0].icon, BoxIcon::Warning);
  EXPECT_TRUE(d.reads.empty());
}

TEST(ReadCheckLimits, CountsPastFourGigabytesAndDeepTrees) {
  Disc d;
  // 5 GiB is 5368709120 bytes; a 32-bit count would wrap to 1073741824. The disc stores only the
  // size, so the file costs no such memory.
  d.AddFile("R:\\", "image.iso", File{std::uint64_t{5} << 30});
  // 200 levels: a chunk buffer per level on the stack would take 20 MB.
  std::string path = "R:\\";
  for (int i = 0; i < 200; ++i) {
    d.AddFolder(path, "d");
    path += "d\\";
  }
  d.AddFile(path, "leaf", File{2048});
  // 3000000 clusters of 2048 bytes give 6000000 kB, which fits the bar's range without a shift.
  d.space = {1, 2048, 0, 3000000};
  View v(d);
  v.TestCd();
  EXPECT_EQ(v.BytesChecked(), (std::int64_t{5} << 30) + 2048);
  EXPECT_EQ(v.total, "6000000 kB");
  EXPECT_EQ(v.range, 6000000);
  // The leaf lies below all 200 folders, so seeing its path last shows that the walk got to the
  // bottom.
  EXPECT_EQ(v.statusSeen.back(), path + "leaf");
  EXPECT_EQ(v.log, "No error detected on CD!!\r\n");
  d.reads.clear();
}
