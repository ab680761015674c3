#pragma once
// Size texts of the reporter: a byte count above the GB threshold is shown in
// GB, else above the MB threshold in MB, else in kB, with two decimals. The
// divisors are always 2^30, 2^20 and 2^10; only the thresholds move with
// CFG_EXACT_UNITS. Comparisons are strict: a value equal to a threshold takes
// the smaller unit.
#include <cstddef>
#include <string>

constexpr double kGbLimit = 873741824.0;
constexpr double kMbLimit = 848576.0;
constexpr double kExactGbLimit = 1073741824.0;
constexpr double kExactMbLimit = 1048576.0;

struct ScaledSize {
  double value;      // in `unit`
  const char* unit;  // "GB", "MB" or "kB"
};

ScaledSize ScaleSize(double bytes, double gbLimit, double mbLimit);

// "833.27 MB": the form of the volume rows.
std::string SizeText(double bytes, double gbLimit, double mbLimit);

// "    833.27 MB          ": the form of the footer boxes (their black
// background is filled by the blanks). Bounded to `size` including the
// terminator.
void FormatSummaryText(char* out, std::size_t size, double bytes, double gbLimit, double mbLimit);
