#pragma once
// TImageList: an owned Win32 image list of equal-sized images, filled from
// bitmap strips (one image after another, left to right).
#include <windows.h>
#include <commctrl.h>

#include "platform/vcl/Classes.h"

namespace vcl {

class TImageList : public TComponent {
 public:
  TImageList(TComponent* owner, int width = 16, int height = 16);
  ~TImageList() override;
  HIMAGELIST Handle() const { return list_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return ImageList_GetImageCount(list_); }
  // Adds every image of a strip; pixels of `mask` colour are transparent.
  // The bitmap is copied, the caller keeps it.
  int AddMasked(HBITMAP strip, COLORREF mask);
  // Loads a bitmap resource of this program and adds it as a strip.
  bool AddResource(const char* name, COLORREF mask);
  void Draw(HDC dc, int x, int y, int index, UINT style = ILD_TRANSPARENT) const;
  void Clear() { ImageList_RemoveAll(list_); }

 private:
  HIMAGELIST list_;
  int width_, height_;
};

}  // namespace vcl
