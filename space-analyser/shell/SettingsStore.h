#pragma once
// The analyser's registry-backed settings store: HKEY_CURRENT_USER\tolm.ini,
// one subkey per section, every value text, and fonts kept as one text
// value: "<name> colour charset size bold italic underline strikeout".
#include <cstdint>
#include <string>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Registry.h"

// Name of the store (the registry key under HKEY_CURRENT_USER).
inline constexpr const char* IniFileName = "tolm.ini";

class TvtnRegIniFile : public vcl::TRegIniFile {
 public:
  explicit TvtnRegIniFile(const std::string& name = IniFileName) : vcl::TRegIniFile(name) {}

  // Stores the font's name, colour, character set, size in points and
  // styles as one value.
  void WriteFont(const std::string& section, const std::string& ident, const vcl::TFont& font);
  // Sets the font from the stored value; a missing or empty value leaves it
  // as it is. A damaged value (fewer than eight tokens, an empty name, a
  // token that is no number, a size of 0 or beyond 1638 points, a character
  // set outside 0..255) raises vcl::Exception and leaves the font as it is.
  void ReadFont(const std::string& section, const std::string& ident, vcl::TFont& font);

  // Starts taking `value` apart (the caller keeps it alive) and returns the
  // first token; NextToken returns the following ones. A token is a run of
  // non-blanks, or the text between "<" and the next ">"; an empty one
  // raises "File parsing error".
  std::string BeginParse(const std::string& value);
  std::string NextToken();

  // The text of a font value.
  static std::string FontValue(const vcl::TFont& font);

 private:
  int NextInteger();

  const char* Data = nullptr;  // borrowed: the value being taken apart
  std::int32_t Pos = 0;        // index of the next character
  std::int32_t Length = 0;
};

// `def` when the store or the value cannot be read or is not a number.
int ReadStoreInteger(const std::string& section, const std::string& ident, int def);
// False when the value could not be written; nothing is reported.
bool WriteStoreInteger(const std::string& section, const std::string& ident, int value);
