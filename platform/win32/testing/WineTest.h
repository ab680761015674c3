#pragma once
// Helpers for tests that drive real windows in-process under Wine.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace wintest {

// Runs every pending message of this thread.
void PumpMessages();
// Pumps messages (sleeping briefly between rounds) for `ms` milliseconds.
void PumpFor(DWORD ms);
// Pumps until `done()` is true or `timeoutMs` passes; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// Types `key` as the user does (SendInput, to the window with the focus),
// with the keys of `held` (VK_CONTROL, VK_SHIFT, ...) held down around it.
void PressKey(WORD key, std::initializer_list<WORD> held = {});

// Text of a window or control (whole, UTF-8).
std::string WindowText(HWND wnd);
std::string DlgItemText(HWND dlg, int id);

// Catches the message boxes (and any other #32770 dialog that is not in
// `ignore`) that this thread shows while the catcher lives. A dialog under
// test activates while it is created, so create it before the catcher or
// Ignore() it at once. Records each
// box's caption and text and closes it with the next queued answer
// (IDOK when none is queued). Optionally runs `onShow` inside the box's modal
// loop before answering.
class MessageBoxCatcher {
 public:
  struct Box {
    std::string caption;
    std::string text;
    UINT icon = 0;  // MB_ICONxxx guessed from the icon control, 0 if none found
  };
  MessageBoxCatcher();
  ~MessageBoxCatcher();
  MessageBoxCatcher(const MessageBoxCatcher&) = delete;
  MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

  void QueueAnswer(int id) { answers_.push_back(id); }
  // Dialog windows that are not boxes to catch (the dialog under test).
  void Ignore(HWND wnd) { ignore_.push_back(wnd); }
  // Dialogs with this caption are not boxes to catch (a dialog under test
  // that shows a box while it is being made, before its handle is known).
  void IgnoreCaption(const std::string& caption) { ignoreCaptions_.push_back(caption); }
  const std::vector<Box>& Boxes() const { return boxes_; }
  void Clear() { boxes_.clear(); }
  std::function<void(HWND)> onShow;
  // When set, chooses the answer for a box before the queue does: a
  // button id, 0 to take the queue's answer, -1 to post nothing (a window
  // the test drives itself, or one that must stay).
  std::function<int(HWND, const Box&)> answerFor;

 private:
  static LRESULT CALLBACK CbtProc(int code, WPARAM wp, LPARAM lp);
  static VOID CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD);
  void Handle(HWND box);

  HHOOK hook_ = nullptr;
  std::deque<int> answers_;
  std::vector<HWND> ignore_;
  std::vector<std::string> ignoreCaptions_;
  std::vector<HWND> pending_;
  std::vector<Box> boxes_;
};

// A user at the system's file dialog (open or save) shown by this thread.
// Each time the dialog comes up (again after a box over it) they look at
// the folder, name and file type it offers, then type the next name, pick
// its file type entry (0: as offered) and press the dialog's OK button, or
// Cancel once no name is left; a dialog still open a moment after the
// press, with no box over it, has come up again. Every other box is
// answered from `answers` (Cancel when none is left). A dialog still open after `timeoutMs` is
// cancelled, so a dialog that does not take the answers cannot hang a test.
class FileDialogUser {
 public:
  struct Press {
    std::string name;
    int filter = 0;
  };
  struct Shown {
    std::string folder, name, type;
    std::string watched;  // the contents of `watch` at that moment
  };
  std::vector<Press> presses;
  std::deque<int> answers;
  std::string watch;  // a file to look at each time the dialog comes up
  std::string shot;   // when set, screenshots of the first box and the dialog under it
  DWORD timeoutMs = 20000;
  std::vector<Shown> shown;                   // each time the dialog came up
  std::vector<MessageBoxCatcher::Box> boxes;  // the boxes over it
  std::vector<std::string> boxOwners;         // the caption of each box's owner

  // Runs `command`, which shows the dialog.
  void Run(const std::function<void()>& command);
};

// Saves the screen area of `wnd` (frame included; the test prefix runs in
// Wine's virtual desktop) as C:\shots\<name>.bmp. The test runner copies the
// shots out of the prefix and converts them to PNG. Returns false on failure.
// The window is painted whole first unless `redraw` is false (a window that
// keeps what earlier paints drew, taken as it stands).
bool SaveWindowShot(HWND wnd, const std::string& name, bool redraw = true);

// Live GDI objects of this process by type ("pen 2; font 3; "), for balance
// tests. Wine 8 reports 0 through GetGuiResources and takes a handle's low
// word as the handle, so every slot is asked.
std::string LiveGdiObjects();

// A printer of the test prefix: Wine's PostScript driver (with the PPD that
// Wine carries inside winspool) printing into `port`, a file path of the
// prefix, made the default printer. False when it cannot be set up.
bool InstallFilePrinter(const std::string& name, const std::string& port);

// The host folder named by environment variable `variable` (a Unix path),
// through Wine's "\\?\unix" paths (test prefixes have no drive for the
// host's root); empty when the variable is unset or not absolute.
std::string HostFolder(const char* variable);

// File helpers for fixtures (UTF-8 paths).
bool WriteFileOfSize(const std::string& path, std::uint64_t bytes, char fill = 'x');
bool WriteTextFile(const std::string& path, const std::string& text);
// The bytes of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
bool MakeDirs(const std::string& path);
// Removes a folder tree (or file); missing paths are fine.
void RemoveTree(const std::string& path);
// Sets a file's last-write and last-access times (raw UTC file times).
bool SetFileTimes(const std::string& path, std::uint64_t lastWrite, std::uint64_t lastAccess);
// The host's (Unix) path of a path of the prefix; empty when Wine cannot
// give one.
std::string HostPathOf(const std::string& path);
// Makes the Unix symlink folder\name -> target (Wine has no Win32 call
// for it: the host's ln runs through the \\?\unix\ path). False when it
// could not be made.
bool UnixSymlink(const std::string& folder, const std::string& name, const std::string& target);
// Makes the folder folder\name from the host side, so that a case-sensitive
// (Linux) folder can hold names that differ only in case ("CASE", "Case").
// False when it could not be made.
bool UnixMakeFolder(const std::string& folder, const std::string& name);
// Starts a host program through the \\?\unix\ path (`cmd` is the whole
// command line); false when it did not start. For a Linux program Wine gives
// no process handle and leaves hThread unset (seen holding this process's
// standard output handle): only a Windows process's handles are waited for
// (up to `waitMs`) and closed.
bool StartHostProgram(std::string cmd, DWORD waitMs);
// Runs `script` with the host's /bin/sh in the host folder behind `folder`
// and waits until it is done: fixtures made from the Linux side, with names
// that the plain path rules take for another ("apache." beside "apache",
// "NOTES" beside "notes"). The script is one argument: it holds no double
// quote. False when it did not run to its end with status 0.
bool UnixShell(const std::string& folder, const std::string& script);

}  // namespace wintest
