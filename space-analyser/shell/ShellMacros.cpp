#include "space-analyser/shell/ShellMacros.h"

#include <windows.h>

#include "platform/vcl/Classes.h"

namespace {

// A path from a Win32 call that fills a buffer, grown until it fits.
template <typename Fill>
std::string PathFrom(Fill fill) {
  std::string buf(MAX_PATH, '\0');
  for (;;) {
    UINT n = fill(buf.data(), static_cast<UINT>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size() - 1) {
      buf.resize(n);
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

std::string WithBackslash(std::string dir) {
  if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) dir += '\\';
  return dir;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string ProgramFileName() {
  return PathFrom([](char* b, UINT n) { return GetModuleFileNameA(nullptr, b, n); });
}

std::string ExpandMacro(const std::string& value, const std::string& def) {
  size_t first = 0, last = value.size();
  while (first < last && IsBlank(value[first])) ++first;
  while (last > first && IsBlank(value[last - 1])) --last;
  std::string s = value.substr(first, last - first);
  if (s.empty()) s = def;
  size_t q = !s.empty() && s[0] == '"' ? 1 : 0;
  if (s.size() < q + 2 || s[q] != '%') return s;
  std::string expanded;
  switch (s[q + 1]) {
    case 'a':
    case 'A':
      expanded = ProgramFileName();
      break;
    case 'h':
    case 'H': {
      std::string exe = ProgramFileName();
      expanded = exe.substr(0, exe.find_last_of("\\:") + 1);
      expanded = WithBackslash(expanded);
      break;
    }
    case 's':
    case 'S':
      expanded = WithBackslash(PathFrom([](char* b, UINT n) { return GetSystemDirectoryA(b, n); }));
      break;
    case 'w':
    case 'W':
      expanded = WithBackslash(PathFrom([](char* b, UINT n) { return GetWindowsDirectoryA(b, n); }));
      break;
    default:
      return s;
  }
  size_t rest = q + 2;
  if (rest < s.size() && (s[rest] == '\\' || s[rest] == '/')) ++rest;
  return (q ? "\"" : "") + expanded + s.substr(rest);
}

void CheckName(const std::string& value, const std::string& field, const std::string& owner) {
  if (value.empty()) throw vcl::Exception(owner + ": no " + field);
  if (value.find_first_of("*?\\ ") != std::string::npos)
    throw vcl::Exception(owner + ": " + field + " contains illegal characters * ? \\ or Space");
  if (value[0] == '.') throw vcl::Exception(owner + ": " + field + " cannot begin with a . character");
}
