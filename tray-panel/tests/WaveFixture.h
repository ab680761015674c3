#pragma once
// A PCM sound file image (8 kHz, 8-bit mono) with `samples` bytes of a
// square wave, for the sound tests.
#include <cstdint>
#include <vector>

namespace wavefixture {

inline std::vector<std::uint8_t> WaveBytes(std::uint32_t samples) {
  std::vector<std::uint8_t> w;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](std::uint16_t v) {
    w.push_back(static_cast<std::uint8_t>(v));
    w.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  put32(36 + samples);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);     // PCM
  put16(1);     // mono
  put32(8000);  // samples a second
  put32(8000);  // bytes a second
  put16(1);     // block align
  put16(8);     // bits a sample
  tag("data");
  put32(samples);
  for (std::uint32_t i = 0; i < samples; ++i) w.push_back((i / 8) % 2 ? 0xE0 : 0x20);
  return w;
}

}  // namespace wavefixture
