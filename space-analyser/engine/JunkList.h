#pragma once
// Rozu-Da, the clean-up rules: TRozuDaem (one rule: a folder tree, a file
// type and size, age and attribute conditions), TJunkList (the chain of
// rules, the time of the last clean-up and the schedule), the clean-up walk
// over a small file-system seam, the due test, the texts that list a rule,
// and the rule file "tolm.jnk" (a stream of tagged values). Platform-free;
// the walk and the Recycle Bin of the windows build are in
// JunkFileSystem.Win32.cpp.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "space-analyser/engine/EngineTypes.h"

// Age rule of a clean-up rule: age in whole days below the limit (1), equal
// to or above it (2).
enum TAgeMode : std::uint8_t { amAll = 0, amNotOlder = 1, amOlder = 2 };
// When a clean-up is due.
enum TJunkSchedule : std::uint8_t { jsNone = 0, jsDaily = 1, jsWeekly = 2, jsEvery30Days = 3 };

// Texts of the rule file's errors; the first three say the file is damaged.
inline constexpr const char* kJunkBadFormat = "Bad file format";
inline constexpr const char* kJunkInvalidValue = "Invalid property value";
inline constexpr const char* kJunkReadError = "Stream read error";
inline constexpr const char* kJunkWriteError = "Stream write error";
// Whether an error text says the rule file is damaged (not merely locked or
// unwritable), so that deleting it may help.
bool IsJunkFormatError(const std::string& text);

// The tagged values of the rule file: integers in their smallest form
// (02 int8, 03 int16, 04 int32), strings (06 len8 or 0C len32, then the
// bytes), 80-bit extended floats (05), booleans (09 true, 08 false) and raw
// bytes; little-endian.
class TJunkWriter {
 public:
  void WriteInteger(std::int32_t v);
  void WriteString(const std::string& s);
  // The 64-bit integer as an extended float (exact).
  void WriteFloat(std::int64_t v);
  void WriteBoolean(bool b) { bytes_ += static_cast<char>(b ? 0x09 : 0x08); }
  void WriteRaw(const void* data, std::size_t n);
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Reads what TJunkWriter writes. Throws EEngineError: kJunkReadError past the
// end (every length is checked against the bytes left), kJunkInvalidValue for
// a value of another kind than asked for, kJunkBadFormat for a float that is
// not a finite number within the 64-bit range.
class TJunkReader {
 public:
  explicit TJunkReader(std::string_view bytes) : bytes_(bytes) {}
  std::int32_t ReadInteger();
  std::string ReadString();
  // An extended float rounded to the nearest integer (halves to even); an
  // integer is taken in its place.
  std::int64_t ReadFloat();
  // 09 true, 08 false; any other byte is kJunkInvalidValue.
  bool ReadBoolean();
  void ReadRaw(void* data, std::size_t n);

 private:
  std::uint8_t Byte();
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// One rule. Owns the rest of the chain (Next): deleting a rule deletes its
// successors, without recursion.
class TRozuDaem {
 public:
  TRozuDaem() = default;
  ~TRozuDaem();
  TRozuDaem(const TRozuDaem&) = delete;
  TRozuDaem& operator=(const TRozuDaem&) = delete;

  std::string Folder;  // the folder with everything below it; a drive root as "X:"
  std::string Mask;    // file name wildcard
  TSizeMode SizeMode = smAll;
  TAgeMode AgeMode = amAll;
  std::int64_t SizeKB = 10;  // size limit, KB of 1024 bytes
  std::int32_t Days = 0;     // age limit, whole days
  bool ExclSystem = true, ExclHidden = true, ExclReadOnly = true;
  TRozuDaem* Next = nullptr;  // owned

