#pragma once
// A rich edit control (the system's RichEdit 2.0) with one character format
// for all its text.
#include <windows.h>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

class TRichEdit : public TWinControl {
 public:
  TRichEdit(TComponent* owner, TWinControl* parent);
  void SetReadOnly(bool r) { SendMessageA(Handle(), EM_SETREADONLY, r, 0); }
  void Clear() { SetText(""); }
  // Font, size in points, style, colour and character set for the text
  // written from now on and for all the text there is.
  void SetTextAttributes(const TFont& font);
};

}  // namespace vcl
