// Registration of the saved-scan file type and the folder "scan" verb,
// against the real HKEY_CLASSES_ROOT of the test prefix; then through the
// shell: opening a saved scan and the folder verb's command line start the
// real tolm.exe on that file or folder.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/testing/WineTest.h"
#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/shell/ShellMacros.h"
#include "space-analyser/shell/ShellRegistry.h"
#include "space-analyser/tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

std::optional<std::string> Value(const std::string& key, const std::string& name = "",
                                 HKEY root = HKEY_CLASSES_ROOT) {
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
  char buf[4096];
  DWORD size = sizeof buf, type = 0;
  LONG r = RegQueryValueExA(k, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(k);
  if (r != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  return std::string(buf, size ? size - 1 : 0);
}

bool KeyExists(const std::string& key) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

void Set(const std::string& key, const std::string& name, const std::string& value) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(k, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
  RegCloseKey(k);
}

void ForgetRegistration() {
  for (const char* key : {".cdl", "varnell.tolm", "Folder\\shell\\scan"}) {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key);
    RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\Classes\\") + key).c_str());
  }
}

// Refuses the registration's writes as Windows refuses a standard user's:
// under HKEY_CLASSES_ROOT (whose new keys go to the machine's part), and
// with `user` under the user's own classes too. Wine's HKEY_CLASSES_ROOT
// takes every write, so only this shows the refusal.
class RefusedWrites {
 public:
  explicit RefusedWrites(bool user) {
    refuseUser_ = user;
    previous_ = shellreg::SetCreateKey(&Create);
  }
  ~RefusedWrites() { shellreg::SetCreateKey(previous_); }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;
  static int Refused() { return refused_; }

 private:
  static LONG Create(HKEY root, const std::string& path, HKEY* key) {
    if (root == HKEY_CLASSES_ROOT || refuseUser_) {
      ++refused_;
      return ERROR_ACCESS_DENIED;
    }
    return RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key, nullptr);
  }
  static inline bool refuseUser_ = false;
  static inline int refused_ = 0;
  shellreg::TCreateKey previous_;
};

// The text value `name` of the user's own classes key `key`.
std::optional<std::string> UserValue(const std::string& key, const std::string& name = "") {
  return Value("Software\\Classes\\" + key, name, HKEY_CURRENT_USER);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The values the main window's instances write for the program at `p`.
using Table = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;
Table Written(const std::string& p) {
  return {{{".cdl", ""}, "varnell.tolm"},
          {{"varnell.tolm", ""}, "Cindertallow Scan"},
          {{"varnell.tolm\\DefaultIcon", ""}, p + ",0"},
          {{"varnell.tolm\\shell\\open", ""}, "&Open"},
          {{"varnell.tolm\\shell\\open\\Command", ""}, Quoted(p) + " " + Quoted("%1")},
          {{"Folder\\shell\\scan", ""}, "Scan with Cindertallow"},
          {{"Folder\\shell\\scan\\Command", ""}, Quoted(p) + " /s " + Quoted("%1")},
          {{"Folder\\shell\\scan\\Command", "id"}, "varnell.tolm"}};
}

Table Read(const Table& keys) {
  Table t;
  for (const auto& [k, v] : keys) t[k] = Value(k.first, k.second);
  return t;
}

// A main window, created but not yet through FormCreate: its two
// registration components as the form configures them.
class Registration : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ForgetRegistration();
    form_ = new TMainForm(nullptr);
  }
  void TearDown() override {
    delete form_;
    MainForm = nullptr;
    ForgetRegistration();
  }
  TvtnRegisterFileExt& FileExt() { return *form_->vtnRegisterFileExt; }
  TvtnStaticContext& Context() { return *form_->vtnStaticContext; }
  TMainForm* form_ = nullptr;
  const std::string P = ProgramFileName();
};

}  // namespace

