#pragma once
// The analyser's registry-backed settings store: HKEY_CURRENT_USER\tolm.ini,
// one subkey per section, every value text. Reading and writing whole
// numbers is all the windows need here; the callers ignore failures.
#include <string>

#include "platform/vcl/Registry.h"

// Name of the store (the registry key under HKEY_CURRENT_USER).
inline constexpr const char* IniFileName = "tolm.ini";

class TvtnRegIniFile : public vcl::TRegIniFile {
 public:
  explicit TvtnRegIniFile(const std::string& name = IniFileName) : vcl::TRegIniFile(name) {}
};

// `def` when the store or the value cannot be read or is not a number.
int ReadStoreInteger(const std::string& section, const std::string& ident, int def);
// False when the value could not be written; nothing is reported.
bool WriteStoreInteger(const std::string& section, const std::string& ident, int value);
