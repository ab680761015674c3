// The main window driven in-process: command-line scans of fixture folders,
// busy mode with Stop, view changes, display modes, deletion, saved scans
// and the state kept across a restart.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/vcl/Registry.h"
#include "platform/vcl/tests/MenuLookCheck.h"
#include "platform/win32/testing/ScreenLook.h"
#include "platform/win32/testing/WineTest.h"
#include "space-analyser/engine/ListedEntry.h"
#include "space-analyser/shell/SettingsStore.h"
#include "space-analyser/tests/ui/UiTestSupport.h"
#include "space-analyser/ui/DisplayFill.h"

using namespace uitest;
using Strings = std::vector<std::string>;
using Box = wintest::MessageBoxCatcher::Box;

namespace {

// C:\fx: sub2 (c.bin 50000), top.dat 20000, sub1 (a.bin 3000, b.txt 100).
const char* const kFixture = "C:\\fx";

// Wipes C:\fx before building it, because several tests delete, replace or add files there and
// leftovers would change the next test's sizes and rows. The displayed numbers round up to whole
// KB: 50000 bytes show as 49KB, 20000 as 20KB, the 3100 of sub1 as 4KB and the sum of 73100 as 72.
// Changing one size here changes the expectations of many tests below.
void MakeFixture() {
  wintest::RemoveTree(kFixture);
  ASSERT_TRUE(wintest::MakeDirs("C:\\fx\\sub1"));
  ASSERT_TRUE(wintest::MakeDirs("C:\\fx\\sub2"));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\fx\\sub1\\a.bin", 3000));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\fx\\sub1\\b.txt", 100));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\fx\\sub2\\c.bin", 50000));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\fx\\top.dat", 20000));
}

// Many small folders, so that a scan passes many stop checks.
void MakeManyFolders() {
  // d59 is the last folder the loop makes, so its presence means an earlier call got that far. The
  // tests only scan this tree and never alter it, so it is built once and reused, unlike the
  // fixture folder.
  if (GetFileAttributesA("C:\\many\\d59") != INVALID_FILE_ATTRIBUTES) return;
  for (int i = 0; i < 60; ++i) {
    std::string d = "C:\\many\\d" + std::to_string(i);
    ASSERT_TRUE(wintest::MakeDirs(d));
    ASSERT_TRUE(wintest::WriteFileOfSize(d + "\\f.txt", 10));
  }
}

// Gives each test forgotten settings and a fresh C:\fx, but does not start the program: a test
// first prepares its files or stored values and then calls StartProgram() or ScanFixture() itself.
// Tests that check a restart call EndProgram() and start again within the same body.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ForgetState();
    MakeFixture();
  }
  // Puts the plain message pump back, because several tests install one that captures their local
  // counters by reference. Left in place, it would run during the next test's scan with references
  // to variables that no longer exist.
  void TearDown() override {
    EndProgram();
    SetMessagePump([] { App().ProcessMessages(); });
  }
  // Starts a new program each time, so a test that already has one running must call EndProgram()
  // first. Returning only at "Ready" matters, since the callers read the tree, the list and the
  // chart straight away.
  void ScanFixture() {
    StartProgram({"/s", kFixture});
    ASSERT_TRUE(WaitForStatus({"Ready"}));
  }
  // The row of the list whose name is `name`, or -1.
  int Row(const std::string& name) {
    // Compares the first column only and returns the first match. The index holds until the list
    // is filled again, so callers look it up anew after choosing another folder.
    for (int i = 0; i < MainForm->ListView->Count(); ++i)
      if (MainForm->ListView->ItemText(i) == name) return i;
    return -1;
  }
  // Looks at the direct children of the root only and returns null when none matches. It takes a
  // prefix because the node text also carries the size, as in "sub1 (4 KBytes)"; for the same
  // reason "sub1" would also match a folder named sub10.
  vcl::TTreeNode TreeNodeNamed(const std::string& prefix) {
    vcl::TTreeNode root = MainForm->TreeView->Root();
    for (vcl::TTreeNode n = MainForm->TreeView->FirstChild(root); n; n = MainForm->TreeView->NextSibling(n))
      if (MainForm->TreeView->NodeText(n).rfind(prefix, 0) == 0) return n;
    return nullptr;
  }
};

}  // namespace

