#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "disk-reporter/analysis/AnalysisDialog.h"
#include "disk-reporter/cleanup/DeleteSelectedFiles.h"
#include "disk-reporter/cleanup/DiskCleanDialog.h"
#include "disk-reporter/resources/AnalysisResource.h"
#include "disk-reporter/resources/CleanupResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/tests/win/CleanupTestSupport.h"
#include "disk-reporter/tests/win/LargeFontsChild.h"
#include "disk-reporter/tests/win/TextFit.h"

// DiskClean, its report list and the delete run on real files of the fixture
// drive D:, with the real shell and the test HOME's trash as Recycle Bin.
using namespace cleantest;

namespace {

// The tests compare this text exactly, line breaks included, with the first box shown while the
// window opens.
const char* const kIntroText =
    "Corvanite will spot temporary files\r\nand files left over by system crashes.\r\n\r\n"
    "No files will be deleted unless you\r\nchoose to remove them.";
// First box of a delete run that has at least one checked row; any answer queued for a run starts
// with the reply to this one.
const char* const kWarning =
    "Warning! You are about to delete file(s) from your system.\r\nUnstability may occur.\r\n\r\n"
    "Are you sure that you want to do this?";
// Second box of a run, expected only in Recycle Bin mode with more than one file checked. Direct
// deletion of several files goes on without it.
const char* const kConfirmEach =
    "You have selected multiple files.\r\nWould like you to confirm every delete operation?";

// A pixel of a row's top line, in list client coordinates.
COLORREF RowPixel(CReportListView& list, int row, int x) {
  // Only the top of the bounds is used. The x comes from the caller and may lie right of the last
  // column, where the row's bounds have already ended.
  RECT r;
  list.GetItemRect(row, &r, LVIR_BOUNDS);
  HDC dc = GetDC(list.m_hWnd);
  COLORREF c = GetPixel(dc, x, r.top + 1);
  ReleaseDC(list.m_hWnd, dc);
  return c;
}

// Shared state for the dialog tests: one drive scan, one catcher that answers boxes, and at most
// one open dialog. The tests run with direct deletion unless they change the setting after SetUp.
class DiskClean : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearDrive('D');
    // Assigning the whole value, not just setting a bit, drops options such as the eager search
    // that an earlier test may have turned on.
    g_dwCfgVal1 = CFG_DELETE_DIRECT;
    g_deleteCalls = RealDeleteSystemCalls();
  }
  // Also runs after a failed ASSERT has left a test early, so it restores the system calls first
  // and accepts a dialog that is open, already destroyed or already reset.
  void TearDown() override {
    g_deleteCalls = RealDeleteSystemCalls();
    if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
    dlg.reset();
  }
  // Scans D: and opens DiskClean on it.
  void Open(const std::string& temp = "C:\\WINDOWS\\TEMP\\", const std::string& recent = "") {
    ScanDrive(tables, 'D');
    // The boxes shown during opening go to `opened`, so a test can examine them apart from the
    // ones its own clicks cause.
    dlg = OpenDiskClean(tables, catcher, temp, recent, &opened);
    ASSERT_TRUE(dlg);
  }
  CReportListView& List() { return dlg->List(); }
  void CheckAll() { Click(*dlg, IDC_SELECT_ALL); }
  // Checks the row of `path` and leaves it checked if it already is, since a bare toggle would
  // clear it. A path that is not listed gives row -1 and fails before the list is touched.
  void Check(const std::string& path) {
    int row = RowOf(List(), path);
    ASSERT_GE(row, 0) << path;
    if (!List().IsChecked(row)) List().ToggleCheck(row);
  }
  std::string Status() {
    // Messages are pumped for 120 ms before the read, because the status text follows the checks
    // with a delay.
    wintest::PumpFor(120);
    return wintest::DlgItemText(dlg->m_hWnd, IDC_CLEAN_STATUS);
  }
  // Returns the box texts in the order shown since the catcher was last cleared. Tests call
  // Clear() before a run so that earlier boxes do not count.
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> t;
    for (const auto& b : catcher.Boxes()) t.push_back(b.text);
    return t;
  }

  // The dialog blanks names in these tables when it deletes files, so they must outlive it.
  // Members are destroyed in reverse order, which makes `dlg` go before `catcher` and `tables`.
  AnalysisTables tables;
  wintest::MessageBoxCatcher catcher;
  std::vector<wintest::MessageBoxCatcher::Box> opened;  // boxes shown while opening
  std::unique_ptr<CDiskCleanDialog> dlg;
};

}  // namespace

TEST_F(DiskClean, ListsTheCandidatesOfEveryRuleSortedByPath) {
  const std::string longName = "D:\\" + std::string(180, 'L') + ".tmp";
  struct File {
    std::string path;
    std::uint64_t size;
  };
  const std::vector<File> files = {
      {"D:\\keep.txt", 100},          {"D:\\empty.txt", 0},         {"D:\\FILE0000.CHK", 10},
      {"D:\\file.chk", 10},           {"D:\\file0000.txt", 10},     {"D:\\SCANDISK.LOG", 10},
      {"D:\\old.bak", 10},            {"D:\\MSDOS.BAK", 10},        {"D:\\a.tmp", 2048},
      {"D:\\b.OLD", 10},              {"D:\\c.dmp", 10},            {"D:\\d.$db", 10},
      {"D:\\e.db$", 10},              {"D:\\f.sdi", 10},            {"D:\\g.fts", 10},
      {"D:\\h.ftg", 10},              {"D:\\i.---", 10},            {"D:\\j.$$$", 10},
      {"D:\\~lock.doc", 10},          {"D:\\a.b", 10},              {"D:\\x.gid", 10},
      {"D:\\Temporary Files\\doc.txt", 10},    {"D:\\setup.tmp\\readme.txt", 10},
      {"D:\\WINDOWS\\TEMP\\t.txt", 3 << 20},   {"D:\\Windows\\Temp\\Sub\\u.txt", 10},
      {"D:\\LX\\before.tmp", 10},     {"D:\\LX\\--linux-.---", 10}, {"D:\\LX\\zafter.bak", 10},
      {"D:\\LX\\SUB\\inner.tmp", 10}, {"D:\\Recent\\doc.lnk", 10},  {longName, 10},
  };
  for (const File& f : files) ASSERT_TRUE(Put(f.path, f.size)) << f.path;
  catcher.onShow = [](HWND box) {
    if (!GetDlgItem(box, IDC_CLEAN_LIST)) wintest::SaveWindowShot(box, "diskclean-intro");
  };
  Open("C:\\WINDOWS\\TEMP\\", "C:\\Recent");
  catcher.onShow = nullptr;
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].caption, "DiskClean - Corvanite");
  EXPECT_EQ(opened[0].text, kIntroText);
  // Paths as the folders are spelt on the disk (Windows\Temp\Sub went into
  // WINDOWS\TEMP).
  const std::vector<std::string> expect = {
      "D:\\FILE0000.CHK", longName, "D:\\LX\\SUB\\inner.tmp", "D:\\SCANDISK.LOG",
      "D:\\Temporary Files\\doc.txt", "D:\\WINDOWS\\TEMP\\Sub\\u.txt", "D:\\WINDOWS\\TEMP\\t.txt",
      "D:\\a.tmp", "D:\\b.OLD", "D:\\c.dmp", "D:\\d.$db", "D:\\e.db$", "D:\\empty.txt",
      "D:\\f.sdi", "D:\\file.chk", "D:\\g.fts", "D:\\h.ftg", "D:\\i.---", "D:\\j.$$$",
      "D:\\old.bak", "D:\\setup.tmp\\readme.txt", "D:\\~lock.doc"};
  EXPECT_EQ(Column(List(), 0), expect);
  EXPECT_EQ(dlg->RowCount(), static_cast<int>(expect.size()));
  EXPECT_EQ(List().GetItemText(RowOf(List(), "D:\\a.tmp"), 1).str(), " 2.00 kB");
  EXPECT_EQ(List().GetItemText(RowOf(List(), "D:\\empty.txt"), 1).str(), "    0 B");
  EXPECT_EQ(List().GetItemText(RowOf(List(), "D:\\WINDOWS\\TEMP\\t.txt"), 1).str(), " 3.00 MB");
  EXPECT_EQ(Status(), " 0.00 kB, 0 files selected.");
  // Each row's item data is its file's index in the table.
  for (int i = 0; i < List().GetItemCount(); ++i) {
    const AnalysisFile& f = tables.m_pFiles[List().GetItemData(i)];
    std::string p = tables.m_pFolders[f.nFolder].szPath;
    p.pop_back();
    EXPECT_EQ(p + f.pszName, List().GetItemText(i, 0).str());
  }
  dlg->DestroyWindow();

  // The eager search adds ".gid" files and the Recent folder's entries.
  g_dwCfgVal1 |= CFG_EAGER_JUNK_SEARCH;
  catcher.Clear();
  dlg = OpenDiskClean(tables, catcher, "C:\\WINDOWS\\TEMP\\", "C:\\Recent");
  std::vector<std::string> eager = Column(List(), 0);
  EXPECT_EQ(eager.size(), expect.size() + 2);
  EXPECT_NE(std::find(eager.begin(), eager.end(), "D:\\x.gid"), eager.end());
  EXPECT_NE(std::find(eager.begin(), eager.end(), "D:\\Recent\\doc.lnk"), eager.end());
  // A drive root as TEMP or Recent lists nothing more.
  dlg->DestroyWindow();
  dlg = OpenDiskClean(tables, catcher, "C:\\", "D:\\");
  EXPECT_EQ(List().GetItemCount(), static_cast<int>(expect.size()) - 1);  // x.gid, not TEMP's two
}

