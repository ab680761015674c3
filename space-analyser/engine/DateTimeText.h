#pragma once
// Date-time values (days since 1899-12-30, the time of day as the fraction)
// and their texts in the user's long and short date and time formats. The
// calendar is computed here (proleptic Gregorian), so every year from 1 to
// 9999 has a text, those before 1601 included. Platform-free.
#include <cstdint>
#include <string>

// A raw file time (100 ns since 1601-01-01) as a date-time value, as stored
// (no time-zone conversion). 0, the system's "not known" (a drive root, a
// time the file system does not keep), is NaN: FormatDateTime gives no text.
double FileTimeToDateTime(std::uint64_t fileTime);

// Calendar parts of a date-time value; false outside 0001-01-01 to
// 9999-12-31 (and for NaN). A negative value counts its whole part as days
// before 1899-12-30 and its fraction's size as the time of day.
struct TDateTimeParts {
  int Year, Month, Day, DayOfWeek;  // DayOfWeek 0 = Sunday
  int Hour, Minute, Second, MSec;
};
bool DecodeDateTime(double value, TDateTimeParts& parts);

// The value formatted by `pattern`, in which "dddddd" is the long date,
// "ddddd" the short date, "tt" the long time and "t" the short time (the
// user's formats of FormatSettings()); text in double or single quotes and
// any other character are copied. Empty for a value DecodeDateTime refuses.
std::string FormatDateTime(const std::string& pattern, double value);

// One date or time in a Windows format picture ("dddd, MMMM d, yyyy",
// "h:mm:ss tt"): d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH, m mm,
// s ss, t tt, 'quoted text'.
std::string FormatPicture(const std::string& picture, const TDateTimeParts& parts);
