#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "disk-reporter/analysis/AnalysisDialog.h"
#include "disk-reporter/analysis/Win32ScanFileSystem.h"
#include "disk-reporter/dialogs/ProgressDialog.h"
#include "disk-reporter/dialogs/WaitDialog.h"
#include "disk-reporter/mainwnd/CorvaniteDialog.h"
#include "disk-reporter/mainwnd/Messages.h"
#include "disk-reporter/resources/AnalysisResource.h"
#include "disk-reporter/resources/CleanupResource.h"
#include "disk-reporter/resources/DuplicatesResource.h"
#include "disk-reporter/resources/resource.h"
#include "disk-reporter/settings/Settings.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/volumes/VolumeList.h"
#include "disk-reporter/tests/win/FixtureDrives.h"
#include "disk-reporter/tests/win/LargeFontsChild.h"
#include "disk-reporter/tests/win/TestPointer.h"
#include "platform/win32/testing/WineTest.h"

// The Disk Analysis window on fixture drives: K: (fixed "DATA", the tree
// below), L: (fixed, empty: no label file either), M: (network "SHARE", a
// hundred files).
namespace {

constexpr std::uint64_t kSparseBytes = 5ull << 30;

bool MakeSparse(const std::string& path, std::uint64_t bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(bytes);
  const bool ok = SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
  CloseHandle(h);
  return ok;
}

std::string g_deepChain;  // K:\Deep\ + four levels; a fifth would not fit a pattern

// A file of `bytes`, its folders made first.
void WriteFileOfSize(const std::string& path, std::uint64_t bytes) {
  wintest::MakeDirs(path.substr(0, path.rfind('\\')));
  wintest::WriteFileOfSize(path, bytes);
}

void BuildFixtures() {
  using wintest::MakeDirs;
  WriteFileOfSize("K:\\one.txt", 100);
  WriteFileOfSize("K:\\two.txt", 100);
  for (const char* n : {"a1", "a2", "a3"}) WriteFileOfSize(std::string("K:\\A\\") + n, 1024);
  MakeDirs("K:\\A\\B");
  WriteFileOfSize("K:\\A\\B\\b", 5120);
  MakeDirs("K:\\C");
  WriteFileOfSize("K:\\D\\d", 10240);
  MakeDirs("K:\\Big");
  MakeSparse("K:\\Big\\sparse.bin", kSparseBytes);
  WriteFileOfSize("K:\\WINDOWS\\x", 1);
  MakeDirs("K:\\Wide");
  for (int i = 0; i < 20; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "K:\\Wide\\w%02d\\f", i);
    WriteFileOfSize(name, static_cast<std::uint64_t>(i + 1) * 100);
  }
  // Four levels of 50-character names fit a 255-character pattern, a fifth does not.
  MakeDirs("K:\\Deep");
  g_deepChain = "K:\\Deep";
  std::string host = HostFolder('K') + "\\Deep";
  for (int level = 1; level <= 5; ++level) {
    const std::string name = "L" + std::to_string(level) + std::string(48, 'x');
    host += "\\" + name;
    // The wide call: Wine's ANSI calls stop at MAX_PATH.
    const std::wstring wide(host.begin(), host.end());
    CreateDirectoryW(wide.c_str(), nullptr);
    if (level <= 4) g_deepChain += "\\" + name;
  }
  const std::string lost = host + "\\lost.txt";  // never counted: its folder is not listed
  const std::wstring wideLost(lost.begin(), lost.end());
  HANDLE h = CreateFileW(wideLost.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  // A folder symbolic link back to its own parent: a cycle.
  MakeDirs("K:\\Loop");
  const std::string unixLoop = std::string(std::getenv("SUITE_TEST_RUN_DIR")) + "/drives/k/Loop";
  wintest::UnixSymlink("K:\\Loop", "self", unixLoop);
  for (int i = 0; i < 100; ++i) WriteFileOfSize("M:\\f" + std::to_string(i), 10);
}

void UseVolumes(std::uint32_t cfg = CFG_KEEP_SUBST | CFG_COLOR_WARNED) {
  g_dwDrives = (1u << ('K' - 'A')) | (1u << ('L' - 'A')) | (1u << ('M' - 'A'));
  g_dwCfgVal1 = cfg;
  g_VolumeList.BuildVolumeList();
  g_VolumeList.RefreshVolumeSizes();
}

struct ShellCall {
  std::string verb, file, parameters;
};
std::vector<ShellCall> g_shellCalls;
INT_PTR g_shellResult = 42;
HINSTANCE WINAPI RecordShell(HWND, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR, INT) {
  g_shellCalls.push_back({verb ? verb : "", file ? file : "", params ? params : ""});
  return reinterpret_cast<HINSTANCE>(g_shellResult);
}

// A window opened modeless (its initialisation runs the scan), shown.
std::unique_ptr<CAnalysisDialog> Open(const char* root) {
  auto dlg = std::make_unique<CAnalysisDialog>(root);
  EXPECT_TRUE(dlg->Create(CAnalysisDialog::kTemplate));
  dlg->ShowWindow(SW_SHOW);
  wintest::PumpFor(50);
  return dlg;
}

// The window on the root of fixture drive `letter`, which joins the volumes
// first.
std::unique_ptr<CAnalysisDialog> OpenAddedDrive(char letter) {
  g_dwDrives |= 1u << (letter - 'A');
  g_VolumeList.BuildVolumeList();
  g_VolumeList.RefreshVolumeSizes();
  return Open((std::string(1, letter) + ":\\").c_str());
}

std::vector<std::string> LegendNames(HWND dlg) {
  std::vector<std::string> names;
  for (int k = 0; k < 16; ++k) {
    const std::string n =
        wintest::DlgItemText(dlg, k == 0 ? IDC_LEGEND_NAME1 : IDC_LEGEND_NAME2 + k - 1);
    if (!n.empty()) names.push_back(n);
  }
  return names;
}
std::string LegendSize(HWND dlg, int k) {
  return wintest::DlgItemText(dlg, k == 0 ? IDC_LEGEND_SIZE1 : IDC_LEGEND_SIZE2 + k - 1);
}

// Hovers legend line `i` (one tick), so clicks know the line.
void HoverLine(CAnalysisDialog& dlg, int i) { dlg.HoverTick(POINT{100, 34 + 18 * i + 9}); }
void Click(CAnalysisDialog& dlg, UINT msg, int x = 100, int y = 100) {
  dlg.SendMessage(msg, 0, MAKELPARAM(x, y));
}

// Legend line `i` hovered and right-clicked: Explorer on its folder.
void ExploreLine(CAnalysisDialog& dlg, int i) {
  HoverLine(dlg, i);
  Click(dlg, WM_RBUTTONUP, 500, 300);
}

COLORREF Pixel(HWND wnd, int x, int y) {
  HDC dc = GetDC(wnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(wnd, dc);
  return c;
}

int LineOf(HWND dlg, const std::string& name) {
  const auto names = LegendNames(dlg);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

class AnalysisWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildFixtures(); }
  void SetUp() override {
    // The window's hover ticks read the real pointer: it rests on the
    // desktop's corner, away from every window, until a test moves it.
    ASSERT_TRUE(moves_.Active());
    SetCursorPos(0, 0);
    UseVolumes();
    g_shellCalls.clear();
    g_shellResult = 42;
    CAnalysisDialog::s_pfnShellExecute = &RecordShell;
  }
  void TearDown() override {
    CAnalysisDialog::s_pFileSystem = nullptr;
    CAnalysisDialog::s_allocator = DefaultScanAllocator();
  }

 private:
  testpointer::OnlyTestMoves moves_;
};

TEST_F(AnalysisWindow, SummaryLegendAndTitleOfTheFixtureTree) {
  ASSERT_NE(GetFileAttributesA(g_deepChain.c_str()), INVALID_FILE_ATTRIBUTES);
  auto dlg = Open("k:\\");
  HWND w = dlg->m_hWnd;
  EXPECT_EQ(dlg->m_nLinkFolders, 1);
  EXPECT_EQ(wintest::WindowText(w), "Volume Data (K:\\) - Disk Analysis - Corvanite");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_STATUS), "Status: Ok, 1 folder not listed.");
  // A, A\B, C, D, Big, Windows, Wide + 20, Loop, Deep + 4: the link and the fifth level are not.
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FOLDERS_FOUND), "33 folders found.");
  // 29 files and Wine's .windows-label; not the file in the folder not listed.
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FILES_FOUND), "30 files found.");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_PATH), "K:\\");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_TOTAL),
            std::string(g_VolumeList.FormatVolumeSize(0, 't')) + " total.");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FREE),
            std::string(g_VolumeList.FormatVolumeSize(0, 'f')) + " free.");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FILE_SYSTEM).rfind("Filesystem: ", 0), 0u);

  const auto names = LegendNames(w);
  ASSERT_EQ(names.size(), 9u);  // eight folders and the own files
  const std::vector<std::string> top = {"Big\\", "Wide\\", "D\\", "A\\", "*.*"};
  for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(names[i], top[i]);
  EXPECT_EQ(LegendSize(w, 0), " 5.00 GB");
  EXPECT_EQ(LegendSize(w, 1), "20.51 kB");
  EXPECT_EQ(LegendSize(w, 4), " 0.20 kB");
  EXPECT_EQ(dlg->DotStarLine(), 4);
  EXPECT_NE(LineOf(w, "Windows\\"), -1);  // WINDOWS shown with small letters
  EXPECT_NE(LineOf(w, "Loop\\"), -1);
  EXPECT_EQ(wintest::DlgItemText(w, IDC_IN_FOLDER), "In folder:  5.00 GB");
  dlg->DestroyWindow();
}

