#include "space-analyser/output/PadString.h"

#include <vector>

namespace {
// Byte offsets of the characters of UTF-8 text, with the end as the last.
std::vector<std::size_t> CharStarts(const std::string& s) {
  std::vector<std::size_t> starts;
  starts.reserve(s.size() + 1);
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(s.size());
  return starts;
}
}  // namespace

std::string PadString(const std::string& text, int width, bool rightAligned, std::uint8_t mode) {
  std::string out;
  AppendPadded(out, text, width, rightAligned, mode);
  return out;
}

void AppendPadded(std::string& out, const std::string& text, int width, bool rightAligned,
                  std::uint8_t mode) {
  if (width <= 0) return;
  const std::size_t w = static_cast<std::size_t>(width);
  // Plain ASCII needs no table of character starts.
  bool ascii = true;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
  std::vector<std::size_t> starts;
  if (!ascii) starts = CharStarts(text);
  const std::size_t length = ascii ? text.size() : starts.size() - 1;
  auto at = [&](std::size_t ch) { return ascii ? ch : starts[ch]; };

  if (length == w) {
    out += text;
  } else if (length < w) {
    if (rightAligned) out.append(w - length, ' ');
    out += text;
    if (!rightAligned) out.append(w - length, ' ');
  } else if (w <= 3) {
    out.append(w, ' ');
  } else if (mode == pmCutEnd) {
    out.append(text, 0, at(w - 3));
    out += "...";
  } else {
    const std::size_t keep = w - 3, head = keep / 2, tail = keep - head;
    out.append(text, 0, at(head));
    out += "...";
    out.append(text, at(length - tail), std::string::npos);
  }
}
