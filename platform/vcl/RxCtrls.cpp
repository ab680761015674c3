/*
 * Builds composite controls from standard ones and keeps a form's state in an ini file. In the
 * spin edits the text is the working value: Value() parses it on each read, and SetValue() writes
 * it back through ValueText(), which TSpinEdit overrides to show whole numbers. The directory edit
 * pairs a text field with a button that opens the folder dialog. TFormStorage registers hooks on
 * its form, through which Save() and Restore() are run.
 */
#include "platform/vcl/RxCtrls.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Registry.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

// ---- TFloatSpinEdit ---------------------------------------------------------------

TFloatSpinEdit::TFloatSpinEdit(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  width_ = 121;
  height_ = 21;
  CreateHandle(nullptr, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  // The edit and the up-down are children of this control's window, so that window has to exist
  // first.
  edit_ = new TEdit(this, this);
  updown_ = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, 0, 0, 16, 21,
                            Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  // The limits of the value are min_ and max_, not this range. A minimum below the maximum makes
  // the up arrow report a positive step.
  SendMessageA(updown_, UDM_SETRANGE32, static_cast<WPARAM>(-1000000), 1000000);
  RegisterNotifySource(updown_, this);
  BoundsChanged();
}

HWND TFloatSpinEdit::EditHandle() const { return edit_->Handle(); }

void TFloatSpinEdit::BoundsChanged() {
  // A resize before the edit exists has nothing to lay out; the constructor calls this again at
  // its end.
  if (!edit_) return;
  int ud = 17;
  // At the default width of 121 the edit gets 104 pixels and the up-down the remaining 17.
  edit_->SetBounds(0, 0, std::max(0, width_ - ud), height_);
  SetWindowPos(updown_, nullptr, std::max(0, width_ - ud), 0, ud, height_, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string TFloatSpinEdit::Format(double v) {
  char buf[64];
  // Six decimals are written, then trailing zeros trimmed: 1.5 becomes "1.500000" and then "1.5",
  // while 10 ends as "10.0".
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  // Keep at least one decimal: "10.0", "1.5".
  while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  return s;
}

bool TFloatSpinEdit::Parse(const std::string& text, double& v) {
  std::string s = text;
  // A comma is accepted as the decimal sign, so "1,5" reads as 1.5, but "1,234.5" gets two points
  // and fails.
  std::replace(s.begin(), s.end(), ',', '.');
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return false;
  s = s.substr(a);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // This keeps out forms strtod would accept, such as "1e5", "0x10" and "inf".
  if (s.empty() || s.find_first_not_of("0123456789.-+") != std::string::npos) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  // The whole text must be used: "1-2" stops at the second sign and fails, although v was already
  // set to 1. Use v only when the result is true.
  return end && *end == '\0' && std::isfinite(v);
}

double TFloatSpinEdit::Value() const {
  double v;
  // While the text is unreadable, for example empty during typing, the last good number stands in.
  if (Parse(edit_->Text(), v)) last_ = v;
  // std::clamp requires ordered bounds, which the inner max ensures. Only the result is limited:
  // with a range of 0 to 100, a typed 150 reads as 100 while the edit still shows 150.
  return std::clamp(last_, min_, std::max(min_, max_));
}

void TFloatSpinEdit::SetValue(double v) {
  if (max_ > min_) v = std::clamp(v, min_, max_);
  last_ = v;
  edit_->SetText(ValueText(v));
}

void TFloatSpinEdit::SetRange(double min, double max) {
  // The text is not rewritten here; the new limits take effect at the next Value() or SetValue().
  min_ = min;
  max_ = max;
}

void TFloatSpinEdit::SetEnabled(bool e) {
  TWinControl::SetEnabled(e);
  // The children are separate windows, so each is switched along with this one.
  edit_->SetEnabled(e);
  EnableWindow(updown_, e);
}

// The up-down reports to its parent, this control's own window: it steps
// the value and keeps its own position unchanged.
bool TFloatSpinEdit::HandleNotify(NMHDR* hdr, LRESULT& result) {
  if (hdr->code != UDN_DELTAPOS) return false;
  auto* nm = reinterpret_cast<NMUPDOWN*>(hdr);
  // The step starts from the text as it stands: 1.5 with an increment of 0.5 and one step up gives
  // 2.0.
  SetValue(Value() + nm->iDelta * increment_);
  // A nonzero result tells the up-down to refuse its own position change.
  result = 1;
  return true;
}

// ---- TSpinEdit ----------------------------------------------------------------------

int TSpinEdit::IntValue() const { return static_cast<int>(std::nearbyint(Value())); }

void TSpinEdit::SetIntValue(long long v) { SetValue(static_cast<double>(v)); }

std::string TSpinEdit::ValueText(double v) const {
  char buf[32];
  // Rounds the same way as IntValue(), so text and number agree; by default halves go to the even
  // side, 2.5 to "2" and 3.5 to "4".
  std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(v));
  return buf;
}

// ---- TDirectoryEdit -------------------------------------------------------------------

TDirectoryEdit::TDirectoryEdit(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  width_ = 121;
  height_ = 21;
  CreateHandle(nullptr, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  edit_ = new TEdit(this, this);
  button_ = new TButton(this, this, "...");
  button_->OnClick = [this] { Browse(); };
  BoundsChanged();
}

HWND TDirectoryEdit::EditHandle() const { return edit_->Handle(); }
HWND TDirectoryEdit::ButtonHandle() const { return button_->Handle(); }
std::string TDirectoryEdit::Text() const { return edit_->Text(); }
void TDirectoryEdit::SetText(const std::string& t) { edit_->SetText(t); }

void TDirectoryEdit::BoundsChanged() {
  if (!edit_ || !button_) return;
  // The button is square with a gap of 2 pixels: at 121 by 21 the edit is 98 wide and the button
  // starts at 100.
  int b = height_;
  edit_->SetBounds(0, 0, std::max(0, width_ - b - 2), height_);
  button_->SetBounds(std::max(0, width_ - b), 0, b, height_);
}

namespace {
int CALLBACK BrowseProc(HWND wnd, UINT msg, LPARAM, LPARAM data) {
  // The selection can be set only once the dialog exists. TRUE says that data is a path string,
  // not an item list.
  if (msg == BFFM_INITIALIZED && data) SendMessageA(wnd, BFFM_SETSELECTIONA, TRUE, data);
  return 0;
}
}  // namespace

bool TDirectoryEdit::Browse() {
  // The dialog gets a pointer into this string, so it must live until the dialog has closed.
  std::string start = Text();
  char path[MAX_PATH] = {};
  BROWSEINFOA bi{};
  bi.hwndOwner = GetAncestor(Handle(), GA_ROOT);
  bi.pszDisplayName = path;
  bi.lpszTitle = DialogText.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  bi.lpfn = BrowseProc;
  bi.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  // The new dialog style needs COM on this thread.
  HRESULT co = CoInitialize(nullptr);
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderA(&bi);
  bool ok = false;
  // Null means the user cancelled, and the text stays as it was.
  if (pidl) {
    if (SHGetPathFromIDListA(pidl, path)) {
      SetText(path);
      ok = true;
    }
    CoTaskMemFree(pidl);
  }
  // A successful CoInitialize, even on a thread already initialised, needs its matching call; a
  // failed one must not have it.
  if (SUCCEEDED(co)) CoUninitialize();
  return ok;
}

// ---- TFormStorage ----------------------------------------------------------------------

TFormStorage::TFormStorage(TForm* form, const std::string& iniFile, const std::string& section)
    : TComponent(form), form_(form), iniFile_(iniFile), section_(section) {
  // The hooks capture this object, so it must live for as long as the form may call them.
  form->AddStateHooks([this] { Restore(); }, [this] { Save(); });
}

std::string TFormStorage::DefaultIniFileName() {
  char exe[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  // Folder and extension are stripped: "C:\Apps\Demo.exe" gives "Demo.INI".
  std::string name(exe, n);
  auto slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  auto dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  return name + ".INI";
}

void TFormStorage::AddProperty(const std::string& key, std::function<std::string()> get,
                               std::function<void(const std::string&)> set) {
  props_.push_back({key, std::move(get), std::move(set)});
}

void TFormStorage::Save() {
  // Failures to write (a read-only Windows folder) are not the user's
  // concern: the state is simply not kept.
  try {
    TIniFile ini(iniFile_);
    WINDOWPLACEMENT wp{sizeof wp};
    GetWindowPlacement(form_->Handle(), &wp);
    int state = IsZoomed(form_->Handle()) ? 2 : IsIconic(form_->Handle()) ? 1 : 0;
    // This is the restored rectangle even while the window is maximized or minimized, so its
    // normal size is not lost.
    RECT r = wp.rcNormalPosition;
    ini.WriteInteger(section_, "State", state);
    ini.WriteInteger(section_, "Left", r.left);
    ini.WriteInteger(section_, "Top", r.top);
    if (storeSize_) {
      ini.WriteInteger(section_, "Width", r.right - r.left);
      ini.WriteInteger(section_, "Height", r.bottom - r.top);
    }
    TWinControl* active = form_->ActiveControl();
    ini.WriteString(section_, "ActiveControl", active ? active->Name() : "");
    for (const Prop& p : props_) ini.WriteString(section_, p.key, p.get());
  } catch (const Exception&) {
  }
}

void TFormStorage::Restore() {
  TIniFile ini(iniFile_);
  // "Left" is written by every complete save, so its absence means nothing was stored, and the
  // form keeps its initial state.
  if (!ini.ValueExists(section_, "Left")) return;
  int left = ini.ReadInteger(section_, "Left", form_->Left());
  int top = ini.ReadInteger(section_, "Top", form_->Top());
  int width = storeSize_ ? ini.ReadInteger(section_, "Width", form_->Width()) : form_->Width();
  int height = storeSize_ ? ini.ReadInteger(section_, "Height", form_->Height()) : form_->Height();
  // A stored placement off every screen comes back on the primary one.
  RECT want{left, top, left + std::max(width, 50), top + std::max(height, 30)};
  // Null only when the rectangle touches no monitor; a partly visible window keeps its place.
  if (!MonitorFromRect(&want, MONITOR_DEFAULTTONULL)) {
    left = 0;
    top = 0;
  }
  form_->SetBounds(left, top, std::max(width, 50), std::max(height, 30));
  int state = ini.ReadInteger(section_, "State", 0);
  // Maximized after the bounds are set, so they remain the size to return to. A form saved
  // minimized (1) comes back normal.
  if (state == 2) form_->SetWindowState(TWindowState::Maximized);
  for (const Prop& p : props_)
    if (ini.ValueExists(section_, p.key)) p.set(ini.ReadString(section_, p.key, ""));
  std::string active = ini.ReadString(section_, "ActiveControl", "");
  if (!active.empty())
    if (auto* c = dynamic_cast<TWinControl*>(form_->FindComponent(active)))
      form_->SetActiveControl(c);
}

}  // namespace vcl
