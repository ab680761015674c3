#include "platform/win32/testing/WineTest.h"

#include <winspool.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <cstring>
#include <iterator>

namespace wintest {

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  do {
    PumpMessages();
    Sleep(5);
  } while (GetTickCount() - start < ms);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= timeoutMs) return done();
    PumpMessages();
    Sleep(5);
  }
  return true;
}

std::string WindowText(HWND wnd) {
  int len = GetWindowTextLengthW(wnd);
  std::wstring w(static_cast<size_t>(len) + 1, L'\0');
  len = GetWindowTextW(wnd, w.data(), len + 1);
  w.resize(static_cast<size_t>(std::max(len, 0)));
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                      nullptr);
  return s;
}

std::string DlgItemText(HWND dlg, int id) { return WindowText(GetDlgItem(dlg, id)); }

namespace {
thread_local MessageBoxCatcher* g_catcher = nullptr;
}

MessageBoxCatcher::MessageBoxCatcher() {
  g_catcher = this;
  hook_ = SetWindowsHookExA(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
}

MessageBoxCatcher::~MessageBoxCatcher() {
  if (hook_) UnhookWindowsHookEx(hook_);
  g_catcher = nullptr;
}

LRESULT CALLBACK MessageBoxCatcher::CbtProc(int code, WPARAM wp, LPARAM lp) {
  MessageBoxCatcher* self = g_catcher;
  if (self && code == HCBT_ACTIVATE) {
    HWND wnd = reinterpret_cast<HWND>(wp);
    char cls[32] = {};
    GetClassNameA(wnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0 &&
        std::find(self->ignore_.begin(), self->ignore_.end(), wnd) == self->ignore_.end() &&
        std::find(self->pending_.begin(), self->pending_.end(), wnd) == self->pending_.end() &&
        std::find(self->ignoreCaptions_.begin(), self->ignoreCaptions_.end(), WindowText(wnd)) ==
            self->ignoreCaptions_.end()) {
      // The box's controls exist at activation; answer from a timer so the
      // box's own modal loop is running when it closes.
      self->pending_.push_back(wnd);
      SetTimer(wnd, 0x5EED, 1, TimerProc);
    }
  }
  return CallNextHookEx(self ? self->hook_ : nullptr, code, wp, lp);
}

VOID CALLBACK MessageBoxCatcher::TimerProc(HWND wnd, UINT, UINT_PTR id, DWORD) {
  KillTimer(wnd, id);
  if (g_catcher) g_catcher->Handle(wnd);
}

void MessageBoxCatcher::Handle(HWND box) {
  Box b;
  b.caption = WindowText(box);
  // The message text is the static control 0xFFFF of a message box; for
  // other dialogs take the longest static text.
  HWND text = GetDlgItem(box, 0xFFFF);
  if (text) {
    b.text = WindowText(text);
  } else {
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char cls[32] = {};
      GetClassNameA(c, cls, sizeof cls);
      std::string t = WindowText(c);
      if (_stricmp(cls, "Static") == 0 && t.size() > b.text.size()) b.text = t;
    }
  }
  // The box's icon is a shared system icon shown by an SS_ICON static.
  for (HWND c = GetWindow(box, GW_CHILD); c && !b.icon; c = GetWindow(c, GW_HWNDNEXT)) {
    if ((GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
    HICON shown = reinterpret_cast<HICON>(SendMessageA(c, STM_GETICON, 0, 0));
    const struct {
      LPCSTR id;
      UINT flag;
    } icons[] = {{IDI_HAND, MB_ICONSTOP},
                 {IDI_QUESTION, MB_ICONQUESTION},
                 {IDI_EXCLAMATION, MB_ICONEXCLAMATION},
                 {IDI_ASTERISK, MB_ICONINFORMATION}};
    for (const auto& i : icons)
      if (shown && shown == LoadIconA(nullptr, i.id)) b.icon = i.flag;
  }
  boxes_.push_back(b);
  if (onShow) onShow(box);
  int answer = answerFor ? answerFor(box, b) : 0;
  pending_.erase(std::remove(pending_.begin(), pending_.end(), box), pending_.end());
  if (answer < 0) return;
  if (answer == 0 && answers_.empty()) answer = IDOK;
  if (answer == 0) {
    answer = answers_.front();
    answers_.pop_front();
  }
  // A message box ends with the button's id; IDOK also works on boxes whose
  // only button is OK.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
}

namespace {
void CALLBACK CancelOpenDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND d = FindWindowA("#32770", nullptr)) EndDialog(d, IDCANCEL);
}

// The dialog of the user at work, seen again after a press it refused.
thread_local std::function<void(HWND)>* g_comeUpAgain = nullptr;
void CALLBACK LookAgain(HWND dialog, UINT, UINT_PTR id, DWORD) {
  KillTimer(dialog, id);
  // A box over the dialog disables it; closing the box brings it up again.
  if (g_comeUpAgain && IsWindow(dialog) && IsWindowEnabled(dialog)) (*g_comeUpAgain)(dialog);
}
}  // namespace

