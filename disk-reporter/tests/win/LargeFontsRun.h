#pragma once
// Large fonts need a process started on a 120-dpi screen: a test runs itself
// again (this executable, filtered to that test) with the prefix set to 120
// logical pixels per inch. The suite's manifest leaves programs DPI-unaware,
// and a system that scales such programs reports 96 to them; the child asks
// for real pixels first (TestGlobals.cpp).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

// True in the 120-dpi run.
inline bool InLargeFontsRun() { return std::getenv("REPORTER_LARGE_FONTS_CHILD") != nullptr; }

// Runs test `name` ("Suite.Test") of this executable at 120 dpi and expects it to pass.
inline void RunAtLargeFonts(const char* name) {
  DWORD dpi = 120;
  ASSERT_EQ(
      RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", REG_DWORD, &dpi, 4),
      ERROR_SUCCESS);
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string cmd = std::string("\"") + self + "\" --gtest_filter=" + name;
  SetEnvironmentVariableA("REPORTER_LARGE_FONTS_CHILD", "1");
  STARTUPINFOA si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  BOOL started =
      CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA("REPORTER_LARGE_FONTS_CHILD", nullptr);
  ASSERT_TRUE(started);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  RegDeleteKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels");
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u) << "the 120-dpi run failed (its output is above)";
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}
