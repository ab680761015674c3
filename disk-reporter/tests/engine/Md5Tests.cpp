/*
 * Checks an MD5 implementation against published digests, against the host's md5sum and at the
 * points where its buffering and bit count are most easily wrong. A digest takes one Md5Init, then
 * Md5Update calls in order, then one Md5Final, which also wipes the context. Digest wraps that
 * sequence and can split the input, because the result must not depend on how the bytes are
 * divided among the updates.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "disk-reporter/cleanup/Md5.h"

namespace {

// High half of each byte first, in lower case as md5sum prints it: 0xD4 becomes "d4".
std::string Hex(const uint8_t digest[16]) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 16; ++i) {
    s += kDigits[digest[i] >> 4];
    s += kDigits[digest[i] & 15];
  }
  return s;
}

// Digest of `data`, fed to the update in pieces of `piece` bytes (0: whole).
std::string Digest(const std::string& data, size_t piece = 0) {
  Md5Context ctx;
  Md5Init(ctx);
  // A step of 0 would never end the loop for a non-empty message. An empty one skips the loop, so
  // Md5Final works on a context that saw no update.
  if (piece == 0) piece = data.size() ? data.size() : 1;
  for (size_t i = 0; i < data.size(); i += piece)
    Md5Update(ctx, data.data() + i, std::min(piece, data.size() - i));
  uint8_t digest[16];
  Md5Final(digest, ctx);
  return Hex(digest);
}

TEST(Md5, TestSuiteOfTheStandard) {
  const struct {
    const char* message;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Digest(c.message), c.digest) << '"' << c.message << '"';
    // The same message fed a byte at a time and in odd pieces.
    EXPECT_EQ(Digest(c.message, 1), c.digest) << '"' << c.message << '"';
    // 7 does not divide 64, so in the 80-byte message the tenth piece covers bytes 63 to 69 and
    // straddles the block edge.
    EXPECT_EQ(Digest(c.message, 7), c.digest) << '"' << c.message << '"';
  }
}

// The bit count passes 2^32 bits (2^29 bytes): its low word carries into
// the high word.
TEST(Md5, BitCountCarriesIntoItsHighWord) {
  const std::vector<uint8_t> zeros(4096, 0);
  // 2^29 + 100 bytes are 2^32 + 800 bits, so the low word ends at 800 with 1 carried. One
  // 4096-byte buffer is fed repeatedly to avoid allocating half a GiB; the last update is 100
  // bytes.
  const size_t total = (size_t{1} << 29) + 100;
  Md5Context ctx;
  Md5Init(ctx);
  for (size_t done = 0; done < total; done += zeros.size())
    Md5Update(ctx, zeros.data(), std::min(zeros.size(), total - done));
  uint8_t digest[16];
  Md5Final(digest, ctx);
  EXPECT_EQ(Hex(digest), "2fd298086ae19f076b408e275af7598c");
}

TEST(Md5, FinalClearsTheContext) {
  Md5Context ctx;
  Md5Init(ctx);
  Md5Update(ctx, "abc", 3);
  uint8_t digest[16];
  Md5Final(digest, ctx);
  // Compares every byte of the context, so no message data or state may remain after Md5Final.
  const std::vector<uint8_t> zero(sizeof ctx, 0);
  EXPECT_EQ(0, std::memcmp(&ctx, zero.data(), sizeof ctx));
}

// Files around the block and padding edges, and one of several MiB, against
// the host's md5sum of the same bytes.
TEST(Md5, AgreesWithMd5sumAtBlockEdges) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("md5-tests-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A fixed seed gives the same file contents on every run.
  std::mt19937 random(1321);
  // Padding adds at least 9 bytes, a marker and an 8-byte length: 55 + 9 fills one block and 56
  // needs a second, as 119 and 120 do for two and three.
  for (size_t size : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 5u * 1024 * 1024 + 3}) {
    std::string data(size, '\0');
    for (char& ch : data) ch = static_cast<char>(random());
    const fs::path file = dir / ("f" + std::to_string(size));
    // The temporary stream closes at the end of this statement, so the data is on file before
    // md5sum opens it.
    std::ofstream(file, std::ios::binary).write(data.data(), data.size());
    const std::string command = "md5sum < '" + file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    ::pclose(pipe);
    // The digest is the first 32 characters; the blanks and the dash for standard input follow it.
    const std::string expected(line, 32);
    EXPECT_EQ(Digest(data), expected) << size << " bytes";
    EXPECT_EQ(Digest(data, 4096), expected) << size << " bytes in 4096-byte blocks";
    EXPECT_EQ(Digest(data, 61), expected) << size << " bytes in 61-byte pieces";
  }
  fs::remove_all(dir);
}

}  // namespace
