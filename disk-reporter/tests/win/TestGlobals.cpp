// The program's static objects, for the test executable: an application
// named as the program file's base name would be, and the volume list.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "disk-reporter/volumes/VolumeList.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/testing/WineTest.h"

CWinApp g_testApp("reporter_tests");
CVolumeList g_VolumeList;

namespace {

// A fresh prefix brings Wine's virtual desktop up with the first window;
// cursor queries while it is still being set up have ended the process with
// an X error. One window shown and pumped first lets the desktop settle.
class DesktopReady : public ::testing::Environment {
 public:
  void SetUp() override {
    HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    wintest::PumpFor(300);
    DestroyWindow(w);
    wintest::PumpFor(50);
  }
};

const auto* const g_desktopReady = ::testing::AddGlobalTestEnvironment(new DesktopReady);

// The large-fonts run of the test executable asks for real pixels before any
// window exists (see LargeFonts in MainWindowTests.cpp).
const bool g_dpiAware = std::getenv("REPORTER_LARGE_FONTS_CHILD") && SetProcessDPIAware();

}  // namespace
