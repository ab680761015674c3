/*
 * Holds either an icon or a bitmap and paints it unscaled. The loading methods call Clear first,
 * so the two kinds never coexist and a failed load leaves the control empty. Paint measures the
 * picture, works out its corner and then draws it, testing for an icon before a bitmap.
 */
#include "platform/vcl/Image.h"

namespace vcl {

TImage::TImage(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  width_ = 105;
  height_ = 105;
  CreateHandle(nullptr, 0, 0);
}

void TImage::SetCenter(bool c) {
  center_ = c;
  Invalidate();
}

void TImage::SetTransparent(bool t) {
  transparent_ = t;
  Invalidate();
}

void TImage::Clear() {
  icon_.Clear();
  bitmap_.reset();
  bitmapName_.clear();
  Invalidate();
}

void TImage::SetIcon(HICON icon) {
  Clear();
  icon_.SetHandle(icon);
}

bool TImage::LoadIconResource(int id, int size) {
  Clear();
  return icon_.LoadFromResource(id, size);
}

bool TImage::LoadBitmapResource(const std::string& name) {
  Clear();
  auto* bmp = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bmp) return false;
  bitmap_.reset(bmp);
  bitmapName_ = name;
  return true;
}

void TImage::Paint(TCanvas& canvas) {
  HDC dc = canvas.Handle();
  int w = 0, h = 0;
  if (!icon_.Empty()) {
    ICONINFO info{};
    if (GetIconInfo(icon_.Handle(), &info)) {
      BITMAP bm{};
      GetObjectA(info.hbmMask, sizeof bm, &bm);
      w = bm.bmWidth;
      // An icon without a colour bitmap stacks two masks in one, so a 32 by 64 mask means a 32
      // pixel high icon.
      h = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
      // GetIconInfo creates both bitmaps for the caller, so each paint would leak them without
      // this.
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
    }
  } else if (bitmap_) {
    BITMAP bm{};
    GetObjectA(bitmap_.get(), sizeof bm, &bm);
    w = bm.bmWidth;
    h = bm.bmHeight;
  }
  int x = center_ ? (ClientWidth() - w) / 2 : 0;
  int y = center_ ? (ClientHeight() - h) / 2 : 0;
  if (!icon_.Empty()) {
    DrawIconEx(dc, x, y, icon_.Handle(), w, h, 0, nullptr, DI_NORMAL);
  } else if (bitmap_) {
    win32::MemoryDC mem(dc);
    win32::SelectGuard sel(mem, bitmap_.get());
    if (transparent_)
      TransparentBlt(dc, x, y, w, h, mem, 0, 0, w, h, GetPixel(mem, 0, h - 1));
    else
      BitBlt(dc, x, y, w, h, mem, 0, 0, SRCCOPY);
  }
}

}  // namespace vcl
