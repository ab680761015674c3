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

namespace {

LONG RealCreateKey(HKEY root, const std::string& path, HKEY* key) {
  return RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr,
                         key, nullptr);
}
TCreateKey createKey = &RealCreateKey;

// Sets one text value; a Win32 error code.
LONG SetValue(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
  HKEY k = nullptr;
  LONG r = createKey(root, key, &k);
  if (r != ERROR_SUCCESS) return r;
  r = RegSetValueExA(k, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
  RegCloseKey(k);
  return r;
}

}  // namespace

TCreateKey SetCreateKey(TCreateKey fn) {
  TCreateKey previous = createKey;
  createKey = fn ? fn : &RealCreateKey;
  return previous;
}

void WriteValue(const std::string& key, const std::string& name, const std::string& value) {
  LONG r = SetValue(HKEY_CLASSES_ROOT, key, name, value);
  // New keys of the merged view go to the machine's part, which only an
  // administrator may change: the user's classes take the same key.
  if (r == ERROR_ACCESS_DENIED)
    r = SetValue(HKEY_CURRENT_USER, "Software\\Classes\\" + key, name, value);
  if (r != ERROR_SUCCESS) throw vcl::Exception("Failed to set data for '" + name + "'");
}

}  // namespace shellreg