// N: holds "CASE" (3000 bytes, and Inner\ with 500) and "Case" (1000
// bytes), made from the host side: both are shown as "Case\", each with
// its own size, and every way into a folder takes the real one.
TEST_F(AnalysisWindow, FoldersThatDifferOnlyInCaseKeepTheirOwnSizesAndPaths) {
  ASSERT_TRUE(wintest::UnixMakeFolder("N:\\", "CASE"));
  ASSERT_TRUE(wintest::UnixMakeFolder("N:\\", "Case"));
  WriteFileOfSize("N:\\CASE\\big", 3000);
  WriteFileOfSize("N:\\CASE\\Inner\\deep", 500);
  WriteFileOfSize("N:\\Case\\small", 1000);
  ASSERT_EQ(wintest::ReadFileBytes("N:\\Case\\small").size(), 1000u);
  auto dlg = OpenAddedDrive('N');
  HWND w = dlg->m_hWnd;
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FOLDERS_FOUND), "3 folders found.");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FILES_FOUND), "3 files found.");
  EXPECT_EQ(LegendNames(w), (std::vector<std::string>{"Case\\", "Case\\", "*.*"}));
  EXPECT_EQ(LegendSize(w, 0), " 3.42 kB");  // CASE: 3500 bytes
  EXPECT_EQ(LegendSize(w, 1), " 0.98 kB");  // Case: 1000
  EXPECT_EQ(wintest::DlgItemText(w, IDC_IN_FOLDER), "In folder:  4.39 kB");
  EXPECT_TRUE(wintest::SaveWindowShot(w, "corvanite-analysis-case"));

  ExploreLine(*dlg, 1);
  ExploreLine(*dlg, 0);
  ASSERT_EQ(g_shellCalls.size(), 2u);
  EXPECT_EQ(g_shellCalls[0].file, "N:\\Case\\");
  EXPECT_EQ(g_shellCalls[1].file, "N:\\CASE\\");

  Click(*dlg, WM_LBUTTONUP);  // down into CASE
  EXPECT_EQ(std::string(dlg->CurrentPath()), "N:\\CASE\\");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_PATH), "N:\\CASE\\");
  EXPECT_EQ(LegendNames(w), (std::vector<std::string>{"*.*", "Inner\\"}));
  EXPECT_EQ(LegendSize(w, 0), " 2.93 kB");
  EXPECT_EQ(LegendSize(w, 1), " 0.49 kB");
  dlg->OnUp();
  EXPECT_EQ(std::string(dlg->CurrentPath()), "N:\\");
  HoverLine(*dlg, 1);
  Click(*dlg, WM_LBUTTONUP);  // down into Case
  EXPECT_EQ(std::string(dlg->CurrentPath()), "N:\\Case\\");
  EXPECT_EQ(LegendNames(w), (std::vector<std::string>{"*.*"}));
  EXPECT_EQ(LegendSize(w, 0), " 0.98 kB");
  dlg->DestroyWindow();
}

