#include "space-analyser/engine/DisplayItem.h"

#include "space-analyser/engine/TreeRelease.h"

#ifdef _WIN32
#include <windows.h>
#endif

TDisplayItem::~TDisplayItem() { ReleaseOwned(this); }

std::string ExtensionOf(const std::string& name) {
  std::size_t dot = name.find_last_of(".\\/:");
  if (dot == std::string::npos || name[dot] != '.') return {};
  return name.substr(dot);
}

namespace {
#ifdef _WIN32
// The default value of HKEY_CLASSES_ROOT\<key>, or false when the key does
// not open. An absent default value reads as empty.
bool ClassesRootDefault(const std::string& key, std::string& value) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  value.clear();
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(k, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
    std::string buf(size, '\0');
    if (RegQueryValueExA(k, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(&buf[0]), &size) ==
        ERROR_SUCCESS) {
      buf.resize(size);
      while (!buf.empty() && buf.back() == '\0') buf.pop_back();
      value = buf;
    }
  }
  RegCloseKey(k);
  return true;
}
#endif
}  // namespace

std::string TDisplayItem::TypeText() const {
  if (Kind == ikCollection) return "File Collection";
  if (Kind == ikFolder) return "File Folder";
  std::string ext = DiskItem ? ExtensionOf(DiskItem->Name) : std::string();
  std::string text = ext + " File";
#ifdef _WIN32
  std::string value;
  if (ClassesRootDefault(ext, value)) {
    text = value;
    if (ClassesRootDefault(text, value)) text = value;
  }
#endif
  return text;
}

std::string TDisplayItem::AttrText() const {
  std::string text;
  if (!DiskItem) return text;
  std::uint32_t a = DiskItem->Attr;
  if (a & 1) text += 'R';
  if (a & 2) text += 'H';
  if (a & 4) text += 'S';
  if (a & 32) text += 'A';
  return text;
}
