/*
 * Turns doubles and byte counts into grouped number texts with one process-wide settings object,
 * which is filled on the first call of FormatSettings and can be changed through the returned
 * reference. FormatKB goes through FormatThousands, and the digits of that and of FormatNumber are
 * split by Grouped. Grouped reads the separator on each call, so a changed setting shows in the
 * next text.
 */
#include "space-analyser/engine/FormatSettings.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "space-analyser/engine/EngineTypes.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
std::string LocaleText(LCTYPE type, const char* fallback) {
  char buf[80];
  int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
  // The returned length counts the closing NUL, so 0 is a failure and 1 an empty text; both keep
  // the fallback.
  if (n <= 1) return fallback;
  return std::string(buf, n - 1);
}
#endif

TFormatSettings LoadSettings() {
  TFormatSettings s;
#ifdef _WIN32
  s.DecimalSeparator = LocaleText(LOCALE_SDECIMAL, ".");
  // An empty thousands separator is a valid user choice.
  char buf[16];
  int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buf, sizeof buf);
  if (n >= 1) s.ThousandSeparator.assign(buf, n - 1);
  for (int i = 0; i < 12; ++i) {
    s.ShortMonthNames[i] = LocaleText(LOCALE_SABBREVMONTHNAME1 + i, s.ShortMonthNames[i].c_str());
    s.LongMonthNames[i] = LocaleText(LOCALE_SMONTHNAME1 + i, s.LongMonthNames[i].c_str());
  }
  // The locale counts from Monday (name 1) to Sunday (name 7).
  for (int i = 0; i < 7; ++i) {
    // Index 0 is Sunday here: (0 + 6) % 7 = 6 picks the seventh locale name, and index 1 gives 0,
    // Monday.
    int day = (i + 6) % 7;
    s.ShortDayNames[i] = LocaleText(LOCALE_SABBREVDAYNAME1 + day, s.ShortDayNames[i].c_str());
    s.LongDayNames[i] = LocaleText(LOCALE_SDAYNAME1 + day, s.LongDayNames[i].c_str());
  }
  s.ShortDateFormat = LocaleText(LOCALE_SSHORTDATE, s.ShortDateFormat.c_str());
  s.LongDateFormat = LocaleText(LOCALE_SLONGDATE, s.LongDateFormat.c_str());
  s.LongTimeFormat = LocaleText(LOCALE_STIMEFORMAT, s.LongTimeFormat.c_str());
  s.ShortTimeFormat = LocaleText(LOCALE_SSHORTTIME, s.ShortTimeFormat.c_str());
  // A 24-hour locale may have empty AM/PM texts.
  char ampm[32];
  int n1 = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S1159, ampm, sizeof ampm);
  if (n1 >= 1) s.TimeAMString.assign(ampm, n1 - 1);
  int n2 = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S2359, ampm, sizeof ampm);
  if (n2 >= 1) s.TimePMString.assign(ampm, n2 - 1);
#endif
  return s;
}

}  // namespace

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = LoadSettings();
  return settings;
}

namespace {
// Digits "-1234567" grouped by threes with the thousands separator.
std::string Grouped(const char* digits, int n) {
  const std::string& sep = FormatSettings().ThousandSeparator;
  std::string out;
  out.reserve(n + (n / 3) * sep.size());
  int start = digits[0] == '-' ? 1 : 0;
  if (start) out += '-';
  int len = n - start;
  for (int i = 0; i < len; ++i) {
    // A separator goes in where the number of digits left is a multiple of three: with len 7 that
    // is before i = 1 and i = 4, as in 1,234,567.
    if (i > 0 && (len - i) % 3 == 0) out += sep;
    out += digits[start + i];
  }
  return out;
}
}  // namespace

std::string FormatThousands(double value) {
  char digits[400];
  int n;
  // Below this bound the value fits a long long; larger values, infinities and NaN fail the test
  // and go through snprintf.
  if (std::fabs(value) < 9.0e18) {
    // Digits by hand: this runs for every row of a list or an export.
    // Half away from zero, as llround rounds, without its library call:
    // the fraction after truncation is exact at every magnitude here.
    long long v = static_cast<long long>(value);
    const double rest = value - static_cast<double>(v);
    if (rest >= 0.5)
      ++v;
    else if (rest <= -0.5)
      --v;
    unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char rev[24];
    int k = 0;
    do {
      rev[k++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u);
    n = 0;
    // The sign comes from the rounded integer, so -0.4 gives "0" and not "-0".
    if (v < 0) digits[n++] = '-';
    while (k) digits[n++] = rev[--k];
    digits[n] = '\0';
  } else {
    n = std::snprintf(digits, sizeof digits, "%.0f", value);
  }
  if (n <= 0) return "0";
  return Grouped(digits, n);
}

std::string FormatNumber(double value, int decimals) {
  if (decimals <= 0) return FormatThousands(value);
  if (!std::isfinite(value)) return {};
  char text[400];
  int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // A text cut off by the buffer would show a wrong number, so it is dropped whole.
  if (n <= 0 || n >= static_cast<int>(sizeof text)) return {};
  const char* dot = std::strchr(text, '.');
  // Only the digits before the point are grouped: 1234.5 with two decimals prints as 1234.50,
  // whole is 4, and the tail "50" is joined on with the user's separator.
  int whole = dot ? static_cast<int>(dot - text) : n;
  std::string out = Grouped(text, whole);
  if (dot) out += FormatSettings().DecimalSeparator + std::string(dot + 1);
  return out;
}

std::string FormatKB(std::int64_t bytes) { return FormatThousands(BytesToKB(bytes)); }
