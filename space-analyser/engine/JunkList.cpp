#include "space-analyser/engine/JunkList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "space-analyser/engine/AtomicFile.h"
#include "space-analyser/engine/DateTime.h"
#include "space-analyser/engine/DateTimeText.h"
#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/engine/ScanDisk.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr std::uint32_t kReadOnly = 0x1, kHidden = 0x2, kSystem = 0x4, kDirectory = 0x10,
                        kReparsePoint = 0x400;

// Limits of what a rule file may hold: a size limit that stays exact in
// bytes, days that are not negative, a last run within the years 1 to 9999.
constexpr std::int64_t kMaxSizeKB = std::int64_t{1} << 43;
constexpr double kMinDate = -693593.0, kEndDate = 2958466.0;
// A rule file is a few hundred bytes a rule; anything beyond this is no rule file.
constexpr std::size_t kMaxFileBytes = 16u << 20;

[[noreturn]] void Fail(const char* text) { throw EEngineError(text); }

std::string WithName(const char* pattern, const std::string& name) {
  std::string s = pattern;
  return s.replace(s.find("%s"), 2, name);
}

}  // namespace

bool IsJunkFormatError(const std::string& text) {
  return text == kJunkBadFormat || text == kJunkInvalidValue || text == kJunkReadError;
}

// ---- the tagged values ------------------------------------------------------

void TJunkWriter::WriteRaw(const void* data, std::size_t n) {
  bytes_.append(static_cast<const char*>(data), n);
}

// Takes the shortest of three forms, a tag byte followed by 1, 2 or 4 bytes, low byte first: 5
// becomes 02 05, 200 becomes 03 C8 00, and 40000 becomes 04 40 9C 00 00.
void TJunkWriter::WriteInteger(std::int32_t v) {
  auto put = [this](std::uint32_t u, int n) {
    for (int i = 0; i < n; ++i) bytes_ += static_cast<char>((u >> (8 * i)) & 0xFF);
  };
  if (v >= -128 && v <= 127) {
    bytes_ += '\x02';
    // The conversion to unsigned keeps the two's complement bits, so -1 is written as FF;
    // ReadInteger gets the sign back with a cast to a signed byte.
    put(static_cast<std::uint32_t>(v), 1);
  } else if (v >= -32768 && v <= 32767) {
    bytes_ += '\x03';
    put(static_cast<std::uint32_t>(v), 2);
  } else {
    bytes_ += '\x04';
    put(static_cast<std::uint32_t>(v), 4);
  }
}

// Up to 255 bytes the length takes one byte, beyond that four, low byte first. No closing NUL is
// written, so the length alone tells the reader where the text ends.
void TJunkWriter::WriteString(const std::string& s) {
  if (s.size() <= 255) {
    bytes_ += '\x06';
    bytes_ += static_cast<char>(s.size());
  } else {
    bytes_ += '\x0C';
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((n >> (8 * i)) & 0xFF);
  }
  bytes_ += s;
}

void TJunkWriter::WriteFloat(std::int64_t v) {
  // 64-bit mantissa with its integer bit, then the exponent biased by 16383
  // with the sign in the top bit.
  std::uint64_t mantissa =
      v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::uint16_t top = 0;
  // Zero has no top bit to find and would keep the loop below running, so its mantissa and
  // exponent stay 0. Otherwise the shift count gives the exponent: 1 moves up 63 places and gets
  // 16383, 1024 moves up 53 places and gets 16393.
  if (mantissa) {
    int shift = 0;
    while (!(mantissa & (std::uint64_t{1} << 63))) {
      mantissa <<= 1;
      ++shift;
    }
    top = static_cast<std::uint16_t>(16383 + 63 - shift) | (v < 0 ? 0x8000 : 0);
  }
  bytes_ += '\x05';
  for (int i = 0; i < 8; ++i) bytes_ += static_cast<char>((mantissa >> (8 * i)) & 0xFF);
  bytes_ += static_cast<char>(top & 0xFF);
  bytes_ += static_cast<char>(top >> 8);
}

std::uint8_t TJunkReader::Byte() {
  if (pos_ >= bytes_.size()) Fail(kJunkReadError);
  return static_cast<std::uint8_t>(bytes_[pos_++]);
}