TEST_F(Registration, OwnershipOfTheExtensionAndTheFolderVerb) {
  const std::string other = Quoted("C:\\other\\scanner.exe") + " " + Quoted("%1");
  struct Case {
    const char* name;
    std::function<void()> before;
    bool forceBoth;
    bool extResult;
    std::function<void(Table&)> expect;  // changes to the full table
  };
  const Case cases[] = {
      {"clean prefix", [] {}, false, true, [](Table&) {}},
      {"extension of another class",
       [] { Set(".cdl", "", "other.class"); }, false, false,
       [](Table& t) {
         t[{".cdl", ""}] = "other.class";
         for (const char* k : {"varnell.tolm", "varnell.tolm\\DefaultIcon", "varnell.tolm\\shell\\open",
                               "varnell.tolm\\shell\\open\\Command"})
           t[{k, ""}] = std::nullopt;
       }},
      {"extension without a class",
       [] { Set(".cdl", "Content Type", "text/plain"); }, false, false,
       [](Table& t) {
         for (const char* k : {".cdl", "varnell.tolm", "varnell.tolm\\DefaultIcon", "varnell.tolm\\shell\\open",
                               "varnell.tolm\\shell\\open\\Command"})
           t[{k, ""}] = std::nullopt;
       }},
      {"scan verb of another id",
       [&] {
         Set("Folder\\shell\\scan", "", "Scan for viruses");
         Set("Folder\\shell\\scan\\Command", "", other);
         Set("Folder\\shell\\scan\\Command", "id", "other.prog");
       },
       false, true,
       [&](Table& t) {
         t[{"Folder\\shell\\scan", ""}] = "Scan for viruses";
         t[{"Folder\\shell\\scan\\Command", ""}] = other;
         t[{"Folder\\shell\\scan\\Command", "id"}] = "other.prog";
       }},
      {"scan verb of another program without an id",
       [&] {
         Set("Folder\\shell\\scan", "", "Scan for viruses");
         Set("Folder\\shell\\scan\\Command", "", other);
       },
       false, true,
       [&](Table& t) {
         t[{"Folder\\shell\\scan", ""}] = "Scan for viruses";
         t[{"Folder\\shell\\scan\\Command", ""}] = other;
         t[{"Folder\\shell\\scan\\Command", "id"}] = std::nullopt;
       }},
      {"scan verb of this program without an id",
       [&] { Set("Folder\\shell\\scan\\Command", "", Quoted(ProgramFileName()) + " /s \"%1\""); }, false, true,
       [](Table&) {}},
      {"Force overwrites both",
       [&] {
         Set(".cdl", "", "other.class");
         Set("Folder\\shell\\scan\\Command", "", other);
         Set("Folder\\shell\\scan\\Command", "id", "other.prog");
       },
       true, true, [](Table&) {}},
      {"a moved program re-points its keys",
       [] {
         const std::string old = Quoted("C:\\old place\\tolm.exe");
         Set(".cdl", "", "varnell.tolm");
         Set("varnell.tolm\\DefaultIcon", "", "C:\\old place\\tolm.exe,0");
         Set("varnell.tolm\\shell\\open\\Command", "", old + " \"%1\"");
         Set("Folder\\shell\\scan\\Command", "", old + " /s \"%1\"");
         Set("Folder\\shell\\scan\\Command", "id", "varnell.tolm");
       },
       false, true, [](Table&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetRegistration();
    c.before();
    FileExt().Force = c.forceBoth;
    Context().Force = c.forceBoth;
    EXPECT_EQ(FileExt().RegisterExtension(), c.extResult);
    EXPECT_TRUE(Context().RegisterVerbs());
    Table expected = Written(P);
    c.expect(expected);
    EXPECT_EQ(Read(expected), expected);
  }
}

TEST_F(Registration, InvalidPropertiesRaiseBeforeAnyKeyIsTouched) {
  struct Case {
    bool fileExt;
    std::string id, verb, extension;
    const char* message;
  };
  const Case cases[] = {
      {true, "", "open", ".cdl", "vtnRegisterFileExt: no ID"},
      {true, "varnell tolm", "open", ".cdl", "vtnRegisterFileExt: ID contains illegal characters * ? \\ or Space"},
      {true, "a*b", "open", ".cdl", "vtnRegisterFileExt: ID contains illegal characters * ? \\ or Space"},
      {true, "a?b", "open", ".cdl", "vtnRegisterFileExt: ID contains illegal characters * ? \\ or Space"},
      {true, "a\\b", "open", ".cdl", "vtnRegisterFileExt: ID contains illegal characters * ? \\ or Space"},
      {true, ".tolm", "open", ".cdl", "vtnRegisterFileExt: ID cannot begin with a . character"},
      {true, "varnell.tolm", "", ".cdl", "vtnRegisterFileExt: no Verb.Name: "},
      {true, "varnell.tolm", "op en", ".cdl",
       "vtnRegisterFileExt: Verb.Name: op en contains illegal characters * ? \\ or Space"},
      {true, "varnell.tolm", "open", "", "vtnRegisterFileExt: no Extension"},
      {true, "varnell.tolm", "open", ".", "vtnRegisterFileExt: cannot use . as Extension"},
      {true, "varnell.tolm", "open", "scan.", "vtnRegisterFileExt: cannot use . as Extension"},
      {false, "", "scan", "", "vtnStaticContext: no ID"},
      {false, ".x", "scan", "", "vtnStaticContext: ID cannot begin with a . character"},
      {false, "varnell.tolm", "", "", "vtnStaticContext: no Verb.Name: "},
      {false, "varnell.tolm", ".scan", "", "vtnStaticContext: Verb.Name: .scan cannot begin with a . character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ForgetRegistration();
    std::string message;
    try {
      if (c.fileExt) {
        FileExt().ID = c.id;
        FileExt().Verbs.GetItem(0)->Name = c.verb;
        FileExt().Extension = c.extension;
        FileExt().RegisterExtension();
      } else {
        Context().ID = c.id;
        Context().Verbs.GetItem(0)->Name = c.verb;
        Context().RegisterVerbs();
      }
    } catch (const std::exception& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message);
    for (const char* key : {".cdl", ".", "scan.", "varnell.tolm", "varnell tolm", "Folder\\shell\\scan"})
      EXPECT_FALSE(KeyExists(key)) << key;
  }
}

TEST_F(Registration, ExtensionsTypeNameAndNewFileEntries) {
  for (const char* ext : {"cdl", ".cdl", "x.cdl", "C:\\x\\old.cdl"}) {
    FileExt().Extension = ext;
    EXPECT_EQ(FileExt().NormalizedExtension(), ".cdl") << ext;
  }
  // An empty type name: the application's title followed by " File".
  FileExt().Extension = "cdl";
  FileExt().FileType = "  ";
  FileExt().NewMethod = nmNullFile;
  EXPECT_TRUE(FileExt().RegisterExtension());
  EXPECT_EQ(Value("varnell.tolm"), "Cindertallow File");
  EXPECT_EQ(Value(".cdl\\ShellNew", "NullFile"), "");
  FileExt().NewMethod = nmFile;
  FileExt().NewSource = "%h\\empty.cdl";
  FileExt().RegisterExtension();
  EXPECT_EQ(Value(".cdl\\ShellNew", "FileName"), P.substr(0, P.rfind('\\') + 1) + "empty.cdl");
  FileExt().NewMethod = nmCommand;
  FileExt().NewSource = "";
  FileExt().RegisterExtension();
  EXPECT_EQ(Value(".cdl\\ShellNew", "Command"), P);
  // A verb without a command: the quoted program path.
  FileExt().Verbs.Add("print", "&Print", "");
  FileExt().RegisterExtension();
  EXPECT_EQ(Value("varnell.tolm\\shell\\print\\Command"), Quoted(P));
  // The same in the folder verbs: the bare path; File and Drive classes too.
  Context().Options = ContextOption(coFiles) | ContextOption(coDrives);
  Context().Verbs.GetItem(0)->Command = " ";
  Context().RegisterVerbs();
  EXPECT_EQ(Value("File\\shell\\scan\\Command"), P);
  EXPECT_EQ(Value("Drive\\shell\\scan\\Command", "id"), "varnell.tolm");
  EXPECT_FALSE(KeyExists("Folder\\shell\\scan"));
  RegDeleteTreeA(HKEY_CLASSES_ROOT, "File\\shell\\scan");
  RegDeleteTreeA(HKEY_CLASSES_ROOT, "Drive\\shell\\scan");
}

TEST(ExpandMacro, LeadingMacrosOnly) {
  const std::string p = ProgramFileName();
  const std::string dir = p.substr(0, p.rfind('\\') + 1);
  char sys[MAX_PATH], win[MAX_PATH];
  GetSystemDirectoryA(sys, MAX_PATH);
  GetWindowsDirectoryA(win, MAX_PATH);
  const std::string s = std::string(sys) + "\\", w = std::string(win) + "\\";
  struct Case {
    std::string value, def, result;
  };
  const Case cases[] = {
      {"\"%a\" \"%1\"", "", Quoted(p) + " \"%1\""},
      {"%a", "", p},
      {"%A,0", "", p + ",0"},
      {"%h\\icons.dll", "", dir + "icons.dll"},
      {"%H/x", "", dir + "x"},
      {"%h", "", dir},
      {"%s", "", s},
      {"%S\\", "", s},
      {"%w", "", w},
      {"\"%w\\notepad.exe\" %1", "", Quoted(w + "notepad.exe") + " %1"},
      {"%x\\y", "", "%x\\y"},
      {"a%a", "", "a%a"},
      {"", "\"%a\"", Quoted(p)},
      {"  \t", "%a", p},
      {"  %a  ", "", p},
      {"\"%a", "", "\"" + p},
      {"\"%", "", "\"%"},
      {"%", "", "%"},
      {"", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandMacro(c.value, c.def), c.result) << c.value;
}

TEST_F(Registration, ARegistrationErrorIsShownOnceAndStartUpGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> before;
    const char* message;
  };
  const Case cases[] = {
      {"invalid property", [this] { FileExt().ID = "varnell tolm"; },
       "vtnRegisterFileExt: ID contains illegal characters * ? \\ or Space"},
      // A volatile class key takes no lasting subkey: DefaultIcon cannot
      // be written, as with a class root this user may not change.
      {"unwritable key",
       [] {
         HKEY k;
         ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "varnell.tolm", 0, nullptr, REG_OPTION_VOLATILE,
                                   KEY_ALL_ACCESS, nullptr, &k, nullptr),
                   ERROR_SUCCESS);
         RegCloseKey(k);
       },
       "Failed to set data for ''"},
      // Neither the machine's classes nor the user's take a key.
      {"no rights anywhere", [] {}, "Failed to set data for ''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<RefusedWrites> refused;
    if (std::string(c.name) == "no rights anywhere") refused.emplace(true);
    ForgetRegistration();
    delete form_;
    form_ = new TMainForm(nullptr);
    c.before();
    MainForm = form_;
    wintest::MessageBoxCatcher boxes;
    form_->DoCreate();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.Boxes()[0].text, c.message);
    EXPECT_NE(form_->FScanDisk, nullptr);
    EXPECT_NE(form_->FSortDisplay, nullptr);
    EXPECT_NE(form_->FGraphDraw, nullptr);
    EXPECT_TRUE(form_->ReportButton->Down());
    EXPECT_EQ(form_->SortList->ItemIndex(), 0);
  }
}

TEST_F(Registration, RefusedMachineWideTheKeysGoToTheUsersClassesWithoutABox) {
  MainForm = form_;
  RefusedWrites refused(false);
  wintest::MessageBoxCatcher boxes;
  form_->DoCreate();
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_GT(RefusedWrites::Refused(), 0);
  // Every key in the user's classes, and HKEY_CLASSES_ROOT shows it: on
  // Windows it is the user's classes over the machine's, and the shell
  // reads it there. Wine 8 keeps the two apart (its HKEY_CLASSES_ROOT is
  // the machine's classes alone), so there the merged view is not seen.
  const Table want = Written(P);
  for (const auto& [k, v] : want) EXPECT_EQ(UserValue(k.first, k.second), v) << k.first;
  const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  if (!wine) EXPECT_EQ(Read(want), want);
  // The next start finds them its own and writes them again; another
  // program's extension seen through HKEY_CLASSES_ROOT stays its own.
  EXPECT_TRUE(FileExt().RegisterExtension());
  Set(".cdl", "", "other.scanner");
  EXPECT_FALSE(FileExt().RegisterExtension());
  EXPECT_EQ(Value(".cdl"), "other.scanner");
  EXPECT_TRUE(Context().RegisterVerbs());
  EXPECT_EQ(UserValue("Folder\\shell\\scan\\Command", "id"), "varnell.tolm");
}

// ---- through the shell, with the real program ------------------------------------

namespace {

const char* const kProgram = "C:\\tolm\\tolm.exe";

struct Found {
  DWORD pid;
  HWND wnd;
};

BOOL CALLBACK MatchWindow(HWND w, LPARAM lp) {
  auto* f = reinterpret_cast<Found*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != GetCurrentProcessId() && (f->pid == 0 || pid == f->pid) && IsWindowVisible(w) &&
      wintest::WindowText(w) == "Cindertallow") {
    f->wnd = w;
    f->pid = pid;
    return FALSE;
  }
  return TRUE;
}

// The main window of a tolm process other than this one.
HWND FindProgramWindow(DWORD& pid, DWORD ms = 15000) {
  Found f{pid, nullptr};
  wintest::PumpUntil([&] {
    f.pid = pid;
    EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&f));
    return f.wnd != nullptr;
  }, ms);
  pid = f.pid;
  return f.wnd;
}