// O: holds "apache." beside "apache" and "f.txt." beside "f.txt", made from
// the Linux side: the plain path rules read "O:\apache.\" as "O:\apache\".
// Each folder keeps its own files and sizes; Explorer, which takes no
// "\\?\" form, is not sent to the sibling: the window says it cannot open
// such a folder.
TEST_F(AnalysisWindow, NamesEndingInADotKeepTheirOwnSizesAndAreNotExploredAsTheirSiblings) {
  ASSERT_TRUE(wintest::UnixShell(
      "O:\\",
      "mkdir -p apache apache./sub && head -c 3000 /dev/zero > apache./a && "
      "head -c 1000 /dev/zero > apache./sub/s && head -c 500 /dev/zero > apache/b && "
      "head -c 7000 /dev/zero > f.txt. && printf x > f.txt"));
  auto dlg = OpenAddedDrive('O');
  HWND w = dlg->m_hWnd;
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FOLDERS_FOUND), "3 folders found.");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FILES_FOUND), "5 files found.");
  EXPECT_EQ(LegendNames(w), (std::vector<std::string>{"*.*", "apache.\\", "apache\\"}));
  EXPECT_EQ(LegendSize(w, 0), " 6.84 kB");  // f.txt. and f.txt: 7001 bytes
  EXPECT_EQ(LegendSize(w, 1), " 3.91 kB");  // apache.: 4000
  EXPECT_EQ(LegendSize(w, 2), " 0.49 kB");  // apache: 500

  wintest::MessageBoxCatcher boxes;
  boxes.Ignore(w);
  const char* const kCannot =
      " cannot be opened in Explorer: its name ends in a dot or a space, or is a device name.";
  ExploreLine(*dlg, 2);
  ExploreLine(*dlg, 1);
  ASSERT_EQ(g_shellCalls.size(), 1u);
  EXPECT_EQ(g_shellCalls[0].file, "O:\\apache\\");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, std::string("O:\\apache.\\") + kCannot);
  EXPECT_EQ(boxes.Boxes()[0].icon, static_cast<UINT>(MB_ICONEXCLAMATION));

  // The boxes' own loops ran the window's hover ticks with the pointer
  // away: line 1 is hovered again before the click takes it down.
  HoverLine(*dlg, 1);
  Click(*dlg, WM_LBUTTONUP);  // down into apache.
  EXPECT_EQ(std::string(dlg->CurrentPath()), "O:\\apache.\\");
  EXPECT_EQ(LegendNames(w), (std::vector<std::string>{"*.*", "sub\\"}));
  EXPECT_EQ(LegendSize(w, 0), " 2.93 kB");
  EXPECT_EQ(LegendSize(w, 1), " 0.98 kB");
  // The folder's own files and its sub-folder lie inside the dotted name too.
  for (int line : {0, 1}) ExploreLine(*dlg, line);
  EXPECT_EQ(g_shellCalls.size(), 1u);
  ASSERT_EQ(boxes.Boxes().size(), 3u);
  EXPECT_EQ(boxes.Boxes()[1].text, std::string("O:\\apache.\\") + kCannot);
  EXPECT_EQ(boxes.Boxes()[2].text, std::string("O:\\apache.\\sub\\") + kCannot);
  dlg->DestroyWindow();
  ASSERT_TRUE(wintest::UnixShell("O:\\", "rm -rf apache apache. f.txt. f.txt"));
}

TEST_F(AnalysisWindow, DownUpRefreshAndExplorer) {
  auto dlg = Open("K:\\");
  HWND w = dlg->m_hWnd;
  // Down into Wide\ (line 1).
  HoverLine(*dlg, 1);
  EXPECT_EQ(dlg->HoveredLine(), 1);
  EXPECT_EQ(wintest::DlgItemText(w, IDC_STATUS), "Tip: Right mouse to explore...");
  Click(*dlg, WM_LBUTTONUP);
  EXPECT_EQ(std::string(dlg->CurrentPath()), "K:\\Wide\\");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_PATH), "K:\\Wide\\");
  EXPECT_EQ(dlg->Depth(), 1);
  auto names = LegendNames(w);
  ASSERT_EQ(names.size(), 16u);  // the 16 largest of 20 folders; no own files
  EXPECT_EQ(names[0], "w19\\");
  EXPECT_EQ(names[15], "w04\\");
  EXPECT_EQ(dlg->DotStarLine(), 20);
  double shown = 0;
  for (int i = 4; i < 20; ++i) shown += (i + 1) * 100;
  char expected[64];
  std::snprintf(expected, sizeof expected, "In folder: %5.2f kB", shown / 1024);
  EXPECT_EQ(wintest::DlgItemText(w, IDC_IN_FOLDER), expected);
  // Right click on a line: its folder in Explorer.
  HoverLine(*dlg, 0);
  Click(*dlg, WM_RBUTTONUP, 500, 300);
  ASSERT_EQ(g_shellCalls.size(), 1u);
  EXPECT_EQ(g_shellCalls[0].verb, "explore");
  EXPECT_EQ(g_shellCalls[0].file, "K:\\Wide\\w19\\");
  // Moving off the lines removes the mark; a right click then does nothing.
  HoverLine(*dlg, 15);
  EXPECT_EQ(dlg->HoveredLine(), 15);
  dlg->HoverTick(POINT{400, 40});
  EXPECT_EQ(dlg->HoveredLine(), -1);
  Click(*dlg, WM_RBUTTONUP);
  EXPECT_EQ(g_shellCalls.size(), 1u);

  // Up, Up (nothing at the root).
  dlg->OnUp();
  EXPECT_EQ(std::string(dlg->CurrentPath()), "K:\\");
  EXPECT_EQ(dlg->Depth(), 0);
  dlg->OnUp();
  EXPECT_EQ(dlg->Depth(), 0);
  EXPECT_EQ(LegendNames(w).size(), 9u);

  // Down two levels and back up one: A\ then B\.
  HoverLine(*dlg, LineOf(w, "A\\"));
  Click(*dlg, WM_LBUTTONUP);
  HoverLine(*dlg, LineOf(w, "B\\"));
  Click(*dlg, WM_LBUTTONUP);
  EXPECT_EQ(std::string(dlg->CurrentPath()), "K:\\A\\B\\");
  EXPECT_EQ(dlg->Depth(), 2);
  EXPECT_EQ(LegendNames(w), std::vector<std::string>{"*.*"});
  dlg->OnUp();
  EXPECT_EQ(std::string(dlg->CurrentPath()), "K:\\A\\");
  EXPECT_EQ(dlg->Depth(), 1);
  // In A\: a left click on "*.*" or outside the legend does nothing; a
  // right click on it opens the current folder.
  const int dotStar = LineOf(w, "*.*");
  ASSERT_EQ(dotStar, dlg->DotStarLine());
  HoverLine(*dlg, dotStar);
  Click(*dlg, WM_LBUTTONUP);
  HoverLine(*dlg, LineOf(w, "B\\"));
  Click(*dlg, WM_LBUTTONUP, 400, 100);
  EXPECT_EQ(dlg->Depth(), 1);
  HoverLine(*dlg, dotStar);
  Click(*dlg, WM_RBUTTONUP);
  ASSERT_EQ(g_shellCalls.size(), 2u);
  EXPECT_EQ(g_shellCalls[1].file, "K:\\A\\");

  // Refresh scans again and shows the root.
  const int scans = dlg->Scans();
  WriteFileOfSize("K:\\new.txt", 10);
  dlg->OnRefresh();
  EXPECT_EQ(dlg->Scans(), scans + 1);
  EXPECT_EQ(std::string(dlg->CurrentPath()), "K:\\");
  EXPECT_EQ(dlg->Depth(), 0);
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FILES_FOUND), "31 files found.");
  EXPECT_TRUE(IsWindowEnabled(w));  // the wait box gave it back
  DeleteFileA("K:\\new.txt");
  dlg->DestroyWindow();
}

