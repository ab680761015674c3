#include "space-analyser/shell/ShellRegistry.h"

#include "platform/vcl/Registry.h"

namespace shellreg {

bool ReadValue(const std::string& key, const std::string& name, std::string& value) {
  // Read access only: a key this user may not change is still looked at,
  // and one that is another program's stays another program's.
  vcl::TRegistry reg(HKEY_CLASSES_ROOT);
  if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(name)) return false;
  try {
    value = reg.ReadString(name);
    return true;
  } catch (const vcl::Exception&) {
    return false;
  }
}

bool ReadDefault(const std::string& key, std::string& value) {
  vcl::TRegistry reg(HKEY_CLASSES_ROOT);
  if (!reg.OpenKeyReadOnly(key)) return false;
  value.clear();
  try {
    if (reg.ValueExists("")) value = reg.ReadString("");
  } catch (const vcl::Exception&) {
  }
  return true;
}

void WriteValue(const std::string& key, const std::string& name, const std::string& value) {
  vcl::TRegistry reg(HKEY_CLASSES_ROOT);
  if (!reg.OpenKey(key, true)) throw vcl::Exception("Failed to set data for '" + name + "'");
  reg.WriteString(name, value);
}

}  // namespace shellreg
