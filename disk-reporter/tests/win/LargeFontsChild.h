#pragma once
// Large fonts need a process started on a 120-dpi screen: a test runs its
// own executable again, with the prefix set to 120 logical pixels per inch
// and REPORTER_LARGE_FONTS_CHILD set, for the test named by `filter`. The
// suite's manifest leaves programs DPI-unaware, and a system that scales such
// programs reports 96 to them; the child asks for real pixels first
// (TestGlobals.cpp).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>

inline bool IsLargeFontsChild() { return std::getenv("REPORTER_LARGE_FONTS_CHILD") != nullptr; }

inline void RunAsLargeFontsChild(const char* filter) {
  DWORD dpi = 120;
  ASSERT_EQ(
      RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", REG_DWORD, &dpi, 4),
      ERROR_SUCCESS);
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string cmd = std::string("\"") + self + "\" --gtest_filter=" + filter;
  SetEnvironmentVariableA("REPORTER_LARGE_FONTS_CHILD", "1");
  STARTUPINFOA si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  const BOOL started =
      CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA("REPORTER_LARGE_FONTS_CHILD", nullptr);
  ASSERT_TRUE(started);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
  RegDeleteKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels");
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u) << "the 120-dpi run failed (its output is above)";
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// Runs `check` at the screen's own 96 dpi with `large` false, then the
// running test again in a 120-dpi child, where `check` runs with `large` true.
inline void AtBothFontSizes(const std::function<void(bool large)>& check) {
  if (IsLargeFontsChild()) {
    check(true);
    return;
  }
  check(false);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  RunAsLargeFontsChild((std::string(test->test_suite_name()) + "." + test->name()).c_str());
  // The child's windows held the foreground: this process takes it back for
  // the tests that follow.
  HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(w);
  DestroyWindow(w);
}
