/*
 * Wraps a Win32 image list that lives exactly as long as its TImageList.
 */
#include "platform/vcl/ImgList.h"

namespace vcl {

TImageList::TImageList(TComponent* owner, int width, int height)
    : TComponent(owner), width_(width), height_(height) {
  // Starts with room for 16 images and grows by 16.
  list_ = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 16, 16);
}

TImageList::~TImageList() {
  if (list_) ImageList_Destroy(list_);
}

int TImageList::AddMasked(HBITMAP strip, COLORREF mask) {
  return ImageList_AddMasked(list_, strip, mask);
}

bool TImageList::AddResource(const char* name, COLORREF mask) {
  HBITMAP bmp = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bmp) return false;
  // The list copies the pixels, so the bitmap can go whatever the result; -1 means the add failed.
  int r = AddMasked(bmp, mask);
  DeleteObject(bmp);
  return r >= 0;
}

void TImageList::Draw(HDC dc, int x, int y, int index, UINT style) const {
  ImageList_Draw(list_, index, dc, x, y, style);
}

}  // namespace vcl
