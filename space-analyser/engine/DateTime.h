#pragma once
// Dates as the analyser keeps them: a double of days since 1899-12-30, the
// fraction being the time of day (local time), and whole day numbers on the
// same scale. Platform-free apart from reading the clock.
#include <cstdint>

// Day number of a calendar date (1899-12-30 is 0).
std::int64_t DaysFromCivil(int year, int month, int day);
// The local date and time now.
double NowDateTime();
// Day number of the calendar date of a UTC file time (100 ns since 1601),
// taken as it stands, without conversion to local time.
std::int64_t FileTimeDay(std::uint64_t fileTime);
