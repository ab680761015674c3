/*
 * Looks up the message in the neutral default language and falls back to the number, so the result
 * is never empty.
 */
#include "platform/win32/ErrorText.h"

#include <windows.h>

namespace win32 {

std::string SystemErrorText(unsigned long code) {
  char* buffer = nullptr;
  // With ALLOCATE_BUFFER the function stores a new buffer's address through this argument, hence
  // the cast; LocalFree releases it after the copy.
  DWORD len = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                             reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text;
  if (len != 0 && buffer != nullptr) text.assign(buffer, len);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) text = "Error " + std::to_string(code);
  return text;
}

}  // namespace win32
