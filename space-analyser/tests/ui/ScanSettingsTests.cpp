// The scan settings dialog driven through its controls under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/Registry.h"
#include "platform/win32/testing/WineTest.h"
#include "space-analyser/shell/SettingsStore.h"
#include "space-analyser/tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// Starts the program with cleared settings for a test and drives its scan settings dialog through
// real window messages, then checks the dialog, the registry and the scan that results. Because a
// modal dialog blocks its caller, a test hands over its actions beforehand: Arm stores them when
// the dialog shows and a timer runs them from the modal loop, ending with a button click that
// closes it. Run wraps this around a direct ShowModal, while tests that open the dialog by a menu
// or list command call Arm or set OnShow themselves. A test that restarts the program must fetch
// dlg again.
class ScanDialog : public ::testing::Test {
 protected:
  // The registry key and the ini file are cleared before StartProgram because the program takes
  // its stored settings from them. Clearing them later would let values of an earlier test show up
  // in the controls.
  void SetUp() override {
    vcl::TRegistry reg;
    reg.DeleteKey("tolm.ini");
    char windir[MAX_PATH];
    GetWindowsDirectoryA(windir, MAX_PATH);
    DeleteFileA((std::string(windir) + "\\" + vcl::TFormStorage::DefaultIniFileName()).c_str());
    wintest::MakeDirs("C:\\small");
    wintest::WriteFileOfSize("C:\\small\\x.bin", 10);
    StartProgram();
    dlg = ScanSettingsDlg;
  }
  void TearDown() override { EndProgram(); }

  // Shows the dialog modally; `act` runs once it is up, then `button` is clicked.
  int Run(bool multi, const std::function<void()>& act, vcl::TButton* button) {
    // The page is chosen before the modal call: true gives the drives page, false the folder page.
    dlg->ShowPageFor(multi);
    Arm(act, button);
    int r = dlg->ShowModal();
    // The handler holds the caller's action, which may refer to locals of the test, so it must not
    // stay for a later showing.
    dlg->OnShow = nullptr;
    return r;
  }
  // The same for the dialog's next showing, by whatever command shows it:
  // the action runs from the modal loop, after the window shows.
  void Arm(const std::function<void()>& act, vcl::TButton* button) {
    // The handler only stores the work, since the window is not yet up at this point. act and
    // button are captured by value because Arm returns before the dialog shows; whatever act
    // itself refers to must still outlive the showing.
    dlg->OnShow = [this, act, button] {
      pending_ = [act, button] {
        if (act) act();
        // SendMessage returns only after the click has been handled, so the button acts on what
        // act has just put in the controls.
        SendMessageA(button->Handle(), BM_CLICK, 0, 0);
      };
    };
    timer_ = std::make_unique<vcl::TTimer>(nullptr);
    timer_->SetInterval(10);
    timer_->OnTimer = [this] {
      // Ticks before the dialog is visible do nothing, so Arm may be called well ahead of the
      // command that shows it.
      if (pending_ && IsWindowVisible(dlg->Handle())) {
        // The action is copied out and cleared before it runs, because it may pump messages or
        // raise a message box. A tick arriving then would otherwise start it a second time.
        auto p = pending_;
        pending_ = nullptr;
        timer_->SetEnabled(false);
        p();
      }
    };
  }

  TScanSettingsDlg* dlg = nullptr;
  std::function<void()> pending_;
  std::unique_ptr<vcl::TTimer> timer_;
};

}  // namespace

