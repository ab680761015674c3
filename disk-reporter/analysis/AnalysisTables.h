#pragma once
// The Disk Analysis scan of one volume: a breadth-first folder table, a file
// table and blocks of file names, and the usage of one folder computed from
// them. Platform-free: the folders are read through IScanFileSystem (the
// Windows build gives the real find calls), progress goes out through
// IScanProgress. DiskClean and the duplicate finder read these tables; a tool
// that deletes a file blanks its name (pszName[0] = 0) so the next tool scans
// again first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One folder of the volume.
struct AnalysisFolder {
  static constexpr std::size_t kPathSize = 256;
  // The folder's search pattern: "C:\Windows\System\*", each name as the
  // file system spells it (a case-sensitive folder may hold both "CASE" and
  // "Case"). The folder's path is the pattern without its last character.
  // Always zero-terminated; a folder whose pattern would not fit is never
  // listed (counted as skipped).
  char szPath[kPathSize];
  // After the folder was listed: the number of folder records at that
  // moment. Its direct sub-folders end just before this index and start at
  // nChildEnd of the record before it (record 0: at 1).
  std::int32_t nChildEnd;
};

// One file.
struct AnalysisFile {
  char* pszName;  // borrowed: points into a name chunk; "" once a tool deleted the file
  std::uint32_t nSizeHigh;
  std::uint32_t nSizeLow;
  std::int32_t nFolder;  // index of the AnalysisFolder that holds it

  std::uint64_t Size() const { return (std::uint64_t{nSizeHigh} << 32) | nSizeLow; }
};

// The running total of one folder while a folder's usage is computed.
struct FolderTotal {
  double dBytes;        // own files; for a sub-folder of the folder shown, its whole subtree
  std::uint8_t nState;  // 0 free, 1 added into a subtree, 2 taken as a legend line
};

// One directory entry as the file system gives it.
struct ScanEntry {
  const char* name;          // borrowed until the next call on the listing
  std::uint32_t attributes;  // FILE_ATTRIBUTE_* bits
  std::uint32_t sizeHigh;
  std::uint32_t sizeLow;
};

constexpr std::uint32_t kScanAttrDirectory = 0x10;
constexpr std::uint32_t kScanAttrReparsePoint = 0x400;

// Result of opening a listing.
enum class ListResult { kOk, kAccessDenied, kOtherError };

// What the scan asks of the volume.
class IScanFileSystem {
 public:
  virtual ~IScanFileSystem() = default;
  // Starts listing `pattern` ("C:\Windows\*"); on kOk, *first holds the first
  // entry. One listing is open at a time.
  virtual ListResult FindFirst(const char* pattern, ScanEntry* first) = 0;
  virtual bool FindNext(ScanEntry* next) = 0;
  virtual void FindClose() = 0;
  // Label (any length) and file-system name of `root` ("C:\").
  virtual bool VolumeInformation(const char* root, std::string* label, std::string* fileSystem) = 0;
};

// Told about the scan's progress; may run window messages.
class IScanProgress {
 public:
  virtual ~IScanProgress() = default;
  // `percent` 0..100. False stops the scan (the window is closing).
  virtual bool SetProgress(int percent) = 0;
};

// Memory for the tables; tests fail it on purpose. Same contract as
// realloc/free.
struct ScanAllocator {
  void* (*reallocate)(void* block, std::size_t bytes);
  void (*release)(void* block);
};
ScanAllocator DefaultScanAllocator();

enum class ScanOutcome {
  kOk,           // the volume was read (some folders may have been passed over)
  kUnreadable,   // the volume could not be read at all
  kOutOfMemory,  // a table could not grow: the tables are freed
  kStopped,      // the progress sink asked to stop: the tables are freed
};

struct ScanOptions {
  char chLetter = 'C';
  bool keepUpperNames = false;  // CFG_KEEP_UPPER_NAMES: how the legend shows all-capital names
  double volumeTotal = 0;       // dTotal of the volume's list entry
  double expectedBytes = 0;     // progress target; 0 leaves the bar at its start
};

// Up to sixteen legend lines and the pie's fractions of one folder.
struct FolderUsage {
  static constexpr int kMaxLines = 16;
  int nSlices = 0;                         // legend lines filled
  int nDotStarLine = 20;                   // line of the folder's own files; 20 when none
  std::string names[kMaxLines];            // shown: "*.*" or "System\" (WINDOWS as "Windows\")
  std::int32_t folders[kMaxLines] = {};    // folder record of each line ("*.*": the one shown)
  std::string sizes[kMaxLines];            // size texts
  double adFractions[kMaxLines + 1] = {};  // bytes, then fraction; [nSlices] the free slice
  double dSliceSum = 0;
  double dFolderTotal = 0;  // bytes of the lines shown
  bool bPieValid = false;
  std::string currentPath;   // the real path of the folder shown: "C:\WINDOWS\"
  std::string inFolderText;  // "In folder: 12.00 MB"
};