// The first word is the program's own name and is dropped, so a line with nothing but the name
// gives no arguments. A backslash before a quote does not escape it, unlike in the C runtime's
// rules; that is what lets a quoted "C:\" arrive whole. In the last case the quotes only switch
// grouping on and off, so a, b and " c" join to "ab c", the tab separates, and the empty pair of
// quotes still counts as an argument.
TEST(CommandLine, QuotesGroupAndBackslashesStayLiteral) {
  struct Case { const char* line; Strings args; };
  const Case cases[] = {
      {"tolm.exe /s \"C:\\\"", {"/s", "C:\\"}},
      {"\"C:\\Program Files\\tolm.exe\" x D:\\Data", {"x", "D:\\Data"}},
      {"tolm \"a b.cdl\"", {"a b.cdl"}},
      {"tolm a b c", {"a", "b", "c"}},
      {"tolm   ", {}},
      {"tolm \"a\"b\" c\"\t\"\"", {"ab c", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

// Relies on SetUp() having forgotten the stored state. WindowStateAndViewSurviveARestart changes
// many of these same values, so a changed default here may mean that one of its menu choices no
// longer moves away from the default.
TEST_F(MainWindow, FirstStartShowsTheDefaults) {
  StartProgram();
  EXPECT_EQ(wintest::WindowText(MainForm->Handle()), "Cindertallow");
  RECT r;
  GetWindowRect(MainForm->Handle(), &r);
  EXPECT_EQ(r.left, 84);
  EXPECT_EQ(r.top, 253);
  EXPECT_EQ(r.right - r.left, 564);
  EXPECT_EQ(r.bottom - r.top, 305);
  EXPECT_FALSE(IsWindowVisible(MainForm->ToolBar->Handle()));
  EXPECT_FALSE(IsWindowVisible(MainForm->StatusBar->Handle()));
  EXPECT_TRUE(MainForm->ViewDetailsmenuItem->Checked());
  EXPECT_TRUE(IsWindowVisible(MainForm->ListView->Handle()));
  EXPECT_FALSE(IsWindowVisible(MainForm->Graph->Handle()));
  EXPECT_TRUE(MainForm->ReportButton->Down());
  EXPECT_EQ(MainForm->ListView->ColumnWidth(1), 140);
  EXPECT_TRUE(MainForm->FGraphDraw->Colour);
  EXPECT_EQ(MainForm->SortList->ItemIndex(), 0);
  EXPECT_EQ(MainForm->TreeView->Width(), 168);
  // The captions as the list's header holds them; the last column is blank.
  const Strings columns = {"Name", "Location", "Size", "Type", "Modified", "Attributes", ""};
  ASSERT_EQ(MainForm->ListView->ColumnCount(), 7);
  Strings captions;
  for (int col = 0; col < 7; ++col) {
    char text[64] = {};
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT;
    c.pszText = text;
    c.cchTextMax = sizeof text;
    // Asks the control itself through a message, so the check covers what Windows shows and not a
    // copy kept by the wrapper. The mask must name LVCF_TEXT and the buffer must be set, or no
    // text is returned.
    ASSERT_TRUE(SendMessageA(MainForm->ListView->Handle(), LVM_GETCOLUMNA, col, reinterpret_cast<LPARAM>(&c)));
    captions.push_back(text);
  }
  EXPECT_EQ(captions, columns);
  HMENU bar = GetMenu(MainForm->Handle());
  // Hidden entries are absent from the Win32 menu and so are not counted. In busy mode the same
  // count drops to 1, with "S&top" as the entry left.
  EXPECT_EQ(GetMenuItemCount(bar), 5);  // "S&top" hidden
}

TEST_F(MainWindow, CommandLineScanFillsTreeListAndChart) {
  ScanFixture();
  TSortDisplay* sd = MainForm->FSortDisplay;
  ASSERT_NE(sd->Root, nullptr);
  EXPECT_EQ(MainForm->FScanDisk->RootPath, "C:\\fx");
  EXPECT_EQ(MainForm->FScanDisk->FileMask, "*.*");
  EXPECT_EQ(MainForm->FScanDisk->SizeMode, smAll);
  vcl::TTreeNode root = MainForm->TreeView->Root();
  EXPECT_EQ(MainForm->TreeView->NodeText(root), "C:\\fx (72 KBytes)");
  // Folders only, largest first.
  EXPECT_EQ(TreeChildTexts(MainForm->TreeView, root), (Strings{"sub2 (49 KBytes)", "sub1 (4 KBytes)"}));
  // The list mixes files and folders by size, while the tree leaves files out: 50000, 20000 and
  // 3100 bytes put top.dat between the two folders.
  EXPECT_EQ(ListColumn(MainForm->ListView, 0), (Strings{"sub2", "top.dat", "sub1"}));
  EXPECT_EQ(ListColumn(MainForm->ListView, 1), (Strings{"C:\\fx\\", "C:\\fx\\", "C:\\fx\\"}));
  EXPECT_EQ(ListColumn(MainForm->ListView, 2), (Strings{"49KB", "20KB", "4KB"}));
  EXPECT_EQ(MainForm->ListView->ItemText(0, 3), "File Folder");
  EXPECT_EQ(MainForm->ListView->ItemText(0, 4), "");       // no date for a folder
  EXPECT_NE(MainForm->ListView->ItemText(1, 4), "");       // a file's date
  EXPECT_EQ(MainForm->ListView->ItemText(1, 3), ".dat File");
  // Chart: sub1 holds 4 % of the sum and goes into "Misc".
  const auto& items = MainForm->FGraphDraw->Items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Label, "sub2");
  EXPECT_EQ(items[0].ValueText, "49KB");
  EXPECT_EQ(items[1].Label, "top.dat");
  EXPECT_EQ(items[2].Label, "Misc");
  EXPECT_EQ(items[2].Value, 3100);
  // "Misc" gathers several children and so has no single item behind it. Code that turns a chart
  // selection into an item has to cope with null here.
  EXPECT_EQ(items[2].DisplayItem, nullptr);
  // Total is the sum of all children, those inside "Misc" included: 50000 + 20000 + 3100. Max is
  // the largest single value, 50000, not the sum.
  EXPECT_EQ(MainForm->FGraphDraw->Total, 73100.0);
  EXPECT_EQ(MainForm->FGraphDraw->Max, 50000.0);
  EXPECT_EQ(MainForm->FGraphDraw->Title, sd->Root->Caption);
  EXPECT_EQ(MainForm->SortList->ItemIndex(), 0);

  // Choosing a folder in the tree shows its children.
  MainForm->TreeView->Select(TreeNodeNamed("sub1"));
  EXPECT_EQ(ListColumn(MainForm->ListView, 0), (Strings{"a.bin", "b.txt"}));
  EXPECT_EQ(ListColumn(MainForm->ListView, 1), (Strings{"C:\\fx\\sub1\\", "C:\\fx\\sub1\\"}));
  EXPECT_EQ(MainForm->Status(), "Ready");
}

// The two names differ only in the case of the extension. Type texts kept under a key that ignores
// case would give both rows the first spelling. The sizes 200 and 100 fix the row order, so the
// expected column is unambiguous.
TEST_F(MainWindow, TypeColumnKeepsEachExtensionsOwnSpelling) {
  wintest::RemoveTree("C:\\types");
  ASSERT_TRUE(wintest::MakeDirs("C:\\types"));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\types\\a.QZX", 200));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\types\\b.qzx", 100));
  StartProgram({"/s", "C:\\types"});
  ASSERT_TRUE(WaitForStatus({"Ready"}));
  EXPECT_EQ(ListColumn(MainForm->ListView, 3), (Strings{".QZX File", ".qzx File"}));
}

TEST_F(MainWindow, ADriveRootIsScannedWithoutItsBackslash) {
  ASSERT_TRUE(wintest::WriteFileOfSize("S:\\one.bin", 2048));
  StartProgram({"/s", "S:\\"});
  ASSERT_TRUE(WaitForStatus({"Ready"}));
  // Paths are joined as root + "\" + name. Had the root kept its backslash, the file would come
  // out as "S:\\one.bin" with two of them.
  EXPECT_EQ(MainForm->FScanDisk->RootPath, "S:");
  // The row is searched for instead of comparing the whole list, because the root of a drive may
  // hold other entries as well.
  int row = Row("one.bin");
  ASSERT_GE(row, 0);
  EXPECT_EQ(MainForm->ListView->ItemText(row, 1), "S:\\");  // "S:" + "\" + name
  EXPECT_EQ(MainForm->SortList->Item(MainForm->SortList->ItemIndex()), "Folders by total size");
}

TEST_F(MainWindow, StopMidScanCancelsAndEmptiesEveryDisplay) {
  MakeManyFolders();
  ScanFixture();
  ChooseMenu(MainForm->ViewPieMenuItem);  // the list is now the hidden display
  // Makes sure the hidden list has rows before the scan; otherwise the zero count after the stop
  // would prove nothing about clearing a display that is not shown.
  ASSERT_GT(MainForm->ListView->Count(), 0);
  int checks = 0;
  UINT barItemsWhileBusy = 0;
  std::string barText;
  // The scan calls this pump at its stop checks, so the code runs inside RunScan() on the same
  // thread. The fifth call lies well within a tree of 60 folders: part of it has been walked and
  // much is still to come. The menu is recorded into locals here, as it is back to normal by the
  // time RunScan() returns.
  SetMessagePump([&] {
    if (++checks == 5) {
      HMENU bar = GetMenu(MainForm->Handle());
      barItemsWhileBusy = GetMenuItemCount(bar);
      char buf[32] = {};
      GetMenuStringA(bar, 0, buf, sizeof buf, MF_BYPOSITION);
      barText = buf;
      ChooseMenu(MainForm->StopMenuItem);
    }
    App().ProcessMessages();
  });
  MainForm->RunScan("C:\\many");
  EXPECT_EQ(barItemsWhileBusy, 1u);
  EXPECT_EQ(barText, "S&top");
  EXPECT_EQ(MainForm->Status(), "Cancelled");
  EXPECT_EQ(MainForm->TreeView->Count(), 0);
  EXPECT_EQ(MainForm->ListView->Count(), 0);
  EXPECT_TRUE(MainForm->FGraphDraw->Items.empty());
  EXPECT_EQ(GetMenuItemCount(GetMenu(MainForm->Handle())), 5);
  EXPECT_FALSE(MainForm->Busy());
  EXPECT_EQ(MainForm->SortList->ItemIndex(), 0);
  // The part walked stays; a view change builds from it.
  ASSERT_NE(MainForm->FScanDisk->Root, nullptr);
  SetMessagePump([] { App().ProcessMessages(); });
  PickComboItem(MainForm->SortList, 1);
  EXPECT_EQ(MainForm->Status(), "Ready");
  EXPECT_GT(MainForm->TreeView->Count(), 0);
}

// Tries the ways a user could start something during a scan, all at one stop check: shortcuts, a
// menu entry, a toolbar button, the view selector and a chart click. Had one of them acted, it
// would show as a caught dialog, another root path or a status other than "Ready".
TEST_F(MainWindow, BusyModeLetsOnlyStopAct) {
  MakeManyFolders();
  ScanFixture();
  wintest::MessageBoxCatcher catcher;  // any dialog opened by mistake is caught
  int checks = 0;
  SetMessagePump([&] {
    if (++checks == 3) {
      HWND list = MainForm->ListView->Handle();
      PressCtrlKey(list, 'O');                   // File > Open
      PressCtrlKey(list, VK_DELETE);             // Edit > Delete
      ChooseMenu(MainForm->FileScanMenuItem);    // a hidden menu's entry
      // The message a toolbar click produces: the button's command in the low word and the
      // toolbar's handle as the sender.
      SendMessageA(MainForm->Handle(), WM_COMMAND, MAKEWPARAM(MainForm->ScanButton->Command(), BN_CLICKED),
                   reinterpret_cast<LPARAM>(MainForm->ToolBar->Handle()));
      PickComboItem(MainForm->SortList, 3);      // a view change
      MainForm->GraphMouseUp(vcl::TMouseButton::Left, 0, 10, 10);
      // A disabled window gets no mouse or keyboard input, but messages sent to it directly still
      // arrive. That is why the disabled state is checked as well as the commands being tried.
      EXPECT_FALSE(IsWindowEnabled(MainForm->TreeView->Handle()));
      EXPECT_FALSE(IsWindowEnabled(MainForm->SortList->Handle()));
    }
    App().ProcessMessages();
  });
  MainForm->RunScan("C:\\many");
  EXPECT_TRUE(catcher.Boxes().empty());
  EXPECT_EQ(MainForm->Status(), "Ready");
  // Still the folder RunScan() was given: neither the Scan entry nor the toolbar button has
  // replaced the running scan.
  EXPECT_EQ(MainForm->FScanDisk->RootPath, "C:\\many");
  EXPECT_TRUE(IsWindowEnabled(MainForm->TreeView->Handle()));
  EXPECT_TRUE(IsWindowEnabled(MainForm->SortList->Handle()));
}

TEST_F(MainWindow, ClosingWhileBusyStopsFirstThenCloses) {
  MakeManyFolders();
  ScanFixture();
  int checks = 0;
  SetMessagePump([&] {
    // Posted, not sent, so the close is taken from the queue by the ProcessMessages() call that
    // follows, the way a user's click on the close box would arrive in the middle of a scan.
    if (++checks == 4) PostMessageA(MainForm->Handle(), WM_CLOSE, 0, 0);
    App().ProcessMessages();
  });
  MainForm->RunScan("C:\\many");
  EXPECT_EQ(MainForm->Status(), "Cancelled");
  // The close completes only after RunScan() has unwound, so messages must be pumped until the
  // window disappears. Releasing the scan's data earlier would pull it from under the code still
  // walking it.
  ASSERT_TRUE(wintest::PumpUntil([] { return !IsWindowVisible(MainForm->Handle()); }, 3000));
  EXPECT_EQ(MainForm->FScanDisk, nullptr);  // released only after the scan ended
  EXPECT_EQ(MainForm->TreeView->Count(), 0);
}

// Windows asks first with WM_QUERYENDSESSION and tells the outcome later with WM_ENDSESSION. The
// question must be answered at once with TRUE and stops the scan, but the window stays, since the
// session may yet go on. Only the second message stores the state.
TEST_F(MainWindow, EndOfSessionDuringAScanStopsIt) {
  MakeManyFolders();
  StartProgram();
  LRESULT answer = FALSE;
  int checks = 0;
  SetMessagePump([&] {
    // Sent, not posted, because the reply is the return value. The handler therefore runs and
    // returns while the scan is still on the stack.
    if (++checks == 4) answer = SendMessageA(MainForm->Handle(), WM_QUERYENDSESSION, 0, 0);
    App().ProcessMessages();
  });
  MainForm->RunScan("C:\\many");
  EXPECT_EQ(answer, TRUE);
  EXPECT_EQ(MainForm->Status(), "Cancelled");
  EXPECT_TRUE(IsWindowVisible(MainForm->Handle()));
  // Idle, the end of the session stores the view like a close.
  PickComboItem(MainForm->SortList, 4);
  App().SetMainForm(MainForm);  // the session's end concerns the main form
  SendMessageA(MainForm->Handle(), WM_ENDSESSION, TRUE, 0);
  App().SetMainForm(nullptr);
  // The value named "Top" holds the index of the chosen view as text, here the 4 picked above, and
  // not a window position.
  EXPECT_EQ(TvtnRegIniFile().ReadString("Main", "Top", ""), "4");
}

// Switches the view over one finished scan; no folder is read again. View 1 counts only the files
// lying directly in each folder, so C:\fx itself appears with the 20000 bytes of top.dat, between
// sub2 with 50000 and sub1 with 3100. View 3 adds up by extension: .bin has 53000, .dat 20000 and
// .txt 100.
TEST_F(MainWindow, EachViewShowsItsGroups) {
  ScanFixture();
  struct Case { int view; Strings rows; };
  const Case cases[] = {
      {1, {"sub2", "C:\\fx", "sub1"}},
      {2, {"Between 10KB and 100KB", "Between 1KB and 10KB"}},
      {3, {".bin", ".dat", ".txt"}},
      {0, {"sub2", "top.dat", "sub1"}},
  };
  for (const Case& c : cases) {
    PickComboItem(MainForm->SortList, c.view);
    EXPECT_EQ(MainForm->Status(), "Ready") << c.view;
    EXPECT_EQ(ListColumn(MainForm->ListView, 0), c.rows) << c.view;
    // One node for the root plus one for each group. View 0 is the exception, as its list also
    // shows top.dat while the tree holds folders only: 1 + 2 nodes for three rows.
    EXPECT_EQ(MainForm->TreeView->Count(), static_cast<int>(1 + (c.view == 0 ? 2 : c.rows.size())))
        << c.view;
    // The dialog's folder page follows the selector.
    EXPECT_EQ(ScanSettingsDlg->ViewList->ItemIndex(), c.view);
  }
  // The selector moves the dialog's list along but leaves ViewKind alone, so the dialog can show
  // view 0 to 3 in turn while its confirmed choice is still the first one.
  EXPECT_EQ(ScanSettingsDlg->ViewKind, vkFoldersByTotal);  // the confirmed view stays
  // A group row: no location, date or attributes.
  PickComboItem(MainForm->SortList, 3);
  EXPECT_EQ(MainForm->ListView->ItemText(0, 1), "");
  EXPECT_EQ(MainForm->ListView->ItemText(0, 3), "File Collection");
  EXPECT_EQ(MainForm->ListView->ItemText(0, 5), "");
  // Typed text chooses no view: nothing is built.
  SetWindowTextA(MainForm->SortList->Handle(), "Folders by");
  // A combo box notifies its parent, which is the toolbar here and not the form, so the message
  // has to take that route to reach the handler.
  SendMessageA(MainForm->ToolBar->Handle(), WM_COMMAND, MAKEWPARAM(MainForm->SortList->ControlId(), CBN_EDITCHANGE),
               reinterpret_cast<LPARAM>(MainForm->SortList->Handle()));
  EXPECT_EQ(ListColumn(MainForm->ListView, 0), (Strings{".bin", ".dat", ".txt"}));
}

TEST_F(MainWindow, DisplayModesSwitchListStyleAndChart) {
  ScanFixture();
  ChooseMenu(MainForm->ViewMenuItem);
  // `list` says which of the two windows is shown. `style` is compared only for the list modes and
  // `bar` only for the chart modes. The program starts in details mode and the cases end with it,
  // so every step is a real change and the Ctrl+A check below finds the details list.
  struct Case { vcl::TMenuItem* entry; vcl::TToolButton* button; bool list; DWORD style; bool bar; };
  const Case cases[] = {
      {MainForm->ViewListMenuItem, MainForm->ListButton, true, LVS_LIST, false},
      {MainForm->ViewPieMenuItem, MainForm->PieButton, false, 0, false},
      {MainForm->ViewBarMenuItem, MainForm->BarButton, false, 0, true},
      {MainForm->ViewDetailsmenuItem, MainForm->ReportButton, true, LVS_REPORT, false},
  };
  for (const Case& c : cases) {
    ChooseMenu(c.entry);
    EXPECT_TRUE(c.button->Down());
    EXPECT_EQ(IsWindowVisible(MainForm->ListView->Handle()) != 0, c.list);
    EXPECT_EQ(IsWindowVisible(MainForm->Graph->Handle()) != 0, !c.list);
    // The mask keeps only the bits that select the list's view; the other style bits would make
    // the comparison fail.
    if (c.list) EXPECT_EQ(GetWindowLongA(MainForm->ListView->Handle(), GWL_STYLE) & LVS_TYPEMASK, c.style);
    else EXPECT_EQ(MainForm->FGraphDraw->Bar, c.bar);
    // Both displays stay filled.
    EXPECT_EQ(MainForm->ListView->Count(), 3);
    EXPECT_EQ(MainForm->FGraphDraw->Items.size(), 3u);
  }
  // Select All (Ctrl+A) in the details list marks every row.
  MainForm->ListView->SetFocus();
  PressCtrlKey(MainForm->ListView->Handle(), 'A');
  EXPECT_EQ(MainForm->ListView->SelCount(), 3);
  // The toolbar buttons do the same as the entries.
  SendMessageA(MainForm->Handle(), WM_COMMAND, MAKEWPARAM(MainForm->PieButton->Command(), BN_CLICKED),
               reinterpret_cast<LPARAM>(MainForm->ToolBar->Handle()));
  EXPECT_TRUE(MainForm->ViewPieMenuItem->Checked());
  EXPECT_FALSE(MainForm->ViewDetailsmenuItem->Checked());
}

TEST_F(MainWindow, ChartClicksSelectAndEnableTheEditEntries) {
  ScanFixture();
  ChooseMenu(MainForm->ViewBarMenuItem);
  wintest::PumpFor(50);  // painted: the hit test uses the last drawing
  auto& g = *MainForm->FGraphDraw;
  // The bar geometry is set by drawing, so without the wait above the positions computed from it
  // would be meaningless.
  ASSERT_GT(g.BarWidth, 0);
  // Three pixels above the baseline hits even a low bar. "Misc" is only 3100 / 50000, about 6 %,
  // of the height of the tallest.
  int y = g.PlotBottom - 3;
  // A right click selects the bar before the popup menu opens (closed here).
  bool popupOpened = false;
  // An open popup menu runs its own message loop, and the right click sent below does not return
  // until the menu closes. That loop still delivers timer messages, so the timer can end the menu;
  // without it the test would hang.
  vcl::TTimer closer(nullptr);
  closer.SetInterval(100);
  closer.OnTimer = [&] { EndMenu(); };
  // Takes the place of the form's own handler to look at the selection at the moment of opening.
  // It must call ListPopupPopup() itself, or the entries would not be enabled for the selected
  // bar.
  MainForm->ListPopup->OnPopup = [&] {
    popupOpened = true;
    EXPECT_EQ(MainForm->FGraphDraw->Selected, 0);
    MainForm->ListPopupPopup();
  };
  // Bar n has its centre at PlotLeft + BarWidth * (2n + 1) / 2. With a width of 40 that is 20 for
  // the first bar.
  SendMessageA(MainForm->Graph->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(g.PlotLeft + g.BarWidth / 2, y));
  closer.SetEnabled(false);
  EXPECT_TRUE(popupOpened);
  EXPECT_TRUE(MainForm->PropertiesMenuItem->Enabled());
  EXPECT_EQ(g.Selected, 0);
  EXPECT_EQ(MainForm->SelectedItem(), g.Items[0].DisplayItem);
  ChooseMenu(MainForm->EditMenuItem);  // the menu's opening handler
  EXPECT_TRUE(MainForm->EditDeleteMenuItem->Enabled());
  EXPECT_FALSE(MainForm->EditSelectAllMenuItem->Enabled());  // no list shown
  // "Misc" stands for no item.
  SendMessageA(MainForm->Graph->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(g.PlotLeft + g.BarWidth * 5 / 2, y));
  // The click at 5/2 bar widths is the centre of the third bar: with a width of 40 it lies at 100,
  // between 80 and 120. The bar can be selected although no item stands behind it, so Selected
  // alone does not tell whether there is anything to delete.
  EXPECT_EQ(g.Selected, 2);
  EXPECT_EQ(MainForm->SelectedItem(), nullptr);
  EXPECT_FALSE(MainForm->HasSelection());
  ChooseMenu(MainForm->EditMenuItem);
  EXPECT_FALSE(MainForm->EditDeleteMenuItem->Enabled());
  // Ctrl+A with the chart shown selects nothing.
  PressCtrlKey(MainForm->Graph->Handle(), 'A');
  EXPECT_EQ(MainForm->ListView->SelCount(), 0);
  // A folder's bar opens the folder.
  SendMessageA(MainForm->Graph->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(g.PlotLeft + g.BarWidth / 2, y));
  SendMessageA(MainForm->Graph->Handle(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(g.PlotLeft + g.BarWidth / 2, y));
  // Opening the folder fills the list with the children of sub2 and also moves the tree's
  // selection, so that both keep showing the same folder.
  EXPECT_EQ(ListColumn(MainForm->ListView, 0), Strings{"c.bin"});
  EXPECT_EQ(MainForm->TreeView->NodeText(MainForm->TreeView->Selected()), "sub2 (49 KBytes)");
}

// Runs the two delete commands through one scan, each step building on what the previous one left
// on disk and in the list. The commands act on the whole selection, so rows are deselected between
// the steps. A caught question is confirmed unless an answer has been queued, and a queued answer
// serves one question only.
TEST_F(MainWindow, RecycleAndDeleteRemoveExactlyTheChosenItems) {
  ScanFixture();
  wintest::MessageBoxCatcher catcher;
  // Recycle a.bin from sub1's list with the shortcut.
  MainForm->TreeView->Select(TreeNodeNamed("sub1"));
  int a = Row("a.bin");
  ASSERT_GE(a, 0);
  MainForm->ListView->SetSelected(a, true);
  MainForm->ListView->SetFocus();
  PressCtrlKey(MainForm->ListView->Handle(), VK_DELETE);
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_EQ(catcher.Boxes()[0].text, "Are you sure you want to move the selected item(s) to the recycle bin?");
  EXPECT_FALSE(Exists("C:\\fx\\sub1\\a.bin"));
  EXPECT_TRUE(Exists("C:\\fx\\sub1\\b.txt"));
  // 34 marks a deleted file and 32 a deleted folder, the values display::DeletedIcon() gives. The
  // same numbers serve the list and the tree.
  EXPECT_EQ(MainForm->ListView->ImageIndex(a), 34);
  // Each row carries a pointer to its TDisplayItem, which in turn points to the scanned item. The
  // mark sits on the scanned item, not on the row.
  auto* item = static_cast<TDisplayItem*>(MainForm->ListView->Data(a));
  EXPECT_TRUE(item->DiskItem->Deleted);
  EXPECT_EQ(MainForm->ListView->Count(), 2);  // the row stays, marked

  // A file that appears again at a deleted item's path is never touched.
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\fx\\sub1\\a.bin", 5));
  catcher.Clear();
  // Row a.bin is still selected, so the question comes up as usual. What spares the new file is
  // the Deleted mark of its item, not a look at whether something exists at the path.
  ChooseMenu(MainForm->EditDeleteOutrightMenuItem);
  EXPECT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_TRUE(Exists("C:\\fx\\sub1\\a.bin"));

  // Cancel deletes nothing.
  MainForm->TreeView->Select(MainForm->TreeView->Root());
  MainForm->ListView->SetSelected(Row("sub2"), true);
  catcher.Clear();
  catcher.QueueAnswer(IDCANCEL);
  ChooseMenu(MainForm->EditDeleteOutrightMenuItem);
  EXPECT_NE(catcher.Boxes().at(0).text.find("YOU WILL NOT BE ABLE TO RECOVER"), std::string::npos);
  EXPECT_TRUE(Exists("C:\\fx\\sub2\\c.bin"));

  // Outright on a folder: its file, then the emptied folder; top.dat stays.
  ChooseMenu(MainForm->EditDeleteOutrightMenuItem);
  // Reaching this needs the files to go first, since Windows removes a directory only when it is
  // empty. The queued Cancel was used up by the first attempt, so this second one is confirmed.
  EXPECT_FALSE(Exists("C:\\fx\\sub2"));
  EXPECT_TRUE(Exists("C:\\fx\\top.dat"));
  EXPECT_EQ(MainForm->ListView->ImageIndex(Row("sub2")), 32);
  EXPECT_EQ(MainForm->TreeView->ImageIndex(TreeNodeNamed("sub2")), 32);
  EXPECT_TRUE(MainForm->FGraphDraw->Items[0].Deleted);

  // A folder that keeps a file is not removed (recycle never removes
  // folders by recycling them: only when empty).
  MainForm->ListView->SetSelected(Row("sub2"), false);
  // The commands delete the files known from the scan, not whatever a folder holds now. This file
  // is unknown to them, so it survives and keeps sub1 from being empty.
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\fx\\sub1\\new.txt", 5));  // not in the scan
  MainForm->ListView->SetSelected(Row("sub1"), true);
  catcher.Clear();
  ChooseMenu(MainForm->EditDeleteMenuItem);
  EXPECT_FALSE(Exists("C:\\fx\\sub1\\b.txt"));
  EXPECT_TRUE(Exists("C:\\fx\\sub1\\new.txt"));
  EXPECT_TRUE(Exists("C:\\fx\\sub1"));
  EXPECT_NE(MainForm->ListView->ImageIndex(Row("sub1")), 32);

  // A file that has become a folder since the scan: neither delete takes
  // the folder or what it holds, and the row stays unmarked.
  MainForm->ListView->SetSelected(Row("sub1"), false);
  // Puts a folder with a file in it under the very name the scan recorded as a file. Handing the
  // path on unchecked could take the folder with everything in it, so both commands have to
  // compare what is there now with what was scanned.
  ASSERT_TRUE(DeleteFileA("C:\\fx\\top.dat"));
  ASSERT_TRUE(wintest::MakeDirs("C:\\fx\\top.dat"));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\fx\\top.dat\\keep.txt", 5));
  MainForm->ListView->SetSelected(Row("top.dat"), true);
  for (vcl::TMenuItem* entry : {MainForm->EditDeleteMenuItem, MainForm->EditDeleteOutrightMenuItem}) {
    catcher.Clear();
    ChooseMenu(entry);
    EXPECT_EQ(catcher.Boxes().size(), 1u);
    EXPECT_TRUE(Exists("C:\\fx\\top.dat\\keep.txt")) << entry->Caption();
    EXPECT_NE(MainForm->ListView->ImageIndex(Row("top.dat")), 34);
  }
}

// S:\dp made from the Linux side, as a Linux folder or an NTFS volume
// written by another system holds it: each name the plain path rules would
// change beside the namesake they would reach instead.
class ExactNames : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    ClearTrash();
    wintest::UnixShell("S:\\", "rm -rf dp");
    ASSERT_TRUE(wintest::MakeDirs("S:\\dp"));
    ASSERT_TRUE(wintest::UnixShell(
        "S:\\dp",
        "mkdir apache apache. x x. docs && printf 1 > apache/a1 && printf 22 > apache/a2 && "
        "printf 333 > apache./d1 && printf 4444 > apache./d2 && printf 5 > x/a.txt && "
        "printf 66 > x./a.txt && printf 7 > a.txt && printf 88 > a.txt. && printf 9 > b.txt && "
        "printf 10 > b.txt. && printf 11 > notes && printf 12 > docs/f.txt"));
    StartProgram({"/s", "S:\\dp"});
    ASSERT_TRUE(WaitForStatus({"Ready"}));
  }
  void TearDown() override {
    ListedEntryTesting::ShellRefusesExtendedPaths = false;
    MainWindow::TearDown();
    wintest::UnixShell("S:\\", "rm -rf dp");
  }
  // Chooses Edit > Delete (recycle) or Delete Outright on the rows `names`
  // alone and confirms; the boxes shown, the question first.
  std::vector<Box> DeleteRows(const Strings& names, bool recycle) {
    for (int i = 0; i < MainForm->ListView->Count(); ++i) {
      const std::string text = MainForm->ListView->ItemText(i);
      MainForm->ListView->SetSelected(i, std::find(names.begin(), names.end(), text) != names.end());
    }
    wintest::MessageBoxCatcher catcher;
    ChooseMenu(recycle ? MainForm->EditDeleteMenuItem : MainForm->EditDeleteOutrightMenuItem);
    return catcher.Boxes();
  }
  void DeleteRow(const std::string& name, bool recycle) {
    ASSERT_GE(Row(name), 0) << name;
    EXPECT_EQ(DeleteRows({name}, recycle).size(), 1u) << name;  // the question alone
  }
  bool Marked(const std::string& name) {
    int row = Row(name);
    return row >= 0 && static_cast<TDisplayItem*>(MainForm->ListView->Data(row))->DiskItem->Deleted;
  }
};