TEST_F(ScanDialog, OkNormalisesTheBoxesAndConfirmsTheRule) {
  EXPECT_FALSE(IsWindowEnabled(dlg->SizeEdit->EditHandle()));  // "All files" at first
  EXPECT_EQ(dlg->FileTypeEdit->Text(), "*.*");
  EXPECT_EQ(dlg->SizeEdit->Value(), 10.0);
  int r = Run(false, [this] {
    dlg->DirectoryEdit->SetText("c:\\");
    dlg->FileTypeEdit->SetText("");
    PickComboItem(dlg->SizeType, 1);
    EXPECT_TRUE(IsWindowEnabled(dlg->SizeEdit->EditHandle()));
    // The text is set on the inner edit window, as typing would do, so the control's own parsing
    // is tested and not just SetValue.
    SetWindowTextA(dlg->SizeEdit->EditHandle(), "1.5");
  }, dlg->OKBtn);
  EXPECT_EQ(r, vcl::mrOk);
  EXPECT_EQ(dlg->DirectoryEdit->Text(), "c:");
  EXPECT_EQ(dlg->FileTypeEdit->Text(), "*.*");
  EXPECT_EQ(dlg->SizeMode, smSmaller);
  EXPECT_EQ(TvtnRegIniFile().ReadString("ScanWindow", "SizeType", ""), "1");

  // c:\data stays as typed; the size rule goes to the scan in bytes.
  Run(false, [this] { dlg->DirectoryEdit->SetText("c:\\data"); }, dlg->OKBtn);
  EXPECT_EQ(dlg->DirectoryEdit->Text(), "c:\\data");
  struct Case { double kb; std::int64_t bytes; };
  // KB become bytes times 1024, with halves rounded to the even number: 1.00048828125 KB is 1024.5
  // and gives 1024, while 1.00146484375 KB is 1025.5 and gives 1026. Truncation would fail the
  // second of these, rounding halves up the first.
  const Case cases[] = {{10, 10240}, {1.5, 1536}, {1.00048828125, 1024}, {1.00146484375, 1026}, {100000, 102400000}};
  for (const Case& c : cases) {
    // The limit follows the box without another OK, while the rule stays the one confirmed
    // earlier.
    dlg->SizeEdit->SetValue(c.kb);
    MainForm->RunScan("C:\\small");
    EXPECT_EQ(MainForm->FScanDisk->SizeLimit, c.bytes) << c.kb;
    EXPECT_EQ(MainForm->FScanDisk->SizeMode, smSmaller);
  }
  // The spin edit keeps to its range and takes a comma too.
  SetWindowTextA(dlg->SizeEdit->EditHandle(), "200000");
  EXPECT_EQ(dlg->SizeEdit->Value(), 100000.0);
  // A comma is read as the decimal sign, so this is 0.5, which is then raised to the lower bound
  // of 1.
  SetWindowTextA(dlg->SizeEdit->EditHandle(), "0,5");
  EXPECT_EQ(dlg->SizeEdit->Value(), 1.0);
  SetWindowTextA(dlg->SizeEdit->EditHandle(), "12,5");
  EXPECT_EQ(dlg->SizeEdit->Value(), 12.5);
}

TEST_F(ScanDialog, CancelKeepsTheConfirmedValues) {
  // This OK sets the baseline that the later Cancel must leave alone: size rule 2 and view 4.
  Run(false, [this] {
    dlg->DirectoryEdit->SetText("C:\\small");
    PickComboItem(dlg->SizeType, 2);
    PickComboItem(dlg->ViewList, 4);
  }, dlg->OKBtn);
  EXPECT_EQ(dlg->SizeMode, smLargerOrEqual);
  EXPECT_EQ(dlg->ViewKind, vkFilesByAge);
  int r = Run(false, [this] {
    PickComboItem(dlg->SizeType, 0);
    PickComboItem(dlg->ViewList, 1);
    dlg->DirectoryEdit->SetText("C:\\cancelled");
  }, dlg->CancelBtn);
  EXPECT_EQ(r, vcl::mrCancel);
  EXPECT_EQ(dlg->SizeMode, smLargerOrEqual);
  EXPECT_EQ(dlg->ViewKind, vkFilesByAge);
  // The controls are not rolled back on Cancel, so here the list shows rule 0 with the size box
  // disabled while SizeMode still holds the confirmed rule.
  EXPECT_FALSE(IsWindowEnabled(dlg->SizeEdit->EditHandle()));  // the list shows the new choice
  // The boxes are kept in the ini file on Cancel too, and come back.
  EndProgram();
  StartProgram();
  // The dialog belongs to the program run, so the old pointer is of no use after the restart.
  dlg = ScanSettingsDlg;
  EXPECT_EQ(dlg->SizeType->ItemIndex(), 2);  // the last OK's rule, from the registry
  EXPECT_TRUE(IsWindowEnabled(dlg->SizeEdit->EditHandle()));
  std::string shown;
  Run(false, [&] { shown = dlg->DirectoryEdit->Text(); }, dlg->CancelBtn);
  EXPECT_EQ(shown, "C:\\cancelled");
}

