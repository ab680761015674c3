#pragma once
// The common look of the Properties and Scan Properties boxes: a fixed
// dialog centred on the screen, one tab "General" holding a 49 x 49 picture
// with the name beside it and rows of a label and a read-only borderless
// text box on the button-face colour, separated by bevel lines, and "OK" at
// the bottom right.
#include <string>

#include "platform/vcl/Bevel.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/StdCtrls.h"

struct TPropertyBoxLayout {
  // Lays out `form` with a client area of `width` x `height`.
  TPropertyBoxLayout(vcl::TForm* form, int width, int height);

  // A row at `top` of the tab: its label (none when empty) and text box.
  vcl::TEdit* Row(const char* label, int top);
  // A bevel line across the tab at `top`.
  vcl::TBevel* Line(int top);
  // A label at the row position (for rows whose content is not text).
  vcl::TLabel* Label(const char* text, int top);

  vcl::TForm* Form;
  vcl::TPageControl* PageControl;
  vcl::TTabSheet* General;
  vcl::TImage* FileImage;
  vcl::TEdit* NameText;
  vcl::TButton* OKBtn;

  static constexpr int kTextLeft = 92;  // left edge of the rows' text boxes
};