TEST_F(ExactNames, DeleteAndRecycleTakeExactlyTheListedEntry) {
  struct Case {
    const char* row;
    bool recycle;
    Strings gone, kept, trash;  // paths below S:\dp; names in the Recycle Bin after it
  } const cases[] = {
      {"apache.",
       true,
       {"apache.\\d1", "apache.\\d2", "apache."},
       {"apache\\a1", "apache\\a2"},
       {"d1", "d2"}},
      {"x.", false, {"x.\\a.txt", "x."}, {"x\\a.txt"}, {"d1", "d2"}},
      {"a.txt.", true, {"a.txt."}, {"a.txt"}, {"d1", "d2", "a.txt."}},
      {"b.txt.", false, {"b.txt."}, {"b.txt"}, {"d1", "d2", "a.txt."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    DeleteRow(c.row, c.recycle);
    for (const std::string& g : c.gone) EXPECT_FALSE(ExistsExactly("S:\\dp\\" + g)) << g;
    for (const std::string& k : c.kept) EXPECT_TRUE(ExistsExactly("S:\\dp\\" + k)) << k;
    EXPECT_EQ(TrashFiles(), std::set<std::string>(c.trash.begin(), c.trash.end()));
    EXPECT_TRUE(Marked(c.row));
  }
  for (const char* namesake : {"apache", "x", "a.txt", "b.txt"}) {
    EXPECT_FALSE(Marked(namesake)) << namesake;
  }
  // The namesakes' own figures were counted, each once.
  const TDiskItem* root = MainForm->FScanDisk->Root;
  EXPECT_EQ(MainForm->FScanDisk->FileCount, 12);
  EXPECT_EQ(root->Total, 1 + 2 + 3 + 4 + 1 + 2 + 1 + 2 + 1 + 2 + 2 + 2);
}

TEST_F(ExactNames, AnEntryRenamedToACaseNamesakeIsGoneAndNothingIsTouched) {
  // Another program renames the listed entries after the scan; the lookup
  // of a missing name would take the namesake in another case.
  ASSERT_TRUE(wintest::UnixShell("S:\\dp", "mv notes NOTES && mv docs DOCS"));
  struct Case {
    const char* row;
    bool recycle;
  } const cases[] = {{"notes", true}, {"notes", false}, {"docs", true}, {"docs", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + (c.recycle ? " recycled" : " deleted"));
    DeleteRow(c.row, c.recycle);
    EXPECT_TRUE(ExistsExactly("S:\\dp\\NOTES"));
    EXPECT_TRUE(ExistsExactly("S:\\dp\\DOCS\\f.txt"));
    EXPECT_TRUE(TrashFiles().empty());
    EXPECT_FALSE(Marked(c.row));  // as a file another program removed
  }
}

TEST_F(ExactNames, WhereTheShellTakesNoExtendedPathsRecyclingIsRefusedByName) {
  // Windows' shell takes no "\\?\" path: a file only such a path reaches
  // stays where it is and is named, and nothing goes in its place. Deleting
  // outright needs no shell.
  ListedEntryTesting::ShellRefusesExtendedPaths = true;
  const std::string why = "a name in its path ends in a dot or a space, or is a device name";
  std::vector<Box> boxes = DeleteRows({"b.txt."}, true);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "S:\\dp\\b.txt. cannot be moved to the Recycle Bin here: " + why +
                               ". It was left where it is.");
  boxes = DeleteRows({"a.txt.", "x.", "b.txt"}, true);
  ASSERT_EQ(boxes.size(), 2u);
  const std::string heading = "These files cannot be moved to the Recycle Bin here (" + why +
                              ") and were left where they are:";
  ASSERT_EQ(boxes[1].text.substr(0, heading.size()), heading);
  std::set<std::string> named;
  const std::string sep = "\r\n    ";
  for (std::size_t at = heading.size(); at < boxes[1].text.size();) {
    EXPECT_EQ(boxes[1].text.compare(at, sep.size(), sep), 0) << boxes[1].text;
    const std::size_t end = std::min(boxes[1].text.find(sep, at + 1), boxes[1].text.size());
    named.insert(boxes[1].text.substr(at + sep.size(), end - at - sep.size()));
    at = end;
  }
  EXPECT_EQ(named, (std::set<std::string>{"S:\\dp\\a.txt.", "S:\\dp\\x.\\a.txt"}));
  for (const char* kept : {"a.txt.", "b.txt.", "x.\\a.txt", "a.txt", "x\\a.txt"})
    EXPECT_TRUE(ExistsExactly(std::string("S:\\dp\\") + kept)) << kept;
  EXPECT_EQ(TrashFiles(), std::set<std::string>{"b.txt"});
  EXPECT_TRUE(Marked("b.txt"));
  for (const char* stayed : {"a.txt.", "b.txt.", "x."}) EXPECT_FALSE(Marked(stayed)) << stayed;

  DeleteRow("a.txt.", false);
  DeleteRow("x.", false);
  for (const char* gone : {"a.txt.", "x.\\a.txt", "x."})
    EXPECT_FALSE(ExistsExactly(std::string("S:\\dp\\") + gone)) << gone;
  for (const char* kept : {"a.txt", "x\\a.txt"})
    EXPECT_TRUE(ExistsExactly(std::string("S:\\dp\\") + kept)) << kept;
  EXPECT_TRUE(Marked("a.txt.") && Marked("x."));
  EXPECT_EQ(TrashFiles(), std::set<std::string>{"b.txt"});
}

// S:\op: files of a type whose program (cmd's "type") adds the file's
// bytes to C:\opened.out, beside namesakes the plain path rules would reach.
class OpenExact : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    SetClass(".tolmopen", "tolmopen.file");
    SetClass("tolmopen.file\\shell\\open\\command",
             "C:\\windows\\system32\\cmd.exe /c type \"%1\" >> C:\\opened.out");
    DeleteFileA(kOpened);
    wintest::UnixShell("S:\\", "rm -rf op");
    ASSERT_TRUE(wintest::MakeDirs("S:\\op"));
    ASSERT_TRUE(wintest::UnixShell(
        "S:\\op", "mkdir x x. && printf 5 > x/c.tolmopen && printf 66 > x./c.tolmopen && "
                   "printf 7 > d.tolmopen && printf 88 > d.tolmopen. && printf 9 > e.tolmopen"));
    StartProgram({"/s", "S:\\op"});
    ASSERT_TRUE(WaitForStatus({"Ready"}));
  }
  void TearDown() override {
    MainWindow::TearDown();
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "tolmopen.file");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".tolmopen");
    wintest::UnixShell("S:\\", "rm -rf op");
  }
  static void SetClass(const char* key, const std::string& value) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(k);
  }
  // Chooses Edit > Open on the row `name` alone; the boxes shown.
  std::vector<Box> OpenRow(const std::string& name) {
    const int row = Row(name);
    EXPECT_GE(row, 0) << name;
    for (int i = 0; i < MainForm->ListView->Count(); ++i)
      MainForm->ListView->SetSelected(i, i == row);
    wintest::MessageBoxCatcher catcher;
    ChooseMenu(MainForm->EditRunMenuItem);
    return catcher.Boxes();
  }
  static constexpr const char* kOpened = "C:\\opened.out";
};

