#pragma once
// Files written whole or not at all: the bytes go to a temporary file beside
// the target, which takes the target's place only on Commit. On any failure,
// or when the object goes without a commit, the temporary file is removed and
// the target is left as it was. Failures throw EEngineError with the
// system's text. Platform-free (Win32 calls in the windows build).
#include <string>

#include "space-analyser/engine/EngineTypes.h"

// "Cannot <verb> file "<name>". <system text of the last error>"
std::string OpenErrorText(const std::string& fileName, const char* verb);

class AtomicFile {
 public:
  explicit AtomicFile(const std::string& target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(const std::string& bytes);
  void Commit();
  // The temporary file's name (written to until Commit).
  const std::string& TempName() const { return temp_; }

 private:
  [[noreturn]] void Failed(const char* verb);
  void Abandon();

  std::string target_;
  std::string temp_;
  bool committed_ = false;
#ifdef _WIN32
  void* file_;
#else
  int fd_ = -1;
#endif
};