TEST_F(AnalysisWindow, TheStatusTipGivesWayAfterTenTicks) {
  auto dlg = Open("K:\\");
  HWND w = dlg->m_hWnd;
  HoverLine(*dlg, 0);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(wintest::DlgItemText(w, IDC_STATUS), "Tip: Right mouse to explore...") << i;
    HoverLine(*dlg, 0);
  }
  EXPECT_EQ(wintest::DlgItemText(w, IDC_STATUS), "Status: Ok, 1 folder not listed.");
  // A line past the filled ones marks nothing and takes the mark away.
  dlg->HoverTick(POINT{100, 34 + 18 * 12 + 9});
  EXPECT_EQ(dlg->HoveredLine(), -1);
  dlg->DestroyWindow();
}

TEST_F(AnalysisWindow, EmptyVolumeAndUnreadableVolume) {
  auto dlg = Open("L:\\");
  HWND w = dlg->m_hWnd;
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FOLDERS_FOUND), "0 folders found.");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FILES_FOUND), "0 files found.");
  EXPECT_EQ(LegendNames(w), std::vector<std::string>{"*.*"});
  EXPECT_FALSE(dlg->PieValid());
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Pixel(w, 434, 272), GetSysColor(COLOR_BTNFACE));  // no pie
  // The checker does nothing without files.
  dlg->LaunchDiskChecker();
  EXPECT_TRUE(g_shellCalls.empty());
  dlg->DestroyWindow();

  // A volume that cannot be listed while the list shows no total.
  struct Failing : IScanFileSystem {
    ListResult FindFirst(const char*, ScanEntry*) override { return ListResult::kOtherError; }
    bool FindNext(ScanEntry*) override { return false; }
    void FindClose() override {}
    bool VolumeInformation(const char*, std::string*, std::string*) override { return false; }
  } failing;
  CAnalysisDialog::s_pFileSystem = &failing;
  for (VolumeEntry& e : g_VolumeList.m_pEntries)
    if (e.chLetter == 'L') e.dTotal = 0;
  dlg = Open("L:\\");
  w = dlg->m_hWnd;
  EXPECT_EQ(wintest::WindowText(w),
            "Unable to read from volume - (L:\\) - Disk Analysis - Corvanite");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_STATUS), "Status: Unable to read from volume.");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FILES_FOUND), "0 files found.");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_TOTAL), " ");
  EXPECT_EQ(wintest::DlgItemText(w, IDC_FILE_SYSTEM), " ");
  EXPECT_TRUE(LegendNames(w).empty());
  for (int i = 0; i < 12; ++i) HoverLine(*dlg, 0);
  EXPECT_EQ(wintest::DlgItemText(w, IDC_STATUS), "Status: Unable to read from volume.");
  dlg->DestroyWindow();
}

TEST_F(AnalysisWindow, DiskCheckersAndToolTips) {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Symantec");
  {
    // No checker installed (as under Wine): the program's own message.
    auto dlg = Open("K:\\");
    EXPECT_EQ(wintest::WindowText(dlg->CheckerButton().m_hWnd), "&ScanDisk");
    EXPECT_EQ(std::string(dlg->ToolTips().GetText(&dlg->CheckerButton())),
              "Run ScanDisk on volume");
    EXPECT_EQ(std::string(dlg->ToolTips().GetText(&dlg->UpButton())), "Go up a folder");
    EXPECT_EQ(std::string(dlg->ToolTips().GetText(&dlg->RefreshButton())),
              "Reread the folder structure");
    EXPECT_EQ(dlg->ToolTips().GetToolCount(), 6);
    wintest::MessageBoxCatcher boxes;
    boxes.Ignore(dlg->m_hWnd);
    for (int press = 0; press < 2; ++press) dlg->LaunchDiskChecker();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text,
              "ScanDisk doesn't exist on WinNT.\r\nThis is meant for Win98/95 users.");
    EXPECT_EQ(boxes.Boxes()[1].icon, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_TRUE(g_shellCalls.empty());
    dlg->DestroyWindow();
  }
  struct Case {
    const char* version;
    const char* dir;
    const char* program;
  } cases[] = {{"5.0", "C:\\NU", "C:\\NU\\ndd32.exe"}, {"2.0", "C:\\NU\\", "C:\\NU\\ndd32.exe"}};
  for (const Case& c : cases) {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Symantec");
    HKEY key;
    const std::string path =
        std::string("Software\\Symantec\\Norton Utilities\\") + c.version + "\\Install";
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.dir),
                   static_cast<DWORD>(strlen(c.dir) + 1));
    RegCloseKey(key);
    auto dlg = Open("K:\\");
    EXPECT_EQ(wintest::WindowText(dlg->CheckerButton().m_hWnd), "&DiskDoctor");
    EXPECT_EQ(std::string(dlg->ToolTips().GetText(&dlg->CheckerButton())),
              "Start Norton DiskDoctor");
    g_shellCalls.clear();
    dlg->LaunchDiskChecker();
    ASSERT_EQ(g_shellCalls.size(), 1u);
    EXPECT_EQ(g_shellCalls[0].verb, "open");
    EXPECT_EQ(g_shellCalls[0].file, c.program);
    EXPECT_EQ(g_shellCalls[0].parameters, "K:");
    // The shell cannot start it.
    g_shellResult = 2;
    wintest::MessageBoxCatcher boxes;
    boxes.Ignore(dlg->m_hWnd);
    dlg->LaunchDiskChecker();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Could not run program! It's probably not installed.");
    g_shellResult = 42;
    dlg->DestroyWindow();
  }
  // With CFG_NO_NORTON the registry is not asked.
  UseVolumes(CFG_KEEP_SUBST | CFG_COLOR_WARNED | CFG_NO_NORTON);
  auto dlg = Open("K:\\");
  EXPECT_EQ(wintest::WindowText(dlg->CheckerButton().m_hWnd), "&ScanDisk");
  EXPECT_EQ(dlg->NortonDir(), nullptr);
  dlg->DestroyWindow();
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Symantec");
}

