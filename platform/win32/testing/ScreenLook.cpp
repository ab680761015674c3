#include "platform/win32/testing/ScreenLook.h"

#include <gtest/gtest.h>

#include "platform/win32/testing/WineTest.h"

#include <algorithm>
#include <cstdlib>

namespace wintest {

namespace {
const char* const kLargeFontsChild = "WINE_TEST_LARGE_FONTS_CHILD";

// The child asks for real pixels before any window exists: a system that
// scales programs that are not DPI-aware reports 96 dpi to them.
const bool g_dpiAware = std::getenv(kLargeFontsChild) && SetProcessDPIAware();

// Draws into a 32-bit top-down DIB of w x h and hands back its pixels.
template <typename Paint>
std::vector<COLORREF> Painted(int w, int h, Paint paint) {
  std::vector<COLORREF> out(static_cast<size_t>(w) * h);
  if (w <= 0 || h <= 0) return out;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  paint(mem, screen);
  GdiFlush();
  const auto* px = static_cast<const BYTE*>(bits);
  for (size_t i = 0; i < out.size(); ++i) out[i] = RGB(px[4 * i + 2], px[4 * i + 1], px[4 * i]);
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return out;
}
}  // namespace

ScreenPixels::ScreenPixels(const RECT& area) : area_(area) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  pixels_ = Painted(w, h, [&](HDC mem, HDC screen) {
    BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
  });
}

COLORREF ScreenPixels::At(int x, int y) const {
  if (!Contains(x, y)) return CLR_INVALID;
  return pixels_[static_cast<size_t>(y - area_.top) * (area_.right - area_.left) + (x - area_.left)];
}

Picture RenderText(const std::string& text, HFONT font, COLORREF ink, COLORREF paper, bool hidePrefix) {
  const UINT format = DT_SINGLELINE | DT_LEFT | DT_TOP | (hidePrefix ? DT_HIDEPREFIX : 0);
  HDC screen = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(screen, font);
  RECT size{0, 0, 0, 0};
  DrawTextA(screen, text.c_str(), static_cast<int>(text.size()), &size, format | DT_CALCRECT);
  SelectObject(screen, oldFont);
  ReleaseDC(nullptr, screen);
  // Room around the text for overhangs.
  const int w = size.right + 8, h = size.bottom + 4;
  std::vector<COLORREF> px = Painted(w, h, [&](HDC mem, HDC) {
    RECT all{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(paper);
    FillRect(mem, &all, b);
    DeleteObject(b);
    HGDIOBJ f = SelectObject(mem, font);
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, ink);
    RECT r{4, 2, w, h};
    DrawTextA(mem, text.c_str(), static_cast<int>(text.size()), &r, format);
    SelectObject(mem, f);
  });
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (px[static_cast<size_t>(y) * w + x] != paper) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  Picture p;
  if (right < 0) return p;
  p.width = right - left + 1;
  p.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) p.pixels.push_back(px[static_cast<size_t>(y) * w + x]);
  return p;
}

Picture RenderImage(HIMAGELIST list, int index, COLORREF paper) {
  Picture p;
  int w = 0, h = 0;
  if (!list || !ImageList_GetIconSize(list, &w, &h)) return p;
  p.width = w;
  p.height = h;
  p.pixels = Painted(w, h, [&](HDC mem, HDC) {
    RECT all{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(paper);
    FillRect(mem, &all, b);
    DeleteObject(b);
    ImageList_Draw(list, index, mem, 0, 0, ILD_TRANSPARENT);
  });
  return p;
}

bool FindPicture(const ScreenPixels& screen, const Picture& picture, const RECT& within, RECT* found) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  for (int x = within.left; x + picture.width <= within.right; ++x)
    for (int y = within.top; y + picture.height <= within.bottom; ++y) {
      bool same = true;
      for (int py = 0; py < picture.height && same; ++py)
        for (int px = 0; px < picture.width && same; ++px)
          same = screen.At(x + px, y + py) == picture.At(px, py);
      if (same) {
        *found = {x, y, x + picture.width, y + picture.height};
        return true;
      }
    }
  return false;
}

int PixelsOtherThan(const ScreenPixels& screen, const RECT& area, COLORREF paper) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (screen.Contains(x, y) && screen.At(x, y) != paper) ++n;
  return n;
}

HFONT MenuFont(bool bold) {
  NONCLIENTMETRICSA ncm{};
  ncm.cbSize = sizeof ncm;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  if (bold) ncm.lfMenuFont.lfWeight = FW_BOLD;
  return CreateFontIndirectA(&ncm.lfMenuFont);
}

