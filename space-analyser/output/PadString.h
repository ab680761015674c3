#pragma once
// Fitting a text to a column of fixed width, for the text export.
// Platform-free.
#include <cstdint>
#include <string>

// How a text longer than its column is cut.
enum TPadMode : std::uint8_t { pmCutMiddle = 1, pmCutEnd = 2 };

// `text` (UTF-8) fitted to exactly `width` characters: padded with blanks
// (before it when right-aligned), or cut to its first width-3 characters and
// "..." (pmCutEnd), or to its first and last characters around "..." (any
// other mode; the tail gets the odd one). A width of 3 or less that the text
// exceeds gives that many blanks. Characters are counted and cut whole,
// never a byte of one.
std::string PadString(const std::string& text, int width, bool rightAligned, std::uint8_t mode);
// The same, appended to `out`.
void AppendPadded(std::string& out, const std::string& text, int width, bool rightAligned,
                  std::uint8_t mode);