// Neither file matches a rule, so two boxes appear while opening, the introduction and then the
// notice, and the window ends up hidden instead of showing an empty list.
TEST_F(DiskClean, AVolumeWithoutCandidatesSaysSoAndCloses) {
  ASSERT_TRUE(Put("D:\\keep.txt"));
  ASSERT_TRUE(Put("D:\\docs\\letter.doc"));
  ScanDrive(tables, 'D');
  dlg = OpenDiskClean(tables, catcher, "C:\\WINDOWS\\TEMP\\", "", &opened, true);
  ASSERT_TRUE(dlg);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].text, kIntroText);
  EXPECT_EQ(opened[1].text, "No appropriate files found.");
  EXPECT_EQ(opened[1].icon, static_cast<UINT>(MB_ICONINFORMATION));
  // The notice carries the running program's name, unlike the introduction, whose caption names
  // DiskClean.
  EXPECT_EQ(opened[1].caption, "reporter_tests");
  EXPECT_FALSE(IsWindowVisible(dlg->m_hWnd));
}

// Drives the checkboxes by mouse, keyboard and buttons, then reads the totals from the status
// line.
TEST_F(DiskClean, ClicksSpaceAndTheSelectButtonsCheckRowsAndTheStatusLineFollows) {
  for (const char* n : {"a.tmp", "b.tmp", "c.tmp", "d.tmp"}) ASSERT_TRUE(Put(std::string("D:\\") + n, 1024));
  Open();
  CReportListView& list = List();
  ASSERT_EQ(list.GetItemCount(), 4);
  EXPECT_FALSE(list.GetFullRowSelect());  // bound to the template's control
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<bool> checked;
    int count;
  };
  const HWND lw = list.m_hWnd;
  RECT last;
  // Row 3 is the last of the four rows. Its bottom edge gives a point below the rows, and its
  // right edge a point inside the size column.
  list.GetItemRect(3, &last, LVIR_BOUNDS);
  // The steps share one list, and each starts from the checks the step before left. On the
  // double-click, the press checks row 0 and the double-click message clears it again, so the
  // count stays 2. The locked row keeps its check and the count 3; its plain item data is put back
  // before Select All.
  const std::vector<Step> steps = {
      {"click row 1", [&] { ClickAt(lw, RowPoint(list, 1)); }, {0, 1, 0, 0}, 1},
      {"click below the rows", [&] { ClickAt(lw, {40, last.bottom + 30}); }, {0, 1, 0, 0}, 1},
      {"click row 2 on its size", [&] { ClickAt(lw, {last.right - 10, RowPoint(list, 2).y}); }, {0, 1, 1, 0}, 2},
      {"double-click row 0: the press and the double-click",
       [&] { ClickAt(lw, RowPoint(list, 0)); ClickAt(lw, RowPoint(list, 0), true); }, {0, 1, 1, 0}, 2},
      {"Space held down on the focused row",
       [&] {
         list.SetItemState(3, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
         // The second and third key-down carry bit 30, "the key was already down", as the
         // keyboard's auto-repeat sends them.
         for (int i = 0; i < 3; ++i) SendMessageA(lw, WM_KEYDOWN, VK_SPACE, 1 | (i ? 0x40000000 : 0));
         SendMessageA(lw, WM_KEYUP, VK_SPACE, 0xC0000001);
       },
       {0, 1, 1, 1}, 3},
      {"locked row 1", [&] { list.SetItemData(1, 0xC0000000u | 1); ClickAt(lw, RowPoint(list, 1)); }, {0, 1, 1, 1}, 3},
      {"Select All", [&] { list.SetItemData(1, 1); Click(*dlg, IDC_SELECT_ALL); }, {1, 1, 1, 1}, 4},
      {"Select None", [&] { Click(*dlg, IDC_SELECT_NONE); }, {0, 0, 0, 0}, 0},
  };
  for (const Step& s : steps) {
    s.act();
    std::vector<bool> got;
    for (int i = 0; i < 4; ++i) got.push_back(list.IsChecked(i));
    EXPECT_EQ(got, s.checked) << s.what;
    // The list keeps this count itself instead of recounting the rows, so it is compared
    // separately from the checks after each step.
    EXPECT_EQ(list.m_nCheckedCount, s.count) << s.what;
  }
  // Select None has just cleared the list, so two files of 1024 bytes make 2.00 kB. Select All
  // then starts with two rows already checked and must give 4.00 kB, without counting those two
  // again.
  list.ToggleCheck(0);
  list.ToggleCheck(2);
  EXPECT_EQ(Status(), " 2.00 kB, 2 files selected.");
  Click(*dlg, IDC_SELECT_ALL);
  EXPECT_EQ(Status(), " 4.00 kB, 4 files selected.");
  // Nothing here asked a question.
  EXPECT_EQ(catcher.Boxes().size(), 0u);
}

// Marks rows by text before sorting, sorts twice, and looks the marks up by text afterwards. Item
// data, size, check, focus and selection must each still belong to the same path.
TEST_F(DiskClean, SortingMovesEveryPartOfARowWithIt) {
  const char* names[] = {"c.tmp", "a.tmp", "d.tmp", "b.tmp", "e.tmp"};
  // Sizes grow in creation order: c 1000, a 1001, d 1002, b 1003 and e 1004 bytes. The size sort
  // therefore gives c, a, d, b, e, which differs from the name order in both directions.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Put(std::string("D:\\") + names[i], 1000 + i));
  Open();
  CReportListView& list = List();
  // Give each row a mark that must stay with its text.
  std::map<std::string, DWORD_PTR> data;
  for (int i = 0; i < 5; ++i) {
    const std::string t = list.GetItemText(i, 0).str();
    // The shade flag shares the item data with the file index, so it is added with OR. It goes to
    // the odd rows only, so that a mix-up between neighbours shows.
    DWORD_PTR d = list.GetItemData(i) | (i % 2 ? std::uint32_t{reportrows::kShaded} : 0u);
    list.SetItemData(i, d);
    data[t] = d;
  }
  list.ToggleCheck(RowOf(list, "D:\\b.tmp"));
  list.ToggleCheck(RowOf(list, "D:\\e.tmp"));
  list.SetItemState(RowOf(list, "D:\\d.tmp"), LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  std::map<std::string, std::string> sizes;
  for (int i = 0; i < 5; ++i) sizes[list.GetItemText(i, 0).str()] = list.GetItemText(i, 1).str();

  ASSERT_TRUE(list.SortListByColumn(0, false));
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"D:\\e.tmp", "D:\\d.tmp", "D:\\c.tmp",
                                                        "D:\\b.tmp", "D:\\a.tmp"}));
  ASSERT_TRUE(list.SortListByColumn(1, true));  // by the size text
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"D:\\c.tmp", "D:\\a.tmp", "D:\\d.tmp",
                                                        "D:\\b.tmp", "D:\\e.tmp"}));
  for (int i = 0; i < 5; ++i) {
    const std::string t = list.GetItemText(i, 0).str();
    EXPECT_EQ(list.GetItemData(i), data[t]) << t;
    EXPECT_EQ(list.GetItemText(i, 1).str(), sizes[t]) << t;
    EXPECT_EQ(list.IsChecked(i), t == "D:\\b.tmp" || t == "D:\\e.tmp") << t;
    EXPECT_EQ(list.GetItemState(i, LVIS_FOCUSED | LVIS_SELECTED) != 0, t == "D:\\d.tmp") << t;
  }
  // Moving rows must neither add to nor take from the count, whatever order the checked rows are
  // rewritten in.
  EXPECT_EQ(list.m_nCheckedCount, 2);
  // A sort reports false when it has nothing to work on: column 2, where the rows hold only
  // columns 0 and 1, or a range whose first and last row are the same.
  EXPECT_FALSE(list.SortListByColumn(2, true));
  EXPECT_FALSE(list.SortListByColumn(0, true, 2, 2));
}

