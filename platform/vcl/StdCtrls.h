#pragma once
// Standard controls: TButton (default, cancel, modal result), TLabel,
// TEdit, TGroupBox (a container), TComboBox (drop-down with an edit field or
// pick-only list; OnChange runs for the user's changes only) and TCheckBox.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

namespace vcl {

class TForm;
// The form a control sits on, or nullptr.
TForm* GetParentForm(TControl* c);

class TButton : public TWinControl {
 public:
  TButton(TComponent* owner, TWinControl* parent, const std::string& caption = "");
  // Enter clicks the default button, Esc the cancel button.
  void SetDefault(bool d);
  void SetCancel(bool c);
  // A click sets the form's modal result to this (mrNone: nothing).
  void SetModalResult(int r) { modalResult_ = r; }
  void Click() override;

 protected:
  bool HandleCommand(WORD code) override;

 private:
  int modalResult_ = 0;
};

class TLabel : public TWinControl {
 public:
  TLabel(TComponent* owner, TWinControl* parent, const std::string& caption = "");
  void SetWordWrap(bool w);
  void SetAlignment(int ssStyle);  // SS_LEFT, SS_RIGHT, SS_CENTER
};

class TEdit : public TWinControl {
 public:
  TEdit(TComponent* owner, TWinControl* parent);
  void SetReadOnly(bool r) { SendMessageA(Handle(), EM_SETREADONLY, r, 0); }
  // A sunken border (the default) or none. A read-only edit is drawn on
  // the button-face colour, so a borderless one reads as selectable text.
  void SetBorder(bool sunken);
  void SelectAll() { SendMessageA(Handle(), EM_SETSEL, 0, -1); }
  TNotifyEvent OnChange;

 protected:
  bool HandleCommand(WORD code) override;
};

class TGroupBox : public TWinControl {
 public:
  TGroupBox(TComponent* owner, TWinControl* parent, const std::string& caption = "");

 protected:
  // The system's group box paints only its frame: the layer fills the rest,
  // which its parent (clipping its children) leaves alone.
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

enum class TComboStyle { DropDown, DropDownList };

class TComboBox : public TWinControl {
 public:
  TComboBox(TComponent* owner, TWinControl* parent, TComboStyle style = TComboStyle::DropDown);
  void AddItem(const std::string& s);
  void Clear();
  int Count() const;
  std::string Item(int i) const;
  // -1 when nothing is selected. Setting it runs no OnChange.
  int ItemIndex() const;
  void SetItemIndex(int i);
  // Runs for a choice in the list and for typing in the edit field.
  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;

 protected:
  bool HandleCommand(WORD code) override;
};

class TCheckBox : public TWinControl {
 public:
  TCheckBox(TComponent* owner, TWinControl* parent, const std::string& caption = "");
  bool Checked() const;
  void SetChecked(bool c);

 protected:
  bool HandleCommand(WORD code) override;
};

}  // namespace vcl
