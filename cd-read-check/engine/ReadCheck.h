#pragma once
// The read check of a CD: measuring the disc, the depth-first walk that
// reads every file in 102400-byte chunks, the error texts, the counters and
// the closing texts. Platform-free: the file system and the volume query
// come through CheckFileSystem, and the dialog that shows the check
// implements the view hooks below (labels, progress bar, button caption,
// log, message boxes and the message pump).
//
// Counts are 64-bit and never negative; one read buffer serves the whole
// walk, so the recursion costs no chunk of stack per folder level.
#include <cstdint>
#include <string>
#include <vector>

namespace sorvent {

constexpr unsigned kChunkBytes = 100 * 1024;

// Texts of a failed open or read, chosen by the C run time's error number;
// numbers outside the table give an empty text.
const char* OpenErrorText(int err);
const char* ReadErrorText(int err);

// `kb` printed as "<n> kB" (decimal, minus sign when negative).
std::string KbText(std::int64_t kb);

struct DiskSpace {
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t bytesPerSector = 0;
  std::uint32_t freeClusters = 0;
  std::uint32_t totalClusters = 0;
};

// The disc's used space in whole kB (truncated); 0 when free exceeds total.
std::int64_t UsedKb(const DiskSpace& space);

// The progress bar has a signed 32-bit range: kB figures above it are
// shifted right by the same amount for range and position.
int ProgressShift(std::int64_t rangeKb);
int ProgressValue(std::int64_t kb, int shift);

struct FindEntry {
  std::string name;
  bool folder = false;
};

// Win32 error numbers the walk treats as "no (more) entries".
constexpr unsigned long kErrorFileNotFound = 2;
constexpr unsigned long kErrorNoMoreFiles = 18;
constexpr unsigned long kErrorInvalidFunction = 1;
constexpr unsigned long kErrorNotReady = 21;

class CheckFileSystem {
 public:
  using FindHandle = void*;
  virtual ~CheckFileSystem() = default;
  // Starts listing `pattern`; nullptr and a Win32 error number on failure.
  virtual FindHandle FindFirst(const std::string& pattern, FindEntry& entry,
                               unsigned long& error) = 0;
  // The next entry; false at the end (error 18) or on a failure.
  virtual bool FindNext(FindHandle handle, FindEntry& entry, unsigned long& error) = 0;
  virtual void FindClose(FindHandle handle) = 0;
  // The C run time's low-level calls: -1 and the error number on failure.
  virtual int Open(const std::string& path, int& err) = 0;
  virtual int Read(int fd, char* buffer, unsigned size, int& err) = 0;
  virtual void Close(int fd) = 0;
  // The space query of a drive root; false and a Win32 error number.
  virtual bool QueryDiskSpace(const std::string& root, DiskSpace& space,
                                unsigned long& error) = 0;
  // The system's text for a Win32 error number; empty when it has none.
  virtual std::string SystemMessage(unsigned long error) = 0;
};

enum class BoxIcon { Warning, Error, Information };

class ReadCheck {
 public:
  explicit ReadCheck(CheckFileSystem& fs);
  virtual ~ReadCheck() = default;
  ReadCheck(const ReadCheck&) = delete;
  ReadCheck& operator=(const ReadCheck&) = delete;

  // The "TEST CD" / "STOP" button: starts a check of the selected drive,
  // or asks the running one to stop.
  void TestCd();
  // Checks one folder; `path` ends in a backslash ("D:\" for a root).
  void CheckFolder(const std::string& path);
  // Shows the counters and lets pending messages run.
  void UpdateProgress();

  std::int64_t BytesChecked() const { return m_nBytesChecked; }
  bool Checking() const { return m_bChecking; }
  bool StopRequested() const { return m_bStopRequested; }
  bool NoErrors() const { return m_bNoErrors; }

 protected:
  // View hooks.
  virtual bool SelectedDrive(std::string& root) = 0;  // false: no selection
  virtual void ShowMessage(const std::string& text, const char* caption, BoxIcon icon) = 0;
  virtual std::string GetTotalText() = 0;
  virtual void SetTotalText(const std::string& text) = 0;
  virtual void SetCheckedText(const std::string& text) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetProgressRange(int upper) = 0;
  virtual void SetProgressPos(int pos) = 0;
  virtual std::string GetButtonCaption() = 0;
  virtual void SetButtonCaption(const std::string& text) = 0;
  virtual void ClearLog() = 0;
  virtual void AppendLog(const std::string& line) = 0;
  virtual void PumpMessages() = 0;

  std::int64_t m_nBytesChecked = 0;  // bytes read in the current check
  bool m_bStopRequested = false;
  bool m_bChecking = false;
  bool m_bNoErrors = true;  // no failure logged in the current check
  std::string m_strCurrentFile;

 private:
  void CheckFile(const std::string& path);
  void LogFailure(const std::string& what, const char* text);
  std::string ErrorMessage(unsigned long error);

  CheckFileSystem& fs_;
  std::vector<char> buffer_;  // the one chunk buffer of every folder level
  int progressShift_ = 0;
};

}  // namespace sorvent