// Reads pixels back from the screen to check the list's own drawing, then checks that closing the
// window gives back its GDI objects.
TEST_F(DiskClean, PaintsWholeRowHighlightGreyLockedRowsShadesAndShortenedTexts) {
  const std::string longName = "D:\\" + std::string(120, 'n') + "\\deep-inside.tmp";
  ASSERT_TRUE(Put(longName, 5));
  for (const char* n : {"D:\\a.tmp", "D:\\b.tmp", "D:\\c.tmp", "D:\\d.tmp"}) ASSERT_TRUE(Put(n, 5));
  // Taken before the dialog exists, so that the comparison at the end covers everything the window
  // and its list created.
  const std::string gdiBefore = wintest::LiveGdiObjects();
  Open();
  CReportListView& list = List();
  SetWindowPos(dlg->m_hWnd, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
  // Narrow the name column so the rows end before the list's right edge.
  ListView_SetColumnWidth(list.m_hWnd, 0, 250);
  const int selected = RowOf(list, "D:\\a.tmp"), locked = RowOf(list, "D:\\b.tmp"),
            shaded = RowOf(list, "D:\\c.tmp");
  // OR keeps the file index in the lower bits; a plain assignment would detach the row from its
  // file.
  list.SetItemData(locked, list.GetItemData(locked) | reportrows::kLocked);
  list.SetItemData(shaded, list.GetItemData(shaded) | reportrows::kShaded);
  list.ToggleCheck(selected);
  // The list needs the focus here, because the highlight colour is expected below for the selected
  // row.
  list.SetFocus();
  list.SetItemState(selected, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  // The locked row is selected too, yet its pixels are expected to be grey: the lock colour wins
  // over the highlight.
  list.SetItemState(locked, LVIS_SELECTED, LVIS_SELECTED);
  RedrawWindow(list.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  wintest::PumpFor(100);
  EXPECT_TRUE(wintest::SaveWindowShot(dlg->m_hWnd, "diskclean-list"));

  RECT client;
  GetClientRect(list.m_hWnd, &client);
  auto pixel = [&](int row, int x) { return RowPixel(list, row, x); };
  RECT bounds;
  list.GetItemRect(selected, &bounds, LVIR_BOUNDS);
  // The pixel checks mean something only if there is free space right of the columns, so the test
  // stops here if the narrowed name column did not leave any.
  ASSERT_LT(bounds.right, client.right - 20);
  const int beyond = client.right - 3;  // right of the last column
  EXPECT_EQ(pixel(selected, beyond), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixel(locked, beyond), RGB(230, 230, 230));
  EXPECT_EQ(pixel(locked, 60), RGB(230, 230, 230));
  EXPECT_EQ(pixel(shaded, beyond), list.GroupShadeColour());
  EXPECT_EQ(list.GroupShadeColour(), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pixel(RowOf(list, "D:\\d.tmp"), beyond), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(list.StateImageWidth(), 16);

  // The long path is shortened with "..." in the list's own font.
  HDC dc = GetDC(list.m_hWnd);
  // The text has to be measured in the font the list draws with; the device context starts with a
  // different one, and the widths would not match.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(list.SendMessage(WM_GETFONT)));
  const char* fitted = list.FitTextWithEllipsis(dc, longName.c_str(), 200, 4);
  std::string shown = fitted;
  SIZE sz;
  GetTextExtentPoint32A(dc, fitted, static_cast<int>(shown.size()), &sz);
  const char* whole = list.FitTextWithEllipsis(dc, "D:\\a.tmp", 200, 4);
  // The old font goes back in before the device context is released, so the list's font is not
  // left selected in it.
  SelectObject(dc, old);
  ReleaseDC(list.m_hWnd, dc);
  // This compares addresses: a shortened text must not be handed back in the caller's own string.
  EXPECT_NE(fitted, longName.c_str());
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_EQ(shown.substr(0, 6), "D:\\nnn");
  // The margin of 4 counts towards the limit of 200, so the text itself may take at most 196
  // pixels. The beginning of the path is kept and the end gives way to the dots.
  EXPECT_LE(sz.cx + 4, 200);
  EXPECT_STREQ(whole, "D:\\a.tmp");

  dlg->DestroyWindow();
  dlg.reset();
  wintest::PumpFor(50);
  EXPECT_EQ(wintest::LiveGdiObjects(), gdiBefore);
}

// Covers a plain file, three read-only ones and one that is both read-only and held open. The rows
// are handled from top to bottom, which fixes the order of the queued answers.
TEST_F(DiskClean, DirectDeletionAsksForProtectedFilesAndKeepsWhatItCannotDelete) {
  const std::vector<std::string> ro = {"D:\\del\\ro1.tmp", "D:\\del\\ro2.tmp", "D:\\del\\ro3.tmp"};
  for (const char* n : {"D:\\del\\plain.tmp", "D:\\del\\locked.tmp"}) ASSERT_TRUE(Put(n));
  for (const std::string& p : ro) ASSERT_TRUE(Put(p));
  for (const std::string& p : ro) SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_READONLY);
  SetFileAttributesA("D:\\del\\locked.tmp", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  // Share mode 0 refuses other openings of the file, deletion included, so the delete still fails
  // after the read-only attribute has been overridden.
  HANDLE held = CreateFileA("D:\\del\\locked.tmp", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Open();
  ASSERT_EQ(Column(List(), 0), (std::vector<std::string>{"D:\\del\\locked.tmp", "D:\\del\\plain.tmp",
                                                          ro[0], ro[1], ro[2]}));
  CheckAll();
  catcher.Clear();
  catcher.onShow = [](HWND box) {
    if (wintest::WindowText(box) == "Question - Corvanite") wintest::SaveWindowShot(box, "delete-question");
  };
  // Five answers serve five files: plain.tmp goes without a box of its own, and locked.tmp needs
  // two answers, one for the question and one for the failure message.
  catcher.QueueAnswer(IDYES);             // the warning
  catcher.QueueAnswer(IDC_OVERRIDE);      // locked.tmp: override, still fails
  catcher.QueueAnswer(IDOK);              // "Couldn't delete file ..."
  catcher.QueueAnswer(IDOK);              // ro1: don't delete
  catcher.QueueAnswer(IDC_OVERRIDE_ALL);  // ro2, and ro3 without asking
  Click(*dlg, IDC_DELETE);
  // The catcher reports just this part of the question box's wording, and it is the same for
  // whichever file is being asked about.
  const std::string question = "deletion. It's advisable to leave it alone.";
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning, question,
                                                  "Couldn't delete file D:\\del\\locked.tmp.", question,
                                                  question}));
  EXPECT_EQ(catcher.Boxes()[0].icon, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(catcher.Boxes()[1].caption, "Question - Corvanite");
  EXPECT_EQ(catcher.Boxes()[2].icon, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_TRUE(Exists("D:\\del\\locked.tmp"));
  // The failed override gave the file back its protection.
  EXPECT_EQ(GetFileAttributesA("D:\\del\\locked.tmp"),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_FALSE(Exists("D:\\del\\plain.tmp"));
  EXPECT_TRUE(Exists(ro[0]));
  EXPECT_FALSE(Exists(ro[1]));
  EXPECT_FALSE(Exists(ro[2]));
  EXPECT_EQ(Column(List(), 0), (std::vector<std::string>{"D:\\del\\locked.tmp", ro[0]}));
  // Rows whose files were kept stay checked, so clicking Delete again tries the same files once
  // more.
  EXPECT_TRUE(List().IsChecked(0));
  EXPECT_TRUE(List().IsChecked(1));
  EXPECT_EQ(List().m_nCheckedCount, 2);
  EXPECT_EQ(dlg->RowCount(), 2);
  EXPECT_EQ(Status(), " 0.20 kB, 2 files selected.");
  // Deleted files' names are blanked in the scan's table.
  int blanked = 0;
  for (int i = 0; i < tables.m_nFiles; ++i) blanked += tables.m_pFiles[i].pszName[0] == '\0';
  // The three are plain.tmp, ro2.tmp and ro3.tmp. The entries themselves stay in the table, so the
  // indexes held by the remaining rows are still right.
  EXPECT_EQ(blanked, 3);

  // "Override All" holds for the window's later runs.
  catcher.Clear();
  // No question answer is queued: ro1.tmp, declined in the first run, is now deleted unasked, and
  // locked.tmp goes straight to its failure message.
  catcher.QueueAnswer(IDYES);
  catcher.QueueAnswer(IDOK);
  Click(*dlg, IDC_DELETE);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning, "Couldn't delete file D:\\del\\locked.tmp."}));
  EXPECT_FALSE(Exists(ro[0]));
  EXPECT_EQ(Column(List(), 0), (std::vector<std::string>{"D:\\del\\locked.tmp"}));
  // The handle has to be closed before the drive is cleared below, or locked.tmp could not be
  // removed.
  CloseHandle(held);
  dlg->DestroyWindow();

  // A new window asks again.
  ASSERT_TRUE(Put("D:\\del\\ro4.tmp"));
  SetFileAttributesA("D:\\del\\ro4.tmp", FILE_ATTRIBUTE_READONLY);
  ClearDrive('D');
  ASSERT_TRUE(Put("D:\\del\\ro4.tmp"));
  SetFileAttributesA("D:\\del\\ro4.tmp", FILE_ATTRIBUTE_READONLY);
  Open();
  CheckAll();
  catcher.Clear();
  catcher.QueueAnswer(IDYES);
  // "Override All" was remembered by the closed window only, so this read-only file brings the
  // question up again.
  catcher.QueueAnswer(IDC_OVERRIDE);
  Click(*dlg, IDC_DELETE);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning, question}));
  EXPECT_FALSE(Exists("D:\\del\\ro4.tmp"));
  EXPECT_EQ(List().GetItemCount(), 0);
  EXPECT_EQ(List().m_nCheckedCount, 0);
}

