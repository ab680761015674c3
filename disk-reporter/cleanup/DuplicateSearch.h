#pragma once
// The duplicate search: reads the picked volumes into tables, keeps the file
// sizes that occur more than once, digests every file of such a size with MD5
// and groups files with equal digests. Platform-free: folders are listed
// through IScanFileSystem, files are read through IDupReader, progress and
// Stop! go through IDupProgress.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "disk-reporter/analysis/AnalysisTables.h"
#include "disk-reporter/cleanup/Md5.h"

// Reads one file from its start; the Windows build uses the C run time.
class IDupReader {
 public:
  virtual ~IDupReader() = default;
  virtual bool Open(const char* path) = 0;
  // Bytes read into `buffer` (0 at the end), or -1 on a read error.
  virtual long Read(void* buffer, std::size_t bytes) = 0;
  // The open file's index on its volume, the same through every path and
  // drive that leads to it; 0 when unknown. Asked of every digested file,
  // so it must be cheap.
  virtual std::uint64_t FileIndex() { return 0; }
  // The serial number of the volume that holds the open file, as the system
  // reports it for that file; false when unknown. Asked only of files whose
  // digest and index equal another's: under Wine it costs a round trip to
  // the mount manager.
  virtual bool VolumeSerial(std::uint64_t* serial) { return false; }
  virtual void Close() = 0;
};

#ifdef _WIN32
// The file index of an open file (a HANDLE) on its volume; 0 when unknown.
std::uint64_t HandleFileIndex(void* handle);
#endif

// Files read through the C run time, untranslated ("rb"); the 4096-byte
// blocks come from a 64 KiB stream buffer.
class StdioDupReader : public IDupReader {
 public:
  ~StdioDupReader() override { Close(); }
  bool Open(const char* path) override;
  long Read(void* buffer, std::size_t bytes) override;
  std::uint64_t FileIndex() override;
  bool VolumeSerial(std::uint64_t* serial) override;
  void Close() override;

 private:
  std::FILE* m_file = nullptr;
};

// The "Please wait" box while volumes are read, and the progress boxes of
// the two matching phases.
class IDupProgress {
 public:
  virtual ~IDupProgress() = default;
  // Volume reading: 0..100, between volumes.
  virtual void SetScanProgress(int percent) = 0;
  // A progress box with `caption`, range 0 to 100.
  virtual void OpenPhase(const char* caption) = 0;
  // Sets the position (may run window messages); true once Stop! was pressed.
  virtual bool SetPhasePos(int pos) = 0;
  virtual void ClosePhase() = 0;
};

// One picked volume: its folders and files as the volume scan reads them,
// and the search's state byte of each file (0 not yet taken, 1 taken by the
// filter into the digest phase).
struct DupVolume {
  DupVolume(char letter, ScanAllocator allocator) : chLetter(letter), tables(allocator) {}
  char chLetter;
  AnalysisTables tables;
  std::vector<std::uint8_t> fileStates;
};

// A file of one volume.
struct DupFileRef {
  std::int32_t nVolume;
  std::int32_t nFile;
};

// Phase 1: one file size (full 64 bits) and every non-empty file of it, in
// table order. State 1 seen once, 2 seen again.
struct DupSizeEntry {
  std::uint64_t nSize;
  std::uint8_t nState;
  std::vector<DupFileRef> members;
};

// Who a group member is on disk: its file index (0 unknown) and, once asked,
// its volume's serial number.
struct DupFileIdentity {
  enum SerialState : std::uint8_t { kNotAsked, kKnown, kUnknown };
  std::uint64_t nIndex = 0;
  std::uint64_t nSerial = 0;
  SerialState serialState = kNotAsked;
};

// Phase 2: files of one size with one digest, in the order they were met,
// with the identity of each.
struct DupGroup {
  std::uint8_t digest[kMd5DigestSize];
  std::vector<DupFileRef> members;
  std::vector<DupFileIdentity> identities;
};

// One result row: a member of a group of two or more; consecutive rows of
// one group share `nGroup` and `bShaded`.
struct DupRow {
  DupFileRef file;
  std::int32_t nGroup;
  bool bShaded;
  std::uint64_t nFileIndex = 0;  // the file's index when it was digested; 0 unknown
};

enum class DupOutcome {
  kDone,         // both phases ran (rows may be empty)
  kStopped,      // Stop! pressed: rows hold the groups finished before it
  kOutOfMemory,  // a table could not grow; no rows
};

// Refused unless the Windows folder is allowed: paths under the Windows
// directory (`windowsDirLower`, lower-cased), the old boot files in a root,
// root entries whose name begins with "WINDOWS", and driver and library files.
bool IsSystemFilePath(const std::string& path, const std::string& windowsDirLower);

class DuplicateSearch {
 public:
  static constexpr int kVolumeFlags = 26;  // flag i stands for drive letter A: + i

  explicit DuplicateSearch(ScanAllocator allocator = DefaultScanAllocator())
      : m_alloc(allocator) {}

  // Reads every volume whose flag is set, in letter order. Folders that
  // cannot be listed are passed over. False when out of memory: *failedTable
  // names the table ("dirbuf", "filebuf", "fnames") and the tables are freed.
  bool ScanSelectedVolumes(const bool (&flags)[kVolumeFlags], IScanFileSystem& fs,
                           bool keepUpperNames, IDupProgress& progress, const char** failedTable);

  // Both phases; rows come out in m_rows. `windowsDirLower` empty or
  // `includeWindows` set lets every file through the filter.
  DupOutcome MatchDuplicates(IDupReader& reader, IDupProgress& progress,
                             const std::string& windowsDirLower, bool includeWindows);

  // "X:\folder\name" of a file.
  std::string FilePath(const DupFileRef& f) const;
  std::uint64_t FileSize(const DupFileRef& f) const;
  // The volume of drive `letter`, or -1.
  std::int32_t VolumeOfLetter(char letter) const;

  // MD5 of the whole file; false when it cannot be opened, a read fails or
  // the bytes read differ from `expectedSize` (a file that changed or could
  // be read only in part gets no digest).
  static bool DigestFile(IDupReader& reader, const char* path, std::uint64_t expectedSize,
                         std::uint8_t digest[kMd5DigestSize]);

  std::vector<std::unique_ptr<DupVolume>> m_volumes;
  std::vector<DupRow> m_rows;
  // Tests: the number of size entries past which the size table cannot grow.
  std::size_t m_nSizeEntryLimit = static_cast<std::size_t>(-1);

 private:
  bool TakeFile(const DupFileRef& f, const std::string& windowsDirLower, bool includeWindows);
  // Adds the file open in `reader` to `group` unless it is a member already
  // reached through another path; closes the file.
  void JoinGroup(DupGroup& group, const DupFileRef& f, IDupReader& reader);

  ScanAllocator m_alloc;
};

// A progress box position: done * 100 / total in 64 bits (0 for no total).
int DupProgressPercent(std::uint64_t done, std::uint64_t total);

// The progress captions of the two phases.
extern const char kDupPhase1Caption[];
extern const char kDupPhase2Caption[];