MenuEntryLook LookAtMenuEntry(const ScreenPixels& screen, HMENU menu, int pos, const std::string& caption,
                              bool bold, HIMAGELIST images, int index) {
  MenuEntryLook look;
  if (!GetMenuItemRect(nullptr, menu, static_cast<UINT>(pos), &look.entry)) return look;
  const RECT& e = look.entry;
  // The background beside the entry's right end, where nothing is drawn.
  look.paper = screen.At(e.right - 3, (e.top + e.bottom) / 2);
  const bool highlighted = look.paper == GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF ink = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  HFONT font = MenuFont(bold);
  for (bool hide : {false, true}) {
    Picture text = RenderText(caption, font, ink, look.paper, hide);
    if (FindPicture(screen, text, e, &look.caption)) {
      look.captionWhole = true;
      break;
    }
  }
  DeleteObject(font);
  if (images && index >= 0)
    look.imageShown = FindPicture(screen, RenderImage(images, index, look.paper), e, &look.image);
  int front = look.captionWhole ? look.caption.left : e.right;
  if (look.imageShown) front = std::min(front, static_cast<int>(look.image.left));
  look.markPixels = PixelsOtherThan(screen, {e.left + 1, e.top + 1, front, e.bottom - 1}, look.paper);
  return look;
}

HWND OpenMenuWindow(HMENU menu) {
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w;
       w = FindWindowExA(nullptr, w, "#32768", nullptr)) {
    constexpr UINT kGetMenu = 0x01E1;  // MN_GETHMENU
    if (IsWindowVisible(w) && reinterpret_cast<HMENU>(SendMessageA(w, kGetMenu, 0, 0)) == menu) return w;
  }
  return nullptr;
}

namespace {
std::function<void()> g_menuTick;
VOID CALLBACK MenuTick(HWND, UINT, UINT_PTR, DWORD) {
  if (g_menuTick) g_menuTick();
}

// Runs `open`; once `menu` shows, painted, runs `act` with its window from
// the menu's own loop (a timer's ticks reach it there), once. True when the
// menu showed and then `closed()` held, within 10 seconds.
bool OnceMenuShows(const std::function<void()>& open, HMENU menu, const std::function<void(HWND)>& act,
                   const std::function<bool()>& closed) {
  bool seen = false;
  g_menuTick = [&] {
    HWND w = seen ? nullptr : OpenMenuWindow(menu);
    if (!w) return;
    seen = true;
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    act(w);
  };
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, MenuTick);
  open();
  const bool done = PumpUntil([&] { return seen && closed(); }, 10000);
  KillTimer(nullptr, timer);
  g_menuTick = nullptr;
  if (!done) EndMenu();
  PumpFor(100);
  return done;
}
}  // namespace

bool WhileMenuOpen(const std::function<void()>& open, HMENU menu, const std::function<void(HWND)>& look) {
  return OnceMenuShows(
      open, menu,
      [&](HWND w) {
        look(w);
        EndMenu();
      },
      [] { return true; });
}

bool TypeInMenu(const std::function<void()>& open, HMENU menu, WORD key) {
  return OnceMenuShows(
      open, menu, [&](HWND) { PressKey(key); }, [&] { return OpenMenuWindow(menu) == nullptr; });
}

bool IsLargeFontsChild() { return std::getenv(kLargeFontsChild) != nullptr; }

void AtBothResolutions(const std::function<void(bool large)>& check) {
  if (IsLargeFontsChild()) {
    check(true);
    return;
  }
  check(false);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
  DWORD dpi = 120;
  ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", REG_DWORD, &dpi, 4),
            ERROR_SUCCESS);
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string cmd = std::string("\"") + self + "\" --gtest_filter=" + filter;
  SetEnvironmentVariableA(kLargeFontsChild, "1");
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const BOOL started =
      CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA(kLargeFontsChild, nullptr);
  if (!started) RegDeleteKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels");
  ASSERT_TRUE(started);
  // This process keeps answering its messages meanwhile (the desktop and
  // the child may send to its windows).
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 120000 &&
         MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 1000, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  RegDeleteKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels");
  DWORD code = 1;
  if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the 120-dpi run did not end";
    TerminateProcess(pi.hProcess, 1);
  }
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u) << "the 120-dpi run failed (its output is above)";
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // The child's windows held the foreground: this process takes it back.
  HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(w);
  DestroyWindow(w);
}

}  // namespace wintest