TEST_F(ScanDialog, DrivesPageBuildsTheMaskFromTheCheckedDrives) {
  // Bit 0 stands for a:, so 0x15 (binary 10101) sets bits 0, 2 and 4. Rows are numbered by
  // position in the list, not by drive: row 1 is c: and row 2 is e:.
  dlg->FillDriveView(0x15);  // a:, c:, e:
  ASSERT_EQ(dlg->DriveView->Count(), 3);
  EXPECT_EQ(dlg->DriveView->ItemText(0), "a:\\");
  EXPECT_EQ(dlg->DriveView->ItemText(2), "e:\\");
  EXPECT_FALSE(dlg->DriveView->Checked(1));
  Run(true, [this] {
    auto tabs = dlg->PageControl->VisibleTabs();
    EXPECT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0], dlg->VSettings);
    dlg->DriveView->SetChecked(1, true);
    dlg->DriveView->SetChecked(2, true);
    PickComboItem(dlg->VViewList, 3);
  }, dlg->OKBtn);
  // c: is bit 2 and e: is bit 4, so the mask is 4 + 16 = 20.
  EXPECT_EQ(dlg->Drives, 20u);
  EXPECT_EQ(dlg->ViewKind, vkFilesByType);
  // A folder-scan OK keeps the drives; the check marks stay within a run.
  Run(false, [this] {
    auto tabs = dlg->PageControl->VisibleTabs();
    EXPECT_EQ(tabs[0], dlg->Settings);
    dlg->DirectoryEdit->SetText("C:\\small");
  }, dlg->OKBtn);
  EXPECT_EQ(dlg->Drives, 20u);
  // The two pages have separate view lists. This OK takes the view from the folder page's list,
  // which was never changed, and not the one picked on the drives page.
  EXPECT_EQ(dlg->ViewKind, vkFoldersByTotal);
  Run(true, [this] { dlg->DriveView->SetChecked(1, false); dlg->DriveView->SetChecked(2, false); }, dlg->OKBtn);
  // With nothing checked OK is still accepted and the mask becomes 0.
  EXPECT_EQ(dlg->Drives, 0u);
}

TEST_F(ScanDialog, StoredSizeRuleIsUsedOnlyWithinItsRange) {
  struct Case { const char* stored; int index; bool enabled; };
  // An index outside the list, or text that is no number, falls back to rule 0, which leaves the
  // size box disabled.
  const Case cases[] = {{"2", 2, true}, {"1", 1, true}, {"7", 0, false}, {"-1", 0, false}, {"abc", 0, false}};
  for (const Case& c : cases) {
    EndProgram();
    // Written between the two runs, because the stored rule is picked up when the program starts.
    TvtnRegIniFile().WriteString("ScanWindow", "SizeType", c.stored);
    StartProgram();
    dlg = ScanSettingsDlg;
    EXPECT_EQ(dlg->SizeType->ItemIndex(), c.index) << c.stored;
    EXPECT_EQ(IsWindowEnabled(dlg->SizeEdit->EditHandle()) != 0, c.enabled) << c.stored;
    EXPECT_EQ(dlg->SizeMode, smAll);  // only OK sets it
  }
}

TEST_F(ScanDialog, ChoosingAViewBeforeAnyScanOffersItInTheDialog) {
  int offered = -1;
  dlg->OnShow = [&] {
    offered = dlg->ViewList->ItemIndex();
    // Posted, not sent: the click waits in the queue until OnShow has returned and the modal loop
    // runs.
    PostMessageA(dlg->CancelBtn->Handle(), BM_CLICK, 0, 0);
  };
  // With no scan to re-sort, picking a view in the main window opens the dialog, and the call
  // returns once that is closed.
  PickComboItem(MainForm->SortList, 3);
  EXPECT_EQ(offered, 3);
  EXPECT_EQ(MainForm->FScanDisk->Root, nullptr);  // cancelled: nothing scanned
}

TEST_F(ScanDialog, FolderScanThroughTheDialogUsesItsValues) {
  dlg->OnShow = [&] {
    dlg->DirectoryEdit->SetText("C:\\small");
    dlg->FileTypeEdit->SetText("*.bin");
    PickComboItem(dlg->ViewList, 2);
    PostMessageA(dlg->OKBtn->Handle(), BM_CLICK, 0, 0);
  };
  ChooseMenu(MainForm->FileScanMenuItem);
  ASSERT_TRUE(WaitForStatus({"Ready"}));
  EXPECT_EQ(MainForm->FScanDisk->RootPath, "C:\\small");
  EXPECT_EQ(MainForm->FScanDisk->FileMask, "*.bin");
  EXPECT_EQ(MainForm->SortList->ItemIndex(), 2);  // the selector follows the scan
  // A 10-byte file counts as a whole KB.
  EXPECT_EQ(ListColumn(MainForm->ListView, 0), std::vector<std::string>{"Between 1KB and 10KB"});
}

