// DiskClean's Recycle Bin mode where the bin cannot take a file. Wine keeps
// the state of a trash it has once used for the rest of the process, so this
// runs in a process of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include "disk-reporter/resources/CleanupResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/tests/win/CleanupTestSupport.h"

using namespace cleantest;

TEST(RecycleBinCleanup, AFileTheBinCannotTakeIsDestroyedOnlyAfterTheShellAsked) {
  g_dwCfgVal1 = 0;  // the Recycle Bin
  ClearDrive('D');
  ASSERT_TRUE(Put("D:\\nobin\\keep.tmp", 300));
  ASSERT_TRUE(Put("D:\\nobin\\gone.tmp", 200));
  // A file in the trash folder's place makes every recycling fail.
  const std::string trash = wintest::HostFolder("XDG_DATA_HOME") + "\\Trash";
  wintest::RemoveTree(trash);
  ASSERT_TRUE(wintest::WriteFileOfSize(trash, 1));

  AnalysisTables tables;
  ScanDrive(tables, 'D');
  wintest::MessageBoxCatcher catcher;
  auto dlg = OpenDiskClean(tables, catcher);
  ASSERT_TRUE(dlg);
  CReportListView& list = dlg->List();
  ASSERT_EQ(Column(list, 0), (std::vector<std::string>{"D:\\nobin\\gone.tmp", "D:\\nobin\\keep.tmp"}));
  struct Case {
    const char* path;
    int shellAnswer;  // to "delete it for good?"
    bool kept;
  };
  const Case cases[] = {{"D:\\nobin\\keep.tmp", IDNO, true}, {"D:\\nobin\\gone.tmp", IDYES, false}};
  for (const Case& c : cases) {
    Click(*dlg, IDC_SELECT_NONE);
    list.ToggleCheck(RowOf(list, c.path));
    catcher.Clear();
    catcher.QueueAnswer(IDYES);          // the warning
    catcher.QueueAnswer(c.shellAnswer);  // the shell's own question
    Click(*dlg, IDC_DELETE);
    ASSERT_EQ(catcher.Boxes().size(), 2u) << c.path;
    EXPECT_EQ(Exists(c.path), c.kept) << c.path;
    const int row = RowOf(list, c.path);
    EXPECT_EQ(row >= 0, c.kept) << c.path;
    if (row >= 0) {
      EXPECT_TRUE(list.IsChecked(row));
      EXPECT_EQ(list.m_nCheckedCount, 1);
    }
  }
  EXPECT_EQ(dlg->RowCount(), 1);
  dlg->DestroyWindow();
  DeleteFileA(trash.c_str());
}
