/*
 * Swaps the icon handle a TIcon owns, with loading and copying both ending in SetHandle.
 */
#include "platform/vcl/Icons.h"

namespace vcl {

void TIcon::SetHandle(HICON icon) {
  // Setting the handle already held must stop here, or Clear would destroy the icon being kept.
  if (icon == handle_) return;
  Clear();
  handle_ = icon;
}

void TIcon::Assign(const TIcon& other) {
  if (&other == this) return;
  SetHandle(other.handle_ ? CopyIcon(other.handle_) : nullptr);
}

bool TIcon::LoadFromResource(int id, int size) {
  HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                                             IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  if (!icon) return false;
  SetHandle(icon);
  return true;
}

void TIcon::Clear() {
  if (handle_) DestroyIcon(handle_);
  handle_ = nullptr;
}

}  // namespace vcl
