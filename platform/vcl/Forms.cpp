#include "platform/vcl/Forms.h"

#include <algorithm>

#include "platform/vcl/Menus.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {
struct ModalCtx {
  HWND self;
  std::vector<HWND>* list;
};
BOOL CALLBACK DisableOthers(HWND w, LPARAM lp) {
  auto* c = reinterpret_cast<ModalCtx*>(lp);
  if (w != c->self && IsWindowVisible(w) && IsWindowEnabled(w)) {
    EnableWindow(w, FALSE);
    c->list->push_back(w);
  }
  return TRUE;
}

DWORD FrameStyle(TBorderStyle b) {
  switch (b) {
    case TBorderStyle::Sizeable: return WS_OVERLAPPEDWINDOW;
    case TBorderStyle::Dialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU;
    case TBorderStyle::Single: return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case TBorderStyle::None: return WS_POPUP;
    case TBorderStyle::ToolWindow: return WS_POPUP | WS_CAPTION | WS_SYSMENU;
    case TBorderStyle::SizeToolWin: return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  }
  return WS_OVERLAPPEDWINDOW;
}
DWORD FrameExStyle(TBorderStyle b) {
  switch (b) {
    case TBorderStyle::Dialog: return WS_EX_DLGMODALFRAME;
    case TBorderStyle::ToolWindow:
    case TBorderStyle::SizeToolWin: return WS_EX_TOOLWINDOW;
    default: return 0;
  }
}
}  // namespace

// ---- TForm -------------------------------------------------------------------

TForm::TForm(TComponent* owner) : TWinControl(owner, nullptr) {
  TControl::SetVisible(false);
  left_ = CW_USEDEFAULT;
  top_ = CW_USEDEFAULT;
  width_ = 400;
  height_ = 300;
  // The first form of the program is the main form: it alone has a taskbar
  // button; later forms belong to it.
  HWND ownerWnd = nullptr;
  taskbar_ = !Application || !Application->MainForm();
  if (Application) {
    ownerWnd = Application->MainForm() ? Application->MainForm()->Handle() : Application->Handle();
  }
  Font() = TFont("MS Sans Serif", 11);
  CreateHandle(nullptr, FrameStyle(border_) | WS_CLIPCHILDREN,
               FrameExStyle(border_) | WS_EX_CONTROLPARENT | (taskbar_ ? WS_EX_APPWINDOW : 0),
               ownerWnd);
}

TForm::~TForm() {
  if (OnDestroy) OnDestroy();
  if (menu_) menu_->SetWindow(nullptr);
  if (Handle()) {
    ::SetMenu(Handle(), nullptr);  // the menu belongs to its TMainMenu
    DestroyWindow(Handle());
  }
}