void TJunkReader::ReadRaw(void* data, std::size_t n) {
  // pos_ never passes the size, so this subtraction cannot wrap, while pos_ + n could for a large
  // n.
  if (n > bytes_.size() - pos_) Fail(kJunkReadError);
  std::memcpy(data, bytes_.data() + pos_, n);
  pos_ += n;
}

namespace {
std::uint64_t LittleEndian(const unsigned char* p, int n) {
  std::uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
}  // namespace

std::int32_t TJunkReader::ReadInteger() {
  unsigned char b[4];
  switch (Byte()) {
    case 0x02:
      ReadRaw(b, 1);
      return static_cast<std::int8_t>(b[0]);
    case 0x03:
      ReadRaw(b, 2);
      return static_cast<std::int16_t>(LittleEndian(b, 2));
    case 0x04:
      ReadRaw(b, 4);
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(b, 4)));
    default:
      Fail(kJunkInvalidValue);
  }
}

std::string TJunkReader::ReadString() {
  unsigned char b[4];
  std::size_t n;
  switch (Byte()) {
    case 0x06:
      ReadRaw(b, 1);
      n = b[0];
      break;
    case 0x0C:
      ReadRaw(b, 4);
      n = static_cast<std::size_t>(LittleEndian(b, 4));
      break;
    default:
      Fail(kJunkInvalidValue);
  }
  // Checked before the string is made, so a damaged length of up to 4 GB fails here instead of
  // asking for that much memory.
  if (n > bytes_.size() - pos_) Fail(kJunkReadError);
  std::string s(bytes_.substr(pos_, n));
  pos_ += n;
  return s;
}

std::int64_t TJunkReader::ReadFloat() {
  std::uint8_t tag = Byte();
  if (tag == 0x02 || tag == 0x03 || tag == 0x04) {
    // The tag is handed back so that ReadInteger can read it again; a float field may also hold
    // one of the integer forms.
    --pos_;
    return ReadInteger();
  }
  if (tag != 0x05) Fail(kJunkInvalidValue);
  unsigned char b[10];
  ReadRaw(b, 10);
  std::uint64_t mantissa = LittleEndian(b, 8);
  unsigned top = static_cast<unsigned>(LittleEndian(b + 8, 2));
  bool negative = top & 0x8000;
  int exponent = static_cast<int>(top & 0x7FFF);
  // Infinities and NaNs, and the forms the FPU itself refuses (a set
  // exponent without the integer bit).
  if (exponent == 0x7FFF || (exponent != 0 && !(mantissa >> 63))) Fail(kJunkBadFormat);
  // value = mantissa * 2^(exponent - 16383 - 63)
  int shift = exponent - 16383 - 63;
  std::uint64_t whole;
  // Exponents this small are settled here, so drop below is at most 64 and the shift for half
  // stays within 63.
  if (exponent == 0 || shift <= -65) {
    whole = 0;  // zero, denormals and everything below one half
  } else if (shift >= 0) {
    if (shift > 0 || (mantissa >> 63)) {
      // 2^63 and beyond: outside the 64-bit range (the sign is no help, as
      // no rule value is negative).
      Fail(kJunkBadFormat);
    }
    whole = mantissa;
  } else {
    // The bits below the integer point are dropped and ties go to the even number: 2.5 has
    // exponent 16384, so 62 bits drop, whole is 2 and rest equals half, and 2 stays; 3.5 becomes
    // 4.
    int drop = -shift;
    // Shifting a 64-bit value by 64 is undefined, so that case is written out: whole is 0, and a
    // value above one half then rounds up to 1.
    whole = drop >= 64 ? 0 : mantissa >> drop;
    std::uint64_t rest = drop >= 64 ? mantissa : mantissa & ((std::uint64_t{1} << drop) - 1);
    // Half is 2^(drop-1); with drop == 64 the rest is the mantissa itself.
    std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (whole & 1))) ++whole;
    // Rounding up can carry into the top bit: 2^63 - 0.5 becomes 2^63, which the signed result
    // cannot hold.
    if (whole >> 63) Fail(kJunkBadFormat);
  }
  return negative ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
}

