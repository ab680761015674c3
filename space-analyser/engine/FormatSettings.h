#pragma once
// Number and date texts in the user's format: thousands and decimal
// separators, month and day names, the date and time format pictures and
// the AM/PM texts. In the windows build they are read once from the user's
// locale; elsewhere (and until changed) they are those of US English.
// Platform-free.
#include <array>
#include <cstdint>
#include <string>

struct TFormatSettings {
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";
  std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames = {"January", "February", "March",     "April",
                                                "May",     "June",     "July",      "August",
                                                "September", "October", "November", "December"};
  // Sunday first.
  std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
  // Windows format pictures (see FormatPicture).
  std::string ShortDateFormat = "M/d/yyyy";
  std::string LongDateFormat = "dddd, MMMM d, yyyy";
  std::string ShortTimeFormat = "h:mm tt";
  std::string LongTimeFormat = "h:mm:ss tt";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
};

// The process-wide settings (tests may change them).
TFormatSettings& FormatSettings();

// A number rounded to whole units with thousands separators ("1,025").
std::string FormatThousands(double value);
// A number with `decimals` decimals, thousands separators and the decimal
// separator ("1,234.50"): the "%.2n" figure.
std::string FormatNumber(double value, int decimals);
// BytesToKB of a byte count with thousands separators, the "%.0n" figure of
// every KB text.
std::string FormatKB(std::int64_t bytes);
