#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "disk-reporter/settings/Settings.h"
#include "platform/win32/testing/WineTest.h"

// The real program, started as its own process in the test prefix.
namespace {

std::string ProgramPath() {
  std::string p = std::string("\\\\?\\unix") + CORVANITE_EXE;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

struct Search {
  DWORD pid;
  const char* title;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner == s->pid && wintest::WindowText(w) == s->title && IsWindowVisible(w)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

// The visible top-level window of process `pid` with this title, or nullptr.
HWND FindProgramWindow(DWORD pid, const char* title) {
  Search s = {pid, title, nullptr};
  EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND FindMainWindow(DWORD pid) { return FindProgramWindow(pid, "Corvanite v1.14"); }

PROCESS_INFORMATION StartProgram() {
  std::string path = ProgramPath();
  STARTUPINFOA si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  EXPECT_TRUE(
      CreateProcessA(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, "C:\\", &si, &pi))
      << path << " " << GetLastError();
  return pi;
}

void EndProgram(PROCESS_INFORMATION& pi) {
  if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

TEST(Program, StartsShowsItsWindowAndSavesItsPlaceOnQuit) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  PROCESS_INFORMATION pi = StartProgram();
  ASSERT_TRUE(pi.hProcess);
  HWND wnd = nullptr;
  EXPECT_TRUE(
      wintest::PumpUntil([&] { return (wnd = FindMainWindow(pi.dwProcessId)) != nullptr; }, 10000));
  if (wnd) {
    RECT r;
    GetWindowRect(wnd, &r);
    EXPECT_EQ(r.right - r.left, 515);
    EXPECT_TRUE(wintest::SaveWindowShot(wnd, "corvanite-program"));
    // The user moves it, then clicks "quit" (the hover button with id 1).
    SetWindowPos(wnd, nullptr, 123, 145, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HWND quit = GetDlgItem(wnd, IDOK);
    EXPECT_NE(quit, nullptr);
    PostMessageA(quit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    PostMessageA(quit, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  }
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EndProgram(pi);

  const char* names[] = {"Rev", "Interval", "Drives", "WinPosX", "WinPosY", "CfgVal1"};
  const DWORD expected[] = {6, 2, 0xFFFFFFFC, 123, 145, 320};
  for (int i = 0; i < 6; ++i) {
    DWORD v = 0, size = 4, type = 0;
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, names[i], RRF_RT_ANY, &type, &v, &size),
              ERROR_SUCCESS)
        << names[i];
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << names[i];
    EXPECT_EQ(v, expected[i]) << names[i];
  }
}

struct ChildSearch {
  int id;
  HWND found;
};
BOOL CALLBACK MatchChildId(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<ChildSearch*>(lp);
  if (GetDlgCtrlID(w) != s->id) return TRUE;
  s->found = w;
  return FALSE;
}
// The control `id` anywhere inside `top` (pages included), or nullptr.
HWND FindControl(HWND top, int id) {
  ChildSearch s = {id, nullptr};
  EnumChildWindows(top, &MatchChildId, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// The program started with `Interval` 2; its Settings window opened from
// the footer's "settings" button and the trackbar moved to `interval`.
// Returns the Settings window (nullptr on failure).
HWND OpenSettingsAndMoveTheTrackbar(const PROCESS_INFORMATION& pi, int interval) {
  HWND main = nullptr;
  EXPECT_TRUE(wintest::PumpUntil([&] { return (main = FindMainWindow(pi.dwProcessId)) != nullptr; },
                                 10000));
  if (!main) return nullptr;
  HWND button = GetDlgItem(main, 107);
  PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  HWND settings = nullptr;
  EXPECT_TRUE(wintest::PumpUntil(
      [&] { return (settings = FindProgramWindow(pi.dwProcessId, "Settings - Corvanite")); },
      10000));
  if (!settings) return nullptr;
  HWND slider = FindControl(settings, 1018);
  EXPECT_TRUE(slider);
  SendMessageA(slider, TBM_SETPOS, TRUE, interval);
  // The page reads the trackbar every 50 ms and then says the new interval.
  const std::string said = "Every " + std::to_string(interval) + " seconds.";
  EXPECT_TRUE(wintest::PumpUntil(
      [&] { return wintest::WindowText(FindControl(settings, 1028)) == said; }, 5000));
  return settings;
}

DWORD StoredInterval() {
  DWORD v = 0, size = 4;
  RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, "Interval", RRF_RT_REG_DWORD, nullptr, &v, &size);
  return v;
}

// Log-off while the Settings window is open: the system asks, ends the
// session and may end the process at once.
TEST(Program, TheEndOfTheSessionWithSettingsOpenKeepsTheChanges) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  PROCESS_INFORMATION pi = StartProgram();
  if (HWND settings = OpenSettingsAndMoveTheTrackbar(pi, 57)) {
    EXPECT_EQ(StoredInterval(), 2u);
    EXPECT_TRUE(SendMessageA(settings, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
    SendMessageA(settings, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    TerminateProcess(pi.hProcess, 0);
  }
  EndProgram(pi);
  EXPECT_EQ(StoredInterval(), 57u);
}

// "E&xit" chosen from the tray menu while the Settings window is open: the
// program ends once that window closes, with its changes stored.
TEST(Program, ExitWhileSettingsIsOpenEndsAfterItWithTheChanges) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  PROCESS_INFORMATION pi = StartProgram();
  if (HWND settings = OpenSettingsAndMoveTheTrackbar(pi, 91)) {
    HWND main = FindMainWindow(pi.dwProcessId);
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    wintest::PumpFor(200);
    EXPECT_TRUE(IsWindow(settings));  // the window is not taken away under the user
    PostMessageA(settings, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
  }
  EndProgram(pi);
  EXPECT_EQ(StoredInterval(), 91u);
}

}  // namespace