bool TJunkReader::ReadBoolean() {
  // A damaged byte is no "false": that would turn an exclusion off.
  std::uint8_t b = Byte();
  if (b != 0x08 && b != 0x09) Fail(kJunkInvalidValue);
  return b == 0x09;
}

// ---- rules ------------------------------------------------------------------

TRozuDaem::~TRozuDaem() {
  // The rest of the chain is deleted in a loop, each rule cut off first. If every destructor
  // deleted its successor, the calls would nest once per rule and could exhaust the stack on a
  // long list.
  TRozuDaem* next = Next;
  Next = nullptr;
  while (next) {
    TRozuDaem* after = next->Next;
    next->Next = nullptr;
    delete next;
    next = after;
  }
}

// Writes one block marked 1 and closes the rule with 0. The order must match ReadData, since the
// values carry a type tag but no name.
void TRozuDaem::WriteData(TJunkWriter& w) const {
  w.WriteInteger(1);
  w.WriteString(Folder);
  w.WriteString(Mask);
  w.WriteInteger(SizeMode);
  w.WriteInteger(AgeMode);
  w.WriteFloat(SizeKB);
  w.WriteInteger(Days);
  w.WriteBoolean(ExclSystem);
  w.WriteBoolean(ExclHidden);
  w.WriteBoolean(ExclReadOnly);
  w.WriteInteger(0);
}

void TRozuDaem::ReadData(TJunkReader& r) {
  // Every value is checked: a rule is never read broader than it was written.
  auto mode = [&r] {
    std::int32_t v = r.ReadInteger();
    if (v < 0 || v > 2) Fail(kJunkBadFormat);
    return static_cast<std::uint8_t>(v);
  };
  // A mark of 1 opens a block of fields and 0 ends the rule. An immediate 0 leaves the fields as
  // they were, and a further block overwrites the one before.
  for (std::int32_t mark = r.ReadInteger(); mark != 0; mark = r.ReadInteger()) {
    if (mark != 1) Fail(kJunkBadFormat);
    Folder = r.ReadString();
    Mask = r.ReadString();
    SizeMode = static_cast<TSizeMode>(mode());
    AgeMode = static_cast<TAgeMode>(mode());
    SizeKB = r.ReadFloat();
    if (SizeKB < 0 || SizeKB > kMaxSizeKB) Fail(kJunkBadFormat);
    Days = r.ReadInteger();
    if (Days < 0) Fail(kJunkBadFormat);
    ExclSystem = r.ReadBoolean();
    ExclHidden = r.ReadBoolean();
    ExclReadOnly = r.ReadBoolean();
  }
}

// ---- the list ---------------------------------------------------------------

TJunkList::TJunkList() : LastRun(NowDateTime()) {}

TJunkList::~TJunkList() { delete First; }

// Exchanges the head pointer and two values, so no rule is copied or changes its address, and each
// list later frees the rules it received.
void TJunkList::Swap(TJunkList& other) {
  std::swap(First, other.First);
  std::swap(LastRun, other.LastRun);
  std::swap(Schedule, other.Schedule);
}

void TJunkList::Remove(TRozuDaem* rule) {
  // Walking over the links instead of the rules lets the first rule be unlinked like any other. A
  // rule that is not in the list is neither unlinked nor deleted.
  for (TRozuDaem** link = &First; *link; link = &(*link)->Next) {
    if (*link != rule) continue;
    *link = rule->Next;
    // Cutting the link first keeps the rule's destructor from deleting the rules after it.
    rule->Next = nullptr;
    delete rule;
    return;
  }
}

void TJunkList::WriteData(TJunkWriter& w) const {
  w.WriteInteger(1);
  // The date goes out as the raw bytes of the double, without a tag, so ReadData must take it with
  // ReadRaw too.
  w.WriteRaw(&LastRun, sizeof LastRun);
  w.WriteInteger(Schedule);
  for (const TRozuDaem* r = First; r; r = r->Next) {
    w.WriteInteger(2);
    r->WriteData(w);
  }
  w.WriteInteger(0);
}