BOOL CALLBACK MatchTree(HWND w, LPARAM lp) {
  char cls[64];
  GetClassNameA(w, cls, sizeof cls);
  if (std::string(cls) == WC_TREEVIEWA) {
    *reinterpret_cast<HWND*>(lp) = w;
    return FALSE;
  }
  return TRUE;
}

// The text of the tree view's top node in the other process's window.
std::string RemoteTreeRoot(HWND wnd, DWORD pid) {
  HWND tree = nullptr;
  EnumChildWindows(wnd, &MatchTree, reinterpret_cast<LPARAM>(&tree));
  if (!tree) return {};
  auto root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  if (!root) return {};
  HANDLE proc = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!proc) return {};
  const int chars = 512;
  auto* remote = static_cast<char*>(VirtualAllocEx(proc, nullptr, sizeof(TVITEMW) + chars * 2,
                                                   MEM_COMMIT, PAGE_READWRITE));
  std::string text;
  if (remote) {
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = root;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TVITEMW));
    item.cchTextMax = chars;
    WriteProcessMemory(proc, remote, &item, sizeof item, nullptr);
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote));
    wchar_t buf[chars] = {};
    ReadProcessMemory(proc, remote + sizeof(TVITEMW), buf, sizeof buf - 2, nullptr);
    char utf8[chars * 3];
    int n = WideCharToMultiByte(CP_UTF8, 0, buf, -1, utf8, sizeof utf8, nullptr, nullptr);
    if (n > 0) text.assign(utf8, n - 1);
    VirtualFreeEx(proc, remote, 0, MEM_RELEASE);
  }
  CloseHandle(proc);
  return text;
}