TEST_F(ScanDialog, Screenshots) {
  const char* names[] = {"scan-settings-folder", "scan-settings-filter", "scan-settings-drives"};
  for (int i = 0; i < 3; ++i) {
    Run(i == 2, [&, i] {
      if (i == 1) dlg->PageControl->SetActivePage(dlg->Filter);
      PickComboItem(dlg->SizeType, 1);
      // Gives the window time to paint before it is captured.
      wintest::PumpFor(50);
      EXPECT_TRUE(wintest::SaveWindowShot(dlg->Handle(), names[i]));
    }, dlg->CancelBtn);
  }
}

TEST_F(ScanDialog, MultiVolumeScanWalksTheCheckedDrives) {
  ASSERT_TRUE(wintest::WriteFileOfSize("S:\\m.bin", 4096));
  // s: is the 19th letter, hence bit 18. As the only drive in the mask it becomes row 0.
  dlg->FillDriveView(1u << 18);  // s:
  dlg->OnShow = [&] {
    EXPECT_EQ(dlg->PageControl->ActivePage(), dlg->VSettings);
    dlg->DriveView->SetChecked(0, true);
    PostMessageA(dlg->OKBtn->Handle(), BM_CLICK, 0, 0);
  };
  ChooseMenu(MainForm->FileMVScanMenuItem);
  ASSERT_TRUE(WaitForStatus({"Ready"}));
  EXPECT_TRUE(MainForm->FScanDisk->MultiDrive);
  EXPECT_EQ(MainForm->FScanDisk->Drives, 1u << 18);
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the node text open.
  EXPECT_EQ(MainForm->TreeView->NodeText(MainForm->TreeView->Root()).rfind("Drive(s) s:\\ ", 0), 0u);
  EXPECT_EQ(ListColumn(MainForm->ListView, 0), std::vector<std::string>{"s:"});
}

