#pragma once
// Number and month texts in the user's format: thousands and decimal
// separators and short month names. In the windows build they are read once
// from the user's locale; elsewhere (and until changed) they are ".", ","
// and English month names. Platform-free (the short date comes from the
// system in the windows build).
#include <array>
#include <cstdint>
#include <string>

struct TFormatSettings {
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";
  std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
};

// The process-wide settings (tests may change them).
TFormatSettings& FormatSettings();

// A number rounded to whole units with thousands separators ("1,025").
std::string FormatThousands(double value);
// BytesToKB of a byte count with thousands separators, the "%.0n" figure of
// every KB text.
std::string FormatKB(std::int64_t bytes);
// A date in the user's short date format (the windows build asks the
// system; elsewhere, and outside the years 1601 to 30827, "M/d/yyyy").
std::string FormatShortDate(int year, int month, int day);
