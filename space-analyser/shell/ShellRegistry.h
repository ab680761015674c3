#pragma once
// Text values under HKEY_CLASSES_ROOT for the shell registration.
#include <string>

namespace shellreg {

// The default value of `key` into `value` (empty when the key has none, or
// none of text). False, `value` unchanged, when the key does not open for
// reading.
bool ReadDefault(const std::string& key, std::string& value);
// The text value `name` of `key` into `value`; false, `value` unchanged,
// when the key does not open or has no such text value.
bool ReadValue(const std::string& key, const std::string& name, std::string& value);
// Creates or opens `key` and sets its text value `name` ("" the default).
// Raises vcl::Exception "Failed to set data for '<name>'" when the key
// cannot be created or the value cannot be written.
void WriteValue(const std::string& key, const std::string& name, const std::string& value);

}  // namespace shellreg
