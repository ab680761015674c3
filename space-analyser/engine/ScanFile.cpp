// The saved-scan file: a CR LF text file, "Cindertallow 1", the settings and
// counters, "-", then the disk tree in pre-order, one item line per node and
// a "-" line closing each child list.
//
// Loading reads into a fresh tree and fresh settings, checks every field, and
// only then replaces what this TScanDisk holds. Lines, nesting depth and
// numbers are bounded; the reader keeps its own stack instead of recursing.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "space-analyser/engine/AtomicFile.h"
#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/engine/Parser.h"
#include "space-analyser/engine/ScanDisk.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/ErrorText.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char kMagic[] = "Cindertallow 1";
const char kParseError[] = "File parsing error";
const char kBadFormat[] = "Bad file format";
const char kBadNumber[] = "Invalid numeric input";

// Bounds on what a file may hold. Paths of a scan are at most 32767
// characters (up to three bytes each); folders can nest at most that deep
// below MAX_PATH, so 2048 levels leave ample room.
constexpr std::size_t kMaxLine = 256 * 1024;
constexpr std::size_t kMaxDepth = 2048;

[[noreturn]] void Fail(const char* text) { throw EEngineError(text); }

// ---- numbers -------------------------------------------------------------

// The 23-character real form: sign or blank, d.dddddddddddddd, E, sign, 4 digits.
std::string FormatReal(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14E", value);
  const char* p = buf;
  std::string out;
  if (*p == '-') {
    out += '-';
    ++p;
  } else {
    out += ' ';
  }
  const char* e = std::strchr(p, 'E');
  if (!e) return out + p;  // not finite: never written by the program
  out.append(p, e - p);
  out += 'E';
  out += e[1];
  int exponent = std::atoi(e + 2);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", exponent);
  out += digits;
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number: [+-] digits [sep digits] [e [+-] digits], at least one
// mantissa digit. On success `dot` points at the separator (or npos) and
// `exp` at the exponent letter (or npos).
bool ScanNumber(std::string_view t, std::string_view sep, std::size_t& dot, std::size_t& exp) {
  std::size_t i = 0, n = t.size(), mantissaDigits = 0;
  dot = exp = std::string_view::npos;
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  while (i < n && IsDigit(t[i])) ++i, ++mantissaDigits;
  if (i < n && !sep.empty() && t.substr(i, sep.size()) == sep) {
    dot = i;
    i += sep.size();
    while (i < n && IsDigit(t[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    exp = i++;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expStart = i;
    while (i < n && IsDigit(t[i])) ++i;
    if (i == expStart) return false;
  }
  return i == n;
}

// Converts a checked number text (separator `sep`) to a double.
bool ToDouble(std::string_view t, std::string_view sep, std::size_t dot, double& value) {
  std::string s;
  s.reserve(t.size());
  std::size_t i = 0;
  if (i < t.size() && t[i] == '+') ++i;
  for (; i < t.size(); ++i) {
    if (i == dot) {
      s += '.';
      i += sep.size() - 1;
    } else {
      s += t[i];
    }
  }
  auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  if (r.ec == std::errc::result_out_of_range) {
    value = HUGE_VAL;  // refused by the range check of the caller
    return true;
  }
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Nearest 64-bit integer of a finite double in range (ties to even).
bool NearestInt64(double v, std::int64_t& out) {
  if (!std::isfinite(v)) return false;
  double r = std::nearbyint(v);
  if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
  out = static_cast<std::int64_t>(r);
  return true;
}

bool ParseInt32(std::string_view t, std::int32_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (!IsDigit(t[i])) return false;
    v = v * 10 + (t[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// The first blank-separated word of a header line (leading blanks skipped,
// the rest of the line ignored).
std::string_view FirstWord(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::size_t j = i;
  while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
  return line.substr(i, j - i);
}

double HeaderReal(std::string_view line) {
  std::string_view w = FirstWord(line);
  std::size_t dot, exp;
  double v;
  if (!ScanNumber(w, ".", dot, exp) || !ToDouble(w, ".", dot, v)) Fail(kBadNumber);
  if (!std::isfinite(v)) Fail(kBadFormat);
  return v;
}

std::int64_t HeaderCount(std::string_view line, bool allowNegative) {
  std::int64_t v;
  if (!NearestInt64(HeaderReal(line), v) || (!allowNegative && v < 0)) Fail(kBadFormat);
  return v;
}

std::int32_t HeaderInt(std::string_view line) {
  std::int32_t v;
  if (!ParseInt32(FirstWord(line), v)) Fail(kBadNumber);
  return v;
}

std::string NotValid(std::string_view token, const char* what) {
  std::string text = "'";
  text.append(token);
  text += "' is not a valid ";
  text += what;
  return text;
}

// An item line's size: fixed point with the user's decimal separator, taken
// to the nearest integer; must be a byte count (0 or more). Exact for every
// 64-bit count, which a detour through double would not be.
std::int64_t ItemSize(std::string_view t, const std::string& sep) {
  std::size_t dot, exp;
  if (!ScanNumber(t, sep, dot, exp)) throw EEngineError(NotValid(t, "floating point value"));
  if (exp == std::string_view::npos && t[0] != '-') {
    std::size_t i = t[0] == '+' ? 1 : 0;
    std::size_t intEnd = dot == std::string_view::npos ? t.size() : dot;
    unsigned long long v = 0;
    for (; i < intEnd; ++i) {
      if (v > (9223372036854775807ULL - 9) / 10) Fail(kBadFormat);
      v = v * 10 + (t[i] - '0');
    }
    if (dot != std::string_view::npos) {
      std::string_view frac = t.substr(dot + sep.size());
      if (!frac.empty() && frac[0] >= '5') {
        bool tie = frac[0] == '5' && frac.find_first_not_of('0', 1) == std::string_view::npos;
        if (!tie || (v & 1)) ++v;
      }
    }
    return static_cast<std::int64_t>(v);
  }
  double d;
  std::int64_t v;
  if (!ToDouble(t, sep, dot, d)) throw EEngineError(NotValid(t, "floating point value"));
  if (!NearestInt64(d, v) || v < 0) Fail(kBadFormat);
  return v;
}

std::int32_t ItemInt(std::string_view t) {
  std::int32_t v;
  if (!ParseInt32(t, v)) throw EEngineError(NotValid(t, "integer value"));
  return v;
}

std::uint64_t ItemTime(TParser& p) {
  std::uint32_t low = static_cast<std::uint32_t>(ItemInt(p.NextToken()));
  std::uint32_t high = static_cast<std::uint32_t>(ItemInt(p.NextToken()));
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

// ---- line sources --------------------------------------------------------

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end; false at the end of the file.
  // A line longer than kMaxLine fails with "Bad file format".
  virtual bool ReadLine(std::string_view& line) = 0;
};

std::string_view StripCR(std::string_view s) {
  if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
  return s;
}

class MemoryLines : public LineSource {
 public:
  explicit MemoryLines(std::string_view bytes) : rest_(bytes) {}
  bool ReadLine(std::string_view& line) override {
    if (done_) return false;
    std::size_t nl = rest_.find('\n');
    std::string_view raw = nl == std::string_view::npos ? rest_ : rest_.substr(0, nl);
    if (raw.size() > kMaxLine + 1) Fail(kBadFormat);
    line = StripCR(raw);
    if (nl == std::string_view::npos) {
      done_ = true;
      if (raw.empty()) return false;  // no text after the last line end
    } else {
      rest_.remove_prefix(nl + 1);
    }
    return true;
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

std::string OpenErrorText(const std::string& fileName, const char* verb);

// Reads a file in blocks, so a big file needs no copy of itself in memory.
class FileLines : public LineSource {
 public:
  explicit FileLines(const std::string& fileName) : name_(fileName) {
#ifdef _WIN32
    file_ = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) throw EEngineError(OpenErrorText(fileName, "open"));
#else
    file_ = std::fopen(fileName.c_str(), "rb");
    if (!file_) throw EEngineError(OpenErrorText(fileName, "open"));
#endif
  }
  ~FileLines() override {
#ifdef _WIN32
    CloseHandle(file_);
#else
    std::fclose(file_);
#endif
  }
  bool ReadLine(std::string_view& line) override {
    for (;;) {
      std::size_t nl = buf_.find('\n', pos_);
      if (nl != std::string::npos) {
        std::string_view raw(buf_.data() + pos_, nl - pos_);
        if (raw.size() > kMaxLine + 1) Fail(kBadFormat);
        line = StripCR(raw);
        pos_ = nl + 1;
        return true;
      }
      if (buf_.size() - pos_ > kMaxLine + 1) Fail(kBadFormat);
      if (eof_) {
        if (pos_ == buf_.size()) return false;
        line = StripCR(std::string_view(buf_.data() + pos_, buf_.size() - pos_));
        pos_ = buf_.size();
        return true;
      }
      buf_.erase(0, pos_);
      pos_ = 0;
      Fill();
    }
  }

 private:
  void Fill() {
    constexpr std::size_t kBlock = 1 << 16;
    std::size_t old = buf_.size();
    buf_.resize(old + kBlock);
#ifdef _WIN32
    DWORD got = 0;
    if (!ReadFile(file_, &buf_[old], kBlock, &got, nullptr))
      throw EEngineError(OpenErrorText(name_, "read"));
#else
    std::size_t got = std::fread(&buf_[old], 1, kBlock, file_);
    if (got < kBlock && std::ferror(file_)) throw EEngineError(OpenErrorText(name_, "read"));
#endif
    buf_.resize(old + got);
    if (got == 0) eof_ = true;
  }

  std::string name_;
#ifdef _WIN32
  HANDLE file_;
#else
  std::FILE* file_;
#endif
  std::string buf_;
  std::size_t pos_ = 0;
  bool eof_ = false;
};

std::string OpenErrorText(const std::string& fileName, const char* verb) {
#ifdef _WIN32
  std::string sys = win32::SystemErrorText(GetLastError());
#else
  std::string sys = std::strerror(errno);
#endif
  return std::string("Cannot ") + verb + " file \"" + fileName + "\". " + sys;
}

// ---- loading -------------------------------------------------------------

struct Loaded {
  std::string RootPath, FileMask;
  std::int64_t SizeLimit = 0;
  TSizeMode SizeMode = smAll;
  bool MultiDrive = false;
  std::uint32_t Drives = 0;
  double ScanTime = 0;
  std::int64_t TotalBytes = 0, FileCount = 0, FolderCount = 0;
  std::unique_ptr<TDiskItem> Root;  // deleting it releases the whole tree
};

std::string_view NeedLine(LineSource& src) {
  std::string_view line;
  if (!src.ReadLine(line)) Fail(kParseError);
  return line;
}

// Fields 2 to 14 of an item line.
void ReadItem(TDiskItem& item, TParser& p, const std::string& sep) {
  item.Name.assign(p.NextToken());
  item.Path.assign(p.NextToken());
  item.Size = ItemSize(p.NextToken(), sep);
  item.Total = ItemSize(p.NextToken(), sep);
  std::uint8_t kind = static_cast<std::uint8_t>(ItemInt(p.NextToken()));
  item.Attr = static_cast<std::uint32_t>(ItemInt(p.NextToken()));
  item.CreationTime = ItemTime(p);
  item.LastWriteTime = ItemTime(p);
  item.LastAccessTime = ItemTime(p);
  std::uint8_t deleted = static_cast<std::uint8_t>(ItemInt(p.NextToken()));
  if (kind > ikFolder || deleted > 1) Fail(kBadFormat);
  item.Kind = static_cast<TItemKind>(kind);
  item.Deleted = deleted != 0;
}

bool IsDriveName(const std::string& s) {
  return s.size() == 2 && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z')) &&
         s[1] == ':';
}

// A node's name and path must be what a scan gives it, so that a file
// cannot make Open or Delete act on another path than the one shown.
void CheckPlace(const TDiskItem& item, const TDiskItem& parent, bool parentIsRoot) {
  if (parentIsRoot && parent.Kind == ikCollection) {
    if (item.Kind != ikFolder || !IsDriveName(item.Name) || item.Path != item.Name)
      Fail(kBadFormat);
    return;
  }
  const std::string& name = item.Name;
  if (item.Kind == ikCollection || name == "." || name == ".." ||
      name.find_first_of(std::string_view("\\/\0", 3)) != std::string::npos)
    Fail(kBadFormat);
  const std::string& pp = parent.Path;
  if (item.Path.size() != pp.size() + 1 + name.size() || item.Path.compare(0, pp.size(), pp) != 0 ||
      item.Path[pp.size()] != '\\' || item.Path.compare(pp.size() + 1, name.size(), name) != 0)
    Fail(kBadFormat);
}

void ReadTree(LineSource& src, Loaded& out) {
  const std::string sep = FormatSettings().DecimalSeparator;
  TParser parser;
  out.Root = std::make_unique<TDiskItem>();
  TDiskItem* root = out.Root.get();
  std::string_view flag = parser.SetText(NeedLine(src));
  ReadItem(*root, parser, sep);
  if (root->Kind == ikFile || root->Path != root->Name ||
      root->Path.find('\0') != std::string::npos ||
      (root->Kind == ikFolder && !TScanDisk::IsValidRootPath(root->Path)))
    Fail(kBadFormat);
  if (flag != "+") return;

  struct Level {
    TDiskItem* parent;
    TDiskItem* last;  // last child read so far
  };
  std::vector<Level> stack;
  stack.push_back({root, nullptr});
  while (!stack.empty()) {
    flag = parser.SetText(NeedLine(src));
    if (flag == "-") {
      stack.pop_back();
      continue;
    }
    Level& level = stack.back();
    TDiskItem* item = new TDiskItem;
    (level.last ? level.last->Next : level.parent->Child) = item;
    level.last = item;
    ReadItem(*item, parser, sep);
    CheckPlace(*item, *level.parent, stack.size() == 1);
    if (flag == "+") {
      if (item->Kind == ikFile || stack.size() >= kMaxDepth) Fail(kBadFormat);
      stack.push_back({item, nullptr});
    }
  }
}

void ReadScan(LineSource& src, Loaded& out) {
  std::string_view line;
  if (!src.ReadLine(line) || line != kMagic) Fail("This is not a valid Cindertallow file");
  if (!src.ReadLine(line) || line != "1") Fail("Unexpected scan details in file");
  out.RootPath.assign(NeedLine(src));
  out.FileMask.assign(NeedLine(src));
  out.SizeLimit = HeaderCount(NeedLine(src), true);
  std::int32_t mode = HeaderInt(NeedLine(src));
  if (static_cast<std::uint8_t>(mode) > smLargerOrEqual) Fail(kBadFormat);
  out.SizeMode = static_cast<TSizeMode>(static_cast<std::uint8_t>(mode));
  std::int32_t multi = HeaderInt(NeedLine(src));
  if (static_cast<std::uint8_t>(multi) > 1) Fail(kBadFormat);
  out.MultiDrive = static_cast<std::uint8_t>(multi) != 0;
  out.Drives = static_cast<std::uint32_t>(HeaderInt(NeedLine(src)));
  out.ScanTime = HeaderReal(NeedLine(src));
  out.TotalBytes = HeaderCount(NeedLine(src), false);
  out.FileCount = HeaderCount(NeedLine(src), false);
  out.FolderCount = HeaderCount(NeedLine(src), false);
  if (NeedLine(src) != "-") Fail("Unexpected file format (1)");
  ReadTree(src, out);
}

// ---- saving --------------------------------------------------------------

void AppendInt(std::string& out, long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendSize(std::string& out, std::int64_t v, const std::string& sep) {
  AppendInt(out, v);
  out += sep;
  out += "00";
}

void AppendHalves(std::string& out, std::uint64_t t) {
  out += ' ';
  AppendInt(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(t)));
  out += ' ';
  AppendInt(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(t >> 32)));
}

void AppendItem(std::string& out, const TDiskItem& item, const std::string& sep) {
  out += item.Child ? "+ <" : ". <";
  out += item.Name;
  out += "> <";
  out += item.Path;
  out += "> ";
  AppendSize(out, item.Size, sep);
  out += ' ';
  AppendSize(out, item.Total, sep);
  out += ' ';
  AppendInt(out, item.Kind);
  out += ' ';
  AppendInt(out, static_cast<std::int32_t>(item.Attr));
  AppendHalves(out, item.CreationTime);
  AppendHalves(out, item.LastWriteTime);
  AppendHalves(out, item.LastAccessTime);
  out += item.Deleted ? " 1\r\n" : " 0\r\n";
}

}  // namespace

void TScanDisk::SaveToFile(const std::string& fileName) const {
  if (!Root) throw EEngineError("There is no scan to save");
  try {
    Save(fileName);
  } catch (const std::bad_alloc&) {
    throw EEngineError("Out of memory");  // the temporary file is gone, the target untouched
  }
}

void TScanDisk::Save(const std::string& fileName) const {
  const std::string sep = FormatSettings().DecimalSeparator;
  TAtomicFile file(fileName, [&](const char* verb) { return OpenErrorText(fileName, verb); });
  std::string out;
  out.reserve(1 << 17);
  out += kMagic;
  out += "\r\n1\r\n";
  out += RootPath + "\r\n";
  out += FileMask + "\r\n";
  out += FormatReal(static_cast<double>(SizeLimit)) + "\r\n";
  AppendInt(out, SizeMode);
  out += "\r\n";
  AppendInt(out, MultiDrive ? 1 : 0);
  out += "\r\n";
  AppendInt(out, static_cast<std::int32_t>(Drives));
  out += "\r\n";
  out += FormatReal(ScanTime) + "\r\n";
  out += FormatReal(static_cast<double>(TotalBytes)) + "\r\n";
  out += FormatReal(static_cast<double>(FileCount)) + "\r\n";
  out += FormatReal(static_cast<double>(FolderCount)) + "\r\n";
  out += "-\r\n";

  // Pre-order with a stack of the next node of every open child list.
  AppendItem(out, *Root, sep);
  std::vector<const TDiskItem*> open;
  if (Root->Child) open.push_back(Root->Child);
  while (!open.empty()) {
    const TDiskItem* item = open.back();
    if (!item) {
      open.pop_back();
      out += "-\r\n";
    } else {
      open.back() = item->Next;
      AppendItem(out, *item, sep);
      if (item->Child) open.push_back(item->Child);
    }
    if (out.size() >= (1 << 16)) {
      file.Write(out);
      out.clear();
    }
  }
  file.Write(out);
  file.Commit();
}

namespace {
void Apply(TScanDisk& scan, Loaded& in) {
  ReleaseDiskTree(scan.Root);
  scan.Root = in.Root.release();
  scan.RootPath = std::move(in.RootPath);
  scan.FileMask = std::move(in.FileMask);
  scan.SizeLimit = in.SizeLimit;
  scan.SizeMode = in.SizeMode;
  scan.MultiDrive = in.MultiDrive;
  scan.Drives = in.Drives;
  scan.ScanTime = in.ScanTime;
  scan.TotalBytes = in.TotalBytes;
  scan.FileCount = in.FileCount;
  scan.FolderCount = in.FolderCount;
}

void Load(TScanDisk& scan, LineSource& src, const std::function<void()>& beforeReplace) {
  Loaded in;
  try {
    ReadScan(src, in);
  } catch (const std::bad_alloc&) {
    in.Root.reset();
    throw EEngineError("Out of memory");
  }
  if (beforeReplace) beforeReplace();
  Apply(scan, in);
}
}  // namespace

void TScanDisk::LoadFromMemory(std::string_view bytes, const std::function<void()>& beforeReplace) {
  MemoryLines src(bytes);
  Load(*this, src, beforeReplace);
}

void TScanDisk::LoadFromFile(const std::string& fileName, const std::function<void()>& beforeReplace) {
  std::unique_ptr<FileLines> src;
  try {
    src = std::make_unique<FileLines>(fileName);
  } catch (const std::bad_alloc&) {
    throw EEngineError("Out of memory");
  }
  Load(*this, *src, beforeReplace);
}
