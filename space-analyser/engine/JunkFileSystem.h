#pragma once
// The clean-up walk's file system on Win32: listings by FindFirstFileW (the
// UTF-16 names as they stand, so no name is changed by a code page) through
// "\\?\" paths, so a folder "jobs." is listed itself and not its namesake
// "jobs"; the Recycle Bin by one shell operation per file naming exactly that
// file, once a lookup has found it spelt as listed (a name the plain path
// rules would change, "a.log." or "b.log ", goes only where the shell takes
// "\\?\" paths: under Wine; elsewhere it stays).
// A file the Recycle Bin cannot take (no bin on the volume, too large for
// it) makes the shell ask before destroying it; that question, and any
// other box the shell opens for the file, is answered "no", so the file
// stays and Recycle says so; a file no longer there is Gone. Windows build
// only.
#include "space-analyser/engine/JunkList.h"

class TWin32JunkFileSystem : public TJunkFileSystem {
 public:
  // `owner`: the window (HWND) the shell's boxes belong to, or null.
  explicit TWin32JunkFileSystem(void* owner = nullptr) : owner_(owner) {}
  bool List(const std::u16string& folder, const std::u16string& pattern,
            std::vector<TJunkEntry>& entries) override;
  bool IsFolder(const std::u16string& path) override;
  TRecycleResult Recycle(const std::u16string& path, std::size_t listedFrom) override;
  // The written root, or the folder the system names as the volume's
  // mount point when that is longer (a volume mounted on a folder).
  std::size_t VolumeRootLength(const std::u16string& path) override;
  // Boxes the shell opened (and that were answered "no") in this object's life.
  int ShellQuestions() const { return questions_; }

 private:
  void* owner_;
  int questions_ = 0;
};
