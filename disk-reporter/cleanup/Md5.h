#pragma once
// The MD5 message digest (RFC 1321), platform-free.
#include <cstddef>
#include <cstdint>

// Four state words, the message length in bits (low word first) and the
// partial input block.
struct Md5Context {
  uint32_t state[4];
  uint32_t count[2];
  uint8_t buffer[64];
};

inline constexpr size_t kMd5DigestSize = 16;

void Md5Init(Md5Context& ctx);
void Md5Update(Md5Context& ctx, const void* data, size_t length);
// Pads, appends the length and writes the 16 digest bytes; clears the context.
void Md5Final(uint8_t digest[kMd5DigestSize], Md5Context& ctx);
// One 64-byte block into the state.
void Md5Transform(uint32_t state[4], const uint8_t block[64]);
// Little-endian word encoding and decoding; `length` is in bytes (a multiple of 4).
void Md5Encode(uint8_t* output, const uint32_t* input, size_t length);
void Md5Decode(uint32_t* output, const uint8_t* input, size_t length);
void Md5Copy(uint8_t* output, const uint8_t* input, size_t length);
void Md5Fill(uint8_t* output, uint8_t value, size_t length);