void FileDialogUser::Run(const std::function<void()>& command) {
  MessageBoxCatcher catcher;
  std::size_t next = 0;
  // Looks at the dialog and presses OK with the next name, or Cancel.
  std::function<void(HWND)> comeUp = [&](HWND dialog) {
    // The explorer dialog's name box (a combo box with an edit) and type list.
    const HWND nameBox = GetDlgItem(dialog, cmb13), typeBox = GetDlgItem(dialog, cmb1);
    HWND edit = reinterpret_cast<HWND>(SendMessageA(nameBox, CBEM_GETEDITCONTROL, 0, 0));
    if (!edit) edit = nameBox;
    char folder[MAX_PATH] = {};
    SendMessageA(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    shown.push_back(
        {folder, WindowText(edit), WindowText(typeBox), watch.empty() ? "" : ReadFileBytes(watch)});
    int button = IDCANCEL;
    if (next < presses.size()) {
      const Press& p = presses[next++];
      SetWindowTextA(edit, p.name.c_str());
      if (p.filter > 0) {
        SendMessageA(typeBox, CB_SETCURSEL, static_cast<WPARAM>(p.filter - 1), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(typeBox));
      }
      button = IDOK;
      SetTimer(dialog, 0x5EEE, 400, LookAgain);
    }
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
  };
  g_comeUpAgain = &comeUp;
  catcher.answerFor = [&](HWND box, const MessageBoxCatcher::Box& b) -> int {
    if (GetDlgItem(box, cmb13) && GetDlgItem(box, cmb1)) {
      KillTimer(box, 0x5EEE);
      comeUp(box);
      return -1;
    }
    if (boxes.empty() && !shot.empty()) {
      PumpFor(200);
      SaveWindowShot(box, shot + "-box");
      SaveWindowShot(GetWindow(box, GW_OWNER), shot);
    }
    boxes.push_back(b);
    boxOwners.push_back(WindowText(GetWindow(box, GW_OWNER)));
    int answer = IDCANCEL;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    return answer;
  };
  UINT_PTR timer = SetTimer(nullptr, 0, timeoutMs, CancelOpenDialog);
  command();
  KillTimer(nullptr, timer);
  g_comeUpAgain = nullptr;
  PumpFor(50);
}

bool SaveWindowShot(HWND wnd, const std::string& name, bool redraw) {
  RECT r;
  if (!GetWindowRect(wnd, &r)) return false;
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  if (redraw) {
    RedrawWindow(wnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpFor(100);
  }
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (bmp) {
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    SelectObject(mem, old);
    DWORD stride = ((static_cast<DWORD>(w) * 3 + 3) & ~3u);
    DWORD size = stride * static_cast<DWORD>(h);
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof(BITMAPINFOHEADER);
    fh.bfSize = fh.bfOffBits + size;
    CreateDirectoryA("C:\\shots", nullptr);
    std::string path = "C:\\shots\\" + name + ".bmp";
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
      DWORD done = 0;
      ok = WriteFile(f, &fh, sizeof fh, &done, nullptr) &&
           WriteFile(f, &bi.bmiHeader, sizeof(BITMAPINFOHEADER), &done, nullptr) &&
           WriteFile(f, bits, size, &done, nullptr);
      CloseHandle(f);
    }
    DeleteObject(bmp);
  }
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

std::string LiveGdiObjects() {
  int n[16] = {};
  for (UINT_PTR i = 1; i < 0x10000; ++i) {
    DWORD t = GetObjectType(reinterpret_cast<HGDIOBJ>(i));
    if (t < 16) ++n[t];
  }
  static const char* const names[16] = {
      "",       "pen",      "brush", "dc",     "metadc",    "palette",     "font",       "bitmap",
      "region", "metafile", "memdc", "extpen", "enhmetadc", "enhmetafile", "colorspace", "?"};
  std::string s;
  for (int t = 1; t < 16; ++t)
    if (n[t]) s += std::string(names[t]) + " " + std::to_string(n[t]) + "; ";
  return s;
}

namespace {
std::wstring Wide(const std::string& s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}
}  // namespace

std::string HostFolder(const char* variable) {
  char v[MAX_PATH] = {};
  if (!GetEnvironmentVariableA(variable, v, MAX_PATH) || v[0] != '/') return {};
  std::string p = std::string("\\\\?\\unix") + v;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

bool WriteFileOfSize(const std::string& path, std::uint64_t bytes, char fill) {
  HANDLE f = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  std::string chunk(65536, fill);
  bool ok = true;
  while (ok && bytes > 0) {
    DWORD n = static_cast<DWORD>(std::min<std::uint64_t>(bytes, chunk.size()));
    DWORD done = 0;
    ok = WriteFile(f, chunk.data(), n, &done, nullptr) && done == n;
    bytes -= n;
  }
  CloseHandle(f);
  return ok;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  HANDLE f = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  bool ok = WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) &&
            done == text.size();
  CloseHandle(f);
  return ok;
}

bool MakeDirs(const std::string& path) {
  std::wstring w = Wide(path);
  for (size_t i = 3; i <= w.size(); ++i) {
    if (i == w.size() || w[i] == L'\\' || w[i] == L'/') {
      std::wstring part = w.substr(0, i);
      if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    }
  }
  return true;
}

void RemoveTree(const std::string& path) {
  std::wstring w = Wide(path);
  DWORD attr = GetFileAttributesW(w.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) return;
  if (!(attr & FILE_ATTRIBUTE_DIRECTORY) || (attr & FILE_ATTRIBUTE_REPARSE_POINT)) {
    SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(w.c_str())) RemoveDirectoryW(w.c_str());
    return;
  }
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((w + L"\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (wcscmp(fd.cFileName, L".") == 0 || wcscmp(fd.cFileName, L"..") == 0) continue;
      std::wstring child = w + L"\\" + fd.cFileName;
      int n = WideCharToMultiByte(CP_UTF8, 0, child.c_str(), -1, nullptr, 0, nullptr, nullptr);
      std::string c(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
      WideCharToMultiByte(CP_UTF8, 0, child.c_str(), -1, c.data(), n, nullptr, nullptr);
      RemoveTree(c);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  RemoveDirectoryW(w.c_str());
}

bool InstallFilePrinter(const std::string& name, const std::string& port) {
  HMODULE spool = LoadLibraryA("winspool.drv");
  HRSRC res = spool ? FindResourceA(spool, MAKEINTRESOURCEA(1), "PPDFILE") : nullptr;
  if (!res) return false;
  const char* ppd = static_cast<const char*>(LoadResource(spool, res));
  DWORD size = SizeofResource(spool, res);
  if (const void* end = std::memchr(ppd, 0, size)) size = static_cast<DWORD>(static_cast<const char*>(end) - ppd);
  MakeDirs("C:\\ppd");
  std::string ppdFile = "C:\\ppd\\" + name + ".ppd";
  if (!WriteTextFile(ppdFile, std::string(ppd, size))) return false;
  DRIVER_INFO_3A di{};
  di.cVersion = 3;
  di.pName = const_cast<char*>(name.c_str());
#ifdef _WIN64
  di.pEnvironment = const_cast<char*>("Windows x64");
#else
  di.pEnvironment = const_cast<char*>("Windows NT x86");
#endif
  di.pDriverPath = const_cast<char*>("wineps.drv");
  di.pDataFile = &ppdFile[0];
  di.pConfigFile = const_cast<char*>("wineps.drv");
  di.pDefaultDataType = const_cast<char*>("RAW");
  if (!AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&di), APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY) &&
      GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED)
    return false;
  PRINTER_INFO_2A p{};
  p.pPrinterName = const_cast<char*>(name.c_str());
  p.pPortName = const_cast<char*>(port.c_str());
  p.pDriverName = const_cast<char*>(name.c_str());
  p.pPrintProcessor = const_cast<char*>("winprint");
  p.pDatatype = const_cast<char*>("RAW");
  p.pParameters = p.pShareName = p.pSepFile = const_cast<char*>("");
  HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&p));
  if (h) ClosePrinter(h);
  else if (GetLastError() != ERROR_PRINTER_ALREADY_EXISTS) return false;
  SetDefaultPrinterA(name.c_str());
  // (Wine may refuse to set again the printer that is the default already.)
  char current[256];
  DWORD size2 = sizeof current;
  return GetDefaultPrinterA(current, &size2) && name == current;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void PressKey(WORD key, std::initializer_list<WORD> held) {
  std::vector<INPUT> in;
  auto add = [&](WORD vk, DWORD flags) {
    INPUT i = {};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = flags;
    in.push_back(i);
  };
  for (WORD h : held) add(h, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  for (auto it = std::rbegin(held); it != std::rend(held); ++it) add(*it, KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

bool SetFileTimes(const std::string& path, std::uint64_t lastWrite, std::uint64_t lastAccess) {
  HANDLE f = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  auto ft = [](std::uint64_t t) {
    return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
  };
  FILETIME w = ft(lastWrite), a = ft(lastAccess);
  bool ok = SetFileTime(f, nullptr, &a, &w) != FALSE;
  CloseHandle(f);
  return ok;
}

std::string HostPathOf(const std::string& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  static const auto toUnix = reinterpret_cast<ToUnix>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
  if (!toUnix) return {};
  wchar_t wide[MAX_PATH];
  if (!MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide, MAX_PATH)) return {};
  char* host = toUnix(wide);
  if (!host) return {};
  std::string result = host;
  HeapFree(GetProcessHeap(), 0, host);
  return result;
}

bool StartHostProgram(std::string cmd, DWORD waitMs) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  if (pi.hProcess) {
    WaitForSingleObject(pi.hProcess, waitMs);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  return true;
}

namespace {

// True when `folder` lists an entry spelt exactly `name` (a lookup by path
// would also take one that differs in case).
bool ListsExactly(const std::string& folder, const std::string& name) {
  const std::string pattern = folder + (folder.back() == '\\' ? "*" : "\\*");
  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA(pattern.c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  do found = name == d.cFileName;
  while (!found && FindNextFileA(h, &d));
  FindClose(h);
  return found;
}

// Runs a host program and waits until folder lists `name`: Wine's handle of
// a Linux process may not wait for it.
bool RunUnixMaking(std::string cmd, const std::string& folder, const std::string& name) {
  if (!StartHostProgram(std::move(cmd), 10000)) return false;
  for (int i = 0; i < 100 && !ListsExactly(folder, name); ++i) Sleep(20);
  return ListsExactly(folder, name);
}

}  // namespace

// CreateSymbolicLinkA is a stub in Wine.
bool UnixSymlink(const std::string& folder, const std::string& name, const std::string& target) {
  const std::string unixFolder = HostPathOf(folder);
  if (unixFolder.empty()) return false;
  return RunUnixMaking(
      "\\\\?\\unix\\bin\\ln -s \"" + target + "\" \"" + unixFolder + "/" + name + "\"", folder,
      name);
}

// Wine finds an existing folder whose name differs only in case and will not
// make a second one.
bool UnixMakeFolder(const std::string& folder, const std::string& name) {
  const std::string unixFolder = HostPathOf(folder);
  if (unixFolder.empty()) return false;
  return RunUnixMaking("\\\\?\\unix\\bin\\mkdir \"" + unixFolder + "/" + name + "\"", folder, name);
}

bool UnixShell(const std::string& folder, const std::string& script) {
  const std::string unixFolder = HostPathOf(folder);
  if (unixFolder.empty()) return false;
  // Wine may not wait for a Linux process: the script's last step leaves a
  // mark, which is waited for.
  static int runs = 0;
  const std::string mark = "C:\\.unix-shell-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(++runs);
  const std::string unixMark = HostPathOf(mark);
  if (unixMark.empty()) return false;
  std::string cmd = "\\\\?\\unix\\bin\\sh -c \"cd '" + unixFolder + "' && { " + script +
                    "; } && : > '" + unixMark + "'\"";
  if (!StartHostProgram(std::move(cmd), 30000)) return false;
  bool done = false;
  for (int i = 0; i < 500 && !(done = GetFileAttributesA(mark.c_str()) != INVALID_FILE_ATTRIBUTES);
       ++i)
    Sleep(20);
  DeleteFileA(mark.c_str());
  return done;
}

}  // namespace wintest
