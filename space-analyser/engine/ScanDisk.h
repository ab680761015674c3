#pragma once
// The current scan: owns the disk tree with the settings it was scanned with
// and the scan's counters; scans a folder or a set of drives into a new tree
// (windows build), and saves and loads the "Cindertallow 1" text file.
//
// A view tree and everything that shows it borrow nodes of this tree: discard
// them (TSortDisplay::Clear) before Scan or LoadFromFile replaces the tree.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "space-analyser/engine/DiskItem.h"
#include "space-analyser/engine/EngineTypes.h"

class TScanDisk {
 public:
  explicit TScanDisk(TStatusSink statusBar = {});
  ~TScanDisk();
  TScanDisk(const TScanDisk&) = delete;
  TScanDisk& operator=(const TScanDisk&) = delete;

  TStatusSink StatusBar;      // receives "Scanning <path>" once per folder
  TDiskItem* Root = nullptr;  // owned; none before the first scan or load

  // Settings, set by the caller before Scan.
  std::string RootPath;        // folder to scan; a drive root without its backslash ("C:")
  std::string FileMask;        // wildcard pattern for files ("*.*")
  std::int64_t SizeLimit = 0;  // bytes, the limit of the size rule
  TSizeMode SizeMode = smAll;
  bool MultiDrive = false;   // scan the drives of Drives instead of RootPath
  std::uint32_t Drives = 0;  // bit 0 = a: .. bit 25 = z:

  // Results.
  double ScanTime = 0;           // when the last scan ended: days since 1899-12-30, local time
  std::int64_t TotalBytes = 0;   // sum of the sizes of all accepted files
  std::int64_t FileCount = 0;    // accepted files
  std::int64_t FolderCount = 0;  // subfolders at all levels (not the root, not drives)

  // Replaces the tree by a new scan with the current settings. Checks
  // StopRequested (through CheckStop) on entering each folder; a stopped scan
  // keeps the part walked. Never descends into a reparse point (junction,
  // folder symlink), which stays an entry without children; on a network
  // root, whose server may show links as plain folders, also not into a
  // folder already walked in this root or drive. So links cannot loop or
  // count files twice. A root path that is empty,
  // relative or holds a wildcard, or a FileMask that is empty or holds a path
  // part (\ / :), gives a root without children: nothing is walked.
  // Running out of memory releases the tree (Root none, counters 0) and
  // throws EEngineError("Out of memory"). Windows build only.
  void Scan();

  // RootPath; for a multi-drive scan "c:\ d:\ " (each set drive's letter,
  // ":\" and a blank, a to z).
  std::string RootCaption() const;

  // Where, in the Path of every node below the root, the names the walk
  // listed begin: after the typed root folder, or after "c:" of each drive.
  // What comes before is the user's spelling, which need not be the
  // directory's.
  std::size_t ListedFrom() const { return MultiDrive ? 2 : RootPath.size(); }

  // Writes the scan as a "Cindertallow 1" file: to a temporary file beside
  // FileName, which then replaces FileName, so the target holds either the
  // old file or the whole new one. Throws EEngineError with the file layer's
  // text on failure, "Out of memory" when memory runs out, and when there is
  // no scan to save.
  void SaveToFile(const std::string& fileName) const;

  // Replaces settings, counters and tree by those of the file. The file is
  // read and checked completely first: on any error (EEngineError with the
  // text to show) this object is left exactly as it was. Once the file has
  // been read, `beforeReplace` runs while the old tree still stands, for
  // whatever shows that tree to let go of it.
  void LoadFromFile(const std::string& fileName, const std::function<void()>& beforeReplace = {});
  // The same from the bytes of a file (used by LoadFromFile and the fuzzer).
  void LoadFromMemory(std::string_view bytes, const std::function<void()>& beforeReplace = {});

  // The rules Scan applies, for the scan settings dialog to check its input.
  // A root is valid when it is absolute: "X:" or "X:\...", or "\\server\share...".
  static bool IsValidRootPath(const std::string& path);
  // A mask is valid when it is not empty and holds no \ / or :.
  static bool IsValidFileMask(const std::string& mask);

 private:
  struct WalkState;
  void ScanTree(TDiskItem* top, WalkState& state);
  void SetScanTimeNow();
  void Save(const std::string& fileName) const;
};