TEST_F(AnalysisWindow, MediaChangesRescanRemoteVolumesAndWaitForARunningScan) {
  auto fixed = Open("K:\\");
  const int fixedScans = fixed->Scans();
  fixed->SendMessage(WM_VOLUME_CHANGED);
  EXPECT_EQ(fixed->Scans(), fixedScans);  // a fixed volume is not rescanned
  EXPECT_TRUE(IsWindowEnabled(fixed->CheckerButton().m_hWnd));
  fixed->DestroyWindow();

  auto dlg = Open("M:\\");
  EXPECT_FALSE(IsWindowEnabled(dlg->CheckerButton().m_hWnd));  // network volume
  // A hundred files and the label file of Wine.
  EXPECT_EQ(wintest::DlgItemText(dlg->m_hWnd, IDC_FILES_FOUND), "101 files found.");
  int scans = dlg->Scans();
  dlg->SendMessage(WM_VOLUME_CHANGED);
  EXPECT_EQ(dlg->Scans(), scans + 1);
  // Two notices arriving while a scan runs (through its message pump): no
  // nested scan, one more scan after it.
  scans = dlg->Scans();
  dlg->PostMessage(WM_VOLUME_CHANGED);
  dlg->PostMessage(WM_VOLUME_CHANGED);
  dlg->OnRefresh();
  EXPECT_EQ(dlg->Scans(), scans + 2);
  EXPECT_EQ(wintest::DlgItemText(dlg->m_hWnd, IDC_FILES_FOUND), "101 files found.");
  EXPECT_EQ(LegendNames(dlg->m_hWnd), std::vector<std::string>{"*.*"});
  // A close during the scan stops it first; the window then ends.
  dlg->PostMessage(WM_COMMAND, IDCANCEL);
  dlg->OnRefresh();
  EXPECT_FALSE(IsWindowVisible(dlg->m_hWnd));
  EXPECT_EQ(dlg->m_pFolders, nullptr);  // the stopped scan kept nothing
  dlg->DestroyWindow();
}

TEST_F(AnalysisWindow, ToolsRescanAfterATool) {
  // DiskClean's boxes and window are closed as they come; the duplicate
  // finder's volume picker is left with "&Cancel".
  wintest::MessageBoxCatcher catcher;
  catcher.answerFor = [](HWND box, const wintest::MessageBoxCatcher::Box&) {
    return ::GetDlgItem(box, IDC_DUPES_PICK_LIST) ? IDC_DUPES_CANCEL : 0;
  };
  auto dlg = Open("K:\\");
  catcher.Ignore(dlg->m_hWnd);
  const int scans = dlg->Scans();
  dlg->OnDiskClean();
  EXPECT_TRUE(dlg->ChildRan());
  EXPECT_EQ(dlg->Scans(), scans);
  dlg->OnDiskClean();  // the first may have deleted files: scan again first
  EXPECT_EQ(dlg->Scans(), scans + 1);
  dlg->OnDuplicates();
  EXPECT_EQ(dlg->Scans(), scans + 2);
  dlg->OnRefresh();
  EXPECT_FALSE(dlg->ChildRan());
  dlg->DestroyWindow();
  // On a volume without files DiskClean does nothing; the duplicate finder runs.
  dlg = Open("L:\\");
  catcher.Ignore(dlg->m_hWnd);
  dlg->OnDiskClean();
  EXPECT_FALSE(dlg->ChildRan());
  dlg->OnDuplicates();
  EXPECT_TRUE(dlg->ChildRan());
  dlg->DestroyWindow();
}

// The real volume, with something done to the window at the 10th entry (the
// first message round of the scan comes at the 30th).
class InterruptingFileSystem : public Win32ScanFileSystem {
 public:
  std::function<void(HWND)> atTen;
  int entries = 0;
  ListResult FindFirst(const char* pattern, ScanEntry* first) override {
    Count();
    return Win32ScanFileSystem::FindFirst(pattern, first);
  }
  bool FindNext(ScanEntry* next) override {
    Count();
    return Win32ScanFileSystem::FindNext(next);
  }

 private:
  void Count() {
    if (++entries == 10 && atTen) atTen(static_cast<HWND>(g_VolumeList.g_hAnalysisWnd));
  }
};

// A close during the rescan a tool asks for first ends the window; the tool
// never opens behind it.
TEST_F(AnalysisWindow, ACloseDuringTheRescanBeforeAToolOpensNoTool) {
  int pickers = 0;
  wintest::MessageBoxCatcher catcher;
  catcher.answerFor = [&pickers](HWND box, const wintest::MessageBoxCatcher::Box&) {
    if (!::GetDlgItem(box, IDC_DUPES_PICK_LIST)) return 0;
    ++pickers;
    return IDC_DUPES_CANCEL;
  };
  InterruptingFileSystem fs;
  CAnalysisDialog::s_pFileSystem = &fs;
  auto dlg = Open("M:\\");
  catcher.Ignore(dlg->m_hWnd);
  dlg->OnDuplicates();
  ASSERT_EQ(pickers, 1);
  ASSERT_TRUE(dlg->ChildRan());
  fs.entries = 0;
  fs.atTen = [](HWND w) { PostMessageA(w, WM_COMMAND, IDCANCEL, 0); };
  dlg->OnDuplicates();
  EXPECT_FALSE(IsWindowVisible(dlg->m_hWnd));
  EXPECT_EQ(pickers, 1);
  dlg->DestroyWindow();
}

// From the first box of a tool (DiskClean's explanation, the duplicate
// finder's volume picker) until the tool is done, the window below takes no
// input and stays open whatever asks it to close; afterwards it is enabled
// and active again.
TEST_F(AnalysisWindow, AToolKeepsTheWindowDisabledAndOpenUntilItIsDone) {
  struct Case {
    const char* name;
    const char* junk;  // a file DiskClean lists, or none
    bool duplicates;
    const char* first;  // the first box seen
  };
  const Case cases[] = {
      {"DiskClean listing a file", "K:\\Junk\\left.tmp", false, "explanation"},
      {"DiskClean finding nothing", nullptr, false, "explanation"},
      {"duplicate finder", nullptr, true, "picker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.junk) WriteFileOfSize(c.junk, 10);
    auto dlg = Open("K:\\");
    HWND w = dlg->m_hWnd;
    ::SetActiveWindow(w);
    std::vector<std::string> seen;
    wintest::MessageBoxCatcher catcher;
    catcher.Ignore(w);
    catcher.answerFor = [&](HWND box, const wintest::MessageBoxCatcher::Box& b) {
      const bool picker = ::GetDlgItem(box, IDC_DUPES_PICK_LIST) != nullptr;
      std::string what = b.text;
      if (picker) what = "picker";
      else if (::GetDlgItem(box, IDC_CLEAN_LIST)) what = "DiskClean";
      else if (b.text.find("will spot") != std::string::npos) what = "explanation";
      seen.push_back(what + (::IsWindowEnabled(w) ? " over an enabled window" : ""));
      // Each way of closing the window below while the box is up.
      ::PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
      ::PostMessageA(w, WM_COMMAND, IDOK, 0);
      ::PostMessageA(::GetDlgItem(w, IDC_PATH), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
      return picker ? IDC_DUPES_CANCEL : IDOK;
    };
    if (c.duplicates) dlg->OnDuplicates();
    else dlg->OnDiskClean();
    wintest::PumpFor(50);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), c.first);
    for (const std::string& box : seen) EXPECT_EQ(box.find("enabled"), std::string::npos) << box;
    if (c.junk) {
      EXPECT_NE(std::find(seen.begin(), seen.end(), "DiskClean"), seen.end());
    } else if (!c.duplicates) {
      EXPECT_NE(std::find(seen.begin(), seen.end(), "No appropriate files found."), seen.end());
    }
    EXPECT_TRUE(dlg->ChildRan());
    EXPECT_TRUE(::IsWindowVisible(w));
    EXPECT_TRUE(::IsWindowEnabled(w));
    EXPECT_EQ(::GetActiveWindow(), w);
    // Once the tool is done, Close works again.
    dlg->SendMessage(WM_COMMAND, IDOK);
    EXPECT_FALSE(::IsWindowVisible(w));
    dlg->DestroyWindow();
    if (c.junk) wintest::RemoveTree("K:\\Junk");
  }
}

