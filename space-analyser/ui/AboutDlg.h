#pragma once
// The About box: the program's picture, title and version, a notice naming
// the maker, and the maker's e-mail and web addresses. Title, Version,
// Email and URL are filled by the main window before each showing.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/StdCtrls.h"

class TAboutDlg : public vcl::TForm {
 public:
  explicit TAboutDlg(vcl::TComponent* owner);

  vcl::TImage* ProgramIcon;
  vcl::TLabel *Title, *Version, *Notice, *ContactLine, *Email, *URL;
  vcl::TButton* OKBtn;
};

extern TAboutDlg* AboutDlg;
