/*
 * Cuts, searches, recases, formats and loads text held in the std::string s_. Cut positions and
 * lengths outside the text are clamped instead of reported, and all of them count bytes, not
 * characters. Both format methods finish the new text in VFormat before s_ changes, so the
 * string's own text may be among the arguments.
 */
#include "platform/mfc/CString.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/mfc/CWinApp.h"

namespace {
std::string VFormat(const char* fmt, va_list args) {
  va_list copy;
  // A va_list can be walked only once; the first pass uses the copy and leaves args for a second.
  va_copy(copy, args);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return std::string();
  // n leaves out the terminator, so 255 characters still fit in `small` while 256 need the second
  // pass.
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, args);
  out.resize(static_cast<size_t>(n));
  return out;
}
}  // namespace

CString CString::Left(int n) const {
  n = std::clamp(n, 0, GetLength());
  return CString(s_.substr(0, static_cast<size_t>(n)));
}

CString CString::Right(int n) const {
  n = std::clamp(n, 0, GetLength());
  return CString(s_.substr(s_.size() - static_cast<size_t>(n)));
}

CString CString::Mid(int first, int n) const {
  first = std::clamp(first, 0, GetLength());
  int rest = GetLength() - first;
  // Comparing with `rest` avoids adding first and n, which could overflow. On "abcde", Mid(3, 10)
  // has a rest of 2 and gives "de"; a negative n also means everything up to the end.
  if (n < 0 || n > rest) n = rest;
  return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  size_t p = s_.find(ch, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

// A null or empty `sub` matches at `start` itself as long as that is not past the end: on "abc",
// start 3 gives 3 and start 4 gives -1.
int CString::Find(const char* sub, int start) const {
  if (start < 0) start = 0;
  size_t p = s_.find(sub ? sub : "", static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::CompareNoCase(const char* s) const {
  std::string a = s_, b = s ? s : "";
  // The cast is needed because tolower is undefined for negative values, which a signed char holds
  // for bytes above 127.
  for (auto& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return a.compare(b);
}

CString& CString::MakeUpper() {
  for (auto& c : s_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : s_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < s_.size() && std::isspace(static_cast<unsigned char>(s_[i]))) ++i;
  s_.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  while (!s_.empty() && std::isspace(static_cast<unsigned char>(s_.back()))) s_.pop_back();
  return *this;
}

void CString::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  s_ = VFormat(fmt, args);
  va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  s_ += VFormat(fmt, args);
  va_end(args);
}

BOOL CString::LoadString(UINT id) {
  s_.clear();
  // LoadStringW with a zero length hands back a pointer to the resource
  // itself, so texts of any length load whole.
  const wchar_t* res = nullptr;
  int len = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&res), 0);
  if (len <= 0 || res == nullptr) return FALSE;
  // The first call only measures. As len is passed explicitly, n counts no terminator and s_ gets
  // exactly the size of the text.
  int n = WideCharToMultiByte(CP_ACP, 0, res, len, nullptr, 0, nullptr, nullptr);
  s_.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_ACP, 0, res, len, s_.data(), n, nullptr, nullptr);
  return TRUE;
}

char* CString::GetBuffer(int minLength) {
  // Only grows the string, keeping its text and filling with zero bytes. The pointer holds until
  // the string is next resized or reassigned, and ReleaseBuffer then sets the real length.
  if (minLength > GetLength()) s_.resize(static_cast<size_t>(minLength));
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length means the text ends at its first zero byte: after GetBuffer(100) on an empty
  // string and writing "abc", the length becomes 3. The minimum below keeps a large newLength from
  // extending the string.
  if (newLength < 0) newLength = static_cast<int>(std::strlen(s_.c_str()));
  s_.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}