namespace {
int g_attributeReads = 0;
// ro.tmp's attributes (read in the "\\?\" form) can be read once (before the run
// deletes), then no more.
DWORD WINAPI AttributesLostAfterFirstRead(LPCSTR p) {
  if (lstrcmpiA(p, "\\\\?\\D:\\x\\ro.tmp") == 0 && ++g_attributeReads > 1)
    return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesA(p);
}
}  // namespace

// Goes through the cases where a run must leave files alone: nothing checked, warning declined, no
// memory, a path that has changed its kind, and attributes that can no longer be read.
TEST_F(DiskClean, ADeleteTouchesOnlyTheFileItsRowStandsFor) {
  for (const char* n : {"D:\\x\\a.tmp", "D:\\x\\b.tmp", "D:\\x\\c.tmp", "D:\\x\\ro.tmp"})
    ASSERT_TRUE(Put(n));
  SetFileAttributesA("D:\\x\\ro.tmp", FILE_ATTRIBUTE_READONLY);
  // The value is read back from the system so that the check at the end compares with what the
  // file really had, including other bits that may be set.
  const DWORD roAttributes = GetFileAttributesA("D:\\x\\ro.tmp");
  ASSERT_TRUE(roAttributes & FILE_ATTRIBUTE_READONLY);
  Open();
  // Nothing checked: no question, nothing deleted.
  Click(*dlg, IDC_DELETE);
  EXPECT_EQ(catcher.Boxes().size(), 0u);
  // No to the warning: nothing deleted.
  CheckAll();
  catcher.Clear();
  catcher.QueueAnswer(IDNO);
  Click(*dlg, IDC_DELETE);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning}));
  for (const char* n : {"D:\\x\\a.tmp", "D:\\x\\b.tmp", "D:\\x\\c.tmp"}) EXPECT_TRUE(Exists(n));

  // Out of memory for the list of deleted rows: nothing is deleted, and the
  // user is told.
  g_deleteCalls.reserveRows = [](std::vector<std::uint32_t>&, std::size_t) { throw std::bad_alloc(); };
  catcher.Clear();
  catcher.QueueAnswer(IDYES);
  Click(*dlg, IDC_DELETE);
  // The warning is still asked first, and the failure comes before the first file is touched, so
  // four files and four rows remain.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning, "Ran out of memory (DiskClean). Aborting!"}));
  for (const char* n : {"D:\\x\\a.tmp", "D:\\x\\b.tmp", "D:\\x\\c.tmp", "D:\\x\\ro.tmp"})
    EXPECT_TRUE(Exists(n));
  EXPECT_EQ(List().GetItemCount(), 4);
  // The real calls must be back before the next part, which expects b.tmp and c.tmp to be deleted.
  g_deleteCalls = RealDeleteSystemCalls();

  // a.tmp has become a folder since the scan: never deleted, with what it
  // holds. ro.tmp's attributes cannot be read after its deletion failed:
  // it is not touched. A list text edited by hand changes nothing.
  ASSERT_TRUE(DeleteFileA("D:\\x\\a.tmp"));
  ASSERT_TRUE(Put("D:\\x\\a.tmp\\inside.txt"));
  // Were the path taken from the row's text, this pattern would match the other files too. The
  // path comes from the scan's tables, so only b.tmp itself goes.
  List().SetItemText(RowOf(List(), "D:\\x\\b.tmp"), 0, "D:\\x\\*");
  g_attributeReads = 0;
  g_deleteCalls.getAttributes = &AttributesLostAfterFirstRead;
  catcher.Clear();
  // The rows run a, b, c, ro: one failure message for the folder, none for b and c, then the
  // question and a failure message for ro.tmp.
  catcher.QueueAnswer(IDYES);
  catcher.QueueAnswer(IDOK);          // the folder
  catcher.QueueAnswer(IDC_OVERRIDE);  // ro.tmp
  catcher.QueueAnswer(IDOK);
  Click(*dlg, IDC_DELETE);
  g_deleteCalls = RealDeleteSystemCalls();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning, "Couldn't delete file D:\\x\\a.tmp.",
                                                  "deletion. It's advisable to leave it alone.",
                                                  "Couldn't delete file D:\\x\\ro.tmp."}));
  EXPECT_TRUE(Exists("D:\\x\\a.tmp\\inside.txt"));
  EXPECT_FALSE(Exists("D:\\x\\b.tmp"));
  EXPECT_FALSE(Exists("D:\\x\\c.tmp"));
  EXPECT_TRUE(Exists("D:\\x\\ro.tmp"));
  EXPECT_EQ(GetFileAttributesA("D:\\x\\ro.tmp"), roAttributes);
  EXPECT_EQ(Column(List(), 0), (std::vector<std::string>{"D:\\x\\a.tmp", "D:\\x\\ro.tmp"}));
  EXPECT_EQ(List().m_nCheckedCount, 2);
}

// D: is a case-sensitive (Linux) folder: "TMP" and "Tmp" are two folders,
// made from the host side. Each row names its own file, and a delete takes
// only the file of the checked row.
TEST_F(DiskClean, FoldersThatDifferOnlyInCaseKeepTheirOwnRowsAndDeletes) {
  ASSERT_TRUE(wintest::UnixMakeFolder("D:\\", "TMP"));
  ASSERT_TRUE(wintest::UnixMakeFolder("D:\\", "Tmp"));
  ASSERT_TRUE(Put("D:\\TMP\\x.tmp", 100));
  ASSERT_TRUE(Put("D:\\Tmp\\x.tmp", 200));
  Open();
  auto rows = Column(List(), 0);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"D:\\TMP\\x.tmp", "D:\\Tmp\\x.tmp"}));
  Check("D:\\TMP\\x.tmp");
  catcher.Clear();
  catcher.QueueAnswer(IDYES);
  Click(*dlg, IDC_DELETE);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning}));
  EXPECT_FALSE(Exists("D:\\TMP\\x.tmp"));
  EXPECT_EQ(wintest::ReadFileBytes("D:\\Tmp\\x.tmp").size(), 200u);
  EXPECT_EQ(Column(List(), 0), (std::vector<std::string>{"D:\\Tmp\\x.tmp"}));
}

