#pragma once
// The page setup dialog: margins in inches, the printer font and the extra
// line spacing, kept in the section "PageSetup" of the registry store. One
// instance lives for the whole run; the values are read when it is created
// and stored by OK. Printing takes what its controls hold.
#include <windows.h>
// The system's page setup call is not used here; its macro would take the
// dialog's name.
#include <commdlg.h>
#undef PageSetupDlg

#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/PrintDialogs.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/RxCtrls.h"
#include "platform/vcl/StdCtrls.h"

class TPageSetupDlg : public vcl::TForm {
 public:
  explicit TPageSetupDlg(vcl::TComponent* owner);

  vcl::TGroupBox* MarginsGroup;
  vcl::TFloatSpinEdit *LeftEdit, *RightEdit, *TopEdit, *BottomEdit;  // inches
  vcl::TGroupBox* FontGroup;
  vcl::TButton* ChangeBtn;
  vcl::TRichEdit* Example;
  vcl::TSpinEdit* LineSpacing;       // points
  vcl::TFontDialog* FontDialog;      // its font is the printer font
  vcl::TButton* OKBtn;
  vcl::TButton* CancelBtn;

  void FormCreate();
  void FormActivate();
  void ChangeBtnClick();
  void OKBtnClick();
  void ShowExample();

  // A margin as stored: the number in the user's format ("0.6", "1,5").
  static std::string MarginText(double inches);
};

extern TPageSetupDlg* PageSetupDlg;