void TJunkList::ReadData(TJunkReader& r) {
  // Read into a list of its own: only a whole, valid file replaces this one.
  TJunkList in;
  in.LastRun = LastRun;
  in.Schedule = Schedule;
  // tail points at the link to be filled next, so rules are appended in file order without a
  // search for the end.
  TRozuDaem** tail = &in.First;
  for (std::int32_t mark = r.ReadInteger(); mark != 0; mark = r.ReadInteger()) {
    if (mark == 1) {
      double lastRun;
      r.ReadRaw(&lastRun, sizeof lastRun);
      if (!std::isfinite(lastRun) || lastRun < kMinDate || lastRun >= kEndDate)
        Fail(kJunkBadFormat);
      in.LastRun = lastRun;
      // A schedule other than the four known is no schedule.
      std::int32_t schedule = r.ReadInteger();
      in.Schedule = schedule >= jsNone && schedule <= jsEvery30Days
                        ? static_cast<TJunkSchedule>(schedule)
                        : jsNone;
    } else if (mark == 2) {
      *tail = new TRozuDaem;
      // The rule is linked in before it is read, so if ReadData throws, the temporary list frees
      // it with the others.
      TRozuDaem* rule = *tail;
      tail = &rule->Next;
      rule->ReadData(r);
    } else {
      Fail(kJunkBadFormat);
    }
  }
  Swap(in);
}

void TJunkList::LoadFromMemory(std::string_view bytes) {
  TJunkReader r(bytes);
  ReadData(r);
}

void TJunkList::SaveToFile(const std::string& fileName) const {
  TJunkWriter w;
  WriteData(w);
  TAtomicFile file(
      fileName,
      [&fileName](const char* verb) {
        return std::strcmp(verb, "write") == 0 ? std::string(kJunkWriteError)
                                               : WithName("Cannot create file %s", fileName);
      },
      "jnk");
  file.Write(w.Bytes());
  file.Commit();
}

void TJunkList::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  bool tooBig = false;
#ifdef _WIN32
  // No other program may change the file while it is read.
  HANDLE f = CreateFileA(fileName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (f == INVALID_HANDLE_VALUE) Fail(WithName("Cannot open file %s", fileName).c_str());
  char buf[8192];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ReadFile(f, buf, sizeof buf, &got, nullptr) != FALSE) && got > 0) {
    if (bytes.size() + got > kMaxFileBytes) {
      tooBig = true;
      break;
    }
    bytes.append(buf, got);
  }
  CloseHandle(f);
  if (!ok) Fail(kJunkReadError);
#else
  std::FILE* f = std::fopen(fileName.c_str(), "rb");
  if (!f) Fail(WithName("Cannot open file %s", fileName).c_str());
  char buf[8192];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (bytes.size() + got > kMaxFileBytes) {
      tooBig = true;
      break;
    }
    bytes.append(buf, got);
  }
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) Fail(kJunkReadError);
#endif
  if (tooBig) Fail(kJunkBadFormat);
  LoadFromMemory(bytes);
}

// ---- due test and texts -----------------------------------------------------

bool TJunkList::GetNextDue(std::string& text) const { return GetNextDue(text, NowDateTime()); }

bool TJunkList::GetNextDue(std::string& text, double now) const {
  int days;
  switch (Schedule) {
    case jsDaily:
      days = 1;
      break;
    case jsWeekly:
      days = 7;
      break;
    case jsEvery30Days:
      days = 30;
      break;
    default:
      text = "Not scheduled";
      return false;
  }
  // LastRun may have been set without passing ReadData's check, so it is limited here as well;
  // converting a huge or non-finite value to an integer below would be undefined.
  double last = std::isfinite(LastRun) ? std::clamp(LastRun, kMinDate, kEndDate) : 0.0;
  // Only whole days count: a weekly list last run at 45000.9 is due from 45007.0 on, at whatever
  // hour the last run was.
  std::int64_t due = static_cast<std::int64_t>(std::trunc(last)) + days;
  text = FormatDateTime("\"Next due \"ddddd", static_cast<double>(due));
  return static_cast<std::int64_t>(std::floor(now)) >= due;
}