TEST_F(AnalysisWindow, CloseOrQuitDuringTheFirstScanStopsItAndEndsTheWindow) {
  InterruptingFileSystem fs;
  CAnalysisDialog::s_pFileSystem = &fs;
  fs.atTen = [](HWND w) { PostMessageA(w, WM_COMMAND, IDCANCEL, 0); };
  {
    CAnalysisDialog dlg("M:\\");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_LT(fs.entries, 80);  // stopped well before the 102 entries of M:
    EXPECT_EQ(dlg.m_pFolders, nullptr);
  }
  fs.entries = 0;
  fs.atTen = [](HWND) { PostQuitMessage(5); };
  {
    CAnalysisDialog dlg("M:\\");
    dlg.DoModal();
    EXPECT_LT(fs.entries, 80);
    MSG msg;
    ASSERT_TRUE(
        PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // the program still ends
    EXPECT_EQ(msg.wParam, 5u);
  }
}

namespace {
int g_allocations = 0, g_failAt = -1;
void* CountedRealloc(void* b, std::size_t n) {
  return g_allocations++ == g_failAt ? nullptr : realloc(b, n);
}
}  // namespace

TEST_F(AnalysisWindow, OutOfMemoryClosesTheWindowAndTheProgramGoesOn) {
  CAnalysisDialog::s_allocator = ScanAllocator{&CountedRealloc, &free};
  for (int failAt : {1, 2}) {  // the folder table, then the file table
    g_allocations = 0;
    g_failAt = failAt;
    wintest::MessageBoxCatcher boxes;
    CAnalysisDialog dlg("K:\\");
    EXPECT_EQ(dlg.DoModal(), IDABORT);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, failAt == 1 ? "Ran out of memory (dirbuf). Aborting!"
                                                 : "Ran out of memory (filebuf). Aborting!");
    EXPECT_EQ(dlg.m_pFiles, nullptr);
  }
  g_failAt = -1;
}

TEST_F(AnalysisWindow, PieColoursWallAndScreenshot) {
  auto dlg = Open("K:\\");
  HWND w = dlg->m_hWnd;
  // Down into Wide\: 16 lines with known fractions.
  HoverLine(*dlg, 1);
  Click(*dlg, WM_LBUTTONUP);
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  wintest::PumpFor(50);
  EXPECT_TRUE(wintest::SaveWindowShot(w, "corvanite-analysis-wide"));
  const PieGeometry g = UsagePieGeometry(false);
  const double* f = dlg->Fractions();
  double start = 0;
  for (int i = 0; i < dlg->Slices(); ++i) {
    const double mid = (start + f[i] / 2) * kPieFullTurn;
    start += f[i];
    if (f[i] < 0.05) continue;  // too thin to probe
    const int x = static_cast<int>(g.cx + std::sin(mid) * g.rx * 0.6);
    const int y = static_cast<int>(g.cy - std::cos(mid) * g.ry * 0.6);
    EXPECT_EQ(Pixel(w, x, y), kSliceColours[i]) << "slice " << i;
    // Its key box.
    EXPECT_EQ(Pixel(w, 22 + 7, 34 + 18 * i + 7), kSliceColours[i]) << "key " << i;
  }
  // The wall only along the front half: below 6 o'clock, nothing above 12.
  const COLORREF below = Pixel(w, g.cx, g.cy + g.ry + 10);
  bool isWall = false;
  for (int i = 0; i < kPieColours; ++i) isWall |= below == PieWallColour(kSliceColours[i]);
  EXPECT_TRUE(isWall);
  EXPECT_EQ(Pixel(w, g.cx, g.cy - g.ry - 10), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Pixel(w, g.cx - g.rx - 5, g.cy + 10), GetSysColor(COLOR_BTNFACE));

  // Root: one slice (Big) takes nearly the whole pie.
  dlg->OnUp();
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_TRUE(wintest::SaveWindowShot(w, "corvanite-analysis-root"));
  EXPECT_EQ(Pixel(w, g.cx, g.cy + g.ry / 2), kSliceColours[0]);
  EXPECT_EQ(Pixel(w, g.cx, g.cy + g.ry + 10), PieWallColour(kSliceColours[0]));
  dlg->DestroyWindow();
}

TEST_F(AnalysisWindow, FreeSpaceSlice) {
  UseVolumes(CFG_KEEP_SUBST | CFG_COLOR_WARNED | CFG_PIE_FREE_SLICE);
  auto dlg = Open("K:\\");
  HWND w = dlg->m_hWnd;
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_EQ(Pixel(w, 325 + 7, 240 + 7), kSliceColours[16]);  // its key box
  double sum = 0;
  for (int i = 0; i <= dlg->Slices(); ++i) sum += dlg->Fractions()[i];
  EXPECT_NEAR(sum, 1.0, 1e-9);
  EXPECT_TRUE(wintest::SaveWindowShot(w, "corvanite-analysis-free-slice"));
  dlg->DestroyWindow();
}

TEST_F(AnalysisWindow, HundredRepaintsLeaveTheGdiObjectsAsTheyWere) {
  auto dlg = Open("K:\\");
  HWND w = dlg->m_hWnd;
  auto repaint = [&] {
    dlg->OnUp();
    HoverLine(*dlg, 1);
    Click(*dlg, WM_LBUTTONUP);  // a dirty paint ...
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // ... and a clean one
  };
  repaint();
  const std::string before = wintest::LiveGdiObjects();
  for (int i = 0; i < 100; ++i) repaint();
  EXPECT_EQ(wintest::LiveGdiObjects(), before);
  dlg->DestroyWindow();
}

