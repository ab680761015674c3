// Fuzzes the checks that stand between outside bytes and the system: the
// sound file check (a file the user names) and the stored-number parser (text
// from the registry). Built with the checked sources themselves, so the
// fuzzer sees their branches.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "tray-panel/engine/PanelSettings.h"
#include "tray-panel/engine/WaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A heap copy of exactly `size` bytes: any read past the file's end is caught.
  auto* copy = new std::uint8_t[size ? size : 1];
  if (size) std::memcpy(copy, data, size);
  (void)lumibar::IsPlayableWave(copy, size);
  delete[] copy;

  std::string text(reinterpret_cast<const char*>(data), size);
  if (auto v = lumibar::ParseStoredInteger(text)) {
    // A number read back must be what its own decimal text reads.
    if (lumibar::ParseStoredInteger(std::to_string(*v)) != v) __builtin_trap();
  }
  lumibar::PanelSettings s = lumibar::LoadPanelSettings(
      [&](const std::string&) -> std::optional<std::string> { return text; });
  if (s.secs < 5 || s.secs > 2000 || s.thresh < 0 || s.thresh > 20000 || s.decade < 0 ||
      s.decade > 2 || !(s.showNumbers || s.showColorBars) || (s.showFree && s.showUsed))
    __builtin_trap();
  return 0;
}
