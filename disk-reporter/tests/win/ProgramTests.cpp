#include <gtest/gtest.h>
#include <windows.h>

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
  HWND found;
};

BOOL CALLBACK MatchMainWindow(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner == s->pid && wintest::WindowText(w) == "Corvanite v1.14" && IsWindowVisible(w)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

HWND FindMainWindow(DWORD pid) {
  Search s = {pid, nullptr};
  EnumWindows(&MatchMainWindow, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

TEST(Program, StartsShowsItsWindowAndSavesItsPlaceOnQuit) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  std::string path = ProgramPath();
  STARTUPINFOA si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(
      CreateProcessA(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, "C:\\", &si, &pi))
      << path << " " << GetLastError();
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
  if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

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

}  // namespace
