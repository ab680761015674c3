#include "platform/win32/ExactPath.h"

#include <algorithm>

namespace win32 {
namespace {

template <class C>
bool IsSep(C c) {
  return c == C('\\') || c == C('/');
}

template <class C>
bool IsLetter(C c) {
  return (c >= C('a') && c <= C('z')) || (c >= C('A') && c <= C('Z'));
}

template <class C>
C Lower(C c) {
  return c >= C('A') && c <= C('Z') ? C(c + ('a' - 'A')) : c;
}

// The name part of a device name: "nul", "com1", "conout$" (as Windows and
// Wine take a last name), before any extension or trailing blanks.
template <class C>
bool IsDeviceName(std::basic_string_view<C> name) {
  std::size_t end = 0;
  while (end < name.size() && name[end] != C('.') && name[end] != C(':')) ++end;
  while (end > 0 && name[end - 1] == C(' ')) --end;
  std::basic_string_view<C> base = name.substr(0, end);
  auto is = [&](const char* word) {
    std::size_t i = 0;
    for (; word[i]; ++i)
      if (i >= base.size() || Lower(base[i]) != C(word[i])) return false;
    return i == base.size();
  };
  if (is("con") || is("prn") || is("aux") || is("nul") || is("conin$") || is("conout$"))
    return true;
  if (base.size() == 4) {
    const bool com =
        Lower(base[0]) == C('c') && Lower(base[1]) == C('o') && Lower(base[2]) == C('m');
    const bool lpt =
        Lower(base[0]) == C('l') && Lower(base[1]) == C('p') && Lower(base[2]) == C('t');
    return (com || lpt) && base[3] >= C('1') && base[3] <= C('9');
  }
  return false;
}

// Where the first name starts in a "\\?\" or "\\.\" form, or 0.
template <class C>
std::size_t DeviceFormLength(std::basic_string_view<C> p) {
  if (p.size() >= 4 && IsSep(p[0]) && IsSep(p[1]) && (p[2] == C('?') || p[2] == C('.')) &&
      IsSep(p[3]))
    return 4;
  return 0;
}

template <class C>
std::size_t RootLengthT(std::basic_string_view<C> p) {
  std::size_t start = DeviceFormLength(p);
  std::basic_string_view<C> rest = p.substr(start);
  if (rest.size() >= 2 && IsLetter(rest[0]) && rest[1] == C(':'))
    return start + (rest.size() >= 3 && IsSep(rest[2]) ? 3 : 2);
  std::size_t server;
  if (start == 0) {
    if (rest.size() < 3 || !IsSep(rest[0]) || !IsSep(rest[1]) || IsSep(rest[2])) return 0;
    server = 2;
  } else {
    // "\\?\UNC\server\share\"
    if (rest.size() < 5 || Lower(rest[0]) != C('u') || Lower(rest[1]) != C('n') ||
        Lower(rest[2]) != C('c') || !IsSep(rest[3]))
      return 0;
    server = 4;
  }
  std::size_t i = server;
  while (i < rest.size() && !IsSep(rest[i])) ++i;
  if (i == server || i >= rest.size()) return 0;  // no share
  std::size_t share = ++i;
  while (i < rest.size() && !IsSep(rest[i])) ++i;
  if (i == share) return 0;
  return start + (i < rest.size() ? i + 1 : i);
}

template <class C>
bool PlainPathAltersNamesT(std::basic_string_view<C> p) {
  if (DeviceFormLength(p)) return false;  // no plain rules apply
  std::size_t i = RootLengthT(p);
  std::basic_string_view<C> last;
  while (i < p.size()) {
    std::size_t end = i;
    while (end < p.size() && !IsSep(p[end])) ++end;
    std::basic_string_view<C> name = p.substr(i, end - i);
    if (!name.empty()) {
      const bool dotOrDotDot = (name.size() == 1 && name[0] == C('.')) ||
                               (name.size() == 2 && name[0] == C('.') && name[1] == C('.'));
      if (!dotOrDotDot && (name.back() == C('.') || name.back() == C(' '))) return true;
      last = name;
    }
    i = end + 1;
  }
  return !last.empty() && IsDeviceName(last);
}

template <class C>
std::basic_string<C> Literal(const char* s) {
  std::basic_string<C> r;
  while (*s) r.push_back(C(*s++));
  return r;
}

template <class C>
std::basic_string<C> ExtendedPathT(std::basic_string_view<C> p) {
  const std::size_t root = RootLengthT(p);
  if (root == 0 || DeviceFormLength(p)) return std::basic_string<C>(p);
  std::basic_string<C> out;
  out.reserve(p.size() + 8);
  const bool unc = !IsLetter(p[0]);
  if (unc) {
    out = Literal<C>("\\\\?\\UNC\\");
    for (std::size_t i = 2; i < root; ++i) out.push_back(IsSep(p[i]) ? C('\\') : p[i]);
    if (!IsSep(out.back())) out.push_back(C('\\'));
  } else {
    out = Literal<C>("\\\\?\\");
    out.push_back(p[0]);
    out.push_back(C(':'));
    out.push_back(C('\\'));
  }
  const std::size_t base = out.size();  // ".." never climbs above the root
  // The names below the root, as spelt; "." and ".." resolved and repeated
  // separators taken as one, as the plain rules do.
  std::size_t i = root;
  while (i < p.size()) {
    std::size_t end = i;
    while (end < p.size() && !IsSep(p[end])) ++end;
    std::basic_string_view<C> name = p.substr(i, end - i);
    if (name.size() == 1 && name[0] == C('.')) {
    } else if (name.size() == 2 && name[0] == C('.') && name[1] == C('.')) {
      if (out.size() > base) {
        out.pop_back();  // the separator after the last name
        while (out.size() > base && out.back() != C('\\')) out.pop_back();
      }
    } else if (!name.empty()) {
      out.append(name);
      out.push_back(C('\\'));
    }
    i = end + 1;
  }
  // Only the root keeps its separator at the end, unless the path had one.
  if (out.size() > base && !(p.size() > root && IsSep(p.back()))) out.pop_back();
  return out;
}

bool UnderWine() {
  static const bool wine = [] {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return wine;
}

template <class C>
std::basic_string<C> ShellOperationPathT(std::basic_string_view<C> p) {
  if (!PlainPathAltersNamesT(p)) return std::basic_string<C>(p);
  if (!UnderWine()) return {};
  return ExtendedPathT(p);
}

HANDLE FindFirst(const std::string& p, WIN32_FIND_DATAA* fd) {
  return FindFirstFileA(p.c_str(), fd);
}
HANDLE FindFirst(const std::u16string& p, WIN32_FIND_DATAW* fd) {
  return FindFirstFileW(reinterpret_cast<const wchar_t*>(p.c_str()), fd);
}

template <class C, class D>
bool NameIs(const D& fd, std::basic_string_view<C> name) {
  std::size_t n = 0;
  while (n < MAX_PATH && fd.cFileName[n]) ++n;
  if (n != name.size()) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (static_cast<C>(fd.cFileName[i]) != name[i]) return false;
  return true;
}

// One lookup of `path`: true when it finds an entry named exactly `name`.
template <class C, class D>
bool LookUp(std::basic_string_view<C> path, std::basic_string_view<C> name, D* fd) {
  HANDLE h = FindFirst(ExtendedPathT(path), fd);
  if (h == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_PATH_NOT_FOUND) SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  FindClose(h);
  if (!NameIs(*fd, name)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  return true;
}

template <class C, class D>
bool FindExactEntryT(std::basic_string_view<C> p, D* fd, std::size_t checkFrom) {
  const std::size_t root = RootLengthT(p);
  for (C c : p)
    if (c == C('*') || c == C('?')) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
  std::size_t end = p.size();
  while (end > root && IsSep(p[end - 1])) --end;
  std::size_t start = end;
  while (start > root && !IsSep(p[start - 1])) --start;
  if (root == 0 || start == end) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  // The first name that starts at or after offset checkFrom.
  std::size_t i = std::max(root, checkFrom);
  while (i > root && i < start && !IsSep(p[i - 1])) ++i;
  while (i < start) {
    std::size_t e = i;
    while (e < start && !IsSep(p[e])) ++e;
    if (e > i) {
      D folder;
      if (!LookUp(p.substr(0, e), p.substr(i, e - i), &folder)) return false;
    }
    i = e + 1;
  }
  return LookUp(p.substr(0, end), p.substr(start, end - start), fd);
}

}  // namespace

bool PlainPathAltersNames(std::string_view path) { return PlainPathAltersNamesT(path); }
bool PlainPathAltersNames(std::u16string_view path) { return PlainPathAltersNamesT(path); }
std::string ExtendedPath(std::string_view path) { return ExtendedPathT(path); }
std::u16string ExtendedPath(std::u16string_view path) { return ExtendedPathT(path); }
std::size_t RootLength(std::string_view path) { return RootLengthT(path); }
std::size_t RootLength(std::u16string_view path) { return RootLengthT(path); }
bool ShellTakesExtendedPaths() { return UnderWine(); }
std::string ShellOperationPath(std::string_view path) { return ShellOperationPathT(path); }
std::u16string ShellOperationPath(std::u16string_view path) { return ShellOperationPathT(path); }

bool FindExactEntry(std::string_view path, WIN32_FIND_DATAA* fd, std::size_t checkFrom) {
  return FindExactEntryT(path, fd, checkFrom);
}
bool FindExactEntry(std::u16string_view path, WIN32_FIND_DATAW* fd, std::size_t checkFrom) {
  return FindExactEntryT(path, fd, checkFrom);
}

bool IsMissingError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace win32
