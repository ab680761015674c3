#pragma once
// TAboutBox: the panel's small borderless about box, created hidden with the
// panel and shown without being modal. A press on it or the loss of
// activation hides it; its two link fields open the author's e-mail address
// and web address with the programs Windows associates with them.
#include <windows.h>

#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicControls.h"
#include "platform/vcl/StdCtrls.h"

namespace lumibar {

// A read-only, borderless edit shown as a link (hand cursor).
class TLinkField : public vcl::TEdit {
 public:
  TLinkField(vcl::TComponent* owner, vcl::TWinControl* parent);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

class TAboutBox : public vcl::TForm {
 public:
  explicit TAboutBox(vcl::TComponent* owner);
  ~TAboutBox() override;

  // Opens a text with the shell; tests may replace it to watch the calls.
  using ShellOpenFn = void (*)(const std::string& target);
  static ShellOpenFn ShellOpen;

  vcl::TGraphicPanel *Panel2, *Panel1;
  vcl::TGraphicImage* Image1;
  vcl::TGraphicLabel *Label6, *Label5, *Label7, *Label8, *Notice, *Comments;
  TLinkField *EmailQV, *Edit1;

  void Panel2MouseDown(vcl::TMouseButton, vcl::TShiftState, int, int);
  void FormDeactivate();
  void EmailQVDblClick();
  void Edit1DblClick();
  void LinkMouseDown(TLinkField* field);
  void LinkMouseUp(TLinkField* field);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void HideBox();
};

extern TAboutBox* AboutBox;

}  // namespace lumibar
