/*
 * Walks the chunks of a RIFF/WAVE image and accepts it only if a usable format chunk comes before
 * the data chunk and both lie inside the buffer. Positions are 64-bit, so a stored length near 4
 * GiB cannot wrap round and pass the bounds tests.
 */
#include "tray-panel/engine/WaveData.h"

#include <cstring>

namespace lumibar {

namespace {
std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
}  // namespace

bool IsPlayableWave(const std::uint8_t* data, std::size_t size) {
  if (!data || size < 12) return false;
  if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  std::uint64_t riffEnd = 8ull + Le32(data + 4);
  if (riffEnd > size || riffEnd < 12) return false;
  bool haveFormat = false;
  std::uint64_t pos = 12;
  while (pos + 8 <= riffEnd) {
    const std::uint8_t* chunk = data + pos;
    std::uint64_t len = Le32(chunk + 4);
    std::uint64_t end = pos + 8 + len;
    if (end > riffEnd) return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (len < 16) return false;
      std::uint16_t channels = static_cast<std::uint16_t>(chunk[10] | (chunk[11] << 8));
      std::uint16_t blockAlign = static_cast<std::uint16_t>(chunk[20] | (chunk[21] << 8));
      if (channels == 0 || blockAlign == 0) return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The walk ends at the first data chunk, so later chunks are not looked at.
      return haveFormat;
    }
    // A 5-byte chunk takes 8 + 5 + 1 = 14 bytes.
    pos = end + (len & 1);  // chunks are padded to even sizes
  }
  return false;
}

}  // namespace lumibar
