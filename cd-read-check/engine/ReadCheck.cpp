/*
 * Reads the files of a disc from end to end and logs those that cannot be opened or read, through
 * a file system interface and a set of display calls. TestCd measures the used space, sets the
 * progress scale and walks the tree through CheckFolder and CheckFile. After each successful read
 * UpdateProgress pumps messages, so a second click can re-enter TestCd while the first call is
 * still on the stack. The two calls communicate through m_bChecking and m_bStopRequested, which
 * the loops test before going on.
 */
#include "cd-read-check/engine/ReadCheck.h"

#include <climits>
#include <cstdint>

namespace sorvent {

// Codes outside the table give an empty text, so the log line then ends after "Error: ".
const char* OpenErrorText(int err) {
  switch (err) {
    case 2: return "No such file or directory";
    case 12: return "Invalid access code";
    case 13: return "Permission denied";
    case 24: return "Too many open files";
    default: return "";
  }
}

const char* ReadErrorText(int err) {
  switch (err) {
    case 9: return "Bad file number";
    case 13: return "Permission denied";
    default: return "";
  }
}

std::string KbText(std::int64_t kb) {
  // Own digits: no reliance on the run time's 64-bit printf formats.
  char digits[24];
  int n = 0;
  // Negating in unsigned arithmetic keeps the lowest 64-bit value defined. The digits come out
  // last first, and the loop runs at least once so that 0 gives "0 kB".
  std::uint64_t v = kb < 0 ? 0 - static_cast<std::uint64_t>(kb) : static_cast<std::uint64_t>(kb);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  std::string out;
  if (kb < 0) out += '-';
  while (n > 0) out += digits[--n];
  return out + " kB";
}

std::int64_t UsedKb(const DiskSpace& s) {
  if (s.freeClusters >= s.totalClusters) return 0;
  const std::uint64_t clusters = s.totalClusters - s.freeClusters;
  const std::uint64_t clusterBytes =
      static_cast<std::uint64_t>(s.sectorsPerCluster) * s.bytesPerSector;  // < 2^64
  // Caps the result when the byte count would not fit in 64 bits. Otherwise the product is formed
  // before dividing, so rounding happens once: 3 clusters of 512 bytes are 1536 bytes, or 1 kB.
  if (clusterBytes != 0 && clusters > UINT64_MAX / clusterBytes) return INT64_MAX / 1024;
  return static_cast<std::int64_t>(clusters * clusterBytes / 1024);
}

// Finds the smallest shift that fits the range into an int. For 3,000,000,000 kB it is 1, giving
// 1,500,000,000. Range and position must use the same shift, or the bar would show a wrong share.
int ProgressShift(std::int64_t rangeKb) {
  int shift = 0;
  while (shift < 62 && (rangeKb >> shift) > INT_MAX) ++shift;
  return shift;
}

int ProgressValue(std::int64_t kb, int shift) {
  if (kb <= 0) return 0;
  std::int64_t v = kb >> shift;
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

ReadCheck::ReadCheck(CheckFileSystem& fs) : fs_(fs), buffer_(kChunkBytes) {}

std::string ReadCheck::ErrorMessage(unsigned long error) {
  if (error == kErrorInvalidFunction) return "CD cannot be read!";
  if (error == kErrorNotReady) return "CD not in drive!";
  std::string text = fs_.SystemMessage(error);
  if (text.empty()) text = "Error " + std::to_string(error);
  return text;
}

void ReadCheck::TestCd() {
  std::string root;
  if (!SelectedDrive(root)) {
    ShowMessage("No drive selected!!", "Warning", BoxIcon::Warning);
    return;
  }
  DiskSpace space;
  unsigned long error = 0;
  if (!fs_.QueryDiskSpace(root, space, error)) {
    // A click on STOP stops even when the disc can no longer be measured
    // (it was ejected, say): the request must not be lost behind the box.
    if (m_bChecking) m_bStopRequested = true;
    ShowMessage(ErrorMessage(error), "Error", BoxIcon::Error);
    return;
  }
  std::int64_t usedKb = UsedKb(space);
  SetTotalText(KbText(usedKb));
  progressShift_ = ProgressShift(usedKb);
  SetProgressRange(ProgressValue(usedKb, progressShift_));
  SetProgressPos(0);

  if (m_bChecking) {
    // A click through the running check's message pump: ask it to stop.
    m_bStopRequested = true;
    return;
  }

  // Each check starts with an empty log, so its lines are the only ones.
  ClearLog();
  // Both flags are set before the walk starts, since a click during it relies on them to be taken
  // as a stop.
  m_bStopRequested = false;
  m_bChecking = true;
  m_bNoErrors = true;
  const std::string caption = GetButtonCaption();
  SetButtonCaption("STOP");
  m_nBytesChecked = 0;

  CheckFolder(root);

  m_bChecking = false;
  SetStatusText("");
  SetButtonCaption(caption);
  if (!m_bStopRequested) SetCheckedText(GetTotalText());
  if (m_bNoErrors) {
    AppendLog(m_bStopRequested ? "No error detected on checked part of CD!!"
                               : "No error detected on CD!!");
  }
  ShowMessage(m_bStopRequested ? "Check canceled" : "Check is complete!!!", "Information",
              BoxIcon::Information);
}

void ReadCheck::LogFailure(const std::string& what, const char* text) {
  AppendLog(what + " Error: " + text);
  m_bNoErrors = false;
}

// The path must end in a backslash, because the pattern and the entry names are appended directly.
// Subfolders are walked depth first, with this folder's find handle kept open until they are done.
void ReadCheck::CheckFolder(const std::string& path) {
  FindEntry entry;
  unsigned long error = 0;
  CheckFileSystem::FindHandle find = fs_.FindFirst(path + "*.*", entry, error);
  if (!find) {
    // An empty folder (a disc without files) is no failure; a folder that
    // cannot be listed is, or its files would pass unread as "no error".
    if (error != kErrorFileNotFound && error != kErrorNoMoreFiles)
      LogFailure(path, ErrorMessage(error).c_str());
    return;
  }
  for (;;) {
    // A stop raised deep in the tree ends the loop at each level in turn, so every open find
    // handle still gets closed.
    if (m_bStopRequested) break;
    // Following these two names would lead back to this folder or its parent and never end.
    if (entry.name != "." && entry.name != "..") {
      if (entry.folder) CheckFolder(path + entry.name + "\\");
      else CheckFile(path + entry.name);
    }
    if (!fs_.FindNext(find, entry, error)) {
      if (error != kErrorNoMoreFiles && !m_bStopRequested)
        LogFailure(path, ErrorMessage(error).c_str());
      break;
    }
  }
  fs_.FindClose(find);
}

void ReadCheck::CheckFile(const std::string& path) {
  int err = 0;
  int fd = fs_.Open(path, err);
  if (fd < 0) {
    LogFailure(path, OpenErrorText(err));
    return;
  }
  for (;;) {
    if (m_bStopRequested) break;
    int n = fs_.Read(fd, buffer_.data(), kChunkBytes, err);
    if (n < 0) {
      LogFailure(path, ReadErrorText(err));
      break;
    }
    // The final read of 0 bytes also passes through here, so even an empty file shows its name and
    // lets messages in once.
    m_nBytesChecked += n;
    m_strCurrentFile = path;
    UpdateProgress();
    if (n == 0) break;
  }
  fs_.Close(fd);
}

void ReadCheck::UpdateProgress() {
  std::int64_t kb = m_nBytesChecked / 1024;
  SetCheckedText(KbText(kb));
  SetStatusText(m_strCurrentFile);
  SetProgressPos(ProgressValue(kb, progressShift_));
  // Lets a click on STOP reach TestCd during the check; the caller sees the flag before its next
  // read.
  PumpMessages();
}

}  // namespace sorvent
