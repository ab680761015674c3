#include "space-analyser/ui/AboutDlg.h"

TAboutDlg* AboutDlg = nullptr;

TAboutDlg::TAboutDlg(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("AboutDlg");
  SetCaption("About");
  SetBorderStyle(vcl::TBorderStyle::Dialog);
  SetBorderIcons(false);
  SetPosition(vcl::TPosition::ScreenCenter);
  SetFont(vcl::TFont("MS Sans Serif", 11));
  SetClientSize(295, 198);

  ProgramIcon = new vcl::TImage(this, this);
  ProgramIcon->SetName("ProgramIcon");
  ProgramIcon->SetBounds(12, 12, 32, 32);
  ProgramIcon->LoadIconResource(1, 32);
  auto label = [this](const char* name, const char* text, int left, int top, int width) {
    auto* l = new vcl::TLabel(this, this, text);
    l->SetName(name);
    l->SetBounds(left, top, width, 16);
    return l;
  };
  Title = label("Title", "", 60, 14, 223);
  Version = label("Version", "", 60, 32, 223);
  Notice = label("Notice", "Copyright (C) 2026 the Disk Suite developers", 12, 64, 271);
  ContactLine = label("ContactLine", "Send comments and questions to:", 12, 90, 271);
  Email = label("Email", "", 28, 110, 255);
  URL = label("URL", "", 28, 128, 255);
  OKBtn = new vcl::TButton(this, this, "OK");
  OKBtn->SetName("OKBtn");
  OKBtn->SetBounds(208, 165, 75, 25);
  OKBtn->SetDefault(true);
  OKBtn->SetCancel(true);
  OKBtn->SetModalResult(vcl::mrOk);
  SetActiveControl(OKBtn);
}
