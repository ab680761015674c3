/*
 * Wraps the system's BUTTON, STATIC, EDIT and COMBOBOX window classes as control objects. Each
 * constructor sets its default size before it creates the window. From then on check marks, list
 * entries and styles live in the window itself and are read or changed through messages and style
 * bits, so there is no second copy to keep in step. User actions come back as notification codes
 * in HandleCommand, which turns them into Click or an event handler and returns whether it took
 * the code. Buttons find their form through GetParentForm to register a role or pass on a modal
 * result.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Forms.h"

namespace vcl {

TForm* GetParentForm(TControl* c) {
  TControl* p = c;
  while (p && p->Parent()) p = p->Parent();
  // The cast of a null pointer is null too, so a null argument and a topmost ancestor that is no
  // form both give nullptr.
  return dynamic_cast<TForm*>(p);
}

TButton::TButton(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, parent) {
  width_ = 75;
  height_ = 25;
  CreateHandle("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, nullptr, caption.c_str());
}

void TButton::SetDefault(bool d) {
  SendMessageA(Handle(), BM_SETSTYLE, d ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  if (TForm* f = GetParentForm(this)) f->SetDefaultButton(d ? this : nullptr);
}

void TButton::SetCancel(bool c) {
  if (TForm* f = GetParentForm(this)) f->SetCancelButton(c ? this : nullptr);
}

void TButton::Click() {
  // The base click comes first, so a handler it runs has finished before the form gets its result.
  // modalResult_ is read only afterwards, so a handler may still change it.
  TWinControl::Click();
  if (modalResult_)
    if (TForm* f = GetParentForm(this)) f->SetModalResult(modalResult_);
}

bool TButton::HandleCommand(WORD code) {
  if (code != BN_CLICKED) return false;
  Click();
  return true;
}

TLabel::TLabel(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, parent) {
  width_ = 100;
  height_ = 13;
  CreateHandle("STATIC", SS_LEFT, 0, nullptr, caption.c_str());
}

void TLabel::SetWordWrap(bool w) {
  // SS_LEFT is zero, so wrapping is turned on by clearing the SS_LEFTNOWORDWRAP bits, not by
  // setting any.
  LONG s = GetWindowLongA(Handle(), GWL_STYLE) & ~(SS_LEFTNOWORDWRAP | SS_LEFT);
  SetWindowLongA(Handle(), GWL_STYLE, s | (w ? SS_LEFT : SS_LEFTNOWORDWRAP));
  Invalidate();
}

void TLabel::SetAlignment(int ssStyle) {
  LONG s = GetWindowLongA(Handle(), GWL_STYLE) & ~(SS_LEFT | SS_RIGHT | SS_CENTER);
  SetWindowLongA(Handle(), GWL_STYLE, s | ssStyle);
  Invalidate();
}

TEdit::TEdit(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  width_ = 121;
  height_ = 21;
  CreateHandle("EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

void TEdit::SetBorder(bool sunken) {
  LONG ex = GetWindowLongA(Handle(), GWL_EXSTYLE);
  ex = sunken ? (ex | WS_EX_CLIENTEDGE) : (ex & ~WS_EX_CLIENTEDGE);
  SetWindowLongA(Handle(), GWL_EXSTYLE, ex);
  // The system applies a changed frame style only after SWP_FRAMECHANGED. The other flags make it
  // ignore the zero position and size.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool TEdit::HandleCommand(WORD code) {
  if (code == EN_CHANGE && OnChange) OnChange();
  return code == EN_CHANGE;
}

TGroupBox::TGroupBox(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, parent) {
  width_ = 185;
  height_ = 105;
  // WS_EX_CONTROLPARENT lets Tab move on to the controls inside the box.
  CreateHandle("BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, nullptr,
               caption.c_str());
}

LRESULT TGroupBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(Handle(), &r);
    win32::Brush b(CreateSolidBrush(ColorToRGB(Color())));
    FillRect(reinterpret_cast<HDC>(wp), &r, b);
    // A nonzero result tells the system that the background is already erased.
    return 1;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

TComboBox::TComboBox(TComponent* owner, TWinControl* parent, TComboStyle style)
    : TWinControl(owner, parent) {
  width_ = 145;
  height_ = 200;  // with the drop-down list
  CreateHandle("COMBOBOX",
               (style == TComboStyle::DropDown ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST) |
                   WS_VSCROLL | WS_TABSTOP,
               0);
}

void TComboBox::AddItem(const std::string& s) {
  SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
}

void TComboBox::Clear() { SendMessageA(Handle(), CB_RESETCONTENT, 0, 0); }

int TComboBox::Count() const {
  return static_cast<int>(SendMessageA(Handle(), CB_GETCOUNT, 0, 0));
}

std::string TComboBox::Item(int i) const {
  LRESULT n = SendMessageA(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
  if (n == CB_ERR) return {};
  // The reported length leaves out the terminator that CB_GETLBTEXT writes. For "one" it is 3: the
  // buffer gets 4 characters and is cut back to 3 below.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  n = SendMessageA(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
  s.resize(n == CB_ERR ? 0 : static_cast<size_t>(n));
  return s;
}

int TComboBox::ItemIndex() const {
  return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int i) {
  // An index outside the list leaves no entry selected.
  if (i < 0 || i >= Count()) i = -1;
  // CB_SETCURSEL sends no CBN_SELCHANGE, so OnChange stays quiet; -1 clears the selection.
  SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

bool TComboBox::HandleCommand(WORD code) {
  if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && OnChange) OnChange();
  if (code == CBN_DROPDOWN && OnDropDown) OnDropDown();
  return true;
}

TCheckBox::TCheckBox(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, parent) {
  width_ = 97;
  height_ = 17;
  // An automatic check box flips its mark before it sends BN_CLICKED, so a click handler already
  // reads the new state from Checked.
  CreateHandle("BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, nullptr, caption.c_str());
}

bool TCheckBox::Checked() const {
  return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool c) {
  SendMessageA(Handle(), BM_SETCHECK, c ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TCheckBox::HandleCommand(WORD code) {
  if (code == BN_CLICKED) Click();
  return code == BN_CLICKED;
}

}  // namespace vcl
