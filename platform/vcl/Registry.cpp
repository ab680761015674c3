/*
 * Stores settings in the registry or in ini files. TRegistry keeps at most one key open for its
 * value methods, while KeyExists and DeleteKey take paths from the root. TRegIniFile opens a
 * short-lived TRegistry for each access, and TIniFile uses the system's profile functions. Both
 * keep numbers and booleans as text, passing them through their own ReadString and WriteString and
 * parsing them with TryStrToInt. Their reads fall back to the caller's default, whereas failed
 * writes raise.
 */
#include "platform/vcl/Registry.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/win32/ErrorText.h"

namespace vcl {

// Spaces around the number are allowed, but "", "12abc" and "1.5" fail. The output is left
// untouched on failure, so callers must test the result first.
bool TryStrToInt(const std::string& s, int& value) {
  const char* p = s.c_str();
  while (*p == ' ') ++p;
  if (!*p) return false;
  char* end = nullptr;
  // strtoll sets errno only on overflow and does not clear it, so an old ERANGE would reject a
  // good number.
  errno = 0;
  // Parsing in 64 bits lets the range test catch 2147483648, which is one more than an int holds.
  long long v = std::strtoll(p, &end, 10);
  while (*end == ' ') ++end;
  if (*end || errno == ERANGE || v < INT_MIN || v > INT_MAX || end == p) return false;
  value = static_cast<int>(v);
  return true;
}

bool TRegistry::OpenKey(const std::string& path, bool create) {
  // The old key is closed even if the new one fails to open, so a false result leaves no key open.
  CloseKey();
  LONG r;
  if (create)
    r = RegCreateKeyExA(root_, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
  else
    r = RegOpenKeyExA(root_, path.c_str(), 0, KEY_ALL_ACCESS, &key_);
  // The other methods take a non-null key_ to mean an open key, so a failure must leave it null.
  if (r != ERROR_SUCCESS) key_ = nullptr;
  return key_ != nullptr;
}

bool TRegistry::OpenKeyReadOnly(const std::string& path) {
  CloseKey();
  if (RegOpenKeyExA(root_, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  return key_ != nullptr;
}

void TRegistry::CloseKey() {
  if (key_) RegCloseKey(key_);
  // Cleared so that a second call, or the destructor after an explicit close, does not close the
  // handle twice.
  key_ = nullptr;
}

bool TRegistry::KeyExists(const std::string& path) const {
  // A local handle is used, so the test does not disturb the key currently open.
  HKEY k;
  if (RegOpenKeyExA(root_, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

bool TRegistry::DeleteKey(const std::string& path) {
  // The path starts at the root key, not at the open key.
  return RegDeleteTreeA(root_, path.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::ValueExists(const std::string& name) const {
  // With no output pointers the query only tests presence, whatever the value's type; without an
  // open key the answer is false.
  return key_ && RegQueryValueExA(key_, name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
                     ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const std::string& name) {
  return key_ && RegDeleteValueA(key_, name.c_str()) == ERROR_SUCCESS;
}

std::string TRegistry::ReadString(const std::string& name) const {
  if (!key_) throw Exception("Registry key is not open");
  DWORD type = 0, size = 0;
  // The first query gets type and size, the second the data. REG_EXPAND_SZ text is returned with
  // its %variables% unexpanded.
  if (RegQueryValueExA(key_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    throw Exception("Invalid data type for '" + name + "'");
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw Exception("Invalid data type for '" + name + "'");
  std::string s(size, '\0');
  if (size && RegQueryValueExA(key_, name.c_str(), nullptr, nullptr,
                               reinterpret_cast<BYTE*>(s.data()), &size) != ERROR_SUCCESS)
    throw Exception("Invalid data type for '" + name + "'");
  // The stored size usually counts the terminator, though the registry does not insist on one.
  // "abc" stored as 4 bytes is cut to 3 characters by the loop below.
  s.resize(size);
  while (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

int TRegistry::ReadInteger(const std::string& name) const {
  if (!key_) throw Exception("Registry key is not open");
  // The buffer holds exactly four bytes, so a longer value makes the query fail and is reported as
  // a wrong type.
  DWORD type = 0, v = 0, size = sizeof v;
  if (RegQueryValueExA(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD)
    throw Exception("Invalid data type for '" + name + "'");
  // The bits are kept: WriteInteger stores -1 as 0xFFFFFFFF, and this cast turns it back into -1.
  return static_cast<int>(v);
}

std::vector<unsigned char> TRegistry::ReadBinary(const std::string& name) const {
  if (!key_) throw Exception("Registry key is not open");
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    throw Exception("Invalid data type for '" + name + "'");
  std::vector<unsigned char> d(size);
  // An empty value skips the second query and gives an empty vector.
  if (size &&
      RegQueryValueExA(key_, name.c_str(), nullptr, nullptr, d.data(), &size) != ERROR_SUCCESS)
    throw Exception("Invalid data type for '" + name + "'");
  d.resize(size);
  return d;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  if (!key_) throw Exception("Registry key is not open");
  // The length of a REG_SZ value includes the terminator, hence size plus one: "abc" is written as
  // 4 bytes.
  LONG r = RegSetValueExA(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1));
  if (r != ERROR_SUCCESS) throw Exception("Failed to set data for '" + name + "'");
}

void TRegistry::WriteInteger(const std::string& name, int value) {
  if (!key_) throw Exception("Registry key is not open");
  DWORD v = static_cast<DWORD>(value);
  LONG r = RegSetValueExA(key_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v),
                          sizeof v);
  if (r != ERROR_SUCCESS) throw Exception("Failed to set data for '" + name + "'");
}

void TRegistry::WriteBinary(const std::string& name, const void* data, size_t size) {
  if (!key_) throw Exception("Registry key is not open");
  LONG r = RegSetValueExA(key_, name.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(data),
                          static_cast<DWORD>(size));
  if (r != ERROR_SUCCESS) throw Exception("Failed to set data for '" + name + "'");
}

std::vector<std::string> TRegistry::GetValueNames() const {
  std::vector<std::string> names;
  if (!key_) return names;
  for (DWORD i = 0;; ++i) {
    // A value name has at most 16383 characters, so any name fits with its terminator.
    char buf[16384];
    // The call replaces n with the name's length, so the capacity must be set again for each
    // round.
    DWORD n = sizeof buf;
    if (RegEnumValueA(key_, i, buf, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(buf, n);
  }
  return names;
}

std::vector<std::string> TRegistry::GetKeyNames() const {
  std::vector<std::string> names;
  if (!key_) return names;
  for (DWORD i = 0;; ++i) {
    // Key names are limited to 255 characters, plus the terminator.
    char buf[256];
    DWORD n = sizeof buf;
    // Running out of subkeys ends the loop, and so does any other error; the names found so far
    // are returned.
    if (RegEnumKeyExA(key_, i, buf, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(buf, n);
  }
  return names;
}

// ---- TRegIniFile ---------------------------------------------------------------

std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& def) const {
  TRegistry reg;
  // A missing section or value gives the default without raising; the handler below covers values
  // that are not text.
  if (!reg.OpenKeyReadOnly(fileName_ + "\\" + section) || !reg.ValueExists(ident)) return def;
  try {
    return reg.ReadString(ident);
  } catch (const Exception&) {
    return def;
  }
}

int TRegIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const {
  int v;
  // The empty default cannot be parsed, so a missing value and unreadable text both end in def.
  return TryStrToInt(ReadString(section, ident, ""), v) ? v : def;
}

bool TRegIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
  // Any number other than 0 counts as true, while a word such as "yes" is not a number and gives
  // def.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const std::string& section, const std::string& ident,
                              const std::string& value) {
  // The destructor closes the key, also when WriteString raises.
  TRegistry reg;
  if (!reg.OpenKey(fileName_ + "\\" + section, true))
    throw Exception("Failed to create key " + fileName_ + "\\" + section);
  reg.WriteString(ident, value);
}

void TRegIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  // Written as text because ReadInteger goes through ReadString, which would reject a REG_DWORD.
  WriteString(section, ident, std::to_string(value));
}

void TRegIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TRegIniFile::EraseSection(const std::string& section) {
  TRegistry reg;
  // The result is dropped, so erasing a section that does not exist is no error.
  reg.DeleteKey(fileName_ + "\\" + section);
}

// ---- TIniFile -------------------------------------------------------------------

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
  std::string buf(4096, '\0');
  for (;;) {
    DWORD n = GetPrivateProfileStringA(section.c_str(), ident.c_str(), def.c_str(), buf.data(),
                                       static_cast<DWORD>(buf.size()), fileName_.c_str());
    // A cut value returns the buffer size less one. With 4096 bytes, a result of 4095 may be
    // incomplete and is read again with 8192.
    if (n + 1 < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(buf.size() * 2);  // the value filled the buffer: read it whole
  }
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const {
  int v;
  return TryStrToInt(ReadString(section, ident, ""), v) ? v : def;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  // The marker is passed as the default, so getting it back means the entry is missing. An entry
  // with an empty value still counts as existing.
  const std::string marker = "\x01\x02";
  return ReadString(section, ident, marker) != marker;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
  // An empty value is written as an empty entry; only a null pointer would delete it, and c_str()
  // is never null.
  if (!WritePrivateProfileStringA(section.c_str(), ident.c_str(), value.c_str(), fileName_.c_str()))
    throw Exception("Unable to write to " + fileName_ + ": " + win32::SystemErrorText(GetLastError()));
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::EraseSection(const std::string& section) {
  // A null key name makes the system remove the whole section.
  WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, fileName_.c_str());
}

}  // namespace vcl