void TForm::ApplyFrame() {
  DWORD style = (GetWindowLongA(Handle(), GWL_STYLE) & (WS_VISIBLE | WS_CLIPCHILDREN | WS_DISABLED)) |
                FrameStyle(border_);
  if (!borderIcons_) style &= ~static_cast<DWORD>(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  if (!minimizeBox_) style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
  DWORD ex = FrameExStyle(border_) | WS_EX_CONTROLPARENT | (taskbar_ ? WS_EX_APPWINDOW : 0) |
             (stayOnTop_ ? WS_EX_TOPMOST : 0);
  SetWindowLongA(Handle(), GWL_STYLE, static_cast<LONG>(style));
  SetWindowLongA(Handle(), GWL_EXSTYLE, static_cast<LONG>(ex));
  SetWindowPos(Handle(), stayOnTop_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TForm::SetBorderStyle(TBorderStyle b) {
  border_ = b;
  ApplyFrame();
}

void TForm::SetBorderIcons(bool shown) {
  borderIcons_ = shown;
  ApplyFrame();
}

void TForm::SetMinimizeBox(bool shown) {
  minimizeBox_ = shown;
  ApplyFrame();
}

void TForm::SetStayOnTop(bool top) {
  stayOnTop_ = top;
  ApplyFrame();
}

void TForm::SetTaskbarButton(bool b) {
  taskbar_ = b;
  bool wasVisible = IsWindowVisible(Handle());
  // The shell reads the taskbar style only when a window is shown.
  if (wasVisible) ShowWindow(Handle(), SW_HIDE);
  ApplyFrame();
  if (wasVisible) ShowWindow(Handle(), SW_SHOWNA);
}

TWindowState TForm::WindowState() const {
  if (IsIconic(Handle())) return TWindowState::Minimized;
  if (IsZoomed(Handle())) return TWindowState::Maximized;
  return TWindowState::Normal;
}

void TForm::SetWindowState(TWindowState s) {
  int cmd = s == TWindowState::Maximized ? SW_MAXIMIZE
            : s == TWindowState::Minimized ? SW_MINIMIZE : SW_RESTORE;
  if (IsWindowVisible(Handle()))
    ShowWindow(Handle(), cmd);
  else
    pendingState_ = s;  // applied by the next Show
}

void TForm::SetMenu(TMainMenu* m) {
  if (menu_) menu_->SetWindow(nullptr);
  menu_ = m;
  ::SetMenu(Handle(), m ? m->Handle() : nullptr);
  if (m) m->SetWindow(Handle());
}

void TForm::AddStateHooks(std::function<void()> beforeShow, std::function<void()> onClose) {
  if (beforeShow) beforeShow_.push_back(std::move(beforeShow));
  if (onClose) onCloseHooks_.push_back(std::move(onClose));
}

void TForm::CenterOnScreen() {
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT r;
  GetWindowRect(Handle(), &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  SetBounds(work.left + (work.right - work.left - w) / 2, work.top + (work.bottom - work.top - h) / 2,
            w, h);
}

void TForm::DoShow() {
  // A stored placement (restored by the hooks) wins over the centring.
  if (position_ == TPosition::ScreenCenter) CenterOnScreen();
  for (auto& h : beforeShow_) h();
  if (OnShow) OnShow();
}

void TForm::Show() {
  if (!IsWindowVisible(Handle())) {
    DoShow();
    TControl::SetVisible(true);
    ShowWindow(Handle(), pendingState_ == TWindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    pendingState_ = TWindowState::Normal;
  }
  SetForegroundWindow(Handle());
  UpdateWindow(Handle());
}

void TForm::Hide() {
  if (!IsWindowVisible(Handle())) return;
  ShowWindow(Handle(), SW_HIDE);
  TControl::SetVisible(false);
  if (OnHide) OnHide();
}

bool TForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(can);
  return can;
}

void TForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(action);
  if (action != TCloseAction::None)
    for (auto& h : onCloseHooks_) h();
}

void TForm::Close() {
  if (modal_) {
    if (!modalResult_) modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::Hide;
  DoClose(action);
  if (action == TCloseAction::None) return;
  if (Application && Application->MainForm() == this) {
    Hide();
    Application->Terminate();
    return;
  }
  if (action == TCloseAction::Minimize)
    ShowWindow(Handle(), SW_MINIMIZE);
  else
    Hide();
}

int TForm::ShowModal() {
  // Every other window of the thread is disabled for the modal run.
  std::vector<HWND> disabled;
  ModalCtx ctx{Handle(), &disabled};
  EnumThreadWindows(GetCurrentThreadId(), DisableOthers, reinterpret_cast<LPARAM>(&ctx));
  HWND before = GetActiveWindow();
  modal_ = true;
  modalResult_ = 0;
  Show();
  while (true) {
    if (Application->Terminated()) {
      modalResult_ = mrCancel;
      break;
    }
    Application->HandleMessage();
    if (modalResult_) {
      if (!CloseQuery()) {
        modalResult_ = 0;
        continue;
      }
      TCloseAction action = TCloseAction::Hide;
      DoClose(action);
      if (action == TCloseAction::None) {
        modalResult_ = 0;
        continue;
      }
      break;
    }
  }
  for (HWND w : disabled)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  if (before && IsWindow(before)) SetActiveWindow(before);
  ShowWindow(Handle(), SW_HIDE);
  TControl::SetVisible(false);
  modal_ = false;
  return modalResult_;
}

TWinControl* TForm::ActiveControl() const {
  HWND f = GetFocus();
  if (f && IsChild(Handle(), f)) return FindControl(f);
  return FindControl(lastFocus_);
}

void TForm::SetActiveControl(TWinControl* c) {
  if (!c) return;
  lastFocus_ = c->Handle();
  if (IsWindowVisible(Handle())) c->SetFocus();
}

bool TForm::IsShortCut(TShortCut sc) {
  // The focused control's popup menu first (its enabling is that of its
  // last opening), then the menu bar with its opening handlers.
  for (TWinControl* c = FindControl(GetFocus()); c && c != this; c = c->Parent()) {
    if (c->PopupMenu() && c->Enabled() && c->PopupMenu()->IsShortCut(sc, false)) return true;
  }
  return menu_ && menu_->IsShortCut(sc, true);
}

bool TForm::HandleMenuCommand(UINT id) {
  if (TMenuItem* item = TMenuItem::FromCommand(id)) {
    if (item->IsEffectivelyEnabled()) item->Click();
    return true;
  }
  if (id == IDCANCEL) {
    if (cancelButton_ && cancelButton_->Enabled())
      cancelButton_->Click();
    else if (modal_)
      modalResult_ = mrCancel;
    return true;
  }
  if (defaultButton_ && (id == IDOK || static_cast<int>(id) == defaultButton_->ControlId())) {
    if (defaultButton_->Enabled()) defaultButton_->Click();
    return true;
  }
  return false;
}

LRESULT TForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      Close();
      return 0;
    case WM_QUERYENDSESSION:
      return CloseQuery() ? TRUE : FALSE;
    case WM_ENDSESSION:
      if (wp && Application && Application->MainForm() == this) {
        TCloseAction action = TCloseAction::Hide;
        DoClose(action);
      }
      return 0;
    case DM_GETDEFID:
      if (defaultButton_) return MAKELONG(defaultButton_->ControlId(), DC_HASDEFID);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(Handle(), f)) lastFocus_ = f;
      } else {
        if (lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_) &&
            IsWindowEnabled(lastFocus_)) {
          ::SetFocus(lastFocus_);
        } else if (HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE)) {
          ::SetFocus(first);
        }
        return 0;
      }
      break;
    case WM_INITMENUPOPUP:
      if (TMenuItem* item = TMenuItem::FromHandle(reinterpret_cast<HMENU>(wp)))
        if (item->Parent()) item->Click();  // the entry's opening handler
      return 0;
    case WM_MENUSELECT: {
      if (!Application) break;
      UINT flags = HIWORD(wp);
      if (flags == 0xFFFF && lp == 0) {
        Application->SetHint("");
      } else {
        TMenuItem* item = nullptr;
        if (flags & MF_POPUP)
          item = TMenuItem::FromHandle(GetSubMenu(reinterpret_cast<HMENU>(lp), LOWORD(wp)));
        else
          item = TMenuItem::FromCommand(LOWORD(wp));
        Application->SetHint(item ? GetLongHint(item->Hint()) : "");
      }
      return 0;
    }
    case WM_SIZE: {
      LRESULT r = TWinControl::WndProc(msg, wp, lp);
      if (OnResize) OnResize();
      return r;
    }
    default:
      break;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