// A folder no scan can start from, or a file type that is no pattern, is
// refused on OK: a message box, the dialog stays open with the boxes as
// typed, and nothing is scanned or confirmed.
TEST_F(ScanDialog, OkRefusesAFolderOrFileTypeNoScanCanStartFrom) {
  struct Case { const char* folder; const char* mask; const char* text; bool multi; };
  const Case cases[] = {
      {"", "*.*", "Choose the disk volume or folder you want to analyse.", false},
      {"small", "*.*", "\"small\" is not a full folder path.\r\nGive the disk volume or folder with its drive, such as c:\\ or c:\\data.", false},
      {"..\\small", "*.*", "\"..\\small\" is not a full folder path.\r\nGive the disk volume or folder with its drive, such as c:\\ or c:\\data.", false},
      {"c:small", "*.*", "\"c:small\" is not a full folder path.\r\nGive the disk volume or folder with its drive, such as c:\\ or c:\\data.", false},
      {"\\small", "*.*", "\"\\small\" is not a full folder path.\r\nGive the disk volume or folder with its drive, such as c:\\ or c:\\data.", false},
      {"C:\\small", "sub\\*.bin", "\"sub\\*.bin\" is not a file type.\r\nGive a file-name pattern without \\, / or :, such as *.* or *.doc.", false},
      {"C:\\small", "a/b", "\"a/b\" is not a file type.\r\nGive a file-name pattern without \\, / or :, such as *.* or *.doc.", false},
      {"C:\\small", "c:*.bin", "\"c:*.bin\" is not a file type.\r\nGive a file-name pattern without \\, / or :, such as *.* or *.doc.", false},
      // The drives page does not use the folder box, but the file type holds.
      {"", "x:y", "\"x:y\" is not a file type.\r\nGive a file-name pattern without \\, / or :, such as *.* or *.doc.", true},
  };
  // Confirms rule 2 first, so that the rule 0 picked in the cases below would be noticed if a
  // refused OK let it through.
  Run(false, [this] { dlg->DirectoryEdit->SetText("C:\\small"); PickComboItem(dlg->SizeType, 2); }, dlg->OKBtn);
  ASSERT_EQ(dlg->SizeMode, smLargerOrEqual);
  for (const Case& c : cases) {
    wintest::MessageBoxCatcher catcher;
    // Keeps the settings dialog itself from being counted as a message box.
    catcher.Ignore(dlg->Handle());
    bool openAfter = false;
    std::string folderAfter, maskAfter;
    int r = Run(c.multi, [&] {
      dlg->DirectoryEdit->SetText(c.folder);
      dlg->FileTypeEdit->SetText(c.mask);
      PickComboItem(dlg->SizeType, 0);
      // This is the OK under test. The click that Run adds afterwards is Cancel, so a result of
      // mrCancel shows that the refused OK did not close the dialog.
      SendMessageA(dlg->OKBtn->Handle(), BM_CLICK, 0, 0);
      wintest::PumpFor(50);
      openAfter = IsWindowVisible(dlg->Handle()) != 0;
      folderAfter = dlg->DirectoryEdit->Text();
      maskAfter = dlg->FileTypeEdit->Text();
    }, dlg->CancelBtn);
    EXPECT_EQ(r, vcl::mrCancel) << c.folder << " " << c.mask;
    EXPECT_TRUE(openAfter) << c.folder;
    EXPECT_EQ(folderAfter, c.folder);
    EXPECT_EQ(maskAfter, c.mask);
    // Stops the test here if no box came up, since the next lines read the first entry.
    ASSERT_EQ(catcher.Boxes().size(), 1u) << c.folder << " " << c.mask;
    EXPECT_EQ(catcher.Boxes()[0].text, c.text);
    EXPECT_EQ(catcher.Boxes()[0].caption, "Error");
    EXPECT_EQ(dlg->SizeMode, smLargerOrEqual) << "a refused OK confirms nothing";
    EXPECT_EQ(TvtnRegIniFile().ReadString("ScanWindow", "SizeType", ""), "2");
  }
  // The same through File > Scan: the dialog stays up, and the corrected
  // folder's OK then starts the scan.
  wintest::MessageBoxCatcher catcher;
  catcher.Ignore(dlg->Handle());
  Arm([&] {
    dlg->DirectoryEdit->SetText("small");
    // The last case left "x:y" in this box and Cancel does not undo it, so the final OK would be
    // refused without a valid pattern.
    dlg->FileTypeEdit->SetText("*.*");
    SendMessageA(dlg->OKBtn->Handle(), BM_CLICK, 0, 0);
    // The runs above called ShowModal directly and started no scan, so the root is still null
    // unless the refused OK began one.
    EXPECT_EQ(MainForm->FScanDisk->Root, nullptr);
    dlg->DirectoryEdit->SetText("C:\\small");
  }, dlg->OKBtn);
  ChooseMenu(MainForm->FileScanMenuItem);
  // Run was not used here, so the handler with its references to locals has to be cleared by hand.
  dlg->OnShow = nullptr;
  EXPECT_EQ(catcher.Boxes().size(), 1u);
  ASSERT_TRUE(WaitForStatus({"Ready"}));
  EXPECT_EQ(MainForm->FScanDisk->RootPath, "C:\\small");
}

// "/s" with a folder that is not a full path: the same refusal, no scan.
TEST(ScanCommandLine, RefusesAFolderThatIsNotAFullPath) {
  for (const char* folder : {"", "small", "c:small", "\\small"}) {
    // Set up before the program starts, so that a box raised during startup is caught as well.
    wintest::MessageBoxCatcher catcher;
    StartProgram({"/s", folder});
    wintest::PumpUntil([&] { return !catcher.Boxes().empty(); }, 5000);
    ASSERT_EQ(catcher.Boxes().size(), 1u) << folder;
    // The expected text comes from the program's own function, so this checks that the command
    // line gives the same message; the wording itself is spelled out in the dialog test above.
    EXPECT_EQ(catcher.Boxes()[0].text, ScanFolderRefusal(folder));
    EXPECT_EQ(catcher.Boxes()[0].caption, "Error");
    EXPECT_EQ(MainForm->FScanDisk->Root, nullptr);
    EXPECT_TRUE(MainForm->TreeView->Count() == 0 && MainForm->ListView->Count() == 0);
    EXPECT_NE(MainForm->Status(), "Ready");
    EndProgram();
  }
}
