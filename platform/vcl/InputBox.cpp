/*
 * Shows a modal prompt without a dialog resource by writing the template into memory. InputQuery
 * lays out the header and four items, then runs the dialog with a BoxState pointing to a local
 * string. BoxProc fills the edit field from that string and writes the text back on OK. InputBox
 * wraps this and returns the text alone.
 */
#include "platform/vcl/InputBox.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/vcl/Forms.h"

namespace vcl {

namespace {
constexpr WORD kPromptId = 101, kEditId = 100;

// Builds an in-memory dialog template (DLGTEMPLATE with its items).
class TemplateWriter {
 public:
  void Word(WORD w) { data_.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  // A length of -1 makes the conversion count and write the terminator, which the template needs
  // after each string. If conversion fails, a lone zero is written, which reads as an empty
  // string.
  void Text(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> w(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w.data(), n);
    for (wchar_t c : w) Word(static_cast<WORD>(c));
  }
  // Each item must start on a DWORD boundary. After 33 WORDs one zero is added, so the item starts
  // at WORD 34.
  void Align() {
    if (data_.size() % 2) Word(0);
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls,
            const std::string& text) {
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    // 0xFFFF says that the next WORD is a predefined class atom and not the first character of a
    // class name.
    Word(0xFFFF);
    Word(cls);
    Text(text);
    Word(0);  // no creation data
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(data_.data()); }
  std::vector<WORD>& Data() { return data_; }

 private:
  std::vector<WORD> data_;  // WORD-aligned, DWORD alignment kept by Align()
};

struct BoxState {
  std::string* value;
};

INT_PTR CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      // Kept in the window so that WM_COMMAND can find the state later. It points into
      // InputQuery's stack frame, which outlasts the modal dialog.
      SetWindowLongPtrA(dlg, DWLP_USER, lp);
      auto* st = reinterpret_cast<BoxState*>(lp);
      HWND edit = GetDlgItem(dlg, kEditId);
      SetWindowTextA(edit, st->value->c_str());
      SendMessageA(edit, EM_SETSEL, 0, -1);
      // The box may come from a panel or icon that is not active: bring it forward.
      SetForegroundWindow(dlg);
      SetFocus(edit);
      return FALSE;  // focus set here
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        auto* st = reinterpret_cast<BoxState*>(GetWindowLongPtrA(dlg, DWLP_USER));
        HWND edit = GetDlgItem(dlg, kEditId);
        int n = GetWindowTextLengthA(edit);
        std::string s(static_cast<size_t>(n) + 1, '\0');
        n = GetWindowTextA(edit, s.data(), n + 1);
        s.resize(static_cast<size_t>(n > 0 ? n : 0));
        *st->value = s;
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      // Esc and the close box also arrive as IDCANCEL.
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}
}  // namespace

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  TemplateWriter t;
  // DLGTEMPLATE: style, extended style, item count, x, y, cx, cy.
  t.Dword(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.Dword(0);
  // The item count must match the number of Item calls below.
  t.Word(4);
  t.Word(0);
  t.Word(0);
  t.Word(180);
  t.Word(62);
  t.Word(0);  // no menu
  t.Word(0);  // standard dialog class
  t.Text(caption);
  // Point size and face name are present because the style has DS_SETFONT.
  t.Word(8);
  t.Text("MS Sans Serif");
  t.Item(SS_LEFT | SS_NOPREFIX, 6, 6, 168, 9, kPromptId, 0x0082, prompt);
  t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 18, 168, 12, kEditId, 0x0081, "");
  t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 68, 40, 50, 14, IDOK, 0x0080, "OK");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 124, 40, 50, 14, IDCANCEL, 0x0080, "Cancel");

  HWND owner = GetActiveWindow();
  if (!owner && Application)
    owner = Application->MainForm() ? Application->MainForm()->Handle() : Application->Handle();
  // The dialog edits a copy, so `value` stays untouched unless OK is pressed.
  std::string answer = value;
  BoxState st{&answer};
  INT_PTR r = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.Get(), owner, &BoxProc,
                                      reinterpret_cast<LPARAM>(&st));
  if (r != IDOK) return false;
  value = answer;
  return true;
}

std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& defaultText) {
  std::string v = defaultText;
  // The result can be ignored: on Cancel `v` still holds the default.
  InputQuery(caption, prompt, v);
  return v;
}

}  // namespace vcl
