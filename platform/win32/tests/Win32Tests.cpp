#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/ErrorText.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/testing/WineTest.h"

TEST(SystemErrorText, KnownAndUnknownNumbers) {
  EXPECT_FALSE(win32::SystemErrorText(ERROR_FILE_NOT_FOUND).empty());
  EXPECT_NE(win32::SystemErrorText(ERROR_FILE_NOT_FOUND).back(), '\n');
  // A number with no text in the system's table gets the fallback.
  EXPECT_EQ(win32::SystemErrorText(0x2A9F), "Error 10911");
}

TEST(GdiObjects, OwnerDeletesAndGuardRestores) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ before = GetCurrentObject(dc, OBJ_PEN);
  HPEN raw;
  {
    win32::Pen pen(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    raw = pen.get();
    win32::SelectGuard guard(dc, pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), raw);
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), before);
  EXPECT_EQ(GetObjectType(raw), 0u);  // deleted
  DeleteDC(dc);
}

TEST(MessageBoxCatcher, RecordsAndAnswers) {
  wintest::MessageBoxCatcher catcher;
  catcher.QueueAnswer(IDNO);
  int r1 = MessageBoxA(nullptr, "Delete it?", "Confirm", MB_YESNO | MB_ICONQUESTION);
  int r2 = MessageBoxA(nullptr, "Done", "Information", MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(r1, IDNO);
  EXPECT_EQ(r2, IDOK);
  ASSERT_EQ(catcher.Boxes().size(), 2u);
  EXPECT_EQ(catcher.Boxes()[0].caption, "Confirm");
  EXPECT_EQ(catcher.Boxes()[0].text, "Delete it?");
  EXPECT_EQ(catcher.Boxes()[1].text, "Done");
  EXPECT_EQ(catcher.Boxes()[0].icon, static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_EQ(catcher.Boxes()[1].icon, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST(Fixtures, FilesAndTrees) {
  std::string root = "C:\\fixture-\xE6\x97\xA5\xE6\x9C\xAC";  // non-Latin name
  ASSERT_TRUE(wintest::MakeDirs(root + "\\a\\b"));
  ASSERT_TRUE(wintest::WriteFileOfSize(root + "\\a\\b\\f.bin", 200000));
  WIN32_FILE_ATTRIBUTE_DATA fa;
  ASSERT_TRUE(GetFileAttributesExA((root + "\\a\\b\\f.bin").c_str(), GetFileExInfoStandard, &fa));
  EXPECT_EQ(fa.nFileSizeLow, 200000u);
  wintest::RemoveTree(root);
  EXPECT_EQ(GetFileAttributesA(root.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Manifest, AnsiCallsAreUtf8) {
  // The embedded manifest sets the active code page, so ...A calls take UTF-8.
  EXPECT_EQ(GetACP(), 65001u);
  std::string name = "C:\\\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.txt";  // Cyrillic
  ASSERT_TRUE(wintest::WriteTextFile(name, "x"));
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA("C:\\\xD0\xBF*.txt", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, name.c_str() + 3);
  FindClose(h);
  EXPECT_TRUE(DeleteFileA(name.c_str()));
}
