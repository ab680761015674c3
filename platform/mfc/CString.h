#pragma once
// CString: the layer's string, a std::string of UTF-8 text (the programs run
// with the UTF-8 active code page) with the familiar member names.
#include <windows.h>

#include <string>

class CString {
 public:
  CString() = default;
  CString(const char* s) : s_(s ? s : "") {}  // NOLINT: implicit like the original
  CString(const char* s, int n) : s_(s, static_cast<size_t>(n)) {}
  CString(const std::string& s) : s_(s) {}  // NOLINT
  CString(char ch, int repeat = 1) : s_(static_cast<size_t>(repeat > 0 ? repeat : 0), ch) {}

  CString& operator=(const char* s) {
    s_ = s ? s : "";
    return *this;
  }
  CString& operator=(const std::string& s) {
    s_ = s;
    return *this;
  }

  operator const char*() const { return s_.c_str(); }  // NOLINT
  const std::string& str() const { return s_; }

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  char GetAt(int i) const { return s_[static_cast<size_t>(i)]; }
  char operator[](int i) const { return GetAt(i); }

  CString Left(int n) const;
  CString Right(int n) const;
  CString Mid(int first, int n = -1) const;
  // Index of the first match at or after `start`, or -1.
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int Compare(const char* s) const { return s_.compare(s ? s : ""); }
  int CompareNoCase(const char* s) const;
  CString& MakeUpper();
  CString& MakeLower();
  CString& TrimLeft();
  CString& TrimRight();

  // printf-style formatting; the result may be of any length.
  void Format(const char* fmt, ...);
  void AppendFormat(const char* fmt, ...);
  // Loads string resource `id` of the program; false (and empty) if missing.
  BOOL LoadString(UINT id);

  // A writable buffer of at least `minLength` characters for API calls;
  // ReleaseBuffer(-1) takes the length from the terminating zero.
  char* GetBuffer(int minLength);
  void ReleaseBuffer(int newLength = -1);

  CString& operator+=(const CString& s) {
    s_ += s.s_;
    return *this;
  }
  CString& operator+=(const char* s) {
    s_ += s ? s : "";
    return *this;
  }
  CString& operator+=(char ch) {
    s_ += ch;
    return *this;
  }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) {
    return CString(std::string(a ? a : "") + b.s_);
  }
  friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

 private:
  std::string s_;
};