// D: holds "work." beside "work", made from the Linux side: the plain path
// rules read "D:\work.\x.tmp" as "D:\work\x.tmp". Each folder's junk is
// listed with its own size, and a delete or recycle takes exactly the
// checked file.
TEST_F(DiskClean, AFolderEndingInADotListsAndLosesOnlyItsOwnJunk) {
  for (const bool direct : {true, false}) {
    SCOPED_TRACE(direct ? "direct" : "Recycle Bin");
    g_dwCfgVal1 = DeleteMode(direct);
    ASSERT_TRUE(wintest::UnixShell(
        "D:\\",
        "mkdir work work. && head -c 300 /dev/zero > work./x.tmp && "
        "head -c 500 /dev/zero > work/x.tmp && head -c 40 /dev/zero > work/keep.txt"));
    Open();
    ASSERT_EQ(Column(List(), 0), (std::vector<std::string>{"D:\\work.\\x.tmp", "D:\\work\\x.tmp"}));
    EXPECT_EQ(Column(List(), 1), (std::vector<std::string>{"  300 B", "  500 B"}));
    const auto trashBefore = TrashEntries();
    Check("D:\\work.\\x.tmp");
    EXPECT_EQ(Status(), " 0.29 kB, 1 files selected.");
    catcher.Clear();
    catcher.QueueAnswer(IDYES);
    Click(*dlg, IDC_DELETE);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning}));
    EXPECT_EQ(Column(List(), 0), (std::vector<std::string>{"D:\\work\\x.tmp"}));
    EXPECT_EQ(wintest::ReadFileBytes("D:\\work\\x.tmp").size(), 500u);
    EXPECT_TRUE(wintest::UnixShell("D:\\", "test ! -e work./x.tmp"));
    EXPECT_EQ(NewTrashPaths(trashBefore, TrashEntries()),
              direct ? std::vector<std::string>{} : std::vector<std::string>{"d:/work./x.tmp"});
    dlg->DestroyWindow();
    ASSERT_TRUE(wintest::UnixShell("D:\\", "rm -rf work work."));
  }
}

// D:\docs holds "notes" (empty, so listed) and "NOTES" (5,000 bytes, never
// listed: there before the listing or made after it); D:\p holds "Pair.tmp"
// and "pair.tmp" (both listed). Under Wine a lookup of a name that is gone
// finds its sibling in another case. A delete or recycle takes only the
// listed file and its row goes; a file removed by another program after the
// listing is gone: nothing is touched and its row goes all the same.
TEST_F(DiskClean, ACaseSiblingIsNeverTakenForTheListedFile) {
  const char* const kNotes = "head -c 5000 /dev/zero > docs/NOTES";
  struct Case {
    const char* what;
    bool direct;
    const char* beforeListing;  // host commands in D: before the scan
    const char* afterListing;   // and after it
    const char* checked;
    std::vector<std::string> rowsAfter;
    std::vector<std::string> recycled;
  } cases[] = {
      // clang-format off
      {"recycled beside an unlisted sibling", false, kNotes, ":", "D:\\docs\\notes",
       {"D:\\p\\Pair.tmp", "D:\\p\\pair.tmp"}, {"d:/docs/notes"}},
      {"recycled beside a sibling made after the listing", false, ":", kNotes, "D:\\docs\\notes",
       {"D:\\p\\Pair.tmp", "D:\\p\\pair.tmp"}, {"d:/docs/notes"}},
      {"gone before the recycle", false, kNotes, "rm docs/notes", "D:\\docs\\notes",
       {"D:\\p\\Pair.tmp", "D:\\p\\pair.tmp"}, {}},
      {"gone before the delete", true, kNotes, "rm p/pair.tmp", "D:\\p\\pair.tmp",
       {"D:\\docs\\notes", "D:\\p\\Pair.tmp"}, {}},
      {"deleted", true, kNotes, ":", "D:\\p\\pair.tmp",
       {"D:\\docs\\notes", "D:\\p\\Pair.tmp"}, {}},
      // clang-format on
  };
  // A row's path as the Linux side names it below the drive.
  auto host = [](std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path.substr(3);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_dwCfgVal1 = DeleteMode(c.direct);
    ASSERT_TRUE(wintest::UnixShell(
        "D:\\",
        std::string("mkdir docs p && : > docs/notes && head -c 100 /dev/zero > p/Pair.tmp && "
                    "head -c 200 /dev/zero > p/pair.tmp && ") +
            c.beforeListing));
    Open();
    ASSERT_EQ(Column(List(), 0),
              (std::vector<std::string>{"D:\\docs\\notes", "D:\\p\\Pair.tmp", "D:\\p\\pair.tmp"}));
    ASSERT_TRUE(wintest::UnixShell("D:\\", c.afterListing));
    const auto trashBefore = TrashEntries();
    Check(c.checked);
    catcher.Clear();
    catcher.QueueAnswer(IDYES);
    Click(*dlg, IDC_DELETE);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning}));
    EXPECT_EQ(Column(List(), 0), c.rowsAfter);
    EXPECT_EQ(List().m_nCheckedCount, 0);
    EXPECT_EQ(Status(), " 0.00 kB, 0 files selected.");
    EXPECT_EQ(NewTrashPaths(trashBefore, TrashEntries()), c.recycled);
    // The checked file is gone, each remaining row's file is there, and the
    // siblings are untouched.
    std::string there = "test ! -e " + host(c.checked);
    for (const std::string& row : c.rowsAfter) there += " && test -e " + host(row);
    EXPECT_TRUE(wintest::UnixShell("D:\\", there)) << there;
    EXPECT_TRUE(wintest::UnixShell("D:\\",
                                   "test $(wc -c < docs/NOTES) = 5000 && "
                                   "test $(wc -c < p/Pair.tmp) = 100"));
    // A second press has nothing left to take.
    catcher.Clear();
    Click(*dlg, IDC_DELETE);
    EXPECT_TRUE(BoxTexts().empty());
    dlg->DestroyWindow();
    ASSERT_TRUE(wintest::UnixShell("D:\\", "rm -rf docs p"));
  }
}

TEST_F(DiskClean, TheRecycleBinTakesCheckedFilesAndKeepsWhatTheUserDeclines) {
  // Clearing the direct-delete bit that SetUp turned on sends the files to the Recycle Bin.
  g_dwCfgVal1 = 0;
  for (const char* n : {"D:\\r\\one.tmp", "D:\\r\\two.tmp", "D:\\r\\three.tmp", "D:\\r\\four.tmp",
                        "D:\\r\\five.tmp"})
    ASSERT_TRUE(Put(n));
  Open();
  const std::string trash = TrashFiles();
  // One file: no further question, into the bin.
  Check("D:\\r\\five.tmp");
  catcher.Clear();
  catcher.QueueAnswer(IDYES);
  Click(*dlg, IDC_DELETE);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning}));
  EXPECT_FALSE(Exists("D:\\r\\five.tmp"));
  EXPECT_TRUE(Exists(trash + "\\five.tmp"));
  EXPECT_EQ(RowOf(List(), "D:\\r\\five.tmp"), -1);

  // Two files, No to confirming each: both go without the shell asking.
  Check("D:\\r\\four.tmp");
  Check("D:\\r\\one.tmp");
  catcher.Clear();
  // The first answer accepts the warning, and the second declines a separate confirmation for each
  // file.
  catcher.QueueAnswer(IDYES);
  catcher.QueueAnswer(IDNO);
  Click(*dlg, IDC_DELETE);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning, kConfirmEach}));
  for (const char* n : {"four.tmp", "one.tmp"}) {
    EXPECT_FALSE(Exists(std::string("D:\\r\\") + n));
    EXPECT_TRUE(Exists(trash + "\\" + n));
  }
  EXPECT_EQ(Column(List(), 0), (std::vector<std::string>{"D:\\r\\three.tmp", "D:\\r\\two.tmp"}));

  // Yes to confirming each: the shell asks for every file; a file declined
  // there stays, and so does its row, checked.
  CheckAll();
  catcher.Clear();
  catcher.QueueAnswer(IDYES);
  catcher.QueueAnswer(IDYES);
  // The shell's boxes follow the rows, which are sorted by name, so three.tmp is asked about
  // before two.tmp.
  catcher.QueueAnswer(IDNO);   // the shell: three.tmp
  catcher.QueueAnswer(IDYES);  // the shell: two.tmp
  Click(*dlg, IDC_DELETE);
  ASSERT_EQ(catcher.Boxes().size(), 4u);
  EXPECT_TRUE(Exists("D:\\r\\three.tmp"));
  EXPECT_FALSE(Exists("D:\\r\\two.tmp"));
  EXPECT_TRUE(Exists(trash + "\\two.tmp"));
  EXPECT_EQ(Column(List(), 0), (std::vector<std::string>{"D:\\r\\three.tmp"}));
  EXPECT_TRUE(List().IsChecked(0));
  EXPECT_EQ(List().m_nCheckedCount, 1);

  // A file held open by another program cannot go to the bin: the shell
  // asks whether to destroy it instead; told yes, it still cannot, and the
  // file stays with its row checked.
  HANDLE held = CreateFileA("D:\\r\\three.tmp", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  catcher.Clear();
  catcher.QueueAnswer(IDYES);
  catcher.QueueAnswer(IDYES);
  Click(*dlg, IDC_DELETE);
  // Closed before the ASSERT below, which would leave the test at once and keep the file held.
  CloseHandle(held);
  // One file is checked, so the offer to confirm each one is skipped and the second box already
  // belongs to the shell.
  ASSERT_EQ(catcher.Boxes().size(), 2u);
  EXPECT_EQ(catcher.Boxes()[1].caption, "Confirm file deletion");
  EXPECT_TRUE(Exists("D:\\r\\three.tmp"));
  EXPECT_EQ(Column(List(), 0), (std::vector<std::string>{"D:\\r\\three.tmp"}));
  EXPECT_TRUE(List().IsChecked(0));
}

