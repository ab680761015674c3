#pragma once
// Counts of the live GDI objects of this process, by type, for balance tests.
#include <windows.h>

#include <string>

// Live GDI objects of this process. Wine 8 takes a handle's low word alone
// as the handle (GetGuiResources reports 0 there), so every slot is asked.
inline std::string LiveGdiObjects() {
  int n[16] = {};
  for (UINT_PTR i = 1; i < 0x10000; ++i) {
    DWORD t = GetObjectType(reinterpret_cast<HGDIOBJ>(i));
    if (t < 16) ++n[t];
  }
  std::string s;
  const char* names[16] = {
      "",       "pen",      "brush", "dc",     "metadc",    "palette",     "font",       "bitmap",
      "region", "metafile", "memdc", "extpen", "enhmetadc", "enhmetafile", "colorspace", "?"};
  for (int t = 1; t < 16; ++t)
    if (n[t]) s += std::string(names[t]) + " " + std::to_string(n[t]) + "; ";
  return s;
}
