#include "space-analyser/engine/DateTimeText.h"

#include <cmath>
#include <limits>
#include <cstdio>

#include "space-analyser/engine/FormatSettings.h"

namespace {
constexpr double kMinDate = -693593.0;  // 0001-01-01
constexpr double kMaxDate = 2958466.0;  // 10000-01-01
constexpr long long kDays1601To1899 = 109205;

std::string Number(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

// Length of the run of `c` at `i`.
size_t Run(const std::string& s, size_t i) {
  size_t n = 1;
  while (i + n < s.size() && s[i + n] == s[i]) ++n;
  return n;
}
}  // namespace

double FileTimeToDateTime(std::uint64_t fileTime) {
  if (fileTime == 0) return std::numeric_limits<double>::quiet_NaN();
  std::uint64_t days = fileTime / 864000000000ULL;
  // Whole milliseconds, so that the last instant of a day never rounds
  // into the next one.
  std::uint64_t msecs = fileTime % 864000000000ULL / 10000;
  return static_cast<double>(static_cast<long long>(days) - kDays1601To1899) +
         static_cast<double>(msecs) / 86400000.0;
}

bool DecodeDateTime(double value, TDateTimeParts& p) {
  if (!(value >= kMinDate && value < kMaxDate)) return false;
  double whole = std::trunc(value);
  long long msecs = std::llround(std::fabs(value - whole) * 86400000.0);
  if (msecs >= 86400000) msecs = 86399999;
  // Days since 1970-01-01, then civil from days.
  long long z = static_cast<long long>(whole) - 25569 + 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  p.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  p.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  p.Year = static_cast<int>(yoe + era * 400 + (p.Month <= 2));
  long long dow = (static_cast<long long>(whole) - 25569 + 4) % 7;  // 1970-01-01 was a Thursday
  p.DayOfWeek = static_cast<int>(dow < 0 ? dow + 7 : dow);
  p.Hour = static_cast<int>(msecs / 3600000);
  p.Minute = static_cast<int>(msecs / 60000 % 60);
  p.Second = static_cast<int>(msecs / 1000 % 60);
  p.MSec = static_cast<int>(msecs % 1000);
  return true;
}

std::string FormatPicture(const std::string& pic, const TDateTimeParts& p) {
  const TFormatSettings& fs = FormatSettings();
  std::string out;
  for (size_t i = 0; i < pic.size();) {
    char c = pic[i];
    if (c == '\'') {
      size_t j = i + 1;
      for (; j < pic.size(); ++j) {
        if (pic[j] != '\'') {
          out += pic[j];
        } else if (j + 1 < pic.size() && pic[j + 1] == '\'') {
          out += '\'';
          ++j;
        } else {
          break;
        }
      }
      i = j + 1;
      continue;
    }
    size_t n = Run(pic, i);
    int h12 = p.Hour % 12 == 0 ? 12 : p.Hour % 12;
    switch (c) {
      case 'd':
        out += n == 1 ? std::to_string(p.Day) : n == 2 ? Number(p.Day, 2)
               : n == 3 ? fs.ShortDayNames[p.DayOfWeek] : fs.LongDayNames[p.DayOfWeek];
        break;
      case 'M':
        out += n == 1 ? std::to_string(p.Month) : n == 2 ? Number(p.Month, 2)
               : n == 3 ? fs.ShortMonthNames[p.Month - 1] : fs.LongMonthNames[p.Month - 1];
        break;
      case 'y':
        out += n == 1 ? std::to_string(p.Year % 100) : n == 2 ? Number(p.Year % 100, 2) : Number(p.Year, 4);
        break;
      case 'g':
        break;  // era: none in the Gregorian calendar's usual formats
      case 'h':
        out += n == 1 ? std::to_string(h12) : Number(h12, 2);
        break;
      case 'H':
        out += n == 1 ? std::to_string(p.Hour) : Number(p.Hour, 2);
        break;
      case 'm':
        out += n == 1 ? std::to_string(p.Minute) : Number(p.Minute, 2);
        break;
      case 's':
        out += n == 1 ? std::to_string(p.Second) : Number(p.Second, 2);
        break;
      case 't': {
        const std::string& ampm = p.Hour < 12 ? fs.TimeAMString : fs.TimePMString;
        out += n == 1 ? ampm.substr(0, 1) : ampm;
        break;
      }
      default:
        out.append(n, c);
        break;
    }
    i += n;
  }
  return out;
}

std::string FormatDateTime(const std::string& pattern, double value) {
  TDateTimeParts p;
  if (!DecodeDateTime(value, p)) return {};
  const TFormatSettings& fs = FormatSettings();
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    if (c == '"' || c == '\'') {
      size_t end = pattern.find(c, i + 1);
      if (end == std::string::npos) end = pattern.size();
      out += pattern.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    size_t n = Run(pattern, i);
    if (c == 'd' && n >= 5) {
      out += FormatPicture(n == 5 ? fs.ShortDateFormat : fs.LongDateFormat, p);
      i += n;
    } else if (c == 't') {
      out += FormatPicture(n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p);
      i += n == 1 ? 1 : 2;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}