namespace {

// The duplicate finder's side of the delete run: rows stay and are locked,
// known by their index; two rows may stand for files of equal item data.
class CLockingWindow : public CDialog, public CDeleteOwner {
 public:
  // Borrows the cleaner's dialog template, since that already holds the list control that
  // DDX_Control below attaches to m_list.
  CLockingWindow() : CDialog(IDD_DISKCLEAN) {}
  // Paths by row number. There must be one for each row before a run starts, because RowFilePath
  // reads the entry without checking the range.
  std::vector<std::string> paths;
  CReportListView m_list;
  CImageList m_states;
  CWnd& DeletingWindow() override { return *this; }
  CReportListView& DeleteList() override { return m_list; }
  bool RowFilePath(int row, std::string& path) override {
    path = paths[static_cast<size_t>(row)];
    return true;
  }
  // True makes the run keep a deleted file's row and lock it, where the cleaner's window loses the
  // row. Row numbers therefore stay valid as indexes into `paths`.
  bool LocksDeletedRows() const override { return true; }
  const char* OutOfMemoryText() const override { return "Ran out of memory (Duplicates). Aborting!"; }

 protected:
  // Runs while the dialog is being created, so m_list is usable as soon as Create has returned.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_CLEAN_LIST, m_list); }
};

}  // namespace

TEST_F(DiskClean, TheDuplicateFindersRunLocksTheRowOfEachDeletedFile) {
  ASSERT_TRUE(Put("D:\\c\\same.bin"));
  ASSERT_TRUE(Put("D:\\d\\same.bin"));
  CLockingWindow w;
  ASSERT_TRUE(w.Create(IDD_DISKCLEAN));
  // The catcher must not take this window for a box that needs an answer.
  catcher.Ignore(w.m_hWnd);
  w.m_states.Create(IDB_CHECK_STATES, 16, 1, RGB(255, 0, 0));
  w.m_list.SetImageList(w.m_states, LVSIL_STATE);
  w.m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 300);
  w.paths = {"D:\\c\\same.bin", "D:\\d\\same.bin"};
  // Both rows get the same item data, the shade flag with 7, so only the row number can tell the
  // run which file is meant.
  for (int i = 0; i < 2; ++i)
    w.m_list.InsertItem(LVIF_TEXT | LVIF_STATE | LVIF_PARAM, i, w.paths[static_cast<size_t>(i)].c_str(),
                        reportrows::kUnchecked | (i ? 0 : 0), reportrows::kStateImageMask, 0,
                        static_cast<LPARAM>(reportrows::kShaded | 7));
  w.m_list.ToggleCheck(1);
  wintest::PumpFor(30);
  catcher.Clear();
  catcher.QueueAnswer(IDYES);
  DeleteSelectedFiles(w);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kWarning}));
  EXPECT_TRUE(Exists("D:\\c\\same.bin"));
  EXPECT_FALSE(Exists("D:\\d\\same.bin"));
  EXPECT_EQ(w.m_list.GetItemCount(), 2);
  EXPECT_EQ(w.m_list.GetItemData(0), reportrows::kShaded | 7);
  // Locking replaces the old item data: the shade flag and the 7 are gone. Row 0, with the same
  // starting value, keeps both.
  EXPECT_EQ(w.m_list.GetItemData(1), reportrows::kLocked | 1);
  EXPECT_FALSE(w.m_list.IsChecked(1));
  // Locking also takes the check away and lowers the count from 1 to 0, so totals no longer
  // include the deleted file.
  EXPECT_EQ(w.m_list.m_nCheckedCount, 0);
  // A locked row can no longer be checked.
  w.m_list.ToggleCheck(1);
  EXPECT_FALSE(w.m_list.IsChecked(1));
  w.DestroyWindow();
}

// Clicks the real button in the analysis window and works inside the cleaner's modal loop through
// the catcher. It then checks that the scan is reused the first time and renewed the second.
TEST_F(DiskClean, OpensFromTheDiskAnalysisWindowWhoseNextToolScansAgain) {
  for (const char* n : {"D:\\tmpfiles\\a.tmp", "D:\\tmpfiles\\b.bak", "D:\\keep\\c.txt"})
    ASSERT_TRUE(Put(n));
  // Bit 0 stands for A:, so D: is bit 3 and the mask is 8.
  g_dwDrives = 1u << ('D' - 'A');
  g_VolumeList.BuildVolumeList();
  g_VolumeList.RefreshVolumeSizes();
  auto analysis = std::make_unique<CAnalysisDialog>("D:\\");
  ASSERT_TRUE(analysis->Create(CAnalysisDialog::kTemplate));
  analysis->ShowWindow(SW_SHOW);
  wintest::PumpFor(50);
  catcher.Ignore(analysis->m_hWnd);
  ASSERT_EQ(analysis->m_nFiles, 4);  // with the drive's label file
  const int scans = analysis->Scans();

  // Inside DiskClean's own loop: what it lists, then everything deleted.
  std::vector<std::vector<std::string>> listed;
  // The callback runs for message boxes as well. Looking up the permanent window object and
  // casting it singles out the cleaner's dialog, whose list is recorded at each opening; only the
  // first opening selects and deletes.
  catcher.onShow = [&](HWND box) {
    auto* clean = dynamic_cast<CDiskCleanDialog*>(CWnd::FromHandlePermanent(box));
    if (!clean) return;
    listed.push_back(Column(clean->List(), 0));
    if (listed.size() == 1) {
      Click(*clean, IDC_SELECT_ALL);
      Click(*clean, IDC_DELETE);
    }
  };
  catcher.QueueAnswer(IDOK);   // the explanation
  catcher.QueueAnswer(IDYES);  // the warning
  catcher.QueueAnswer(IDOK);   // DiskClean's Close
  // Returns only after the modal window has closed, by which time the three queued answers have
  // been used.
  Click(*analysis, IDC_DISKCLEAN);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], (std::vector<std::string>{"D:\\tmpfiles\\a.tmp", "D:\\tmpfiles\\b.bak"}));
  EXPECT_FALSE(Exists("D:\\tmpfiles\\a.tmp"));
  EXPECT_FALSE(Exists("D:\\tmpfiles\\b.bak"));
  EXPECT_TRUE(Exists("D:\\keep\\c.txt"));
  int blanked = 0;
  for (int i = 0; i < analysis->m_nFiles; ++i) blanked += analysis->m_pFiles[i].pszName[0] == '\0';
  // The cleaner worked on the analysis window's own tables, so the names of the two deleted files
  // are blank here too.
  EXPECT_EQ(blanked, 2);
  EXPECT_TRUE(analysis->ChildRan());
  // Running the tool only marks the scan as out of date; the new scan waits until the next tool is
  // opened.
  EXPECT_EQ(analysis->Scans(), scans);

  // The next DiskClean scans the volume again: nothing is left to list.
  ASSERT_TRUE(Put("D:\\tmpfiles\\new.tmp"));
  catcher.QueueAnswer(IDOK);
  catcher.QueueAnswer(IDOK);
  Click(*analysis, IDC_DISKCLEAN);
  EXPECT_EQ(analysis->Scans(), scans + 1);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1], (std::vector<std::string>{"D:\\tmpfiles\\new.tmp"}));
  // The callback refers to local variables of this test, while the catcher belongs to the fixture
  // and lives longer, so it is removed before they go.
  catcher.onShow = nullptr;
  analysis->DestroyWindow();
}

namespace {

// A plain top-level window holding a report list the list makes itself.
class ListHost : public CWnd {
 public:
  ListHost() {
    CreateEx(0, AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE)),
             "list host", WS_POPUP | WS_VISIBLE | WS_BORDER, RECT{60, 60, 460, 260}, nullptr, 0);
  }
  // Destroys the window while the object is still whole, before the base class destructor runs.
  ~ListHost() override { DestroyWindow(); }
};

}  // namespace

