/*
 * Chooses unit and divisor in one place, so the two text forms differ only in their padding.
 */
#include "disk-reporter/volumes/SizeText.h"

#include <cstdio>

ScaledSize ScaleSize(double bytes, double gbLimit, double mbLimit) {
  // With the lower limit, 873741825 bytes already count as GB and give 0.81.
  if (bytes > gbLimit) return {bytes / 1073741824.0, "GB"};
  if (bytes > mbLimit) return {bytes / 1048576.0, "MB"};
  return {bytes / 1024.0, "kB"};
}

std::string SizeText(double bytes, double gbLimit, double mbLimit) {
  ScaledSize s = ScaleSize(bytes, gbLimit, mbLimit);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f %s", s.value, s.unit);
  return buf;
}

void FormatSummaryText(char* out, std::size_t size, double bytes, double gbLimit, double mbLimit) {
  ScaledSize s = ScaleSize(bytes, gbLimit, mbLimit);
  std::snprintf(out, size, "    %5.2f %s          ", s.value, s.unit);
}
