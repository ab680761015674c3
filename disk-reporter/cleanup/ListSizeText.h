#pragma once
// Size texts of the DiskClean and duplicate-finder lists: "%5.2f GB" above
// the GB threshold, "%5.2f MB" above the MB threshold, "%5.2f kB" from 1024
// bytes, else whole bytes "%5.0f B". The status line has no byte form.
#include <string>

// A file's size in bytes from the two halves of its directory entry.
inline double FileBytes(unsigned long high, unsigned long low) {
  return static_cast<double>(high) * 4294967296.0 + static_cast<double>(low);
}

std::string RowSizeText(double bytes, double gbLimit, double mbLimit);
// "%s, %d files selected." with the checked files' summed size.
std::string SelectionStatusText(double bytes, int files, double gbLimit, double mbLimit);
