#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside
// the target, which then takes the target's place with the old file's
// attributes (mode bits on POSIX); a read-only target is refused. On any failure the
// temporary file is removed, the target is left as it was, and EEngineError
// is thrown with the text the owner gives for the failing step ("create",
// "write" or "replace"; asked at once, so the system's last error still
// stands).
#include <functional>
#include <string>

#include "space-analyser/engine/EngineTypes.h"

class TAtomicFile {
 public:
  using TErrorText = std::function<std::string(const char* verb)>;
  TAtomicFile(const std::string& target, TErrorText errorText, const char* tempPrefix = "cdl");
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  void Write(const std::string& bytes);
  // Flushes, closes and moves the temporary file into the target's place.
  void Commit();

 private:
  [[noreturn]] void Failed(const char* verb);
  void Abandon();

  std::string target_;
  std::string temp_;
  TErrorText errorText_;
  bool committed_ = false;
#ifdef _WIN32
  void* file_;
  unsigned long keep_ = 0xFFFFFFFFul;  // the old target's attributes; none: all bits
#else
  int fd_ = -1;
#endif
};