std::string s_title, s_first;
bool s_mainDisabled = false;
void CALLBACK ReadAndCloseAnalysis(HWND, UINT, UINT_PTR, DWORD) {
  HWND a = static_cast<HWND>(g_VolumeList.g_hAnalysisWnd);
  if (!a || !IsWindowVisible(a) || !s_title.empty()) return;
  s_title = wintest::WindowText(a);
  s_first = wintest::DlgItemText(a, IDC_LEGEND_NAME1);
  s_mainDisabled = !IsWindowEnabled(AfxGetMainWnd()->m_hWnd);
  wintest::SaveWindowShot(a, "corvanite-analysis-from-row");
  PostMessageA(a, WM_COMMAND, IDOK, 0);
}

// The program's road: a click on a volume row opens the window of that volume.
TEST_F(AnalysisWindow, ClickOnAVolumeRowOpensItsWindow) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  g_nWinPosX = kCentreWindow;
  LoadSaveSettings(2, (1u << ('K' - 'A')) | (1u << ('L' - 'A')), 1);
  auto main = std::make_unique<CCorvaniteDialog>();
  ASSERT_TRUE(main->Create(IDD_CORVANITE));
  AfxGetApp()->m_pMainWnd = main.get();
  wintest::PumpFor(100);
  s_title.clear();
  POINT row = {300, 40 + 20 * 1 + 5};  // the second row: L:
  ClientToScreen(main->m_hWnd, &row);
  SetCursorPos(row.x, row.y);
  ASSERT_TRUE(wintest::PumpUntil([&] { return main->HoverTicks() == 4; }, 2000));
  // While the modal window runs, a thread timer reads it and closes it.
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, &ReadAndCloseAnalysis);
  main->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 65));
  KillTimer(nullptr, timer);
  EXPECT_EQ(s_title.rfind("Volume ", 0), 0u);
  EXPECT_NE(s_title.find("(L:\\) - Disk Analysis - Corvanite"), std::string::npos);
  EXPECT_EQ(s_first, "*.*");
  EXPECT_TRUE(s_mainDisabled);
  EXPECT_TRUE(IsWindowEnabled(main->m_hWnd));
  EXPECT_EQ(g_VolumeList.g_hAnalysisWnd, nullptr);
  AfxGetApp()->m_pMainWnd = nullptr;
  main->DestroyWindow();
}

}  // namespace

namespace {

RECT ChildRect(HWND parent, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// In a 120-dpi child process (LargeFontsChild.h).
TEST_F(AnalysisWindow, LargeFontsTakeTheSecondPositions) {
  if (IsLargeFontsChild()) {
    auto dlg = Open("K:\\");
    HWND w = dlg->m_hWnd;
    const RECT checker = ChildRect(w, dlg->CheckerButton().m_hWnd);
    EXPECT_EQ(checker.left, 15);
    EXPECT_EQ(checker.top, 423);
    EXPECT_EQ(checker.right, 104);
    EXPECT_EQ(checker.bottom, 481);
    const RECT up = ChildRect(w, dlg->UpButton().m_hWnd);
    EXPECT_EQ(up.left, 437);
    EXPECT_EQ(up.top, 28);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_GE(client.bottom, 481);
    EXPECT_GE(client.right, 731);
    EXPECT_EQ(ChildRect(w, GetDlgItem(w, IDC_LEGEND_NAME2)).top, 44 + 22 + 1);
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const PieGeometry g = UsagePieGeometry(true);
    EXPECT_EQ(Pixel(w, g.cx, g.cy + g.ry / 2), kSliceColours[0]);  // Big\, nearly all of it
    EXPECT_EQ(Pixel(w, 22 + 7, 44 + 22 + 7), kSliceColours[1]);    // the second key
    // A hover over the second line's row (22 pixels from y 44).
    dlg->HoverTick(POINT{100, 44 + 22 + 11});
    EXPECT_EQ(dlg->HoveredLine(), 1);
    EXPECT_TRUE(wintest::SaveWindowShot(w, "corvanite-analysis-large-fonts"));
    dlg->DestroyWindow();
    {
      CWaitDialog box('K', WAIT_RESCAN);
      ASSERT_TRUE(box.Create());
      const RECT bar = ChildRect(box.m_hWnd, box.Bar().m_hWnd);
      EXPECT_EQ(bar.left, 26);
      EXPECT_EQ(bar.top, 106);
    }
    CProgressDialog progress;
    ASSERT_TRUE(progress.Create());
    const RECT bar = ChildRect(progress.m_hWnd, progress.Bar().m_hWnd);
    EXPECT_EQ(bar.left, 30);
    EXPECT_EQ(bar.top, 73);
    return;
  }
  RunAsLargeFontsChild("AnalysisWindow.LargeFontsTakeTheSecondPositions");
}

}  // namespace

namespace {

bool Underlined(HWND control) {
  LOGFONTA lf = {};
  const HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  return font && GetObjectA(font, sizeof lf, &lf) == sizeof lf && lf.lfUnderline;
}

HWND LegendName(HWND dlg, int k) {
  return GetDlgItem(dlg, k == 0 ? IDC_LEGEND_NAME1 : IDC_LEGEND_NAME2 + k - 1);
}

// The legend lines whose name shows underlined.
std::vector<int> UnderlinedLines(HWND dlg) {
  std::vector<int> lines;
  for (int k = 0; k < 16; ++k)
    if (Underlined(LegendName(dlg, k))) lines.push_back(k);
  return lines;
}

// Steps polled from a thread timer inside the window's own modal loop: each
// returns true when it is done, and the next starts on a later tick. The
// window is ended when the steps are through or take too long.
struct ModalScript {
  CAnalysisDialog* dlg = nullptr;
  std::vector<std::function<bool(CAnalysisDialog&)>> steps;
  std::size_t next = 0;
  DWORD started = 0;
};
ModalScript* g_modal = nullptr;

VOID CALLBACK ModalTick(HWND, UINT, UINT_PTR, DWORD) {
  ModalScript& s = *g_modal;
  CAnalysisDialog& d = *s.dlg;
  if (!d.m_hWnd || !IsWindowVisible(d.m_hWnd)) return;
  if (GetTickCount() - s.started > 30000) {
    ADD_FAILURE() << "step " << s.next << " did not finish";
    s.next = s.steps.size();
  }
  if (s.next < s.steps.size() && s.steps[s.next](d)) ++s.next;
  if (s.next == s.steps.size()) d.EndDialog(IDOK);
}

void RunModal(const char* root, std::vector<std::function<bool(CAnalysisDialog&)>> steps) {
  CAnalysisDialog dlg(root);
  ModalScript s;
  s.dlg = &dlg;
  s.steps = std::move(steps);
  s.started = GetTickCount();
  g_modal = &s;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &ModalTick);
  dlg.DoModal();
  KillTimer(nullptr, timer);
  g_modal = nullptr;
  EXPECT_EQ(s.next, s.steps.size());
}

// The screen point the hover tick reads as (x, y) of the window.
POINT HoverScreenPoint(HWND w, int x, int y) {
  RECT r;
  GetWindowRect(w, &r);
  return {r.left + x, r.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER) + y};
}