TEST_F(OpenExact, TheProgramGetsTheListedFileOrTheUserIsToldItCannot) {
  const std::string why =
      " cannot be opened in its program: a name in its path ends in a dot or a space, or is a "
      "device name.";
  // Renamed by another program after the scan: gone, as a removed file is;
  // "E.tolmopen" is not opened in its place.
  ASSERT_TRUE(wintest::UnixShell("S:\\op", "mv e.tolmopen E.tolmopen"));
  EXPECT_TRUE(OpenRow("e.tolmopen").empty());
  // The shell's open reads every path with the plain rules (Wine's also a
  // "\\?\" one): files only such a path reaches are named, and their
  // namesakes "d.tolmopen" and "x\c.tolmopen" are not opened instead.
  std::vector<Box> boxes = OpenRow("d.tolmopen.");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "S:\\op\\d.tolmopen." + why);
  MainForm->TreeView->Select(TreeNodeNamed("x. ("));
  boxes = OpenRow("c.tolmopen");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "S:\\op\\x.\\c.tolmopen" + why);
  // A plain name opens in its program.
  MainForm->TreeView->Select(TreeNodeNamed("x ("));
  EXPECT_TRUE(OpenRow("c.tolmopen").empty());
  EXPECT_TRUE(wintest::PumpUntil([] { return !wintest::ReadFileBytes(kOpened).empty(); }, 15000));
  wintest::PumpFor(1500);  // a program started on any other file has written by now
  EXPECT_EQ(wintest::ReadFileBytes(kOpened), "5");
}

