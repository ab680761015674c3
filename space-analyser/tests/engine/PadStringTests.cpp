// Fitting texts to the export's columns: padding, both cuts, tiny widths
// and multi-byte characters.
#include <gtest/gtest.h>

#include <string>

#include "space-analyser/output/PadString.h"

namespace {

struct PadCase {
  const char* text;
  int width;
  bool right;
  std::uint8_t mode;
  const char* expected;
};

TEST(PadString, FitsEveryTextToExactlyItsWidth) {
  const PadCase cases[] = {
      {"abcdef", 6, false, pmCutMiddle, "abcdef"},  // exactly the width: unchanged
      {"abc", 6, false, pmCutEnd, "abc   "},
      {"abc", 6, true, pmCutEnd, "   abc"},
      {"abc", 6, true, pmCutMiddle, "   abc"},
      {"", 4, false, pmCutEnd, "    "},
      {"abcdefg", 6, false, pmCutEnd, "abc..."},
      {"abcdefg", 6, true, pmCutEnd, "abc..."},  // alignment does not matter for a cut
      // width - 3 odd: the tail gets the extra character.
      {"abcdefghij", 6, false, pmCutMiddle, "a...ij"},
      {"abcdefghij", 7, false, pmCutMiddle, "ab...ij"},
      {"abcdefghij", 7, false, 0, "ab...ij"},  // any mode but 2 cuts in the middle
      {"abcde", 4, false, pmCutEnd, "a..."},
      {"abcd", 3, false, pmCutEnd, "   "},  // 3 or less: blanks only
      {"abcd", 1, true, pmCutMiddle, " "},
      {"abcd", 0, false, pmCutEnd, ""},
      {"abc", 0, false, pmCutEnd, ""},
      {"abc", -2, false, pmCutEnd, ""},
      {"1,234,567KB", 9, true, pmCutEnd, "1,234,..."},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
    EXPECT_EQ(PadString(c.text, c.width, c.right, c.mode), c.expected);
  }
}

TEST(PadString, WidthFourMiddleCutKeepsOneCharacter) {
  // (4 - 3) div 2 = 0 at the head, 1 at the tail.
  EXPECT_EQ(PadString("abcde", 4, false, pmCutMiddle), "...e");
}

TEST(PadString, AFortyCharacterPathKeepsElevenAndTwelveAroundTheEllipsis) {
  std::string path = "C:\\Documents\\Projects\\Report\\2024\\q1.txt";
  ASSERT_EQ(path.size(), 40u);
  std::string fitted = PadString(path, 26, false, pmCutMiddle);
  EXPECT_EQ(fitted, path.substr(0, 11) + "..." + path.substr(28));
  EXPECT_EQ(fitted.size(), 26u);
}

TEST(PadString, MultiByteCharactersCountOnceAndAreNeverSplit) {
  const std::string jp = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // three characters
  EXPECT_EQ(PadString(jp, 3, false, pmCutEnd), jp);
  EXPECT_EQ(PadString(jp, 5, false, pmCutEnd), jp + "  ");
  EXPECT_EQ(PadString(jp, 5, true, pmCutEnd), "  " + jp);
  const std::string mixed = "\xC3\xA9t\xC3\xA9-\xE2\x82\xAC" "ab";  // "été-€ab", 7 characters
  EXPECT_EQ(PadString(mixed, 6, false, pmCutEnd), "\xC3\xA9t\xC3\xA9...");
  EXPECT_EQ(PadString(mixed, 6, false, pmCutMiddle), "\xC3\xA9...ab");
  EXPECT_EQ(PadString(mixed, 5, false, pmCutMiddle), "\xC3\xA9...b");
  EXPECT_EQ(PadString(mixed, 3, false, pmCutMiddle), "   ");
}

}  // namespace
