#include "platform/vcl/Dialogs.h"

#include <commdlg.h>

#include <vector>

#include "platform/vcl/Forms.h"

namespace vcl {

HWND DialogOwner() {
  HWND w = GetActiveWindow();
  if (!w && Application && Application->MainForm()) w = Application->MainForm()->Handle();
  return w;
}

namespace {
void CALLBACK HelpCallback(LPHELPINFO info) {
  if (Application) Application->HelpContext(static_cast<int>(info->dwContextId));
}
}  // namespace

int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons, int helpContext) {
  UINT style = 0;
  const char* caption = "";
  switch (type) {
    case TMsgDlgType::Warning: style = MB_ICONWARNING; caption = "Warning"; break;
    case TMsgDlgType::Error: style = MB_ICONERROR; caption = "Error"; break;
    case TMsgDlgType::Information: style = MB_ICONINFORMATION; caption = "Information"; break;
    case TMsgDlgType::Confirmation: style = MB_ICONQUESTION; caption = "Confirm"; break;
  }
  switch (buttons & 0xFF) {
    case mbOKCancel: style |= MB_OKCANCEL; break;
    case mbYesNo: style |= MB_YESNO; break;
    case mbYesNoCancel: style |= MB_YESNOCANCEL; break;
    default: style |= MB_OK; break;
  }
  MSGBOXPARAMSA p{};
  p.cbSize = sizeof p;
  p.hwndOwner = DialogOwner();
  p.hInstance = GetModuleHandleA(nullptr);
  p.lpszText = text.c_str();
  p.lpszCaption = caption;
  p.dwStyle = style | MB_TASKMODAL;
  if (buttons & mbHelp) {
    p.dwStyle |= MB_HELP;
    p.dwContextHelpId = static_cast<DWORD_PTR>(helpContext);
    p.lpfnMsgBoxCallback = HelpCallback;
  }
  return MessageBoxIndirectA(&p);
}

void ShowMessage(const std::string& text) {
  MessageDlg(text, TMsgDlgType::Information, mbOK);
}

bool TFileDialog::ConfirmReplace(const std::string& fileName) {
  const std::string text = fileName + " already exists.\nDo you want to replace it?";
  HWND owner = running_ ? running_ : DialogOwner();
  return MessageBoxA(owner, text.c_str(), title_.empty() ? "Save As" : title_.c_str(),
                     MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// The explorer dialog's hook: the child dialog it makes for us hears the
// confirmation (CDN_FILEOK) and can refuse it, which keeps the dialog open.
UINT_PTR CALLBACK TFileDialog::Hook(HWND child, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* ofn = reinterpret_cast<OPENFILENAMEA*>(lp);
    SetWindowLongPtrA(child, GWLP_USERDATA, ofn->lCustData);
    return 0;
  }
  if (msg != WM_NOTIFY) return 0;
  auto* note = reinterpret_cast<OFNOTIFYA*>(lp);
  auto* self = reinterpret_cast<TFileDialog*>(GetWindowLongPtrA(child, GWLP_USERDATA));
  if (!self || note->hdr.code != CDN_FILEOK || !self->OnCanClose) return 0;
  self->running_ = GetParent(child);
  self->fileName_ = note->lpOFN->lpstrFile;
  self->filterIndex_ = static_cast<int>(note->lpOFN->nFilterIndex);
  const bool close = self->OnCanClose();
  self->running_ = nullptr;
  SetWindowLongPtrA(child, DWLP_MSGRESULT, close ? 0 : 1);
  return close ? 0 : 1;
}

bool TFileDialog::Run(bool save) {
  std::string filter = filter_;
  for (char& c : filter)
    if (c == '|') c = '\0';
  filter.push_back('\0');
  filter.push_back('\0');
  std::vector<char> buf(32768, '\0');
  fileName_.copy(buf.data(), std::min(fileName_.size(), buf.size() - 1));
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = DialogOwner();
  ofn.lpstrFilter = filter_.empty() ? nullptr : filter.data();
  ofn.nFilterIndex = static_cast<DWORD>(filterIndex_);
  ofn.lpstrFile = buf.data();
  ofn.nMaxFile = static_cast<DWORD>(buf.size());
  ofn.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
  ofn.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
  // The current folder stays as it was: no scan path may depend on it.
  ofn.Flags = flags_ | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (OnCanClose) {
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = Hook;
    ofn.lCustData = reinterpret_cast<LPARAM>(this);
  }
  // A refused choice passes through the fields; a cancel leaves them.
  const std::string offered = fileName_;
  const int offeredFilter = filterIndex_;
  BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  if (!ok) {
    fileName_ = offered;
    filterIndex_ = offeredFilter;
    return false;
  }
  fileName_ = buf.data();
  filterIndex_ = static_cast<int>(ofn.nFilterIndex);
  return true;
}

}  // namespace vcl
