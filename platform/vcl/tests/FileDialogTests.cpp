// The file dialogs on the system's real explorer dialog, answered as a
// user does: the confirmation handler that may keep the dialog open, and
// the question asked before a file is replaced.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/vcl/Dialogs.h"
#include "platform/win32/testing/WineTest.h"

namespace {

TEST(SaveDialog, ARefusedChoiceKeepsTheDialogOpen) {
  ASSERT_TRUE(wintest::MakeDirs("C:\\dlg"));
  vcl::TSaveDialog dlg(nullptr);
  dlg.SetTitle("Save Thing");
  dlg.SetDefaultExt("txt");
  dlg.SetFilter("Text (*.txt)|*.txt|Data (*.dat)|*.dat");
  dlg.SetFileName("C:\\dlg\\first.txt");
  // The handler sees each choice as the dialog would return it (the
  // extension of the chosen type added to a bare name) and refuses the first.
  std::vector<std::string> seen;
  std::vector<int> entries;
  dlg.OnCanClose = [&] {
    seen.push_back(dlg.FileName());
    entries.push_back(dlg.FilterIndex());
    return seen.size() > 1;
  };
  wintest::FileDialogUser user;
  user.presses = {{"C:\\dlg\\one", 0}, {"C:\\dlg\\two", 2}};
  user.Run([&] { EXPECT_TRUE(dlg.Execute()); });
  ASSERT_EQ(user.shown.size(), 2u);
  EXPECT_EQ(user.shown[0].folder, "C:\\dlg");
  EXPECT_EQ(user.shown[0].name, "first.txt");
  EXPECT_EQ(user.shown[0].type, "Text (*.txt)");
  EXPECT_EQ(seen, (std::vector<std::string>{"C:\\dlg\\one.txt", "C:\\dlg\\two.dat"}));
  EXPECT_EQ(entries, (std::vector<int>{1, 2}));
  EXPECT_EQ(dlg.FileName(), "C:\\dlg\\two.dat");
  EXPECT_EQ(dlg.FilterIndex(), 2);

  // Cancelled after a refusal: the name and type offered stay, and the
  // dialog's next showing offers them again.
  dlg.OnCanClose = [] { return false; };
  wintest::FileDialogUser cancels;
  cancels.presses = {{"C:\\dlg\\three", 1}};
  cancels.Run([&] { EXPECT_FALSE(dlg.Execute()); });
  EXPECT_EQ(cancels.shown.size(), 2u);
  EXPECT_EQ(dlg.FileName(), "C:\\dlg\\two.dat");
  EXPECT_EQ(dlg.FilterIndex(), 2);

  // Without a handler every choice closes the dialog.
  dlg.OnCanClose = nullptr;
  wintest::FileDialogUser plain;
  plain.presses = {{"C:\\dlg\\four", 0}};
  plain.Run([&] { EXPECT_TRUE(dlg.Execute()); });
  EXPECT_EQ(plain.shown.size(), 1u);
  EXPECT_EQ(dlg.FileName(), "C:\\dlg\\four.dat");
}

TEST(SaveDialog, TheReplaceQuestionIsAskedOverTheDialog) {
  ASSERT_TRUE(wintest::MakeDirs("C:\\dlg"));
  ASSERT_TRUE(wintest::WriteTextFile("C:\\dlg\\old.txt", "old"));
  vcl::TSaveDialog dlg(nullptr);
  dlg.SetTitle("Save Thing");
  dlg.SetFilter("Text (*.txt)|*.txt");
  dlg.OnCanClose = [&] { return dlg.ConfirmReplace(dlg.FileName()); };
  wintest::FileDialogUser user;
  user.presses = {{"C:\\dlg\\old.txt", 0}, {"C:\\dlg\\old.txt", 0}};
  user.answers = {IDNO, IDYES};
  user.Run([&] { EXPECT_TRUE(dlg.Execute()); });
  ASSERT_EQ(user.boxes.size(), 2u);
  for (const auto& b : user.boxes) {
    EXPECT_EQ(b.caption, "Save Thing");
    EXPECT_EQ(b.text, "C:\\dlg\\old.txt already exists.\nDo you want to replace it?");
    EXPECT_EQ(b.icon, static_cast<UINT>(MB_ICONEXCLAMATION));
  }
  EXPECT_EQ(user.shown.size(), 2u);  // No returned to the dialog
  EXPECT_EQ(user.boxOwners, (std::vector<std::string>{"Save Thing", "Save Thing"}));
  EXPECT_EQ(dlg.FileName(), "C:\\dlg\\old.txt");
  // Outside a dialog the question still asks, under a title of its own.
  vcl::TSaveDialog untitled(nullptr);
  wintest::MessageBoxCatcher boxes;
  boxes.QueueAnswer(IDNO);
  EXPECT_FALSE(untitled.ConfirmReplace("C:\\dlg\\old.txt"));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "Save As");
}

}  // namespace