// Up and Refresh from the keyboard while the mouse rests on the sixteenth
// line of K:\Wide\: the root has nine lines, so nothing is under the mouse
// afterwards and no name may keep the underline.
TEST_F(AnalysisWindow, KeyboardUpAndRefreshLeaveNoUnderlineBehind) {
  struct Case {
    const char* name;
    WORD key;  // with Alt
  };
  for (const Case& c : {Case{"Up", 'U'}, Case{"Refresh", 'R'}}) {
    SCOPED_TRACE(c.name);
    DWORD settled = 0;
    int scans = 0;
    RunModal("K:\\", {
        [](CAnalysisDialog& d) {  // down into Wide\ (line 1)
          HoverLine(d, 1);
          Click(d, WM_LBUTTONUP);
          return true;
        },
        [](CAnalysisDialog& d) {
          EXPECT_EQ(std::string(d.CurrentPath()), "K:\\Wide\\");
          const POINT p = HoverScreenPoint(d.m_hWnd, 100, 34 + 18 * 15 + 9);
          SetForegroundWindow(d.m_hWnd);
          SetCursorPos(p.x, p.y);
          return true;
        },
        [](CAnalysisDialog& d) { return d.HoveredLine() == 15; },  // the window's own ticks
        [&](CAnalysisDialog& d) {
          EXPECT_EQ(UnderlinedLines(d.m_hWnd), std::vector<int>{15});
          scans = d.Scans();
          wintest::PressKey(c.key, {VK_MENU});
          return true;
        },
        [&](CAnalysisDialog& d) {
          if (d.Depth() != 0 || (c.key == 'R' && d.Scans() == scans)) return false;
          if (!settled) settled = GetTickCount();
          return GetTickCount() - settled > 700;  // a few ticks with the mouse resting
        },
        [](CAnalysisDialog& d) {
          EXPECT_EQ(std::string(d.CurrentPath()), "K:\\");
          EXPECT_EQ(d.Slices(), 9);
          EXPECT_EQ(d.HoveredLine(), -1);
          EXPECT_EQ(UnderlinedLines(d.m_hWnd), std::vector<int>{});
          return true;
        },
    });
  }
}

RECT FrameRect(HWND dlg, int left, int top, int width, int height) {
  RECT r = {left, top, left + width, top + height};
  MapDialogRect(dlg, &r);
  return r;
}

// The status line sits clear of the edges of the frames around it, and the
// pie with its side wall inside frame 1080, at either font size.
void CheckStatusAndPieInsideTheirFrames(const char* shot) {
  auto dlg = Open("K:\\");
  HWND w = dlg->m_hWnd;
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const bool large = IsLargeFontsChild();
  const RECT info = FrameRect(w, 211, 49, 155, 95);  // " Quick volume info "
  const RECT tools = ChildRect(w, GetDlgItem(w, IDC_TOOLS_GROUP));
  const RECT status = ChildRect(w, GetDlgItem(w, IDC_STATUS));
  // A frame's edge is two pixels: the rectangle's last two rows.
  const bool aboveInfoEdge = status.bottom <= info.bottom - 2;
  EXPECT_TRUE(aboveInfoEdge || status.top >= info.bottom)
      << "status " << status.top << "-" << status.bottom << ", edge at " << info.bottom - 2;
  // Inside frame 1080, below its top edge (drawn half a text line down).
  EXPECT_GT(status.top, tools.top + 2);
  EXPECT_LT(status.bottom, tools.bottom - 2);
  const PieGeometry g = UsagePieGeometry(large);
  EXPECT_GT(g.cy - g.ry, status.bottom) << "the pie's top below the status line";
  EXPECT_GT(g.cx - g.rx, tools.left + 2);
  EXPECT_LT(g.cx + g.rx, tools.right - 2);
  // The wall's lowest row and its outline lie above the frame's edge.
  EXPECT_LT(g.cy + g.ry + kPieWallDepth, tools.bottom - 2)
      << "wall to " << g.cy + g.ry + kPieWallDepth << ", edge at " << tools.bottom - 2;
  // Probed: the frame's lower edge under the pie's lowest point is not wall.
  EXPECT_NE(Pixel(w, g.cx, tools.bottom - 1), PieWallColour(kSliceColours[0]));
  EXPECT_NE(Pixel(w, g.cx, tools.bottom - 2), PieWallColour(kSliceColours[0]));
  EXPECT_TRUE(wintest::SaveWindowShot(w, shot));
  dlg->DestroyWindow();
}

TEST_F(AnalysisWindow, StatusLineAndPieStayInsideTheirFrames) {
  AtBothFontSizes([](bool large) {
    CheckStatusAndPieInsideTheirFrames(large ? "corvanite-analysis-frames-large-fonts"
                                             : "corvanite-analysis-frames");
  });
}

// An empty folder has nothing to share out: no pie, not even one of free
// space, and no free-space key; a folder with files still gets its pie.
TEST_F(AnalysisWindow, AnEmptyFolderDrawsNoPieWithTheFreeSpaceSlice) {
  for (std::uint32_t cfg : {0u, static_cast<std::uint32_t>(CFG_PIE_FREE_SLICE)}) {
    SCOPED_TRACE(cfg);
    UseVolumes(CFG_KEEP_SUBST | CFG_COLOR_WARNED | cfg);
    auto dlg = Open("L:\\");
    HWND w = dlg->m_hWnd;
    EXPECT_EQ(LegendNames(w), std::vector<std::string>{"*.*"});
    EXPECT_FALSE(dlg->PieValid());
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const PieGeometry g = UsagePieGeometry(false);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(Pixel(w, g.cx, g.cy), face);
    EXPECT_EQ(Pixel(w, g.cx, g.cy + g.ry / 2), face);
    EXPECT_EQ(Pixel(w, g.cx, g.cy + g.ry + 10), face);  // no wall
    EXPECT_EQ(Pixel(w, 325 + 7, 240 + 7), face);        // no free-space key
    EXPECT_EQ(Pixel(w, 22 + 7, 34 + 7), kSliceColours[0]);  // the "*.*" key
    if (cfg) {
      EXPECT_TRUE(wintest::SaveWindowShot(w, "corvanite-analysis-empty-free-slice"));
    }
    dlg->DestroyWindow();
  }
  UseVolumes(CFG_KEEP_SUBST | CFG_COLOR_WARNED | CFG_PIE_FREE_SLICE);
  auto dlg = Open("K:\\");
  EXPECT_TRUE(dlg->PieValid());
  dlg->DestroyWindow();
}

}  // namespace