// ---- TApplication --------------------------------------------------------------

namespace {
const char* const kAppClass = "VclApplication";

// The application's hidden window owns a context menu shown for no window
// of the layer: it measures and draws the menu's drawn entries.
LRESULT CALLBACK AppWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MEASUREITEM:
      if (TMenuItem::MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lp))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (TMenuItem::DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lp))) return TRUE;
      break;
    case WM_MENUCHAR: {
      LRESULT result = 0;
      if (TMenuItem::MenuChar(reinterpret_cast<HMENU>(lp), LOWORD(wp), result)) return result;
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(wnd, msg, wp, lp);
}
}  // namespace

TApplication::TApplication() {
  Application = this;
  InitControls();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = AppWndProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kAppClass;
  RegisterClassExA(&wc);
  handle_ = CreateWindowExA(WS_EX_TOOLWINDOW, kAppClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
}

TApplication::~TApplication() {
  DestroyForms();
  if (handle_) DestroyWindow(handle_);
  if (Application == this) Application = nullptr;
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    TForm* f = forms_.back();
    forms_.pop_back();
    if (f == mainForm_) mainForm_ = nullptr;
    delete f;
  }
  mainForm_ = nullptr;
}

void TApplication::SetMainForm(TForm* f) { mainForm_ = f; }

void TApplication::SetTitle(const std::string& t) {
  title_ = t;
  SetWindowTextA(handle_, t.c_str());
}

bool TApplication::HelpCommand(UINT command, ULONG_PTR data) {
  std::string file = helpFile_;
  if (file.empty()) return false;
  // A bare name means the file beside the program, not in the current folder.
  if (file.find('\\') == std::string::npos && file.find(':') == std::string::npos) {
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string dir(exe, n);
    auto p = dir.find_last_of('\\');
    if (p != std::string::npos) file = dir.substr(0, p + 1) + file;
  }
  HWND owner = mainForm_ ? mainForm_->Handle() : handle_;
  return WinHelpA(owner, file.c_str(), command, data) != FALSE;
}

void TApplication::SetHint(const std::string& h) {
  if (h == hint_) return;
  hint_ = h;
  if (OnHint) OnHint();
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::TrackHint(MSG& msg) {
  if (msg.message != WM_MOUSEMOVE) return;
  if (msg.hwnd == hintWnd_) return;
  hintWnd_ = msg.hwnd;
  TWinControl* c = TWinControl::FindControl(msg.hwnd);
  SetHint(c ? GetLongHint(c->Hint()) : "");
}

bool TApplication::IsKeyMessage(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(root));
  if (!form) return false;
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
    WORD key = static_cast<WORD>(msg.wParam);
    if (key != VK_CONTROL && key != VK_SHIFT && key != VK_MENU &&
        form->IsShortCut(ShortCutFromKey(key)))
      return true;
  }
  // Alt+letter of a tab caption: tab controls have no mnemonics of their own.
  if (msg.message == WM_SYSCHAR && form->DialogChar(static_cast<char>(msg.wParam))) return true;
  return IsDialogMessageA(root, &msg) != FALSE;
}

void TApplication::ProcessOne(MSG& msg) {
  TrackHint(msg);
  if (IsKeyMessage(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

void TApplication::HandleMessage() {
  MSG msg;
  BOOL r = GetMessageA(&msg, nullptr, 0, 0);
  if (r == 0 || r == -1) {
    terminated_ = true;
    return;
  }
  ProcessOne(msg);
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      terminated_ = true;
      PostQuitMessage(static_cast<int>(msg.wParam));  // kept for the main loop
      return;
    }
    ProcessOne(msg);
  }
}

void TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  while (!terminated_) HandleMessage();
}

}  // namespace vcl