TEST_F(MainWindow, ClosingWhileTheDeleteQuestionIsUpClosesAfterTheCommand) {
  ScanFixture();
  MainForm->ListView->SetSelected(Row("top.dat"), true);
  wintest::MessageBoxCatcher catcher;
  bool visibleAfterClose = false;
  // Runs while the question is up, that is, inside the delete command. The close must return
  // without releasing anything, because the command goes on using the selected item and the scan
  // once the question is answered. The real close follows after the command, when messages are
  // pumped again.
  catcher.onShow = [&](HWND) {
    SendMessageA(MainForm->Handle(), WM_CLOSE, 0, 0);
    visibleAfterClose = IsWindowVisible(MainForm->Handle()) && MainForm->FScanDisk;
  };
  ChooseMenu(MainForm->EditDeleteOutrightMenuItem);
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_TRUE(visibleAfterClose);  // nothing released under the question
  EXPECT_FALSE(Exists("C:\\fx\\top.dat"));  // confirmed: deleted
  EXPECT_TRUE(Exists("C:\\fx\\sub2\\c.bin"));
  ASSERT_TRUE(wintest::PumpUntil([] { return !IsWindowVisible(MainForm->Handle()); }, 3000));
  EXPECT_EQ(MainForm->FScanDisk, nullptr);
}

