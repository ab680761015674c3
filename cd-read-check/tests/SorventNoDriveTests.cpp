// Sorvent on a machine without a CD-ROM drive: the list stays empty and
// "TEST CD" answers with a warning.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "cd-read-check/resources/resource.h"
#include "cd-read-check/ui/SorventDialog.h"
#include "platform/win32/testing/WineTest.h"

TEST(SorventWithoutCdrom, ListIsEmptyAndTestCdWarns) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  CSorventDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SORVENT_DIALOG));
  wintest::MessageBoxCatcher boxes;
  boxes.Ignore(dlg.m_hWnd);
  EXPECT_EQ(dlg.m_comboDrive.GetCount(), 0);
  EXPECT_EQ(dlg.m_comboDrive.GetCurSel(), CB_ERR);

  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_CD, BN_CLICKED),
                  reinterpret_cast<LPARAM>(dlg.m_btnTest.m_hWnd));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "No drive selected!!");
  EXPECT_EQ(boxes.Boxes()[0].caption, "Warning");
  // Nothing started or changed.
  EXPECT_EQ(wintest::DlgItemText(dlg.m_hWnd, IDC_TOTAL), "Total: ?");
  EXPECT_EQ(wintest::DlgItemText(dlg.m_hWnd, IDC_TEST_CD), "TEST CD");
  EXPECT_EQ(wintest::DlgItemText(dlg.m_hWnd, IDC_LOG), "");
  EXPECT_FALSE(dlg.Checking());
  dlg.DestroyWindow();
}
