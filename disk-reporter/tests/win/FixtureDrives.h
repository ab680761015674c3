#pragma once
// Fixture drives of the reporter's Wine tests.
#include <cstdlib>
#include <string>

// The fixture folder behind a drive letter, as a path Wine takes directly.
inline std::string HostFolder(char letter) {
  std::string p = std::string("\\\\?\\unix") + std::getenv("SUITE_TEST_RUN_DIR") + "/drives/" +
                  static_cast<char>(letter | 0x20);
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}
