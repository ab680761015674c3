#pragma once
// The reporter's control font: "MS Sans Serif" at 8 points. On Windows that
// raster font's smallest size (8 points, a 13-pixel cell at 96 dpi) is also
// what a request for an 8-pixel cell gets; Wine substitutes a scalable face,
// which would draw an 8-pixel cell, so the size is asked for in points.
#include <windows.h>

inline HFONT CreateReporterFont(int weight, bool underline = false) {
  HDC dc = ::GetDC(nullptr);
  const int dpi = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) ::ReleaseDC(nullptr, dc);
  return ::CreateFontA(-::MulDiv(8, dpi, 72), 0, 0, 0, weight, FALSE, underline, FALSE, ANSI_CHARSET, 0,
                       0, 0, 0, "MS Sans Serif");
}
