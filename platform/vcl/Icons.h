#pragma once
// TIcon: an owned icon handle (destroyed with the object), loaded from the
// program's resources or copied from another icon.
#include <windows.h>

namespace vcl {

class TIcon {
 public:
  TIcon() = default;
  ~TIcon() { Clear(); }
  TIcon(const TIcon&) = delete;
  TIcon& operator=(const TIcon&) = delete;

  HICON Handle() const { return handle_; }
  bool Empty() const { return handle_ == nullptr; }
  // Takes ownership of `icon`.
  void SetHandle(HICON icon);
  // Copies the other icon's picture (an empty icon empties this one).
  void Assign(const TIcon& other);
  // Loads an icon resource of the program at the given size (0: the
  // system's small or large size as `size` is 16 or 32). False if missing.
  bool LoadFromResource(int id, int size);
  void Clear();

 private:
  HICON handle_ = nullptr;
};

}  // namespace vcl
