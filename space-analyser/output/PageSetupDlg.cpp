#include "space-analyser/output/PageSetupDlg.h"

#include <cmath>
#include <cstdio>

#include "platform/vcl/Dialogs.h"
#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/shell/SettingsStore.h"

TPageSetupDlg* PageSetupDlg = nullptr;

namespace {
constexpr const char* kSection = "PageSetup";

vcl::TFloatSpinEdit* Spin(vcl::TForm* form, vcl::TWinControl* parent, const char* label, int left,
                          int top, double step, const char* name) {
  auto* l = new vcl::TLabel(form, parent, label);
  l->SetBounds(left, top + 4, 56, 13);
  auto* e = new vcl::TFloatSpinEdit(form, parent);
  e->SetName(name);
  e->SetBounds(left + 60, top, 80, 21);
  e->SetRange(0.0, 1000.0);
  e->SetIncrement(step);
  e->SetValue(0.0);
  return e;
}

// Text of the store as a number; either decimal separator is taken, so a
// change of locale keeps the values readable.
double MarginValue(const std::string& text) {
  double v = 0;
  if (!vcl::TFloatSpinEdit::Parse(text, v)) throw vcl::Exception("'" + text + "' is not a valid floating point value");
  return v;
}
}  // namespace

TPageSetupDlg::TPageSetupDlg(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("PageSetupDlg");
  SetCaption("Page Setup");
  SetBorderStyle(vcl::TBorderStyle::Dialog);
  SetPosition(vcl::TPosition::ScreenCenter);
  SetClientSize(416, 327);

  MarginsGroup = new vcl::TGroupBox(this, this, "&Margins (Inches)");
  MarginsGroup->SetBounds(8, 8, 400, 84);
  LeftEdit = Spin(this, MarginsGroup, "&Left:", 12, 20, 0.2, "LeftEdit");
  RightEdit = Spin(this, MarginsGroup, "&Right:", 212, 20, 0.2, "RightEdit");
  TopEdit = Spin(this, MarginsGroup, "&Top:", 12, 52, 0.2, "TopEdit");
  BottomEdit = Spin(this, MarginsGroup, "&Bottom:", 212, 52, 0.2, "BottomEdit");

  FontGroup = new vcl::TGroupBox(this, this, "&Font");
  FontGroup->SetBounds(8, 100, 400, 184);
  ChangeBtn = new vcl::TButton(this, FontGroup, "&Change");
  ChangeBtn->SetName("ChangeBtn");
  ChangeBtn->SetBounds(12, 20, 75, 25);
  ChangeBtn->OnClick = [this] { ChangeBtnClick(); };
  Example = new vcl::TRichEdit(this, FontGroup);
  Example->SetName("Example");
  Example->SetBounds(100, 20, 288, 120);
  Example->SetReadOnly(true);
  auto* spacing = new vcl::TLabel(this, FontGroup, "Line &Spacing (pts):");
  spacing->SetBounds(100, 152, 110, 13);
  LineSpacing = new vcl::TSpinEdit(this, FontGroup);
  LineSpacing->SetName("LineSpacing");
  LineSpacing->SetBounds(212, 148, 80, 21);
  LineSpacing->SetRange(0.0, 1000.0);
  LineSpacing->SetIncrement(1.0);
  LineSpacing->SetValue(0.0);

  FontDialog = new vcl::TFontDialog(this);
  vcl::TFont& f = FontDialog->Font();
  f.SetName("MS Sans Serif");
  f.SetSize(8);
  f.SetColor(vcl::clWindowText);
  f.SetCharset(DEFAULT_CHARSET);
  f.SetStyle(0);

  OKBtn = new vcl::TButton(this, this, "OK");
  OKBtn->SetBounds(252, 294, 75, 25);
  OKBtn->SetDefault(true);
  OKBtn->SetModalResult(vcl::mrOk);
  OKBtn->OnClick = [this] { OKBtnClick(); };
  CancelBtn = new vcl::TButton(this, this, "Cancel");
  CancelBtn->SetBounds(333, 294, 75, 25);
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(vcl::mrCancel);

  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormActivate(); };
}

std::string TPageSetupDlg::MarginText(double inches) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", inches);
  std::string s = buf;
  std::size_t dot = s.find('.');
  if (dot != std::string::npos) s.replace(dot, 1, FormatSettings().DecimalSeparator);
  return s;
}

void TPageSetupDlg::FormCreate() {
  for (vcl::TFloatSpinEdit* e : {LeftEdit, RightEdit, TopEdit, BottomEdit}) e->SetValue(0.0);
  // A value that cannot be read ends the reading; what was read stays.
  try {
    TvtnRegIniFile store;
    TopEdit->SetValue(MarginValue(store.ReadString(kSection, "Top", "0.0")));
    BottomEdit->SetValue(MarginValue(store.ReadString(kSection, "Bottom", "0.0")));
    LeftEdit->SetValue(MarginValue(store.ReadString(kSection, "Left", "0.0")));
    RightEdit->SetValue(MarginValue(store.ReadString(kSection, "Right", "0.0")));
    LineSpacing->SetValue(store.ReadInteger(kSection, "Space", 0));
    vcl::TFont font = FontDialog->Font();
    store.ReadFont(kSection, "Font", font);
    FontDialog->Font() = font;
  } catch (const std::exception&) {
  }
  ShowExample();
}

void TPageSetupDlg::FormActivate() { ShowExample(); }

void TPageSetupDlg::ChangeBtnClick() {
  if (FontDialog->Execute()) ShowExample();
}

void TPageSetupDlg::ShowExample() {
  const vcl::TFont& f = FontDialog->Font();
  Example->Clear();
  Example->SetTextAttributes(f);
  char size[32];
  std::snprintf(size, sizeof size, " %dpts", std::abs(f.Size()));
  Example->SetText(f.Name() + size);
}

void TPageSetupDlg::OKBtnClick() {
  try {
    TvtnRegIniFile store;
    store.WriteString(kSection, "Top", MarginText(TopEdit->Value()));
    store.WriteString(kSection, "Bottom", MarginText(BottomEdit->Value()));
    store.WriteString(kSection, "Left", MarginText(LeftEdit->Value()));
    store.WriteString(kSection, "Right", MarginText(RightEdit->Value()));
    store.WriteInteger(kSection, "Space", LineSpacing->IntValue());
    store.WriteFont(kSection, "Font", FontDialog->Font());
  } catch (const std::exception& e) {
    vcl::MessageDlg(e.what(), vcl::TMsgDlgType::Error, vcl::mbOK);
  }
}
