#pragma once
// Checks a sound file's bytes before the system player is handed them from
// memory: the player trusts the sizes in the RIFF header, so every chunk it
// will read must lie inside the bytes that were read.
#include <cstddef>
#include <cstdint>

namespace lumibar {

// A RIFF/WAVE image whose RIFF size fits `size`, with a "fmt " chunk of at
// least 16 bytes (PCM-style header) and a "data" chunk, every chunk up to the
// data chunk inside the buffer.
bool IsPlayableWave(const std::uint8_t* data, std::size_t size);

}  // namespace lumibar
