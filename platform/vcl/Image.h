#pragma once
// TImage: a window showing one picture, an icon or a bitmap, at its own size
// (centred in the control when Center is set) on the control's colour. A
// transparent bitmap leaves out the pixels of its bottom left pixel's
// colour. The control owns the picture it holds.
#include <windows.h>

#include <string>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Icons.h"
#include "platform/win32/GdiObjects.h"

namespace vcl {

class TImage : public TWinControl {
 public:
  TImage(TComponent* owner, TWinControl* parent);

  void SetCenter(bool c);
  void SetTransparent(bool t);

  // Takes ownership of `icon` (the previous picture is released).
  void SetIcon(HICON icon);
  // Loads a bitmap resource of the program by name; false (and no
  // picture) when it is missing.
  bool LoadBitmapResource(const std::string& name);
  // Loads an icon resource of the program at `size` pixels.
  bool LoadIconResource(int id, int size);
  void Clear();

  HICON IconHandle() const { return icon_.Handle(); }
  HBITMAP BitmapHandle() const { return bitmap_.get(); }
  // The resource name of the bitmap shown, empty for an icon or none.
  const std::string& BitmapName() const { return bitmapName_; }

 protected:
  void Paint(TCanvas& canvas) override;

 private:
  TIcon icon_;
  win32::Bitmap bitmap_;
  std::string bitmapName_;
  bool center_ = false;
  bool transparent_ = false;
};

}  // namespace vcl