  // One rule record (rule mark excluded), and reading records until the end mark.
  void WriteData(TJunkWriter& w) const;
  void ReadData(TJunkReader& r);
};

// One entry of a folder listing (UTF-16 names as the file system holds them).
struct TJunkEntry {
  std::u16string Name;
  std::uint32_t Attributes = 0;     // FILE_ATTRIBUTE_xxx bits
  std::uint64_t Size = 0;           // bytes
  std::uint64_t LastWriteTime = 0;  // UTC file time, 100 ns since 1601
};

// What the clean-up walk needs of the file system.
class TJunkFileSystem {
 public:
  virtual ~TJunkFileSystem() = default;
  // The entries of `folder` that the system's find functions give for
  // `pattern` (they also match 8.3 short names). False when the folder
  // cannot be listed.
  virtual bool List(const std::u16string& folder, const std::u16string& pattern,
                    std::vector<TJunkEntry>& entries) = 0;
  // Whether `path` names an existing folder ("X:" names the drive's root).
  virtual bool IsFolder(const std::u16string& path) = 0;
  // Sends the file `path` (full, exact, no wildcard) to the Recycle Bin.
  // Never deletes outright: a file the bin does not take stays (Stayed);
  // Gone when there was no such file any more (another program removed it),
  // also when only a namesake spelt otherwise is there: the names from
  // offset `listedFrom` of `path` on are the walk's and must match exactly.
  enum class TRecycleResult { Recycled, Stayed, Gone };
  virtual TRecycleResult Recycle(const std::u16string& path, std::size_t listedFrom) = 0;
  // Length of the root of the volume that holds the walk path `path` (no
  // trailing separator; 0 when there is none): the "X:" or "\\server\share"
  // it starts with, or the folder a volume is mounted on. This base reads
  // only the text.
  virtual std::size_t VolumeRootLength(const std::u16string& path);
};

// What a clean-up did: the rules it could not apply (with the reason), the
// files that matched but stayed where they were, those that were gone when
// their turn came, and the Recycle Bin folders of volume roots it left out.
struct TJunkReport {
  std::vector<std::string> SkippedRules;
  std::vector<std::string> StayedFiles;
  std::vector<std::string> GoneFiles;
  std::vector<std::string> RecycleBinFolders;
  std::int64_t RecycledFiles = 0;
};

// The texts of one rule in the rule list.
struct TJunkRowTexts {
  std::string Files, Size, Age, Attributes;
  const TRozuDaem* Rule = nullptr;
  bool Skipped = false;  // the clean-up will not apply this rule
};

class TJunkList {
 public:
  TJunkList();  // empty, LastRun now, not scheduled
  ~TJunkList();
  TJunkList(const TJunkList&) = delete;
  TJunkList& operator=(const TJunkList&) = delete;

  TRozuDaem* First = nullptr;  // owned chain
  double LastRun;              // last clean-up: days since 1899-12-30, local time
  TJunkSchedule Schedule = jsNone;

  // Applies every rule in chain order (skipping the rules RuleProblem
  // refuses), then LastRun := now. `now` also gives today's date for the age
  // test.
  TJunkReport RunAll(TJunkFileSystem& fs);
  TJunkReport RunAll(TJunkFileSystem& fs, double now);
  // Applies one rule to `path` and the folders below it, the deepest
  // folders first and each folder's own files last. Reparse points
  // (junctions, folder links) are not entered; a file goes only when its
  // long name matches the mask (the find functions also match short names).
  // The Recycle Bin folders at a volume's root ("$Recycle.Bin", "RECYCLER",
  // "RECYCLED", in any case) are left out: what lies there was recycled
  // already, and recycling it again could destroy it.
  void CleanFolder(const std::string& path, const TRozuDaem& rule, TJunkFileSystem& fs, double now,
                   TJunkReport& report);
  // Why the clean-up would not apply `rule` (empty when it would): a folder
  // that is empty, not absolute (or with "." or ".." steps), inside a
  // volume's Recycle Bin folder, or missing; a file type that is empty or
  // holds \ / or :.
  static std::string RuleProblem(const TRozuDaem& rule, TJunkFileSystem* fs);

  // One row per rule, in chain order (`fs` to mark rules that would be skipped).
  std::vector<TJunkRowTexts> ListTexts(TJunkFileSystem* fs) const;
  // "Not scheduled", or "Next due " and the due date; true when a clean-up
  // is due today (`now` as NowDateTime).
  bool GetNextDue(std::string& text) const;
  bool GetNextDue(std::string& text, double now) const;

  void WriteData(TJunkWriter& w) const;
  // Reads a whole list into this one, which is changed only when every
  // value read is valid: on any error (EEngineError) it is left as it was.
  void ReadData(TJunkReader& r);
  // The whole file, written to a temporary file that replaces `fileName`
  // ("Cannot create file <name>", "Stream write error"); a failed save
  // leaves the old file as it was.
  void SaveToFile(const std::string& fileName) const;
  // Replaces the list by the file's ("Cannot open file <name>" and the
  // reader's errors); on any error the list is left as it was.
  void LoadFromFile(const std::string& fileName);
  void LoadFromMemory(std::string_view bytes);

  // Removes `rule` from the chain and deletes it (it alone).
  void Remove(TRozuDaem* rule);

 private:
  void Swap(TJunkList& other);
};

// Whether a long file name matches a file mask the way the system's find
// functions match it (case-insensitive; "*.*" is every name; "?" is one
// character other than "."; "*." the names without an extension).
bool MatchesFileMask(std::u16string_view name, std::u16string_view mask);

// Path texts of the program (the active code page: UTF-8 by the manifest)
// and the UTF-16 of the file system.
std::u16string WidenPath(const std::string& s);
std::string NarrowPath(const std::u16string& s);
