/*
 * Cuts a borrowed line into tokens by moving Pos forward; the returned views point into that line
 * and last only as long as its text.
 */
#include "space-analyser/engine/Parser.h"

#include "space-analyser/engine/EngineTypes.h"

std::string_view TParser::SetText(std::string_view line) {
  Text = line;
  Pos = 0;
  return NextToken();
}

std::string_view TParser::NextToken() {
  const std::size_t n = Text.size();
  while (Pos < n && Text[Pos] == ' ') ++Pos;
  std::size_t start, end;
  // For "<a b> 5", start is 1, end is 4 and Pos stops at 5.
  if (Pos < n && Text[Pos] == '<') {
    start = ++Pos;
    while (Pos < n && Text[Pos] != '>') ++Pos;
    end = Pos;
    if (Pos < n) ++Pos;  // the '>'
  } else {
    start = Pos;
    while (Pos < n && Text[Pos] != ' ') ++Pos;
    end = Pos;
  }
  if (end == start) throw EEngineError("File parsing error");
  return Text.substr(start, end - start);
}
