/*
 * Checks how byte counts become text in kB, MB or GB, for single figures and for padded summary
 * lines. The caller passes the two limits that select the unit, while the divisor remains a power
 * of 1024. A figure must exceed a limit to move up a unit.
 */
#include <gtest/gtest.h>

#include "disk-reporter/volumes/SizeText.h"

namespace {

struct SizeCase {
  double bytes;
  bool exact;
  const char* row;
};

TEST(SizeText, UnitsAroundBothThresholds) {
  // 873741825 passes the GB limit and is divided by 2^30, giving 0.81. There is nothing below kB
  // or above GB, so 5 TiB reads 5120.00 GB.
  const SizeCase cases[] = {
      {873741824.0, false, "833.27 MB"},  // equal to the GB threshold: the smaller unit
      {873741825.0, false, "0.81 GB"},    {900000000.0, false, "0.84 GB"},
      {848576.0, false, "828.69 kB"},     {848577.0, false, "0.81 MB"},
      {500000.0, false, "488.28 kB"},     {0.0, false, "0.00 kB"},
      {1073741824.0, true, "1024.00 MB"}, {1073741825.0, true, "1.00 GB"},
      {1048576.0, true, "1024.00 kB"},    {1048577.0, true, "1.00 MB"},
      {900000000.0, true, "858.31 MB"},   {5.0 * 1099511627776.0, false, "5120.00 GB"},
  };
  for (const SizeCase& c : cases) {
    // Exact limits are the full units, so 2^30 itself still reads 1024.00 MB.
    double gb = c.exact ? kExactGbLimit : kGbLimit;
    double mb = c.exact ? kExactMbLimit : kMbLimit;
    EXPECT_EQ(SizeText(c.bytes, gb, mb), c.row) << c.bytes << (c.exact ? " exact" : "");
  }
}

TEST(SizeText, SummaryKeepsItsBlanksAndIsBounded) {
  char buf[48];
  FormatSummaryText(buf, sizeof buf, 873741824.0, kGbLimit, kMbLimit);
  EXPECT_STREQ(buf, "    833.27 MB          ");
  FormatSummaryText(buf, sizeof buf, 500000.0, kGbLimit, kMbLimit);
  EXPECT_STREQ(buf, "    488.28 kB          ");
  FormatSummaryText(buf, sizeof buf, 0.0, kGbLimit, kMbLimit);
  EXPECT_STREQ(buf, "     0.00 kB          ");  // %5.2f pads to five
  // A figure far beyond any disk still ends inside the buffer.
  char small[12];
  // The number has some 290 digits before the point, so the text must be cut and its terminator
  // lands on the last byte.
  FormatSummaryText(small, sizeof small, 1e300, kGbLimit, kMbLimit);
  EXPECT_EQ(small[sizeof small - 1], '\0');
}

}  // namespace
