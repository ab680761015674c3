#include "space-analyser/engine/AtomicFile.h"

#include <cstdio>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

TAtomicFile::TAtomicFile(const std::string& target, TErrorText errorText, const char* tempPrefix)
    : target_(target), errorText_(std::move(errorText)) {
#ifdef _WIN32
  file_ = INVALID_HANDLE_VALUE;
  DWORD old = GetFileAttributesA(target.c_str());
  if (old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY))
    keep_ = old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                   FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                   FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  std::string dir = ".";
  std::size_t slash = target.find_last_of("\\/");
  if (slash != std::string::npos) dir = target.substr(0, slash + 1);
  char temp[MAX_PATH + 16];
  if (dir.size() > MAX_PATH - 14 || !GetTempFileNameA(dir.c_str(), tempPrefix, 0, temp))
    throw EEngineError(errorText_("create"));
  temp_ = temp;
  file_ =
      CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    std::string text = errorText_("create");
    DeleteFileA(temp);
    throw EEngineError(text);
  }
#else
  (void)tempPrefix;
  temp_ = target + ".XXXXXX";
  fd_ = mkstemp(&temp_[0]);
  if (fd_ < 0) throw EEngineError(errorText_("create"));
  struct stat old;
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
#endif
}

TAtomicFile::~TAtomicFile() {
  if (!committed_) Abandon();
}

void TAtomicFile::Write(const std::string& bytes) {
#ifdef _WIN32
  DWORD done = 0;
  if (!WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) ||
      done != bytes.size())
    Failed("write");
#else
  std::size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + off, bytes.size() - off);
    if (n <= 0) Failed("write");
    off += static_cast<std::size_t>(n);
  }
#endif
}

void TAtomicFile::Commit() {
#ifdef _WIN32
  if (!FlushFileBuffers(file_)) Failed("write");
  HANDLE f = file_;
  file_ = INVALID_HANDLE_VALUE;
  if (!CloseHandle(f)) Failed("write");
  if (keep_ != INVALID_FILE_ATTRIBUTES) {
    // Windows refuses to move over a read-only file; Wine's rename would not.
    if (keep_ & FILE_ATTRIBUTE_READONLY) {
      SetLastError(ERROR_ACCESS_DENIED);
      Failed("replace");
    }
    DWORD attrs = keep_ & ~FILE_ATTRIBUTE_READONLY;
    if (!SetFileAttributesA(temp_.c_str(), attrs ? attrs : FILE_ATTRIBUTE_NORMAL)) Failed("write");
  }
  if (!MoveFileExA(temp_.c_str(), target_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Failed("replace");
#else
  if (::fsync(fd_) != 0) Failed("write");
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Failed("write");
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) Failed("replace");
#endif
  committed_ = true;
}

void TAtomicFile::Failed(const char* verb) {
  std::string text = errorText_(verb);
  Abandon();
  committed_ = true;
  throw EEngineError(text);
}

void TAtomicFile::Abandon() {
#ifdef _WIN32
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  DeleteFileA(temp_.c_str());
#else
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
#endif
}
