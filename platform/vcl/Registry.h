#pragma once
// Registry access: TRegistry (one open key under a root key, typed values),
// TRegIniFile (an ini-style store in the registry: a key named after the
// file under HKEY_CURRENT_USER, one subkey per section, every value text),
// and TIniFile (a real ini file; a bare name lies in the Windows folder).
// Failures raise vcl::Exception; callers that must ignore them catch it.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/vcl/Classes.h"

namespace vcl {

class TRegistry {
 public:
  explicit TRegistry(HKEY root = HKEY_CURRENT_USER) : root_(root) {}
  ~TRegistry() { CloseKey(); }
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  void SetRootKey(HKEY root) { CloseKey(); root_ = root; }
  // Opens `path` below the root (creating it when `create`); false on failure.
  bool OpenKey(const std::string& path, bool create);
  bool OpenKeyReadOnly(const std::string& path);
  void CloseKey();
  bool KeyExists(const std::string& path) const;
  bool DeleteKey(const std::string& path);  // with its subkeys
  bool ValueExists(const std::string& name) const;
  bool DeleteValue(const std::string& name);
  HKEY CurrentKey() const { return key_; }

  // Raise vcl::Exception when the value is missing or of another type.
  std::string ReadString(const std::string& name) const;
  int ReadInteger(const std::string& name) const;
  bool ReadBool(const std::string& name) const { return ReadInteger(name) != 0; }
  std::vector<unsigned char> ReadBinary(const std::string& name) const;
  // Raise vcl::Exception when the value cannot be written.
  void WriteString(const std::string& name, const std::string& value);
  void WriteInteger(const std::string& name, int value);
  void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
  void WriteBinary(const std::string& name, const void* data, size_t size);
  std::vector<std::string> GetValueNames() const;
  std::vector<std::string> GetKeyNames() const;

 private:
  HKEY root_;
  HKEY key_ = nullptr;
};

// Parses decimal text ("12", " -3"); false when it is not a whole number.
bool TryStrToInt(const std::string& s, int& value);

class TRegIniFile {
 public:
  // HKEY_CURRENT_USER\<fileName>; the key is created on the first write.
  explicit TRegIniFile(const std::string& fileName) : fileName_(fileName) {}
  const std::string& FileName() const { return fileName_; }

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& def) const;
  // Text that is not a whole number reads as `def`.
  int ReadInteger(const std::string& section, const std::string& ident, int def) const;
  bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
  // Raise vcl::Exception when the key cannot be opened or written.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);
  void EraseSection(const std::string& section);

 private:
  std::string fileName_;
};

class TIniFile {
 public:
  explicit TIniFile(const std::string& fileName) : fileName_(fileName) {}
  const std::string& FileName() const { return fileName_; }
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& def) const;
  int ReadInteger(const std::string& section, const std::string& ident, int def) const;
  bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
  bool ValueExists(const std::string& section, const std::string& ident) const;
  // Raise vcl::Exception when the file cannot be written.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);
  void EraseSection(const std::string& section);

 private:
  std::string fileName_;
};

}  // namespace vcl
