#pragma once
// The system's font, print and printer setup dialogs. The print dialogs
// choose the printer and its settings for Printer(); the font dialog edits
// its Font (screen fonts, with effects and colour).
#include <windows.h>

#include <string>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

class TFontDialog : public TComponent {
 public:
  explicit TFontDialog(TComponent* owner) : TComponent(owner) {}
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  // Runs the dialog; true (and Font changed) when the user chose OK.
  bool Execute();

 private:
  TFont font_;
};

class TPrintDialog : public TComponent {
 public:
  explicit TPrintDialog(TComponent* owner) : TComponent(owner) {}
  // Runs the dialog on Printer()'s settings; true when the user chose
  // Print, and Printer() then uses the chosen printer and settings.
  virtual bool Execute();

 protected:
  bool Run(DWORD flags);
};

class TPrinterSetupDialog : public TPrintDialog {
 public:
  using TPrintDialog::TPrintDialog;
  bool Execute() override { return Run(PD_PRINTSETUP); }
};

}  // namespace vcl