// A deletable path names one item and means the same whatever the current folder is. A wildcard
// could stand for many items. "fx\a.bin" and "C:a.bin" depend on a current folder, and "\fx\a.bin"
// on the current drive. A share counts as a full path.
TEST(Deletion, OnlyFullPathsWithoutWildcardsAreHandedOn) {
  struct Case { const char* path; bool ok; };
  const Case cases[] = {{"C:\\fx\\a.bin", true}, {"\\\\server\\share\\a", true}, {"C:\\fx\\*", false},
                        {"C:\\fx\\a?.bin", false}, {"fx\\a.bin", false}, {"\\fx\\a.bin", false},
                        {"C:a.bin", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(display::IsDeletablePath(c.path), c.ok) << c.path;
}

TEST(ChartFill, SmallChildrenGoIntoMiscAndColoursFollowTheSizeClass) {
  struct Case { std::vector<std::int64_t> sizes; std::vector<std::string> labels; double total, max; };
  // A child needs more than 5 % of the sum for a slice of its own: of 90, 6 and 4 only the 4 is
  // folded away. When all sizes are zero there are no slices, and Total is 1, not 0, so dividing
  // by it stays defined.
  const Case cases[] = {
      {{90, 6, 4}, {"0", "1", "Misc"}, 100, 90},
      {{95, 5}, {"0", "Misc"}, 100, 95},  // exactly 5 % goes into Misc
      {{0, 0}, {}, 1, 0},
  };
  for (const Case& c : cases) {
    TDisplayItem parent;
    // Points at the link to fill next, first the parent's Child and then each item's Next. This
    // appends in order without a special case for the first child, and the order matters because
    // the labels are compared by position.
    TDisplayItem** tail = &parent.Child;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      *tail = new TDisplayItem;
      (*tail)->Name = std::to_string(i);
      (*tail)->Size = c.sizes[i];
      (*tail)->Kind = ikFile;
      tail = &(*tail)->Next;
    }
    TGraphDraw g;
    display::FillGraph(g, parent);
    std::vector<std::string> labels;
    for (auto& it : g.Items) labels.push_back(it.Label);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(g.Total, c.total);
    EXPECT_EQ(g.Max, c.max);
  }
  // Colours are COLORREF values with red in the lowest byte, so 0x0000FF is red and 0x00FFFF
  // yellow. The lower bound belongs to its class: 9 KB is still white, exactly 10 KB is already
  // grey, and 10240 KB is yellow.
  EXPECT_EQ(display::SizeColour(50LL << 20), 0x0000FFu);  // 50 MB: red
  EXPECT_EQ(display::SizeColour(9 * 1024), 0xFFFFFFu);
  EXPECT_EQ(display::SizeColour(10 * 1024), 0xC0C0C0u);
  EXPECT_EQ(display::SizeColour(10240LL * 1024), 0x00FFFFu);
  EXPECT_EQ(display::DeletedIcon(ikFile), 34);
  EXPECT_EQ(display::DeletedIcon(ikFolder), 32);
  EXPECT_EQ(display::DeletedIcon(ikCollection), 30);
}

TEST_F(MainWindow, SaveAsThenOpenGivesTheSameTreeAndDisplay) {
  ScanFixture();
  Strings tree = TreeChildTexts(MainForm->TreeView, MainForm->TreeView->Root());
  Strings rows = ListColumn(MainForm->ListView, 0);
  wintest::RemoveTree("C:\\saved.cdl");
  // What File > Save As does once its dialog returns a name (the common
  // dialog itself is not driven from the test: Wine's ignores the posted
  // Save click from this thread).
  MainForm->SaveDialog->SetFileName("C:\\saved.cdl");
  MainForm->FScanDisk->SaveToFile(MainForm->SaveDialog->FileName());
  ASSERT_TRUE(Exists("C:\\saved.cdl"));
  EndProgram();
  // A new program opens it from the command line (one argument).
  StartProgram({"C:\\saved.cdl"});
  // A single argument without a switch is taken as a saved scan. The wait is for nodes in the
  // tree, which show that the file was loaded and its view built.
  ASSERT_TRUE(wintest::PumpUntil([] { return MainForm->TreeView->Count() > 0; }, 5000));
  EXPECT_EQ(TreeChildTexts(MainForm->TreeView, MainForm->TreeView->Root()), tree);
  EXPECT_EQ(ListColumn(MainForm->ListView, 0), rows);
  EXPECT_EQ(MainForm->FScanDisk->RootPath, "C:\\fx");

  // Opening builds its view in busy mode: nothing else may run meanwhile.
  int busyChecks = 0, checks = 0;
  // Counts every pump call during the opening, and separately those made in busy mode with the
  // menu bar cut down to one entry. Equal counts mean that busy mode covered the whole build.
  SetMessagePump([&] {
    ++checks;
    if (MainForm->Busy() && GetMenuItemCount(GetMenu(MainForm->Handle())) == 1) ++busyChecks;
    App().ProcessMessages();
  });
  MainForm->OpenScan("C:\\saved.cdl");
  SetMessagePump([] { App().ProcessMessages(); });
  // Without at least one call the comparison below would be 0 against 0 and pass without showing
  // anything.
  EXPECT_GT(checks, 0);
  EXPECT_EQ(busyChecks, checks);
  EXPECT_EQ(ListColumn(MainForm->ListView, 0), rows);

  // A file that is no scan: the loader's message, and the display stays.
  ASSERT_TRUE(wintest::WriteTextFile("C:\\bad.cdl", "hello\r\n"));
  wintest::MessageBoxCatcher catcher;
  MainForm->OpenScan("C:\\bad.cdl");
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_EQ(catcher.Boxes()[0].caption, "Error");
  EXPECT_EQ(catcher.Boxes()[0].text, "This is not a valid Cindertallow file");
  // The rows are unchanged, so a failed load must not clear or replace the scan already on
  // display.
  EXPECT_EQ(ListColumn(MainForm->ListView, 0), rows);
}

// Changes settings away from their defaults, ends the program, and checks that a new one starts
// with them. Values written to the registry by hand go in only while no program runs, because
// closing stores the current view and would overwrite them.
TEST_F(MainWindow, WindowStateAndViewSurviveARestart) {
  ScanFixture();
  ChooseMenu(MainForm->ViewPieMenuItem);
  ChooseMenu(MainForm->ViewLocationsMenuItem);
  ChooseMenu(MainForm->ViewToolbarMenuItem);
  ChooseMenu(MainForm->ViewColourChartsMenuItem);
  PickComboItem(MainForm->SortList, 2);
  MainForm->SetBounds(100, 120, 600, 400);
  EndProgram();
  EXPECT_EQ(TvtnRegIniFile().ReadString("Main", "Top", ""), "2");

  StartProgram();
  EXPECT_TRUE(MainForm->ViewPieMenuItem->Checked());
  EXPECT_FALSE(MainForm->ViewDetailsmenuItem->Checked());
  EXPECT_TRUE(IsWindowVisible(MainForm->Graph->Handle()));
  EXPECT_TRUE(MainForm->PieButton->Down());
  // Hiding the locations sets the column's width to 0 instead of removing it, so the columns after
  // it keep their indexes.
  EXPECT_EQ(MainForm->ListView->ColumnWidth(1), 0);
  EXPECT_FALSE(MainForm->ViewLocationsMenuItem->Checked());
  EXPECT_TRUE(IsWindowVisible(MainForm->ToolBar->Handle()));
  EXPECT_FALSE(MainForm->FGraphDraw->Colour);
  EXPECT_EQ(MainForm->SortList->ItemIndex(), 2);
  RECT r;
  GetWindowRect(MainForm->Handle(), &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right - r.left, 600);
  EndProgram();

  // A stored view outside 0 to 4 leaves the selector without a choice.
  TvtnRegIniFile().WriteString("Main", "Top", "9");
  StartProgram();
  // Starting must get by with a number that matches no entry: "9" is neither replaced by a default
  // nor cut to the last view.
  EXPECT_EQ(MainForm->SortList->ItemIndex(), -1);
  EndProgram();
  TvtnRegIniFile().WriteString("Main", "Top", "3");
  StartProgram();
  EXPECT_EQ(MainForm->SortList->Item(MainForm->SortList->ItemIndex()), "Files by type");

  // Text typed into the selector is no view: the last view it held is
  // stored and comes back.
  EndProgram();
  ScanFixture();
  PickComboItem(MainForm->SortList, 1);
  ASSERT_TRUE(WaitForStatus({"Ready"}));
  // The part of a combo box that takes typing is a child window of class Edit. Characters have to
  // go there to make the control send its own change notifications.
  HWND edit = FindWindowExA(MainForm->SortList->Handle(), nullptr, "Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  // Selects the present text, so the first character typed replaces it instead of being added to
  // it.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  for (char ch : std::string("no view")) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(ch), 1);
  App().ProcessMessages();
  EXPECT_EQ(MainForm->Status(), "Ready");  // nothing built for the typed text
  EXPECT_EQ(MainForm->SortList->ItemIndex(), -1);
  EndProgram();
  // Typing has left ItemIndex at -1, so the stored value cannot come from the selector at closing
  // time. The form has to remember the last real choice, here 1.
  EXPECT_EQ(TvtnRegIniFile().ReadString("Main", "Top", ""), "1");
  StartProgram();
  EXPECT_EQ(MainForm->SortList->ItemIndex(), 1);
}

TEST_F(MainWindow, Screenshots) {
  ScanFixture();
  ChooseMenu(MainForm->ViewToolbarMenuItem);
  ChooseMenu(MainForm->ViewStatusMenuItem);
  MainForm->SetBounds(40, 40, 760, 420);
  // Gives the window time to paint at its new size before the first picture is taken.
  wintest::PumpFor(100);
  EXPECT_TRUE(wintest::SaveWindowShot(MainForm->Handle(), "tolm-details"));
  ChooseMenu(MainForm->ViewPieMenuItem);
  EXPECT_TRUE(wintest::SaveWindowShot(MainForm->Handle(), "tolm-pie"));
  ChooseMenu(MainForm->ViewListMenuItem);
  EXPECT_TRUE(wintest::SaveWindowShot(MainForm->Handle(), "tolm-list"));
  ChooseMenu(MainForm->ViewBarMenuItem);
  EXPECT_TRUE(wintest::SaveWindowShot(MainForm->Handle(), "tolm-bars"));
  // The View menu dropped down (its radio and check marks, its images).
  vcl::TTimer shot(nullptr);
  shot.SetInterval(300);
  bool saved = false;
  // Runs inside the menu's own message loop. It turns itself off first, so a slow save cannot be
  // followed by a second shot. The whole desktop is captured because a dropped menu is a separate
  // window, not part of the form. EndMenu() then lets the call that opened the menu return.
  shot.OnTimer = [&] {
    shot.SetEnabled(false);
    saved = wintest::SaveWindowShot(GetDesktopWindow(), "tolm-view-menu");
    EndMenu();
  };
  // Acts like Alt+V. The call blocks for as long as the menu is open, so the timer must be running
  // before it.
  SendMessageA(MainForm->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'v');
  EXPECT_TRUE(saved);
}

// The menus opened from the keyboard (Alt and the access key, as the user
// presses them): each entry with an image shows it beside its whole
// caption, and the chosen view (a radio entry with an image) and the
// checked options are marked, at 96 and at 120 dpi.
TEST_F(MainWindow, MenusShowImagesBesideWholeCaptionsAndMarkTheChosenView) {
  wintest::AtBothResolutions([this](bool large) {
    ScanFixture();
    MainForm->SetBounds(40, 40, 700, 420);
    const std::string dpi = large ? "-120" : "-96";
    struct Open {
      WORD key;
      vcl::TMenuItem* menu;
      std::string shot;
      int withImage;
    };
    auto look = [&](const Open& o) {
      SCOPED_TRACE(o.shot);
      SetForegroundWindow(MainForm->Handle());
      wintest::PumpFor(50);
      int seen = -1;
      EXPECT_TRUE(wintest::WhileMenuOpen([&] { wintest::PressKey(o.key, {VK_MENU}); }, o.menu->Handle(),
                                         [&](HWND w) {
                                           seen = ExpectMenuEntriesLookRight(w, o.menu, MainForm->ImageList);
                                           EXPECT_TRUE(wintest::SaveWindowShot(w, o.shot, false));
                                         }));
      EXPECT_EQ(seen, o.withImage);
    };
    look({'F', MainForm->FileMenuItem, "tolm-menu-file" + dpi, 5});
    ASSERT_TRUE(MainForm->ViewDetailsmenuItem->Checked());
    look({'V', MainForm->ViewMenuItem, "tolm-menu-view-details" + dpi, 4});
    ChooseMenu(MainForm->ViewPieMenuItem);
    ChooseMenu(MainForm->ViewToolbarMenuItem);
    ASSERT_TRUE(MainForm->ViewPieMenuItem->Checked());
    look({'V', MainForm->ViewMenuItem, "tolm-menu-view-pie" + dpi, 4});
    look({'H', MainForm->HelpMenuItem, "tolm-menu-help" + dpi, 1});
    EndProgram();
  });
}

TEST_F(MainWindow, MenuAndToolbarHintsReachTheStatusBar) {
  StartProgram();
  ChooseMenu(MainForm->ViewStatusMenuItem);
  EXPECT_TRUE(IsWindowVisible(MainForm->StatusBar->Handle()));
  // Imitates Windows highlighting a menu entry: the command is in the low word, the flags in the
  // high word, and the menu's handle in the last parameter.
  SendMessageA(MainForm->Handle(), WM_MENUSELECT, MAKEWPARAM(MainForm->FileScanMenuItem->Command(), MF_HILITE),
               reinterpret_cast<LPARAM>(MainForm->FileMenuItem->Handle()));
  EXPECT_EQ(MainForm->Status(), "Scan a single folder or volume");
  NMTBHOTITEM hot{};
  hot.hdr.hwndFrom = MainForm->ToolBar->Handle();
  hot.hdr.code = TBN_HOTITEMCHANGE;
  // The toolbar reports the button now under the mouse in idNew, by its command. The hint is found
  // from that, so the mouse itself need not move.
  hot.idNew = MainForm->MVScanButton->Command();
  SendMessageA(MainForm->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
  EXPECT_EQ(MainForm->Status(), "Scan one or more volumes");
  // Hidden again, the status bar stays hidden after a restart.
  ChooseMenu(MainForm->ViewStatusMenuItem);
  EXPECT_FALSE(IsWindowVisible(MainForm->StatusBar->Handle()));
  EndProgram();
  StartProgram();
  EXPECT_FALSE(MainForm->ViewStatusMenuItem->Checked());
  EXPECT_FALSE(IsWindowVisible(MainForm->StatusBar->Handle()));
}

// The time texts kept for a fill equal the system's for every value: times
// of one day, seconds differing only in milliseconds, midnight, other days,
// in the default and in a user's own time format.
TEST(ModifiedText, KeptTimeTextsEqualTheSystems) {
  // Packs a calendar time into one 64-bit FILETIME value in 100 ns steps. The 0 after the month is
  // the day of the week, which the conversion ignores.
  auto at = [](WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s, WORD ms) {
    SYSTEMTIME st{y, mo, 0, d, h, mi, s, ms};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  };
  // The pairs aim at ways a kept text could go wrong: 9:07:03 with 0 and 999 ms reads the same,
  // 9:07 and 21:07 differ only in the half of the day, and the same clock time returns on another
  // date. The last value repeats the first, so it meets an already kept text even in the first
  // round.
  const std::vector<std::uint64_t> times = {
      at(2024, 3, 5, 9, 7, 3, 0),     at(2024, 3, 5, 9, 7, 3, 999), at(2024, 3, 5, 21, 7, 3, 0),
      at(2024, 3, 5, 0, 0, 0, 0),     at(2024, 3, 5, 0, 0, 0, 1),   at(2024, 3, 5, 23, 59, 59, 500),
      at(2024, 3, 6, 9, 7, 3, 0),     at(1999, 12, 31, 12, 0, 0, 0), at(2024, 3, 5, 12, 0, 0, 0),
      at(2024, 3, 6, 0, 0, 0, 0),     at(2024, 3, 5, 0, 0, 1, 0),   at(2024, 3, 5, 9, 7, 3, 0)};
  char saved[128] = {};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, saved, sizeof saved);
  for (const char* format : {"", "hh.mm.ss tt", "H 'h' m 'm'"}) {
    if (*format) ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, format));
    // A new map for each format, since texts kept under one time format would be wrong under the
    // next.
    std::map<int, std::string> kept;
    // The first round fills the map and the second finds every time already in it, so both the
    // making and the reuse of a text are compared with the result obtained without a map.
    for (int round = 0; round < 2; ++round)
      for (std::uint64_t t : times)
        EXPECT_EQ(display::DateTimeText(t, &kept), display::DateTimeText(t))
            << "format '" << format << "', round " << round;
  }
  // The time format is a setting of the user's account, not of this process, so it is put back for
  // other programs and tests.
  SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, saved);
}
