#pragma once
// Forms and the application object.
// TForm: a top-level window, shown normally or modally, sizeable, dialog,
// borderless or tool-window framed, optionally stay-on-top, with a menu bar,
// OnCreate/OnShow/OnClose/OnCloseQuery (also for the end of the session).
// TApplication: title, help file, hint, the message loop with shortcut and
// dialog-key handling, ProcessMessages, and a hidden owner window that owns
// the forms which should have no taskbar button.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

namespace vcl {

class TMainMenu;

enum class TBorderStyle { Sizeable, Dialog, Single, None, ToolWindow, SizeToolWin };
enum class TPosition { Designed, ScreenCenter, MainFormCenter };
enum class TWindowState { Normal, Minimized, Maximized };
enum class TCloseAction { None, Hide, Free, Minimize };

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  TBorderStyle BorderStyle() const { return border_; }
  void SetBorderStyle(TBorderStyle b);
  void SetStayOnTop(bool top);
  // The caption bar's buttons (system menu, close box); default shown.
  void SetBorderIcons(bool shown);
  // The caption bar's minimise box, where the border style has one; default shown.
  void SetMinimizeBox(bool shown);
  bool StayOnTop() const { return stayOnTop_; }
  // No taskbar button of its own (the form is owned by the application's
  // hidden window). Default: only the main form has a button.
  void SetTaskbarButton(bool b);
  void SetPosition(TPosition p) { position_ = p; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState s);

  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* m);

  // Shows the form (OnShow runs first); Hide hides it.
  void Show();
  void Hide();
  // Runs the form modally: other windows of the thread are disabled until
  // ModalResult is set (by a button, Close or Esc). Returns the result.
  int ShowModal();
  bool Modal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int r) { modalResult_ = r; }
  // Asks OnCloseQuery, then runs OnClose and acts on its action.
  void Close();
  // OnCloseQuery (true = may close).
  bool CloseQuery();

  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* c);
  // The default and the cancel button (Enter, Esc).
  void SetDefaultButton(TWinControl* b) { defaultButton_ = b; }
  void SetCancelButton(TWinControl* b) { cancelButton_ = b; }

  // Menu shortcuts: the focused control's popup menu, then the menu bar.
  bool IsShortCut(TShortCut sc);

  // Runs the OnCreate handler (TApplication::CreateForm calls it).
  void DoCreate() {
    if (OnCreate) OnCreate();
  }

  // Hooks of components that keep form state (placement storage): run
  // before OnShow on every showing, and when the form closes.
  void AddStateHooks(std::function<void()> beforeShow, std::function<void()> onClose);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnResize;
  TNotifyEvent OnDestroy;
  std::function<void(TCloseAction&)> OnClose;
  std::function<void(bool&)> OnCloseQuery;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool HandleMenuCommand(UINT id) override;
  void ApplyFrame();

 private:
  void DoShow();
  void DoClose(TCloseAction& action);
  void CenterOnScreen();

  TBorderStyle border_ = TBorderStyle::Sizeable;
  TPosition position_ = TPosition::Designed;
  bool stayOnTop_ = false;
  bool borderIcons_ = true;
  bool minimizeBox_ = true;
  bool modal_ = false;
  bool taskbar_ = false;
  TWindowState pendingState_ = TWindowState::Normal;
  int modalResult_ = 0;
  TMainMenu* menu_ = nullptr;
  TWinControl* defaultButton_ = nullptr;
  TWinControl* cancelButton_ = nullptr;
  HWND lastFocus_ = nullptr;
  std::vector<std::function<void()>> beforeShow_, onCloseHooks_;
};

class TApplication {
 public:
  TApplication();
  ~TApplication();

  void Initialize() {}
  // Creates a form of type T, stores it in `ref`, runs its OnCreate. The
  // first form created becomes the main form.
  template <typename T>
  void CreateForm(T*& ref) {
    ref = new T(nullptr);
    if (!mainForm_) SetMainForm(ref);
    forms_.push_back(ref);
    ref->DoCreate();
  }
  // Shows the main form and runs the message loop until the program ends.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Runs every waiting message; a quit message is kept for the main loop.
  void ProcessMessages();
  // Waits for one message and runs it.
  void HandleMessage();
  // Deletes the forms (in reverse creation order).
  void DestroyForms();

  TForm* MainForm() const { return mainForm_; }
  void SetMainForm(TForm* f);
  HWND Handle() const { return handle_; }

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& t);
  const std::string& HelpFile() const { return helpFile_; }
  void SetHelpFile(const std::string& f) { helpFile_ = f; }
  // Windows Help on the help file; false when it could not be started.
  bool HelpCommand(UINT command, ULONG_PTR data);
  bool HelpContext(int context) { return HelpCommand(HELP_CONTEXT, static_cast<ULONG_PTR>(context)); }

  const std::string& Hint() const { return hint_; }
  // Sets the current hint and runs OnHint when it changed.
  void SetHint(const std::string& h);
  TNotifyEvent OnHint;
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool s) { showHint_ = s; }

  // Runs a message through the layer's keyboard and hint handling, then
  // dispatches it. Exposed for nested loops (modal forms).
  void ProcessOne(MSG& msg);

 private:
  bool IsKeyMessage(MSG& msg);
  void TrackHint(MSG& msg);

  HWND handle_ = nullptr;
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> forms_;
  std::string title_;
  std::string helpFile_;
  std::string hint_;
  bool showHint_ = true;
  bool terminated_ = false;
  HWND hintWnd_ = nullptr;
};

// The one application object (created by the program before its forms).
extern TApplication* Application;

}  // namespace vcl