std::vector<TJunkRowTexts> TJunkList::ListTexts(TJunkFileSystem* fs) const {
  std::vector<TJunkRowTexts> rows;
  for (const TRozuDaem* r = First; r; r = r->Next) {
    TJunkRowTexts t;
    t.Rule = r;
    t.Files = r->Folder + "\\" + r->Mask;
    if (fs) {
      std::string problem = RuleProblem(*r, fs);
      if (!problem.empty()) {
        t.Skipped = true;
        t.Files += " (not applied: " + problem + ")";
      }
    }
    if (r->SizeMode == smSmaller || r->SizeMode == smLargerOrEqual)
      t.Size = (r->SizeMode == smSmaller ? "< " : "> ") +
               FormatThousands(static_cast<double>(r->SizeKB)) + "KB";
    if (r->AgeMode == amNotOlder || r->AgeMode == amOlder)
      t.Age = (r->AgeMode == amNotOlder ? "< " : "> ") + std::to_string(r->Days) + " days";
    std::string letters;
    if (r->ExclReadOnly) letters += 'R';
    if (r->ExclSystem) letters += 'S';
    if (r->ExclHidden) letters += 'H';
    // The letters keep the order R, S, H: a rule that excludes read-only and hidden files shows
    // "Not RH".
    if (!letters.empty()) t.Attributes = "Not " + letters;
    rows.push_back(std::move(t));
  }
  return rows;
}

// ---- the clean-up -------------------------------------------------------------

namespace {

bool IsDots(const std::u16string& n) { return n == u"." || n == u".."; }

// The folder of a rule with backslashes only (the shell takes no other
// separator) and without a closing one, so that paths get one separator:
// "X:\" is "X:", "C:/Temp/" is "C:\Temp".
std::u16string WalkRoot(const std::string& folder) {
  std::u16string root = WidenPath(folder);
  std::replace(root.begin(), root.end(), u'/', u'\\');
  while (root.size() > 2 && root.back() == u'\\') root.pop_back();
  return root;
}

char16_t Fold(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c < 0x80) return c;
#ifdef _WIN32
  // The system's upper case of the character (surrogate halves stay).
  if (c < 0xD800 || c > 0xDFFF) {
    wchar_t w[2] = {static_cast<wchar_t>(c), 0};
    CharUpperBuffW(w, 1);
    return static_cast<char16_t>(w[0]);
  }
#else
  // Latin-1, Latin Extended-A, Greek and Cyrillic letters (the file
  // system's own table is the windows build's).
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  // In these ranges a capital is even and its small letter is the next code, so clearing the
  // lowest bit turns 0x101 into 0x100.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return static_cast<char16_t>(c & ~1u);
  // Here the capitals are the odd codes, so an even one goes down by one: 0x13A becomes 0x139.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
    return static_cast<char16_t>(c - ((c & 1) ? 0 : 1));
  // 0x3C2, the final sigma, has no capital 0x20 below it and is left as it is.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
#endif
  return c;
}

// The find functions' wildcards: "?" becomes DOS_QM, "*" before "." DOS_STAR,
// "." before "?", "*" or the end DOS_DOT; "*.*" is "*".
constexpr char16_t kDosStar = 0xF001, kDosQm = 0xF002, kDosDot = 0xF003;

// Each mask character gives one character of the expression, chosen with the one after it in view:
// "*.txt" becomes kDosStar, a plain dot and TXT, while "a.*" becomes A, kDosDot and a plain star.
std::u16string DosExpression(std::u16string_view mask) {
  if (mask == u"*.*") return u"*";
  std::u16string e;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    char16_t c = mask[i];
    char16_t next = i + 1 < mask.size() ? mask[i + 1] : 0;
    if (c == u'?')
      e += kDosQm;
    else if (c == u'*' && next == u'.')
      e += kDosStar;
    else if (c == u'.' && (next == 0 || next == u'?' || next == u'*'))
      e += kDosDot;
    else
      e += Fold(c);
  }
  return e;
}

}  // namespace

