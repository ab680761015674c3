#pragma once
// Message dialogs (error, information, warning, confirmation) on the
// system's message box, and the file open and save dialogs.
#include <windows.h>

#include <functional>
#include <string>

#include "platform/vcl/Classes.h"

namespace vcl {

enum class TMsgDlgType { Warning, Error, Information, Confirmation };
// Button sets; mbHelp adds a Help button (with a help context).
enum TMsgDlgButtons : unsigned {
  mbOK = 1, mbOKCancel = 2, mbYesNo = 3, mbYesNoCancel = 4, mbHelp = 0x100
};

// Shows the box owned by the active window of the program (or the main
// form); the caption is the kind's name ("Error", "Information",
// "Warning", "Confirm"). Returns mrOk, mrCancel, mrYes or mrNo. With mbHelp,
// the Help button opens the application's help file at `helpContext`.
int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons, int helpContext = 0);
// The owner of the program's dialogs: the active window, or the main form.
HWND DialogOwner();
// An information box with an OK button.
void ShowMessage(const std::string& text);

class TFileDialog : public TComponent {
 public:
  explicit TFileDialog(TComponent* owner) : TComponent(owner) {}
  // "Text files (*.txt)|*.txt|All files (*.*)|*.*"
  void SetFilter(const std::string& f) { filter_ = f; }
  void SetDefaultExt(const std::string& e) { defaultExt_ = e; }
  void SetTitle(const std::string& t) { title_ = t; }
  void SetFileName(const std::string& f) { fileName_ = f; }
  const std::string& FileName() const { return fileName_; }
  void SetOptions(DWORD ofnFlags) { flags_ = ofnFlags; }
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int i) { filterIndex_ = i; }
  // Runs the dialog; true when the user chose a file.
  virtual bool Execute() = 0;

  // Runs when the user confirms a name, before the dialog closes; while it
  // runs FileName() and FilterIndex() give that choice. False keeps the
  // dialog open for another choice. Unset: every choice closes it.
  std::function<bool()> OnCanClose;
  // The question asked before an existing file is replaced, owned by the
  // dialog while it runs and titled like it: true when the user answers Yes.
  bool ConfirmReplace(const std::string& fileName);

 protected:
  bool Run(bool save);
  std::string filter_, defaultExt_, title_, fileName_;
  DWORD flags_ = 0;
  int filterIndex_ = 1;

 private:
  static UINT_PTR CALLBACK Hook(HWND child, UINT msg, WPARAM wp, LPARAM lp);
  HWND running_ = nullptr;  // the dialog window while it runs
};

class TOpenDialog : public TFileDialog {
 public:
  using TFileDialog::TFileDialog;
  bool Execute() override { return Run(false); }
};

class TSaveDialog : public TFileDialog {
 public:
  using TFileDialog::TFileDialog;
  bool Execute() override { return Run(true); }
};

}  // namespace vcl
