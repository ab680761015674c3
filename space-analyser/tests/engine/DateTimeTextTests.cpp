// Date-time values and their texts in the long formats, and numbers with
// decimals and separators, in fixed US English and German settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "space-analyser/engine/DateTimeText.h"
#include "space-analyser/engine/FormatSettings.h"

namespace {

// The US English defaults for the test's length, whatever the system's are.
class FixedFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = FormatSettings();
    FormatSettings() = TFormatSettings{};
  }
  void TearDown() override { FormatSettings() = saved_; }
  void German() {
    TFormatSettings& s = FormatSettings();
    s.ThousandSeparator = ".";
    s.DecimalSeparator = ",";
    s.LongDateFormat = "dddd, d. MMMM yyyy";
    s.LongTimeFormat = "HH:mm:ss";
    s.LongDayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    s.LongMonthNames = {"Januar", "Februar", "M\xC3\xA4rz", "April", "Mai", "Juni", "Juli",
                        "August", "September", "Oktober", "November", "Dezember"};
  }

 private:
  TFormatSettings saved_;
};

}  // namespace

TEST_F(FixedFormats, LongDateAndTimeOfDateTimeValues) {
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "dddddd tt", "Saturday, December 30, 1899 12:00:00 AM"},
      {0.5, "dddddd tt", "Saturday, December 30, 1899 12:00:00 PM"},
      {1.75, "dddddd tt", "Sunday, December 31, 1899 6:00:00 PM"},
      // Before 1899: the whole part counts back, the fraction's size is the time.
      {-1.25, "dddddd tt", "Friday, December 29, 1899 6:00:00 AM"},
      {-200000.0, "dddddd", "Wednesday, May 31, 1352"},
      {-693593.0, "dddddd tt", "Monday, January 1, 0001 12:00:00 AM"},
      {2958465.999988426, "dddddd tt", "Friday, December 31, 9999 11:59:59 PM"},
      {46085.0, "dddddd", "Wednesday, March 4, 2026"},
      {46085.0, "ddddd t", "3/4/2026 12:00 AM"},
      {46085.0, "'on' dddddd", "on Wednesday, March 4, 2026"},
      // Outside the calendar's range, or no number at all: no text.
      {-693594.0, "dddddd tt", ""},
      {2958466.0, "dddddd", ""},
      {std::numeric_limits<double>::quiet_NaN(), "dddddd", ""},
      {std::numeric_limits<double>::infinity(), "dddddd", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, c.value), c.text) << c.value;
}

TEST_F(FixedFormats, FileTimesAreShownAsStoredFromTheirFirstDay) {
  struct Case {
    std::uint64_t fileTime;
    const char* text;
  };
  const Case cases[] = {
      {0, ""},  // not known
      {1, "Monday, January 1, 1601 12:00:00 AM"},
      {134170560000000000ULL, "Wednesday, March 4, 2026 12:00:00 AM"},  // midnight UTC
      {125911583990000000ULL, "Friday, December 31, 1999 11:59:59 PM"},
      {125911583999999999ULL, "Friday, December 31, 1999 11:59:59 PM"},  // never rounds into the next day
      // Beyond 9999 (a damaged saved scan): no text.
      {0xFFFFFFFFFFFFFFFFULL, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDateTime("dddddd tt", FileTimeToDateTime(c.fileTime)), c.text) << c.fileTime;
}

TEST_F(FixedFormats, PicturesOfOtherLocales) {
  German();
  EXPECT_EQ(FormatDateTime("dddddd tt", 46085.75), "Mittwoch, 4. M\xC3\xA4rz 2026 18:00:00");
  TDateTimeParts p{995, 7, 9, 0, 8, 5, 3, 0};
  EXPECT_EQ(FormatPicture("dd.MM.yy hh:mm:ss t 'o''clock' MMM ddd", p), "09.07.95 08:05:03 A o'clock Jul Sun");
  EXPECT_EQ(FormatPicture("yyyy-M-d H", p), "0995-7-9 8");
}

TEST_F(FixedFormats, NumbersWithDecimalsAndSeparators) {
  EXPECT_EQ(FormatNumber(0.0, 2), "0.00");
  EXPECT_EQ(FormatNumber(1.5, 2), "1.50");
  EXPECT_EQ(FormatNumber(1023.0 / 1024.0, 2), "1.00");
  EXPECT_EQ(FormatNumber(1048576.0, 2), "1,048,576.00");
  EXPECT_EQ(FormatNumber(-1234.5, 2), "-1,234.50");
  EXPECT_EQ(FormatNumber(4882812.5, 2), "4,882,812.50");
  EXPECT_EQ(FormatNumber(1536.4, 0), "1,536");
  German();
  EXPECT_EQ(FormatNumber(1234.5, 2), "1.234,50");
  FormatSettings().ThousandSeparator = "";
  EXPECT_EQ(FormatNumber(1234567.25, 2), "1234567,25");
}
