#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/ErrorText.h"
#include "platform/win32/ExactPath.h"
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

// --- Paths that reach exactly the listed entry -------------------------------

TEST(ExactPath, ExtendedFormAndRootOfEachKindOfPath) {
  struct Case {
    const char* path;
    const char* extended;
    std::size_t root;
  } cases[] = {
      {"D:\\apache.", "\\\\?\\D:\\apache.", 3},
      {"d:\\a b \\c.", "\\\\?\\d:\\a b \\c.", 3},
      {"D:", "\\\\?\\D:\\", 2},
      {"D:\\", "\\\\?\\D:\\", 3},
      {"D:/x/y.", "\\\\?\\D:\\x\\y.", 3},
      {"D:\\x\\\\y\\.\\z\\..\\w", "\\\\?\\D:\\x\\y\\w", 3},  // the plain rules' own steps
      {"D:\\..\\x", "\\\\?\\D:\\x", 3},                      // never above the root
      {"D:\\folder\\", "\\\\?\\D:\\folder\\", 3},
      {"\\\\srv\\share\\jobs.\\a", "\\\\?\\UNC\\srv\\share\\jobs.\\a", 12},
      {"\\\\srv\\share", "\\\\?\\UNC\\srv\\share\\", 11},
      {"//srv/share/x", "\\\\?\\UNC\\srv\\share\\x", 12},
      {"\\\\?\\D:\\x.", "\\\\?\\D:\\x.", 7},  // already extended
      {"\\\\?\\UNC\\srv\\sh\\x", "\\\\?\\UNC\\srv\\sh\\x", 15},
      {"relative\\x.", "relative\\x.", 0},  // not full: left alone
      {"\\\\srv", "\\\\srv", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(win32::ExtendedPath(std::string_view(c.path)), c.extended);
    EXPECT_EQ(win32::RootLength(std::string_view(c.path)), c.root);
  }
  // The wide form follows the same rules.
  EXPECT_EQ(win32::ExtendedPath(std::u16string_view(u"\\\\srv\\sh\\a.")),
            u"\\\\?\\UNC\\srv\\sh\\a.");
}

TEST(ExactPath, NamesThePlainRulesWouldRead) {
  struct Case {
    const char* path;
    bool alters;
  } cases[] = {
      {"D:\\org\\apache\\apache", false},
      {"D:\\org\\apache\\apache.", true},
      {"D:\\jobs.\\a.tmp", true},
      {"D:\\a \\b", true},
      {"D:\\x\\file.txt", false},
      {"D:\\x\\nul", true},
      {"D:\\x\\NUL.txt", true},
      {"D:\\x\\com1.log", true},
      {"D:\\x\\com10", false},
      {"D:\\x\\conout$", true},
      {"D:\\x\\nulls", false},
      {"D:\\nul\\x", false},  // a device only as the last name
      {"D:\\x\\..\\y", false},
      {"D:\\", false},
      {"\\\\srv\\share\\lpt3", true},
      {"\\\\?\\D:\\a.", false},  // no plain rules there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(win32::PlainPathAltersNames(std::string_view(c.path)), c.alters);
  }
}

// C:\xp made from the Linux side: "apache" (one file) beside "apache." (two
// files), "NOTES" alone, "Dir\f.txt", and "a.txt." beside "a.txt".
class ExactPathFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    wintest::RemoveTree("C:\\xp");
    ASSERT_TRUE(wintest::MakeDirs("C:\\xp"));
    ASSERT_TRUE(wintest::UnixShell(
        "C:\\xp",
        "mkdir apache apache. Dir && printf 1 > apache/one && printf 22 > apache./two && "
        "printf 333 > apache./three && printf 4444 > NOTES && printf f > Dir/f.txt && "
        "printf 55555 > a.txt. && printf 6 > a.txt"));
  }
  void TearDown() override { wintest::UnixShell("C:\\", "rm -rf xp"); }
  static std::vector<std::string> List(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do
      if (fd.cFileName[0] != '.') names.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ExactPathFixture, TheExtendedFormListsAndOpensTheEntryItself) {
  // The plain path reaches the sibling; the extended form the entry itself.
  EXPECT_EQ(List("C:\\xp\\apache.\\*"), (std::vector<std::string>{"one"}));
  EXPECT_EQ(List(win32::ExtendedPath(std::string_view("C:\\xp\\apache.")) + "\\*"),
            (std::vector<std::string>{"three", "two"}));
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA(win32::ExtendedPath(std::string_view("C:\\xp\\a.txt.")).c_str(),
                                   GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(win32::ShellOperationPath(std::string_view("C:\\xp\\a.txt.")),
            win32::ShellTakesExtendedPaths() ? "\\\\?\\C:\\xp\\a.txt." : "");
  EXPECT_EQ(win32::ShellOperationPath(std::string_view("C:\\xp\\a.txt")), "C:\\xp\\a.txt");
}

TEST_F(ExactPathFixture, OnlyTheEntrySpeltExactlyIsFound) {
  struct Case {
    const char* path;
    std::size_t checkFrom;
    const char* found;  // null: not found
  } cases[] = {
      {"C:\\xp\\apache.", std::string_view::npos, "apache."},
      {"C:\\xp\\apache", std::string_view::npos, "apache"},
      {"C:\\xp\\a.txt.", std::string_view::npos, "a.txt."},
      {"C:\\xp\\apache.\\two", 3, "two"},
      {"C:\\xp\\apache.\\one", 3, nullptr},                // "one" is in "apache" only
      {"C:\\xp\\notes", std::string_view::npos, nullptr},  // the lookup would take "NOTES"
      {"C:\\xp\\NOTES", std::string_view::npos, "NOTES"},
      {"C:\\xp\\DIR\\f.txt", std::string_view::npos, "f.txt"},  // folders unchecked
      {"C:\\xp\\DIR\\f.txt", 3, nullptr},
      {"C:\\xp\\DIR\\f.txt", 4, nullptr},  // from inside "xp": "DIR" is checked
      {"C:\\XP\\Dir\\f.txt", 6, "f.txt"},  // only the names from "Dir" on
      {"C:\\XP\\Dir\\f.txt", 7, "f.txt"},
      {"C:\\XP\\Dir\\f.txt", 3, nullptr},
      {"C:\\xp\\gone.txt", 3, nullptr},
      {"C:\\xp\\*", 3, nullptr},  // never a pattern
      {"C:\\", 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WIN32_FIND_DATAA fd{};
    SetLastError(0);
    bool found = win32::FindExactEntry(std::string_view(c.path), &fd, c.checkFrom);
    const DWORD error = GetLastError();
    EXPECT_EQ(found, c.found != nullptr);
    if (c.found && found) {
      EXPECT_STREQ(fd.cFileName, c.found);
    }
    const bool pattern = std::string_view(c.path).find('*') != std::string_view::npos;
    if (!found && !pattern && std::string_view(c.path).size() > 3) {
      EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    }
  }
  WIN32_FIND_DATAW fw{};
  EXPECT_FALSE(win32::FindExactEntry(std::u16string_view(u"C:\\xp\\notes"), &fw));
  ASSERT_TRUE(win32::FindExactEntry(std::u16string_view(u"C:\\xp\\apache."), &fw));
  EXPECT_EQ(std::wstring(fw.cFileName), L"apache.");
}

namespace {
// Leaves `h` in the stack below the caller, where the next calls find it in
// their unset locals.
__attribute__((noinline)) void LeaveOnStack(HANDLE h) {
  volatile HANDLE slots[8192];
  for (volatile HANDLE& slot : slots) slot = h;
}
}  // namespace

// A Linux program started from the test leaves the test's handles open: for
// such a program Wine's process start gives no process handle and leaves
// the thread handle unset, holding whatever the stack held (from the
// second start on, here).
TEST(HostPrograms, LeaveTheCallersHandlesOpen) {
  const HANDLE own =
      CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(own, INVALID_HANDLE_VALUE);
  wintest::RemoveTree("C:\\hp");
  ASSERT_TRUE(wintest::MakeDirs("C:\\hp"));
  const struct {
    const char* what;
    bool (*run)(const std::string& name);
  } helpers[] = {
      {"UnixShell", [](const std::string&) { return wintest::UnixShell("C:\\hp", ":"); }},
      {"UnixMakeFolder",
       [](const std::string& name) { return wintest::UnixMakeFolder("C:\\hp", name); }},
      {"UnixSymlink",
       [](const std::string& name) { return wintest::UnixSymlink("C:\\hp", name + ".lnk", "."); }},
  };
  DWORD flags = 0;
  for (const auto& h : helpers) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(std::string(h.what) + " " + std::to_string(i));
      LeaveOnStack(own);
      ASSERT_TRUE(h.run("m" + std::to_string(i)));
      EXPECT_TRUE(GetHandleInformation(own, &flags));
    }
  }
  CloseHandle(own);
  wintest::UnixShell("C:\\", "rm -rf hp");
}