// Waits until the other program's tree shows its top node (when `wait`),
// then closes the program and waits for its end.
std::string RootShownAndClose(DWORD pid, bool wait = true) {
  HWND wnd = FindProgramWindow(pid);
  if (!wnd) return "(no window)";
  std::string root;
  if (wait) wintest::PumpUntil([&] { return !(root = RemoteTreeRoot(wnd, pid)).empty(); }, 20000);
  PostMessageA(wnd, WM_CLOSE, 0, 0);
  if (HANDLE proc = OpenProcess(SYNCHRONIZE, FALSE, pid)) {
    WaitForSingleObject(proc, 10000);
    CloseHandle(proc);
  }
  return root;
}

bool StartProcess(std::string commandLine, DWORD* pid = nullptr) {
  STARTUPINFOA si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", &si, &pi))
    return false;
  if (pid) *pid = pi.dwProcessId;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

std::string Replaced(std::string s, const std::string& what, const std::string& with) {
  size_t at = s.find(what);
  if (at != std::string::npos) s.replace(at, what.size(), with);
  return s;
}

}  // namespace

TEST(ThroughTheShell, SavedScansOpenAndFoldersScanInTolm) {
  App();
  ForgetRegistration();
  std::string built = std::string("\\\\?\\unix") + TOLM_EXE;
  for (char& c : built)
    if (c == '/') c = '\\';
  ASSERT_TRUE(wintest::MakeDirs("C:\\tolm"));
  ASSERT_TRUE(CopyFileA(built.c_str(), kProgram, FALSE)) << built;

  // A first start registers the program where it is now.
  DWORD pid = 0;
  ASSERT_TRUE(StartProcess(Quoted(kProgram), &pid));
  ASSERT_EQ(RootShownAndClose(pid, false), "");
  EXPECT_EQ(Read(Written(kProgram)), Written(kProgram));

  // A saved scan of a fixture folder, opened by the shell's "start".
  wintest::RemoveTree("C:\\fx");
  ASSERT_TRUE(wintest::MakeDirs("C:\\fx\\sub"));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\fx\\sub\\a.bin", 3000));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\fx\\b.txt", 40000));
  ASSERT_TRUE(wintest::MakeDirs("C:\\saved"));
  {
    TScanDisk scan;
    scan.RootPath = "C:\\fx";
    scan.FileMask = "*.*";
    scan.Scan();
    scan.SaveToFile("C:\\saved\\fx.cdl");
    scan.RootPath = "C:\\fx\\sub";
    scan.Scan();
    scan.SaveToFile("C:\\saved\\sub scan.cdl");
  }
  pid = 0;
  ASSERT_TRUE(StartProcess("cmd.exe /c start C:\\saved\\fx.cdl"));
  EXPECT_EQ(RootShownAndClose(pid), "C:\\fx (42 KBytes)");
  // A name with a blank reaches the program as one argument.
  SHELLEXECUTEINFOA sei = {sizeof sei};
  sei.fMask = SEE_MASK_NOCLOSEPROCESS;
  sei.lpVerb = "open";
  sei.lpFile = "C:\\saved\\sub scan.cdl";
  sei.nShow = SW_SHOWNORMAL;
  ASSERT_TRUE(ShellExecuteExA(&sei));
  pid = sei.hProcess ? GetProcessId(sei.hProcess) : 0;
  if (sei.hProcess) CloseHandle(sei.hProcess);
  EXPECT_EQ(RootShownAndClose(pid), "C:\\fx\\sub (3 KBytes)");

  // The folder verb's command, with the folder the shell puts in for %1.
  std::optional<std::string> verb = Value("Folder\\shell\\scan\\Command");
  ASSERT_TRUE(verb.has_value());
  ASSERT_TRUE(wintest::WriteFileOfSize("S:\\x.bin", 5000));
  const struct {
    const char* folder;
    const char* root;
  } folders[] = {{"C:\\fx", "C:\\fx (42 KBytes)"}, {"S:\\", "S: (5 KBytes)"}};
  for (const auto& f : folders) {
    pid = 0;
    ASSERT_TRUE(StartProcess(Replaced(*verb, "%1", f.folder), &pid));
    EXPECT_EQ(RootShownAndClose(pid), f.root) << f.folder;
  }
  ForgetRegistration();
}
