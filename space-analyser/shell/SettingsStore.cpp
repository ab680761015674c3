#include "space-analyser/shell/SettingsStore.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr const char* kParsingError = "File parsing error";
// Largest point size a font value may carry (the system's limit for a
// font's height in the common dialogs).
constexpr int kMaxPoints = 1638;
}  // namespace

std::string TvtnRegIniFile::FontValue(const vcl::TFont& font) {
  unsigned s = font.Style();
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, " %d %d %d %d %d %d %d",
                static_cast<int>(font.Color()), font.Charset(), font.Size(),
                (s & vcl::fsBold) ? 1 : 0, (s & vcl::fsItalic) ? 1 : 0,
                (s & vcl::fsUnderline) ? 1 : 0, (s & vcl::fsStrikeOut) ? 1 : 0);
  return "<" + font.Name() + ">" + numbers;
}

void TvtnRegIniFile::WriteFont(const std::string& section, const std::string& ident,
                               const vcl::TFont& font) {
  WriteString(section, ident, FontValue(font));
}

std::string TvtnRegIniFile::BeginParse(const std::string& value) {
  Data = value.c_str();
  Length = static_cast<std::int32_t>(value.size());
  Pos = 0;
  return NextToken();
}

std::string TvtnRegIniFile::NextToken() {
  while (Pos < Length && Data[Pos] == ' ') ++Pos;
  std::int32_t start = Pos;
  std::string token;
  if (Pos < Length && Data[Pos] == '<') {
    start = ++Pos;
    while (Pos < Length && Data[Pos] != '>') ++Pos;
    token.assign(Data + start, Data + Pos);
    if (Pos < Length) ++Pos;  // the closing ">"
  } else {
    while (Pos < Length && Data[Pos] != ' ') ++Pos;
    token.assign(Data + start, Data + Pos);
  }
  if (token.empty()) throw vcl::Exception(kParsingError);
  return token;
}

int TvtnRegIniFile::NextInteger() {
  std::string token = NextToken();
  int v = 0;
  if (!vcl::TryStrToInt(token, v)) throw vcl::Exception("'" + token + "' is not a valid integer value");
  return v;
}

void TvtnRegIniFile::ReadFont(const std::string& section, const std::string& ident,
                              vcl::TFont& font) {
  std::string value = ReadString(section, ident, "");
  if (value.empty()) return;
  vcl::TFont read;
  read.SetName(BeginParse(value));
  int colour = NextInteger();
  int charset = NextInteger();
  int size = NextInteger();
  // A size of 0 would print lines of no height; a wild one is damage too.
  if (charset < 0 || charset > 255 || size == 0 || size > kMaxPoints || size < -kMaxPoints)
    throw vcl::Exception(kParsingError);
  read.SetColor(static_cast<vcl::TColor>(colour));
  read.SetCharset(charset);
  read.SetSize(size < 0 ? -size : size);
  unsigned style = 0;
  for (unsigned flag : {vcl::fsBold, vcl::fsItalic, vcl::fsUnderline, vcl::fsStrikeOut})
    if (NextInteger() != 0) style |= flag;
  read.SetStyle(style);
  font = read;
}

int ReadStoreInteger(const std::string& section, const std::string& ident, int def) {
  try {
    return TvtnRegIniFile().ReadInteger(section, ident, def);
  } catch (const std::exception&) {
    return def;
  }
}

bool WriteStoreInteger(const std::string& section, const std::string& ident, int value) {
  try {
    TvtnRegIniFile().WriteInteger(section, ident, value);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