// Covers the list when it creates its own window instead of being attached to a template's
// control, and follows its repainting as the focus comes and goes.
TEST(ReportList, AListThatMakesItsOwnWindowIsAnOwnerDrawnReportWithFullRowRepaints) {
  ListHost host;
  // Declared after the host, so it is destroyed first, while its parent window still exists.
  CReportListView list;
  ASSERT_TRUE(list.Create(LVS_ICON | WS_VISIBLE | WS_BORDER, RECT{5, 5, 385, 185}, &host, 7));
  // Icon view was asked for, but the list replaces the view type with the report view and adds
  // owner drawing.
  EXPECT_EQ(list.GetStyle() & (LVS_TYPEMASK | LVS_OWNERDRAWFIXED), static_cast<DWORD>(LVS_REPORT | LVS_OWNERDRAWFIXED));
  // The opposite of the list bound to the dialog template, where this is false.
  EXPECT_TRUE(list.GetFullRowSelect());
  CImageList states;
  ASSERT_TRUE(states.Create(IDB_CHECK_STATES, 16, 1, RGB(255, 0, 0)));
  list.SetImageList(states, LVSIL_STATE);
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
  list.InsertColumn(1, "Size", LVCFMT_RIGHT, 60);
  // A hundred rows are far more than the 180-pixel-high list can show, which the paging check
  // below depends on.
  for (int i = 0; i < 100; ++i) {
    const std::string t = "row " + std::to_string(100 + i);
    list.InsertItem(LVIF_TEXT | LVIF_STATE, i, t.c_str(), reportrows::kUnchecked, reportrows::kStateImageMask, 0, 0);
    list.SetItemText(i, 1, "1 B");
  }
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  RECT client;
  list.GetClientRect(&client);
  const int beyond = client.right - 4;

  // Without the focus (and without "show selection always") the selected
  // row is drawn plain; the focus repaints it highlighted to the right edge.
  host.SetFocus();
  // Paints at once whatever is still pending, so the pixel read next shows the unfocused state.
  UpdateWindow(list.m_hWnd);
  EXPECT_EQ(RowPixel(list, 0, beyond), GetSysColor(COLOR_WINDOW));
  list.SetFocus();
  wintest::PumpFor(30);
  EXPECT_EQ(RowPixel(list, 0, beyond), GetSysColor(COLOR_HIGHLIGHT));
  host.SetFocus();
  wintest::PumpFor(30);
  EXPECT_EQ(RowPixel(list, 0, beyond), GetSysColor(COLOR_WINDOW));

  // Page Down (the first goes to the page's last row, the second turns the
  // page): the bar shows where the rows are.
  list.SetFocus();
  for (int i = 0; i < 2; ++i) {
    SendMessageA(list.m_hWnd, WM_KEYDOWN, VK_NEXT, 1);
    SendMessageA(list.m_hWnd, WM_KEYUP, VK_NEXT, 0xC0000001);
  }
  wintest::PumpFor(30);
  const int top = static_cast<int>(list.SendMessage(LVM_GETTOPINDEX));
  EXPECT_GT(top, 0);
  // The size and the mask must be filled in before the call: the size identifies the structure,
  // and the mask asks for the position alone.
  SCROLLINFO si = {sizeof si, SIF_POS};
  GetScrollInfo(list.m_hWnd, SB_VERT, &si);
  // In report view the scroll bar counts in rows, so its position must equal the index of the top
  // row.
  EXPECT_EQ(si.nPos, top);
  EXPECT_TRUE(wintest::SaveWindowShot(host.m_hWnd, "report-list-created"));
  list.DestroyWindow();
  EXPECT_EQ(list.m_hWnd, nullptr);  // the object outlives its window
}

namespace {

// The explanation shows whole, its last line included, at 96 and at 120 dpi.
void CheckIntroTextWhole(const char* shot) {
  CDiskCleanIntroDialog intro(nullptr);
  ASSERT_TRUE(intro.Create(IDD_DISKCLEAN_INTRO));
  intro.ShowWindow(SW_SHOW);
  RedrawWindow(intro.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_EQ(textfit::CutTexts(intro.m_hWnd), std::vector<std::string>{});
  EXPECT_TRUE(wintest::SaveWindowShot(intro.m_hWnd, shot));
  intro.DestroyWindow();
}

TEST(DiskCleanIntro, TheExplanationShowsWholeAtEitherFontSize) {
  AtBothFontSizes([](bool large) {
    CheckIntroTextWhole(large ? "corvanite-texts-diskclean-intro-large-fonts"
                              : "corvanite-texts-diskclean-intro");
  });
}

}  // namespace

namespace {

// One row of a report list as a sort must carry it.
struct SortRow {
  std::string name, size;
  LPARAM data;
  UINT state;  // under the moved-state mask
  bool operator==(const SortRow& o) const {
    return name == o.name && size == o.size && data == o.data && state == o.state;
  }
};

std::ostream& operator<<(std::ostream& os, const SortRow& r) {
  return os << "{" << r.name.substr(0, 24) << (r.name.size() > 24 ? "..." : "") << " | " << r.size
            << " | " << std::hex << r.data << " | " << r.state << std::dec << "}";
}

// The list's order written out plainly: a quicksort on the rows by one
// column's bytes (unsigned), equal texts never exchanged, the left part
// sorted before the right.
int CompareBytes(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}
void ModelSort(std::vector<SortRow>& r, int column, bool ascending, int low, int high) {
  auto text = [&](int i) -> const std::string& {
    return column == 0 ? r[static_cast<size_t>(i)].name : r[static_cast<size_t>(i)].size;
  };
  if (high <= low) return;
  const std::string pivot = text((low + high) / 2);
  int lo = low, hi = high;
  while (lo <= hi) {
    while (lo < high && CompareBytes(text(lo), pivot) * (ascending ? 1 : -1) < 0) ++lo;
    while (hi > low && CompareBytes(text(hi), pivot) * (ascending ? 1 : -1) > 0) --hi;
    if (lo <= hi) {
      if (text(lo) != text(hi)) std::swap(r[static_cast<size_t>(lo)], r[static_cast<size_t>(hi)]);
      ++lo;
      --hi;
    }
  }
  if (low < hi) ModelSort(r, column, ascending, low, hi);
  if (lo < high) ModelSort(r, column, ascending, lo, high);
}

// What the list control was asked while a recorder lives: how often each
// cell's text was read and which rows were written. Its procedure sits in
// front of the list's own.
class ListTraffic {
 public:
  explicit ListTraffic(HWND list) : list_(list) {
    current_ = this;
    next_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~ListTraffic() {
    SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next_));
    current_ = nullptr;
  }
  std::map<std::pair<int, int>, int> reads;  // (row, column): times its text was read
  std::map<int, int> writes;                 // row (-1 all): messages that set something of it
  int controlSorts = 0;                      // LVM_SORTITEMS

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    ListTraffic& t = *current_;
    const auto* it = reinterpret_cast<const LVITEMA*>(lp);  // same layout as the W form here
    switch (m) {
      case LVM_GETITEMA:
      case LVM_GETITEMW:
        if (it->mask & LVIF_TEXT) ++t.reads[{it->iItem, it->iSubItem}];
        break;
      case LVM_GETITEMTEXTA:
      case LVM_GETITEMTEXTW:
        ++t.reads[{static_cast<int>(wp), it->iSubItem}];
        break;
      case LVM_SETITEMA:
      case LVM_SETITEMW:
        ++t.writes[it->iItem];
        break;
      case LVM_SETITEMTEXTA:
      case LVM_SETITEMTEXTW:
      case LVM_SETITEMSTATE:
        ++t.writes[static_cast<int>(wp)];
        break;
      case LVM_SORTITEMS:
      case LVM_SORTITEMSEX:
        ++t.controlSorts;
        break;
    }
    return CallWindowProcA(t.next_, w, m, wp, lp);
  }
  static ListTraffic* current_;
  HWND list_;
  WNDPROC next_;
};
ListTraffic* ListTraffic::current_ = nullptr;

struct SortCase {
  const char* what;
  std::vector<SortRow> rows;
  int column;
  bool ascending;
  int low, high;
};

constexpr UINT kOff = reportrows::kUnchecked, kOn = reportrows::kChecked;
// A text this long may be read again into a larger buffer.
constexpr size_t kReadAgainLength = 10000;

