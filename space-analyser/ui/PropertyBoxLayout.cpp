/*
 * Builds the controls the property dialogs share and places them by fixed pixel arithmetic. The
 * constructor must run first, because Row, Label and Line put their controls on the General tab it
 * creates. Callers choose each top themselves; nothing here stacks rows.
 */
#include "space-analyser/ui/PropertyBoxLayout.h"

namespace {
constexpr int kMargin = 8;
constexpr int kInnerWidth = 316;  // width of the tab's contents
}  // namespace

TPropertyBoxLayout::TPropertyBoxLayout(vcl::TForm* form, int width, int height) : Form(form) {
  form->SetBorderStyle(vcl::TBorderStyle::Dialog);
  form->SetPosition(vcl::TPosition::ScreenCenter);
  form->SetFont(vcl::TFont("MS Sans Serif", 11));
  form->SetClientSize(width, height);

  PageControl = new vcl::TPageControl(form, form);
  PageControl->SetName("PageControl");
  // The 33 leaves room for the 25-high button and a gap of 8: at height 395 the tabs end at 354
  // and the button starts at 362.
  PageControl->SetBounds(kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin - 33);
  General = new vcl::TTabSheet(PageControl, "General");

  FileImage = new vcl::TImage(form, General);
  FileImage->SetName("FileImage");
  FileImage->SetBounds(12, 10, 49, 49);
  FileImage->SetCenter(true);
  FileImage->SetTransparent(true);
  NameText = new vcl::TEdit(form, General);
  NameText->SetName("NameText");
  // The width is 316 - 92 + 12 = 236, so the box ends at 328, level with the bevel lines.
  NameText->SetBounds(kTextLeft, 27, kInnerWidth - kTextLeft + 12, 16);
  NameText->SetReadOnly(true);
  NameText->SetBorder(false);

  OKBtn = new vcl::TButton(form, form, "OK");
  OKBtn->SetName("OKBtn");
  OKBtn->SetBounds(width - kMargin - 75, height - kMargin - 25, 75, 25);
  OKBtn->SetDefault(true);
  // Being both default and cancel button, OK answers Enter and Esc alike.
  OKBtn->SetCancel(true);
  OKBtn->SetModalResult(vcl::mrOk);
}

vcl::TLabel* TPropertyBoxLayout::Label(const char* text, int top) {
  auto* label = new vcl::TLabel(Form, General, text);
  label->SetBounds(12, top, kTextLeft - 16, 16);
  return label;
}

vcl::TEdit* TPropertyBoxLayout::Row(const char* label, int top) {
  if (label && *label) Label(label, top);
  auto* text = new vcl::TEdit(Form, General);
  text->SetBounds(kTextLeft, top, kInnerWidth - kTextLeft + 12, 16);
  text->SetReadOnly(true);
  text->SetBorder(false);
  return text;
}

vcl::TBevel* TPropertyBoxLayout::Line(int top) {
  auto* bevel = new vcl::TBevel(Form, General);
  bevel->SetBounds(12, top, kInnerWidth, 2);
  return bevel;
}
