// Recycling where the Recycle Bin cannot take the file. Wine keeps the state
// of the trash it has once used for the rest of the process, so this group
// runs in a process of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/vcl/Registry.h"
#include "platform/win32/testing/WineTest.h"
#include "space-analyser/tests/ui/UiTestSupport.h"

using namespace uitest;

TEST(RecycleBin, AFileTheBinCannotTakeIsDestroyedOnlyAfterAskingTheUser) {
  App();
  vcl::TRegistry().DeleteKey("tolm.ini");
  wintest::RemoveTree("C:\\rb");
  ASSERT_TRUE(wintest::MakeDirs("C:\\rb"));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\rb\\keep.bin", 3000));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\rb\\gone.bin", 2000));
  // The run's Recycle Bin is the host's trash folder: a file in its place
  // makes every recycling fail.
  const std::string data = HostFolder("XDG_DATA_HOME");
  ASSERT_FALSE(data.empty());
  const std::string trash = data + "\\Trash";
  wintest::RemoveTree(trash);
  ASSERT_TRUE(wintest::WriteFileOfSize(trash, 1));

  StartProgram({"/s", "C:\\rb"});
  ASSERT_TRUE(WaitForStatus({"Ready"}));
  vcl::TListView* list = MainForm->ListView;
  struct Case { const char* name; int shellAnswer; bool kept; };
  const Case cases[] = {{"keep.bin", IDNO, true}, {"gone.bin", IDYES, false}};
  for (const Case& c : cases) {
    int row = -1;
    for (int i = 0; i < list->Count(); ++i)
      if (list->ItemText(i) == c.name) row = i;
    ASSERT_GE(row, 0) << c.name;
    for (int i = 0; i < list->Count(); ++i) list->SetSelected(i, i == row);
    wintest::MessageBoxCatcher catcher;
    catcher.QueueAnswer(IDOK);           // the program's question
    catcher.QueueAnswer(c.shellAnswer);  // the shell's: destroy it for good?
    ChooseMenu(MainForm->EditDeleteMenuItem);
    ASSERT_EQ(catcher.Boxes().size(), 2u) << c.name;
    EXPECT_EQ(Exists(std::string("C:\\rb\\") + c.name), c.kept) << c.name;
    auto* item = static_cast<TDisplayItem*>(list->Data(row));
    EXPECT_EQ(item->DiskItem->Deleted, !c.kept) << c.name;
    EXPECT_EQ(list->ImageIndex(row) == 34, !c.kept) << c.name;
  }
  EndProgram();
  DeleteFileA(trash.c_str());
}

TEST(RecycleBin, ACleanUpLeavesFilesTheBinCannotTakeAndNamesThem) {
  App();
  ForgetState();
  wintest::RemoveTree("C:\\rz");
  ASSERT_TRUE(wintest::MakeDirs("C:\\rz"));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\rz\\a.tmp", 3000));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\rz\\b.tmp", 2000));
  const std::string trash = HostFolder("XDG_DATA_HOME") + "\\Trash";
  wintest::RemoveTree(trash);
  ASSERT_TRUE(wintest::WriteFileOfSize(trash, 1));
  TJunkList rules;
  auto* rule = new TRozuDaem;
  rule->Folder = "C:\\rz";
  rule->Mask = "*.tmp";
  rules.First = rule;
  rules.SaveToFile(TMainForm::JunkFileName());

  StartProgram();
  wintest::MessageBoxCatcher catcher;
  catcher.QueueAnswer(IDYES);  // the program's question
  ChooseMenu(MainForm->RozuDaApplyNowMenuItem);
  // The shell's "destroy it for good?" never reaches the user: the files
  // stay and the clean-up names them.
  EXPECT_TRUE(Exists("C:\\rz\\a.tmp"));
  EXPECT_TRUE(Exists("C:\\rz\\b.tmp"));
  ASSERT_EQ(catcher.Boxes().size(), 2u);
  EXPECT_EQ(catcher.Boxes()[1].text,
            "These files could not be sent to the Recycle Bin and were left where they are:\r\n"
            "    C:\\rz\\a.tmp\r\n    C:\\rz\\b.tmp");
  EXPECT_EQ(catcher.Boxes()[1].icon, static_cast<UINT>(MB_ICONEXCLAMATION));
  // The main window, active again once the shell's boxes are gone, is no
  // box to answer: it stays open with its menu working.
  HWND main = MainForm->Handle();
  wintest::PumpFor(300);
  EXPECT_TRUE(IsWindow(main));
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_EQ(catcher.Boxes().size(), 2u);
  EndProgram();
  DeleteFileA(trash.c_str());
}
