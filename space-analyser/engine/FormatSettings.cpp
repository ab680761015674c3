#include "space-analyser/engine/FormatSettings.h"

#include <cmath>
#include <cstdio>

#include "space-analyser/engine/EngineTypes.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
std::string LocaleText(LCTYPE type, const char* fallback) {
  char buf[80];
  int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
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
  for (int i = 0; i < 12; ++i)
    s.ShortMonthNames[i] = LocaleText(LOCALE_SABBREVMONTHNAME1 + i, s.ShortMonthNames[i].c_str());
#endif
  return s;
}

}  // namespace

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = LoadSettings();
  return settings;
}

std::string FormatThousands(double value) {
  char digits[400];
  int n;
  if (std::fabs(value) < 9.0e18) {
    n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(std::llround(value)));
  } else {
    n = std::snprintf(digits, sizeof digits, "%.0f", value);
  }
  if (n <= 0) return "0";
  const std::string& sep = FormatSettings().ThousandSeparator;
  std::string out;
  out.reserve(n + (n / 3) * sep.size());
  int start = digits[0] == '-' ? 1 : 0;
  if (start) out += '-';
  int len = n - start;
  for (int i = 0; i < len; ++i) {
    if (i > 0 && (len - i) % 3 == 0) out += sep;
    out += digits[start + i];
  }
  return out;
}

std::string FormatKB(std::int64_t bytes) { return FormatThousands(BytesToKB(bytes)); }

std::string FormatShortDate(int year, int month, int day) {
#ifdef _WIN32
  if (year >= 1601 && year <= 30827) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    char buf[128];
    int n = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, sizeof buf);
    if (n > 1) return std::string(buf, n - 1);
  }
#endif
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d/%d/%04d", month, day, year);
  return buf;
}