struct UsageOptions {
  bool pieFreeSlice = false;  // CFG_PIE_FREE_SLICE
  double volumeFree = 0;
  double gbLimit = 0;
  double mbLimit = 0;
};

// The tables of one scan. Records in breadth-first order: all sub-folders of
// one folder lie next to each other, after the folder.
class AnalysisTables {
 public:
  static constexpr std::size_t kNameChunkBytes = 200000;
  static constexpr std::size_t kNameChunkLimit = 199000;
  static constexpr std::int32_t kFolderStep = 1000;
  static constexpr std::int32_t kFileStep = 12000;
  static constexpr int kProgressEvery = 30;
  static constexpr std::size_t kMaxNameCopy = 512;

  explicit AnalysisTables(ScanAllocator allocator = DefaultScanAllocator()) : m_alloc(allocator) {}
  ~AnalysisTables() { FreeTables(); }
  AnalysisTables(const AnalysisTables&) = delete;
  AnalysisTables& operator=(const AnalysisTables&) = delete;

  // Lists the whole volume of opts.chLetter into fresh tables (any earlier
  // tables are freed first). Folders that are reparse points (junctions,
  // symbolic links, mount points) are counted and not entered; a folder
  // whose pattern would not fit szPath is counted and not listed. On
  // kOutOfMemory, *failedTable names the table ("dirbuf", "filebuf", "fnames").
  ScanOutcome Scan(IScanFileSystem& fs, const ScanOptions& opts, IScanProgress* progress,
                   const char** failedTable);
  // The usage of folder `s`. False when the totals table cannot be had
  // (out of memory, "folderDu").
  bool ComputeUsage(std::int32_t s, const UsageOptions& opts, FolderUsage* out);
  void FreeTables();

  // Index of the folder record whose pattern is exactly `pattern`, or -1.
  std::int32_t FindFolder(const char* pattern) const;
  // First direct sub-folder of folder `s` (its sub-folders are
  // [FirstChild(s), m_pFolders[s].nChildEnd)).
  std::int32_t FirstChild(std::int32_t s) const { return s == 0 ? 1 : m_pFolders[s - 1].nChildEnd; }
  // Bytes the tables hold: folder and file records at their allocated
  // sizes, and every name chunk whole.
  std::size_t HeldBytes() const;
  // Bytes the records and names alone need.
  std::size_t NeededBytes() const;

  AnalysisFolder* m_pFolders = nullptr;  // owned
  AnalysisFile* m_pFiles = nullptr;      // owned
  FolderTotal* m_pTotals = nullptr;      // owned; m_nFolders + 2 records of the last usage
  std::vector<char*> m_apNameChunks;     // owned name chunks, no fixed number
  std::int32_t m_nNameChunks = 0;
  std::int32_t m_nFolders = 0;  // folder records, the root included
  std::int32_t m_nFiles = 0;
  std::int32_t m_nScanCursor = 0;   // folder being listed
  std::int32_t m_nFolderBytes = 0;  // current sizes of the two tables
  std::int32_t m_nFileBytes = 0;
  std::int32_t m_nFolderGrowAt = 0;
  std::int32_t m_nFileGrowAt = 0;
  std::int32_t m_nSkippedFolders = 0;  // path too long for szPath: not listed
  std::int32_t m_nLinkFolders = 0;     // reparse points: not entered
  bool m_bKeepUpperNames = false;      // of the last scan: legend names keep their capitals
  char* m_pNameLimit = nullptr;        // the point 199000 bytes into the current chunk
  std::size_t m_nNameBytes = 0;        // name bytes stored, terminators included

 private:
  bool GrowFolders();
  bool GrowFiles();
  bool NewNameChunk();
  // Appends sub-folder `name` of the folder being listed.
  void AddFolder(const char* name);
  bool AddFile(const ScanEntry& e);

  ScanAllocator m_alloc;
  char* m_pNameWrite = nullptr;
};

// Texts of the Disk Analysis window.
// "%5.2f GB" / MB / kB by the strict thresholds, after `prefix`.
std::string AnalysisSizeText(double bytes, double gbLimit, double mbLimit, const char* prefix = "");
std::string FoldersFoundText(std::int32_t nFolders);  // from m_nFolders (the root included)
std::string FilesFoundText(std::int32_t nFiles);
std::string VolumeTitle(const std::string& label, char letter);
std::string UnreadableTitle(char letter);
// A folder name as the legend shows it: an all-capital name gets its letters
// after the first in lower case (WINDOWS -> Windows) unless `keepUpper`.
// Only for showing: paths keep the real name.
std::string FolderDisplayName(const char* name, bool keepUpper);
