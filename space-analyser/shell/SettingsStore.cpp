#include "space-analyser/shell/SettingsStore.h"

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
