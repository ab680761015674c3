#pragma once
// Shared helpers of the panel's in-process Wine tests: the application
// object, the settings key of the test prefix, a panel made from seeded
// settings, answers for the input box, and pixel checks.
#include <windows.h>

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/win32/testing/WineTest.h"
#include "tray-panel/ui/Form1.h"

namespace paneltest {

inline vcl::TApplication& App() {
  static vcl::TApplication* app = [] {
    auto* a = new vcl::TApplication;
    a->SetHelpFile("Lumibar.hlp");
    return a;
  }();
  return *app;
}

constexpr const char* kKeyPath = "Software\\Talvex\\LumibarFree";

inline void ClearSettings() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Talvex"); }

// Replaces the stored settings by these text values.
inline void SeedSettings(const std::map<std::string, std::string>& values) {
  ClearSettings();
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  for (const auto& [name, text] : values)
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
}

// The stored values as (type, text); a value that is not text reads "<type n>".
inline std::map<std::string, std::string> ReadSettings() {
  std::map<std::string, std::string> out;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD nameLen = sizeof name, type = 0, size = 0;
    BYTE data[1024];
    size = sizeof data;
    if (RegEnumValueA(key, i, name, &nameLen, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    out[name] = type == REG_SZ ? std::string(reinterpret_cast<char*>(data))
                               : "<type " + std::to_string(type) + ">";
  }
  RegCloseKey(key);
  return out;
}

// A panel created as the program creates it (its creation handler runs).
inline std::unique_ptr<lumibar::TForm1> MakePanel() {
  App();
  auto f = std::make_unique<lumibar::TForm1>(nullptr);
  f->DoCreate();
  f->Show();
  wintest::PumpFor(50);
  return f;
}

// Answers every input box shown while it lives with the queued texts, and
// records the title, prompt and default text of each box.
class InputBoxAnswers {
 public:
  struct Asked {
    std::string title, prompt, defaultText;
  };
  InputBoxAnswers() {
    catcher_.onShow = [this](HWND box) {
      HWND edit = GetDlgItem(box, 100);
      if (!edit) return;  // a message box, not an input box
      asked_.push_back(
          {wintest::WindowText(box), wintest::DlgItemText(box, 101), wintest::WindowText(edit)});
      if (answers_.empty()) {
        catcher_.QueueAnswer(IDCANCEL);
        return;
      }
      SetWindowTextA(edit, answers_.front().c_str());
      answers_.pop_front();
      catcher_.QueueAnswer(IDOK);
    };
  }
  void Answer(const std::string& text) { answers_.push_back(text); }
  const std::deque<Asked>& Asked_() const { return asked_; }
  wintest::MessageBoxCatcher& Catcher() { return catcher_; }

 private:
  wintest::MessageBoxCatcher catcher_;
  std::deque<std::string> answers_;
  std::deque<Asked> asked_;
};

// Counts pixels of a colour inside a window's client rectangle (client
// coordinates of `wnd`), as drawn on the screen.
inline int CountPixels(HWND wnd, const RECT& r, COLORREF color) {
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HDC dc = GetDC(wnd);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (GetPixel(dc, x, y) == color) ++n;
  ReleaseDC(wnd, dc);
  return n;
}

}  // namespace paneltest
