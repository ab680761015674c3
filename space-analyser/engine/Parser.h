#pragma once
// Token reader for one item line of a saved scan: blank-separated tokens, a
// token starting with "<" running to the next ">" (so names may hold
// blanks). Borrows the line it reads. Platform-free.
#include <cstddef>
#include <string_view>

class TParser {
 public:
  std::string_view Text;  // the current line, not owned
  std::size_t Pos = 0;    // index of the next character to read

  // Starts reading `line`; returns its first token.
  std::string_view SetText(std::string_view line);
  // The next token. Throws EEngineError("File parsing error") when it is
  // empty (end of line, a line of blanks, "<>").
  std::string_view NextToken();
};
