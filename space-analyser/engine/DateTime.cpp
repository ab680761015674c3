#include "space-analyser/engine/DateTime.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

std::int64_t DaysFromCivil(int year, int month, int day) {
  int y = year - (month <= 2);
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + doe - 719468 + 25569;
}

double NowDateTime() {
  int year, month, day, hour, minute, second, ms;
#ifdef _WIN32
  SYSTEMTIME st;
  GetLocalTime(&st);
  year = st.wYear, month = st.wMonth, day = st.wDay;
  hour = st.wHour, minute = st.wMinute, second = st.wSecond, ms = st.wMilliseconds;
#else
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  year = tm.tm_year + 1900, month = tm.tm_mon + 1, day = tm.tm_mday;
  hour = tm.tm_hour, minute = tm.tm_min, second = tm.tm_sec, ms = 0;
#endif
  return static_cast<double>(DaysFromCivil(year, month, day)) +
         (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + ms) / 86400000.0;
}

std::int64_t FileTimeDay(std::uint64_t fileTime) {
  // 1601-01-01 is day -109205 of the scale.
  constexpr std::uint64_t kTicksPerDay = 864000000000ULL;
  return static_cast<std::int64_t>(fileTime / kTicksPerDay) - 109205;
}
