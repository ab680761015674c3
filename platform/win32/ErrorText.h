#pragma once
// Text of a Win32 error number, from the system's message table.
#include <string>

namespace win32 {

// The system's text for `code` (trailing line breaks removed), or
// "Error <code>" when the system has no text for it. Never throws.
std::string SystemErrorText(unsigned long code);

}  // namespace win32
