#pragma once
// The panel's 19 stored settings: defaults in one place, the text form of
// every value (Booleans "1"/"0", integers decimal, texts unchanged) and the
// rules applied when they are read. The registry itself is the form's.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumibar {

// Clever: the auto-position level (0 none, 1 level 1, 2 level 2; any other
// value checks no level but lets auto-position run).
struct PanelSettings {
  bool showColorBars = true;
  bool showNumbers = true;
  bool showFree = false;
  bool showUsed = true;
  int left = 380;
  int top = 0;
  std::string drives;
  bool startMinimized = false;
  bool stayOnTop = true;
  int clever = 0;
  int secs = 5;     // 5..2000
  int thresh = 10;  // megabytes, 0..20000
  std::string soundFile = "diskalarm.wav";
  bool colorAlarm = false;
  bool soundAlarm = false;
  std::string units = "Mb";
  int decade = 0;  // 0, 1 or 2 decimals
  std::string separator = " +";
  bool effect3D = true;
};

// Parses stored integer text: decimal, or hexadecimal after "0x"/"0X" when
// the text is longer than two characters. Nothing else is a number (also
// no value that leaves the signed 32-bit range).
std::optional<int> ParseStoredInteger(const std::string& text);

// Reads a stored value by name; nullopt when it is missing.
using SettingsReader = std::function<std::optional<std::string>(const std::string& name)>;

// Reads the 19 values with their defaults and ranges: Secs held to 5..2000,
// Thresh to 0..20000, Decade by its low 8 bits (1, 2, else 0). The position
// is taken as stored (the form corrects it against the screen). A set that
// would show neither numbers nor bars shows the numbers; one that shows
// both free and used memory keeps free memory only.
PanelSettings LoadPanelSettings(const SettingsReader& read);

// The 19 (name, text) pairs in their stored order.
std::vector<std::pair<std::string, std::string>> PanelSettingsValues(const PanelSettings& s);

}  // namespace lumibar
