/*
 * Converts the panel's settings between named texts and the PanelSettings structure.
 * LoadPanelSettings asks the reader for each name, falls back to the structure's own defaults, and
 * then applies ranges and the rules that tie fields together. PanelSettingsValues writes the same
 * names back, so a setting must appear in both functions with the same spelling to survive a save
 * and a load.
 */
#include "tray-panel/engine/PanelSettings.h"

#include <algorithm>
#include <cstdint>

namespace lumibar {

std::optional<int> ParseStoredInteger(const std::string& text) {
  size_t i = 0, n = text.size();
  // "0x" alone is too short to count as hexadecimal; it takes the decimal path and is refused at
  // the 'x'.
  bool hex = n > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  bool negative = false;
  if (hex) {
    i = 2;
  } else {
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  }
  // Empty text, spaces alone or a lone sign end here.
  if (i >= n) return std::nullopt;
  std::int64_t v = 0;
  for (; i < n; ++i) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    // The limit is tested after each digit, so v is at most 0xFFFFFFFF before the next
    // multiplication and long texts cannot overflow 64 bits.
    v = v * (hex ? 16 : 10) + d;
    // Hex text may name any 32-bit pattern ("0xFFFFFFFF" is -1).
    if (v > (hex ? 0xFFFFFFFFll : 0x80000000ll)) return std::nullopt;
  }
  if (hex) return static_cast<int>(static_cast<std::uint32_t>(v));
  if (negative) v = -v;
  // The loop lets 2147483648 through because it is valid with a minus sign; without one it is
  // refused here.
  if (v > 0x7FFFFFFFll) return std::nullopt;
  return static_cast<int>(v);
}

PanelSettings LoadPanelSettings(const SettingsReader& read) {
  PanelSettings s;
  // A missing value and an unreadable one both give the default, and a range is applied only
  // afterwards. So "99999999999" for Secs gives 5, not the upper bound 2000.
  auto integer = [&](const char* name, int def) {
    auto t = read(name);
    if (!t) return def;
    auto v = ParseStoredInteger(*t);
    return v ? *v : def;
  };
  // Any number but 0 is true, so "2" switches an option on, while text that is no number keeps the
  // default.
  auto boolean = [&](const char* name, bool def) { return integer(name, def ? 1 : 0) != 0; };
  auto text = [&](const char* name, const std::string& def) {
    auto t = read(name);
    return t ? *t : def;
  };
  s.showColorBars = boolean("ShowColorBars", s.showColorBars);
  s.showNumbers = boolean("ShowNumbers", s.showNumbers);
  s.showFree = boolean("ShowFree", s.showFree);
  s.showUsed = boolean("ShowUsed", s.showUsed);
  s.left = integer("Left", s.left);
  s.top = integer("Top", s.top);
  s.drives = text("Drives", s.drives);
  s.startMinimized = boolean("StartMinimized", s.startMinimized);
  s.stayOnTop = boolean("StayAlwaysOnTop", s.stayOnTop);
  s.clever = integer("Clever", s.clever);
  s.secs = std::clamp(integer("Secs", s.secs), 5, 2000);
  s.thresh = std::clamp(integer("Thresh", s.thresh), 0, 20000);
  s.soundFile = text("SoundFile", s.soundFile);
  s.colorAlarm = boolean("ColorAlarm", s.colorAlarm);
  s.soundAlarm = boolean("SoundAlarm", s.soundAlarm);
  s.units = text("Units", s.units);
  // Only the low byte counts: 257 becomes 1, and -1 becomes 255 and so 0.
  int decade = integer("Decade", s.decade) & 0xFF;
  s.decade = decade == 1 || decade == 2 ? decade : 0;
  s.separator = text("SeparString", s.separator);
  s.effect3D = boolean("3dEffect", s.effect3D);
  // Must follow the reads above, since it judges the two options together.
  if (!s.showNumbers && !s.showColorBars) s.showNumbers = true;
  // The menu keeps the two memory options exclusive; free memory wins, as the
  // panel would show it.
  if (s.showFree && s.showUsed) s.showUsed = false;
  return s;
}

std::vector<std::pair<std::string, std::string>> PanelSettingsValues(const PanelSettings& s) {
  auto b = [](bool v) { return std::string(v ? "1" : "0"); };
  auto i = [](int v) { return std::to_string(v); };
  return {{"ShowColorBars", b(s.showColorBars)},
          {"ShowNumbers", b(s.showNumbers)},
          {"ShowFree", b(s.showFree)},
          {"ShowUsed", b(s.showUsed)},
          {"Left", i(s.left)},
          {"Top", i(s.top)},
          {"Drives", s.drives},
          {"StartMinimized", b(s.startMinimized)},
          {"StayAlwaysOnTop", b(s.stayOnTop)},
          {"Clever", i(s.clever)},
          {"Secs", i(s.secs)},
          {"Thresh", i(s.thresh)},
          {"SoundFile", s.soundFile},
          {"ColorAlarm", b(s.colorAlarm)},
          {"SoundAlarm", b(s.soundAlarm)},
          {"Units", s.units},
          {"Decade", i(s.decade)},
          {"SeparString", s.separator},
          {"3dEffect", b(s.effect3D)}};
}

}  // namespace lumibar