// Many rows over few names and sizes, checked at random: ties everywhere.
std::vector<SortRow> TiedRows(int n, bool uniqueData) {
  std::mt19937 rng(11);
  const char* names[] = {"D:\\b.tmp", "D:\\a.tmp", "D:\\A.tmp", "D:\\c\\x.tmp", "D:\\b.tmp2"};
  const char* sizes[] = {"  0 B", " 1.00 kB", "12.50 MB", " 1.00 kB"};
  std::vector<SortRow> rows;
  for (int i = 0; i < n; ++i) {
    rows.push_back({names[rng() % 5], sizes[rng() % 4], uniqueData ? i : static_cast<LPARAM>(rng() % 9),
                    rng() % 2 ? kOn : kOff});
  }
  rows[17].state |= LVIS_FOCUSED | LVIS_SELECTED;
  rows[40].state |= LVIS_SELECTED;
  return rows;
}

std::vector<SortCase> SortCases() {
  const LPARAM shade = static_cast<LPARAM>(reportrows::kShaded), lock = static_cast<LPARAM>(reportrows::kLocked);
  return {
      {"equal names keep the order the quicksort leaves them in",
       {{"d", "1", 1, kOff}, {"b", "2", 2, kOn}, {"a", "3", 3, kOff}, {"b", "4", 4, kOn | LVIS_FOCUSED},
        {"c", "5", 5, kOff}, {"b", "6", 6, kOff | LVIS_SELECTED}, {"a", "7", 7, kOn}},
       0, true, 0, -1},
      {"bytes, not letters: capitals first, an accent last, the empty name first",
       {{"b", "", 1, kOff}, {"\xC3\xA9", "", 2, kOn}, {"B", "", 3, kOff}, {"a", "", 4, kOff},
        {"ab", "", 5, kOn}, {"A", "", 6, kOff}, {"", "", 7, kOn}},
       0, true, 0, -1},
      {"size texts as DiskClean writes them, by column 1",
       {{"D:\\a.tmp", " 1.00 kB", 1, kOff}, {"D:\\b.tmp", "  999 B", 2, kOn},
        {"D:\\c.tmp", "10.00 MB", 3, kOff}, {"D:\\d.tmp", " 2.50 MB", 4, kOn | LVIS_FOCUSED | LVIS_SELECTED},
        {"D:\\e.tmp", " 1.00 kB", 5, kOff}, {"D:\\f.tmp", " 1.00 GB", 6, kOff},
        {"D:\\g.tmp", "    0 B", 7, kOn}},
       1, true, 0, -1},
      {"descending by name",
       {{"D:\\c.tmp", "3", 1, kOff}, {"D:\\a.tmp", "1", 2, kOn | LVIS_FOCUSED}, {"D:\\e.tmp", "5", 3, kOff},
        {"D:\\b.tmp", "2", 4, kOn}, {"D:\\d.tmp", "4", 5, kOff}},
       0, false, 0, -1},
      {"rows 2 to 5 only",
       {{"z", "", 1, kOff}, {"y", "", 2, kOff}, {"d", "", 3, kOn}, {"b", "", 4, kOff},
        {"c", "", 5, kOn | LVIS_SELECTED}, {"a", "", 6, kOff}, {"x", "", 7, kOff}, {"w", "", 8, kOff}},
       0, true, 2, 5},
      {"already in order: nothing is written",
       {{"a", "9", 1, kOff}, {"b", "8", 2, kOn}, {"b", "7", 3, kOff}, {"c", "6", 4, kOn | LVIS_FOCUSED}},
       0, true, 0, -1},
      {"every name the same: nothing is written",
       {{"same", "1", 1, kOff}, {"same", "2", 2, kOn}, {"same", "3", 3, kOff}, {"same", "4", 4, kOn}},
       0, true, 0, -1},
      {"item data shared by rows, with shade and lock bits",
       {{"D:\\c.tmp", "3", shade | 1, kOff}, {"D:\\a.tmp", "1", shade | 1, kOn},
        {"D:\\d.tmp", "4", lock | 2, kOff | LVIS_FOCUSED}, {"D:\\b.tmp", "2", lock | 2, kOff},
        {"D:\\e.tmp", "5", 0, kOn | LVIS_SELECTED}, {"D:\\a.tmp", "0", 0, kOff}},
       0, true, 0, -1},
      {"overlay, cut and drop marks and long names",
       {{std::string(3000, 'm') + "2", "long", 1, kOff | INDEXTOOVERLAYMASK(1)},
        {std::string(3000, 'm') + "1", "long", 2, kOn | LVIS_CUT},
        {std::string(kReadAgainLength, 'm') + "0", "longer", 5, kOff},
        {"a", "short", 3, kOn | LVIS_DROPHILITED}, {"zz", "short", 4, kOff}},
       0, true, 0, -1},
      {"300 rows of few names, item data unique", TiedRows(300, true), 0, true, 0, -1},
      {"300 rows of few names, item data shared", TiedRows(300, false), 0, false, 0, -1},
      {"300 rows of few sizes, by column 1", TiedRows(300, true), 1, true, 0, -1},
  };
}

std::vector<SortRow> ListRows(CReportListView& list) {
  std::vector<SortRow> rows;
  for (int i = 0; i < list.GetItemCount(); ++i)
    rows.push_back({list.GetItemText(i, 0).str(), list.GetItemText(i, 1).str(),
                    static_cast<LPARAM>(list.GetItemData(i)),
                    list.GetItemState(i, reportrows::kMovedStateMask)});
  return rows;
}

}  // namespace

// The rows after a sort stand as the quicksort on the rows themselves would
// leave them, ties included, with everything of each row; each cell's text
// is read at most once and only rows that change are written.
TEST(ReportList, SortsIntoTheQuicksortsOrderReadingEachTextOnceAndWritingOnlyMovedRows) {
  ListHost host;
  CReportListView list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | WS_BORDER | LVS_SHOWSELALWAYS, RECT{5, 5, 385, 185}, &host, 7));
  CImageList states;
  ASSERT_TRUE(states.Create(IDB_CHECK_STATES, 16, 1, RGB(255, 0, 0)));
  list.SetImageList(states, LVSIL_STATE);
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 250);
  list.InsertColumn(1, "Size", LVCFMT_RIGHT, 78);

  for (const SortCase& c : SortCases()) {
    SCOPED_TRACE(c.what);
    list.DeleteAllItems();
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const SortRow& r = c.rows[i];
      const int row = static_cast<int>(i);
      ASSERT_EQ(list.InsertItem(LVIF_TEXT, row, r.name.c_str(), 0, 0, 0, 0), row);
      list.SetItemText(row, 1, r.size.c_str());
      LVITEMA it = {};
      it.mask = LVIF_PARAM | LVIF_STATE;
      it.iItem = row;
      it.lParam = r.data;
      it.state = r.state;
      it.stateMask = reportrows::kMovedStateMask;
      list.SetItem(&it);
    }
    ASSERT_EQ(ListRows(list), c.rows);
    list.m_nCheckedCount = 3;

    const int high = c.high == -1 ? static_cast<int>(c.rows.size()) - 1 : c.high;
    std::vector<SortRow> expect = c.rows;
    ModelSort(expect, c.column, c.ascending, c.low, high);
    {
      ListTraffic traffic(list.m_hWnd);
      ASSERT_TRUE(list.SortListByColumn(c.column, c.ascending, c.low, c.high));
      // Cells read more than once, rows written that keep what they held
      // or written more than once per column: "row:column" or "row".
      std::vector<std::string> reread, needless;
      for (const auto& [cell, times] : traffic.reads) {
        const SortRow& r = c.rows[static_cast<size_t>(cell.first)];
        if (times > 1 && (cell.second == 0 ? r.name : r.size).size() < kReadAgainLength)
          reread.push_back(std::to_string(cell.first) + ":" + std::to_string(cell.second));
      }
      for (const auto& [row, times] : traffic.writes) {
        if (row < 0 || times > 2 || expect[static_cast<size_t>(row)] == c.rows[static_cast<size_t>(row)])
          needless.push_back(std::to_string(row));
      }
      EXPECT_EQ(reread, std::vector<std::string>{});
      EXPECT_EQ(needless, std::vector<std::string>{});
      if (expect == c.rows) {
        EXPECT_TRUE(traffic.writes.empty());
        EXPECT_EQ(traffic.controlSorts, 0);
      }
    }
    EXPECT_EQ(ListRows(list), expect);
    EXPECT_EQ(list.m_nCheckedCount, 3);
  }
  EXPECT_TRUE(wintest::SaveWindowShot(host.m_hWnd, "report-list-sorted"));
  list.DestroyWindow();
}
