#pragma once
// Text values under HKEY_CLASSES_ROOT for the shell registration. Reads see
// the merged view of HKEY_CLASSES_ROOT (the machine's classes with the
// user's over them); a write the machine's part refuses for lack of rights
// (a standard user on current Windows) goes to the user's own classes,
// HKEY_CURRENT_USER\Software\Classes, which that view shows as well.
#include <windows.h>

#include <string>

namespace shellreg {

// The default value of `key` into `value` (empty when the key has none, or
// none of text). False, `value` unchanged, when the key does not open for
// reading.
bool ReadDefault(const std::string& key, std::string& value);
// The text value `name` of `key` into `value`; false, `value` unchanged,
// when the key does not open or has no such text value.
bool ReadValue(const std::string& key, const std::string& name, std::string& value);
// Creates or opens `key` and sets its text value `name` ("" the default),
// under HKEY_CLASSES_ROOT or, refused there for lack of rights, under the
// user's classes. Raises vcl::Exception "Failed to set data for '<name>'"
// when neither takes it.
void WriteValue(const std::string& key, const std::string& name, const std::string& value);

// Creates or opens `path` below `root` for setting values; a Win32 error
// code. The real call is RegCreateKeyExA; a test puts a stand-in here that
// refuses as Windows refuses a standard user. Returns the previous one;
// null puts the real call back.
using TCreateKey = LONG (*)(HKEY root, const std::string& path, HKEY* key);
TCreateKey SetCreateKey(TCreateKey createKey);

}  // namespace shellreg
