#include <gtest/gtest.h>

#include <map>

#include "disk-reporter/dialogs/BrowserCommand.h"
#include "disk-reporter/dialogs/CreditsText.h"

namespace {

TEST(BrowserCommand, CutAtThePlaceholderThenTheAddress) {
  const std::string a = "http://www.example.org/corvanite/";
  const struct {
    const char* command;
    std::string line;
  } cases[] = {
      {"\"C:\\B\\b.exe\" -nohome \"%1\"", "\"C:\\B\\b.exe\" -nohome  " + a},
      {"C:\\B\\b.exe %1", "C:\\B\\b.exe  " + a},
      {"C:\\B\\b.exe", "C:\\B\\b.exe " + a},
      {"\"C:\\b.exe\" %1 \"%1\"", "\"C:\\b.exe\" %1  " + a},  // the quoted one first
      {"\"C:\\b.exe\" \"%1\" %1", "\"C:\\b.exe\"  " + a},
      {"\"C:\\b.exe\" -url=%1 -new", "\"C:\\b.exe\" -url= " + a},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildBrowserCommandLine(c.command, a), c.line) << c.command;
  // Built whole, however long the registered command is.
  const std::string longCommand(600, 'x');
  EXPECT_EQ(BuildBrowserCommandLine(longCommand, a), longCommand + " " + a);
}

TEST(CreditsText, TheBuiltInTableHasItsStructure) {
  const auto& lines = BuiltInCredits();
  ASSERT_EQ(lines.size(), 155u);
  EXPECT_EQ(StyleOf(lines[0]).kind, LineKind::kTitle);
  std::map<LineKind, int> counts;
  for (const auto& l : lines) {
    ++counts[StyleOf(l).kind];
    if (StyleOf(l).kind == LineKind::kPicture) EXPECT_EQ(LineText(l), "ABOUTDLG");
  }
  EXPECT_EQ(counts[LineKind::kTitle], 2);
  EXPECT_EQ(counts[LineKind::kHeading], 4);
  EXPECT_EQ(counts[LineKind::kSecondHeading], 4);
  EXPECT_EQ(counts[LineKind::kBody], 69);
  EXPECT_EQ(counts[LineKind::kPicture], 1);
  EXPECT_EQ(counts[LineKind::kEmpty], 75);
}

TEST(CreditsText, StyleCodes) {
  const struct {
    std::string line;
    LineKind kind;
    int height, weight;
    bool underline;
    std::uint32_t colour;
  } cases[] = {
      {"A\n", LineKind::kTitle, 21, 700, true, 0xFFFFFF},
      {"A\t", LineKind::kHeading, 17, 700, false, 0xFFFF00},
      {"A\r", LineKind::kSecondHeading, 19, 700, false, 0xFFDCFF},
      {"A\f", LineKind::kBody, 15, 100, false, 0x00FFFF},
      {"Ax", LineKind::kBody, 15, 100, false, 0x00FFFF},
      {"PIC\b", LineKind::kPicture, 0, 0, false, 0},
      {"", LineKind::kEmpty, 0, 0, false, 0},
  };
  for (const auto& c : cases) {
    const LineStyle s = StyleOf(c.line);
    EXPECT_EQ(s.kind, c.kind) << c.line;
    EXPECT_EQ(s.height, c.height) << c.line;
    EXPECT_EQ(s.weight, c.weight) << c.line;
    EXPECT_EQ(s.underline, c.underline) << c.line;
    EXPECT_EQ(s.colour, c.colour) << c.line;
  }
  EXPECT_EQ(LineText("Heading\t"), "Heading");
  EXPECT_EQ(LineText("Ax"), "A");
}

// Ticks as the window runs them: the tick, then the paint's style.
struct Runner {
  explicit Runner(const std::vector<std::string>& lines) : scroll(lines) {}
  CreditsScroll scroll;
  int pictureHeight = 0;
  int ticks = 0;
  void Tick() {
    scroll.Tick();
    ++ticks;
    const LineStyle s = StyleOf(scroll.Current());
    if (s.kind == LineKind::kPicture) {
      if (!scroll.PictureActive()) scroll.StartPicture();
      scroll.FinishPictureIfShown(pictureHeight);
    } else if (s.kind != LineKind::kEmpty) {
      scroll.UseStyle(s);
    }
  }
  // Ticks until line `index` starts; the ticks it took.
  int UntilLine(int index) {
    const int start = ticks;
    do Tick();
    while (scroll.LineIndex() != index || scroll.PixelsShown() != 1);
    return ticks - start;
  }
};

TEST(CreditsScroll, LinesTakeTheirHeightInTicksAndTheTextWraps) {
  const std::vector<std::string> lines = {"Title\n", "", "Body\f", "Head\t", "", "Last\r"};
  Runner r(lines);
  EXPECT_EQ(r.UntilLine(1), 15);  // the first line on the 15th tick
  EXPECT_EQ(r.scroll.Current(), "Title\n");
  EXPECT_EQ(r.UntilLine(2), 21);  // a title takes 21 ticks
  EXPECT_EQ(r.scroll.Current(), "");
  EXPECT_EQ(r.UntilLine(3), 21);  // the gap is as high as the title before it
  EXPECT_EQ(r.UntilLine(4), 15);
  EXPECT_EQ(r.UntilLine(5), 17);
  EXPECT_EQ(r.UntilLine(0), 17);  // the last line: the index goes back to 0
  EXPECT_EQ(r.scroll.Current(), "Last\r");
  EXPECT_EQ(r.UntilLine(1), 19);  // then the first line again
  EXPECT_EQ(r.scroll.Current(), "Title\n");
  // One more pixel row on every tick of a line.
  for (int i = 2; i <= 21; ++i) {
    r.Tick();
    EXPECT_EQ(r.scroll.PixelsShown(), i);
  }
}

TEST(CreditsScroll, APictureHoldsUpTheTextUntilAllItsRowsAreIn) {
  const std::vector<std::string> lines = {"Body\f", "PIC\b", "After\t"};
  Runner r(lines);
  r.pictureHeight = 40;
  r.UntilLine(1);
  EXPECT_EQ(r.UntilLine(2), 15);
  EXPECT_TRUE(r.scroll.PictureActive());
  int held = 1;
  while (r.scroll.PictureActive()) {
    r.Tick();
    ++held;
  }
  EXPECT_EQ(held, 41);  // the picture's height plus one row
  EXPECT_EQ(r.scroll.Current(), "");
  EXPECT_EQ(r.scroll.PixelsShown(), 0);
  // The next line one line height (the body's 15) later.
  EXPECT_EQ(r.UntilLine(0), 15);
  EXPECT_EQ(r.scroll.Current(), "After\t");
}

TEST(CreditsScroll, TheBuiltInTextWrapsAfterItsLastLine) {
  Runner r(BuiltInCredits());
  r.pictureHeight = 74;
  r.UntilLine(1);
  EXPECT_EQ(r.scroll.Current(), BuiltInCredits()[0]);
  r.UntilLine(154);
  EXPECT_EQ(r.scroll.Current(), BuiltInCredits()[153]);
  r.UntilLine(0);
  EXPECT_EQ(r.scroll.Current(), BuiltInCredits()[154]);
  r.UntilLine(1);
  EXPECT_EQ(r.scroll.Current(), BuiltInCredits()[0]);
}

}  // namespace