// Follows all ways to match at once: after each mask character it keeps the set of name positions
// reached, so several stars need no backtracking. With mask "a*c" and name "abc", A reaches
// position 1, the star 1 to 3, and C only 3, which is the end, so the name matches.
bool MatchesFileMask(std::u16string_view nameIn, std::u16string_view mask) {
  if (mask.empty() || nameIn.empty()) return false;
  const std::u16string e = DosExpression(mask);
  std::u16string n(nameIn);
  for (char16_t& c : n) c = Fold(c);
  const std::size_t E = e.size(), N = n.size();
  const std::size_t lastDot = n.find_last_of(u'.');
  // reach[j]: the expression up to position i matches the first j characters.
  std::vector<char> reach(N + 1, 0), next(N + 1, 0);
  reach[0] = 1;
  for (std::size_t i = 0; i < E; ++i) {
    std::fill(next.begin(), next.end(), 0);
    char16_t c = e[i];
    for (std::size_t j = 0; j <= N; ++j) {
      if (!reach[j]) continue;
      switch (c) {
        case u'*':
          for (std::size_t k = j; k <= N; ++k) next[k] = 1;
          break;
        case kDosStar:
          // Any run of characters that does not take the name's last dot.
          for (std::size_t k = j; k <= N; ++k) {
            next[k] = 1;
            // The dot is left for the mask's own dot: with "*.txt" and "a.b.txt" the last dot has
            // index 3, so the star can stop anywhere from 0 to 3 but not beyond.
            if (k < N && k == lastDot) break;
          }
          break;
        case kDosQm:
          // One character other than a dot; zero at a dot or the end.
          if (j < N && n[j] != u'.')
            next[j + 1] = 1;
          else
            next[j] = 1;
          break;
        case kDosDot:
          if (j < N && n[j] == u'.') next[j + 1] = 1;
          // At the end of the name this dot takes no character, which lets "readme.*" match a
          // plain "readme".
          if (j == N) next[j] = 1;
          break;
        default:
          if (j < N && n[j] == c) next[j + 1] = 1;
          break;
      }
    }
    reach.swap(next);
  }
  return reach[N] != 0;
}

namespace {

// Length of the volume root that a walk path starts with: "X:", or the
// "\\server\share" of a UNC path; 0 when there is none.
std::size_t WrittenRootLength(const std::u16string& p) {
  if (p.size() >= 2 && p[1] == u':') return 2;
  if (p.size() > 2 && p[0] == u'\\' && p[1] == u'\\') {
    std::size_t server = p.find(u'\\', 2);
    if (server == std::u16string::npos) return p.size();
    std::size_t share = p.find(u'\\', server + 1);
    return share == std::u16string::npos ? p.size() : share;
  }
  return 0;
}

// The folders in which Windows keeps a volume's recycled files (NT 6 and
// later, NT 4 to 5.2, 9x), compared case-insensitively.
bool IsRecycleBinName(std::u16string_view name) {
  for (std::u16string_view bin : {u"$RECYCLE.BIN", u"RECYCLER", u"RECYCLED"}) {
    if (name.size() != bin.size()) continue;
    std::size_t i = 0;
    while (i < name.size() && Fold(name[i]) == bin[i]) ++i;
    if (i == name.size()) return true;
  }
  return false;
}

// Whether the walk path is one of those folders or lies inside one. The
// system reads "X:\\$Recycle.Bin" and "X:\$Recycle.Bin." as the folder
// itself (runs of separators collapse, trailing dots and blanks of a name
// may go), so the first step is compared as the system would read it.
bool IsInRecycleBin(const std::u16string& walkRoot, TJunkFileSystem* fs) {
  std::size_t begin = fs ? fs->VolumeRootLength(walkRoot) : WrittenRootLength(walkRoot);
  if (begin == 0) return false;
  begin = walkRoot.find_first_not_of(u'\\', begin);
  if (begin == std::u16string::npos) return false;
  std::size_t end = walkRoot.find(u'\\', begin);
  if (end == std::u16string::npos) end = walkRoot.size();
  while (end > begin && (walkRoot[end - 1] == u'.' || walkRoot[end - 1] == u' ')) --end;
  return IsRecycleBinName(std::u16string_view(walkRoot).substr(begin, end - begin));
}

}  // namespace

std::size_t TJunkFileSystem::VolumeRootLength(const std::u16string& path) {
  return WrittenRootLength(path);
}

