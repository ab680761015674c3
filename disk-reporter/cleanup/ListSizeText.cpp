/*
 * Turns byte counts into the text of a list row or the status line, leaving the choice of unit to
 * ScaleSize.
 */
#include "disk-reporter/cleanup/ListSizeText.h"

#include <cstdio>

#include "disk-reporter/volumes/SizeText.h"

std::string RowSizeText(double bytes, double gbLimit, double mbLimit) {
  char buf[64];
  // With mbLimit set to 500, even 700 bytes go through ScaleSize.
  if (bytes > mbLimit || bytes >= 1024) {
    ScaledSize s = ScaleSize(bytes, gbLimit, mbLimit);
    std::snprintf(buf, sizeof buf, "%5.2f %s", s.value, s.unit);
  } else {
    std::snprintf(buf, sizeof buf, "%5.0f B", bytes);
  }
  return buf;
}

std::string SelectionStatusText(double bytes, int files, double gbLimit, double mbLimit) {
  ScaledSize s = ScaleSize(bytes, gbLimit, mbLimit);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%5.2f %s, %d files selected.", s.value, s.unit, files);
  return buf;
}