std::string TJunkList::RuleProblem(const TRozuDaem& rule, TJunkFileSystem* fs) {
  const std::string& f = rule.Folder;
  if (f.empty()) return "no folder is given";
  // Full paths only: "X:", "X:\...", "\\server\share..." (not the "\\?\" and
  // "\\.\" forms the shell cannot take).
  bool device =
      f.size() >= 4 && f[0] == '\\' && f[1] == '\\' && (f[2] == '?' || f[2] == '.') && f[3] == '\\';
  if (device || !TScanDisk::IsValidRootPath(f)) return "the folder is not a full path";
  // Nor one with "." or ".." steps: the walk would start elsewhere than it reads.
  for (std::size_t i = 0; i < f.size();) {
    std::size_t end = f.find_first_of("\\/", i);
    if (end == std::string::npos) end = f.size();
    std::string_view step(f.data() + i, end - i);
    if (step == "." || step == "..") return "the folder is not a full path";
    i = end + 1;
  }
  if (rule.Mask.empty()) return "no file type is given";
  if (!TScanDisk::IsValidFileMask(rule.Mask)) return "the file type holds \\, / or :";
  // Its files were recycled already: sending them on again may destroy them.
  if (IsInRecycleBin(WalkRoot(f), fs)) return "the folder is in a Recycle Bin";
  if (fs && !fs->IsFolder(WalkRoot(f))) return "the folder does not exist";
  return {};
}

TJunkReport TJunkList::RunAll(TJunkFileSystem& fs) { return RunAll(fs, NowDateTime()); }

// One value of now serves the whole run, so a run that passes midnight tests all rules against the
// same day.
TJunkReport TJunkList::RunAll(TJunkFileSystem& fs, double now) {
  TJunkReport report;
  for (const TRozuDaem* r = First; r; r = r->Next) {
    std::string problem = RuleProblem(*r, &fs);
    if (!problem.empty()) {
      report.SkippedRules.push_back(r->Folder + "\\" + r->Mask + ": " + problem);
      continue;
    }
    CleanFolder(r->Folder, *r, fs, now, report);
  }
  // The date moves on even when rules were skipped, so a rule with a missing folder does not keep
  // the list due.
  LastRun = now;
  return report;
}

void TJunkList::CleanFolder(const std::string& path, const TRozuDaem& rule, TJunkFileSystem& fs,
                            double now, TJunkReport& report) {
  if (!RuleProblem(rule, nullptr).empty()) return;
  const std::u16string mask = WidenPath(rule.Mask);
  const std::int64_t today = static_cast<std::int64_t>(std::floor(now));
  const std::int64_t limit = rule.SizeKB > std::numeric_limits<std::int64_t>::max() / 1024
                                 ? std::numeric_limits<std::int64_t>::max()
                                 : rule.SizeKB * 1024;
  std::vector<TJunkEntry> entries;
  // Where the names the walk listed begin in its paths (after the rule's folder).
  std::size_t listedFrom = 0;

  auto cleanFiles = [&](const std::u16string& folder) {
    entries.clear();
    if (!fs.List(folder, mask, entries)) return;
    for (const TJunkEntry& e : entries) {
      if ((e.Attributes & kDirectory) || IsDots(e.Name)) continue;
      // The find functions also match short names: the long name decides.
      // A name with a wildcard (possible only off Windows) is never handed on.
      if (!MatchesFileMask(e.Name, mask) || e.Name.find_first_of(u"*?") != std::u16string::npos)
        continue;
      std::int64_t size =
          e.Size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
              ? std::numeric_limits<std::int64_t>::max()
              : static_cast<std::int64_t>(e.Size);
      bool sizeOk = rule.SizeMode == smAll || (rule.SizeMode == smSmaller && size < limit) ||
                    (rule.SizeMode == smLargerOrEqual && size >= limit);
      bool attrOk = !((e.Attributes & kHidden) && rule.ExclHidden) &&
                    !((e.Attributes & kSystem) && rule.ExclSystem) &&
                    !((e.Attributes & kReadOnly) && rule.ExclReadOnly);
      std::int64_t age = today - FileTimeDay(e.LastWriteTime);
      bool ageOk = rule.AgeMode == amAll || (rule.AgeMode == amNotOlder && age < rule.Days) ||
                   (rule.AgeMode == amOlder && age >= rule.Days);
      if (!sizeOk || !attrOk || !ageOk) continue;
      std::u16string file = folder + u"\\" + e.Name;
      switch (fs.Recycle(file, listedFrom)) {
        case TJunkFileSystem::TRecycleResult::Recycled:
          ++report.RecycledFiles;
          break;
        case TJunkFileSystem::TRecycleResult::Stayed:
          report.StayedFiles.push_back(NarrowPath(file));
          break;
        case TJunkFileSystem::TRecycleResult::Gone:
          report.GoneFiles.push_back(NarrowPath(file));
          break;
      }
    }
  };

  // Depth first with a stack of its own: each folder's subfolders (listed
  // with every entry, hidden and system ones too) are cleaned before its
  // own files. Links to other folders are not entered, nor the Recycle Bin
  // folders of a volume's root.
  struct Frame {
    std::u16string folder;
    std::vector<std::u16string> subfolders;
    std::size_t next = 0;
  };
  // Only the start can be a volume's root: the walk enters no mount point.
  auto open = [&](std::u16string folder, bool volumeRoot) {
    Frame f{std::move(folder), {}, 0};
    entries.clear();
    if (fs.List(f.folder, u"*.*", entries))
      for (const TJunkEntry& e : entries) {
        if (!(e.Attributes & kDirectory) || IsDots(e.Name) ||
            e.Name.find_first_of(u"*?\\/") != std::u16string::npos)
          continue;
        if (volumeRoot && IsRecycleBinName(e.Name)) {
          std::string bin = NarrowPath(f.folder + u"\\" + e.Name);
          if (std::find(report.RecycleBinFolders.begin(), report.RecycleBinFolders.end(), bin) ==
              report.RecycleBinFolders.end())
            report.RecycleBinFolders.push_back(std::move(bin));
          continue;
        }
        if (!(e.Attributes & kReparsePoint)) f.subfolders.push_back(e.Name);
      }
    return f;
  };
  std::vector<Frame> stack;
  std::u16string start = WalkRoot(path);
  listedFrom = start.size();
  const bool startIsRoot = fs.VolumeRootLength(start) == start.size();
  stack.push_back(open(std::move(start), startIsRoot));
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.subfolders.size()) {
      std::u16string sub = top.folder + u"\\" + top.subfolders[top.next++];
      stack.push_back(open(std::move(sub), false));
      continue;
    }
    std::u16string folder = std::move(top.folder);
    stack.pop_back();
    cleanFiles(folder);
  }
}

// ---- path texts ---------------------------------------------------------------

std::u16string WidenPath(const std::string& s) {
#ifdef _WIN32
  if (s.empty()) return {};
  // The first call only asks for the length and the second fills the string; with the size given,
  // no closing NUL is counted.
  int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::u16string w(static_cast<std::size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()),
                      reinterpret_cast<wchar_t*>(&w[0]), n);
  return w;
#else
  // UTF-8; a byte that starts no valid sequence stands for itself.
  std::u16string w;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The leading bits tell the length: 110 starts two bytes, 1110 three and 11110 four; a
    // continuation byte in this place gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    // Each following byte must start with the bits 10 and adds six more: C3 A9 gives 3, then 3 *
    // 64 + 41 = 0xE9.
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      w += static_cast<char16_t>(c);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // Code points above 0xFFFF become a surrogate pair: 0x1F600 leaves 0xF600, which gives D83D
      // and DE00.
      cp -= 0x10000;
      w += static_cast<char16_t>(0xD800 + (cp >> 10));
      w += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      w += static_cast<char16_t>(cp);
    }
    i += static_cast<std::size_t>(len);
  }
  return w;
#endif
}

std::string NarrowPath(const std::u16string& w) {
#ifdef _WIN32
  if (w.empty()) return {};
  auto* p = reinterpret_cast<const wchar_t*>(w.data());
  // Characters that the ANSI code page lacks may be replaced here, so the result suits the
  // report's texts but may no longer name the same file.
  int n =
      WideCharToMultiByte(CP_ACP, 0, p, static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, p, static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
  return s;
#else
  std::string s;
  for (std::size_t i = 0; i < w.size(); ++i) {
    // A surrogate pair is joined: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and
    // the ++i inside the sum uses up the second half. A half without its partner goes on as a
    // three-byte sequence.
    char32_t cp = w[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 &&
        w[i + 1] <= 0xDFFF)
      cp = 0x10000 + ((cp - 0xD800) << 10) + (w[++i] - 0xDC00);
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return s;
#endif
}
