// The folder walk on real fixture folders of the drives S: and T: (mapped to
// fresh folders by the test runner): sizes with a sparse file over 4 GiB,
// the mask and size rule at their edges, the stop rule, an unreadable
// folder, a Unix symlink cycle, drive roots and multi-drive scans, the saved
// file of a real scan, and type names from the registry of the prefix.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/testing/WineTest.h"
#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/engine/ScanDiskTesting.h"
#include "space-analyser/engine/SortDisplay.h"
#include "space-analyser/tests/engine/AllocationFailure.h"
#include "space-analyser/tests/engine/FixtureShare.h"
#include "space-analyser/tests/engine/TestTrees.h"

using namespace enginetest;

namespace {

void File(const std::string& path, std::uint64_t size) {
  ASSERT_TRUE(wintest::WriteFileOfSize(path, size)) << path;
}

// A sparse file of `size` bytes: only its length is stored on the host.
void SparseFile(const std::string& path, std::int64_t size) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                         nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD got = 0;
  DeviceIoControl(f, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &got, nullptr);
  LARGE_INTEGER at;
  at.QuadPart = size;
  EXPECT_TRUE(SetFilePointerEx(f, at, nullptr, FILE_BEGIN));
  EXPECT_TRUE(SetEndOfFile(f));
  CloseHandle(f);
}

// Whether a handle that does not share deletion holds the folder open (a
// folder listing under way does).
bool FolderHeldOpen(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(h);
  return false;
}

// Two different times, so that taking one for the other shows.
constexpr std::uint64_t kLastWrite = 127000000000000000ULL;   // 2003-06-13
constexpr std::uint64_t kLastAccess = 126300000000000000ULL;  // 2001-03-25

void SetTimes(const std::string& path, std::uint64_t lastWrite, std::uint64_t lastAccess) {
  ASSERT_TRUE(wintest::SetFileTimes(path, lastWrite, lastAccess)) << path;
}

bool UnixSymlink(const std::string& folder, const std::string& name, const std::string& target) {
  return wintest::UnixSymlink(folder, name, target);
}

const TDiskItem* Find(const TDiskItem* parent, const std::string& name) {
  for (const TDiskItem* c = parent ? parent->Child : nullptr; c; c = c->Next)
    if (c->Name == name) return c;
  return nullptr;
}

// Relative paths (below the root) of the accepted files, sorted.
std::vector<std::string> FilesOf(const TScanDisk& scan) {
  std::vector<std::string> files;
  std::vector<const TDiskItem*> stack{scan.Root};
  const std::size_t cut = scan.Root->Path.size() + 1;
  while (!stack.empty()) {
    const TDiskItem* i = stack.back();
    stack.pop_back();
    for (const TDiskItem* c = i->Child; c; c = c->Next) {
      if (c->Kind == ikFile)
        files.push_back(c->Path.substr(cut));
      else
        stack.push_back(c);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Counts what the tree holds, to compare with the scan's counters.
void Count(const TDiskItem* root, std::int64_t& files, std::int64_t& folders, std::int64_t& bytes) {
  files = folders = bytes = 0;
  std::vector<const TDiskItem*> stack{root};
  while (!stack.empty()) {
    const TDiskItem* i = stack.back();
    stack.pop_back();
    for (const TDiskItem* c = i->Child; c; c = c->Next) {
      if (c->Kind == ikFile) {
        ++files;
        bytes += c->Size;
      } else {
        if (!(i == root && root->Kind == ikCollection)) ++folders;
        stack.push_back(c);
      }
    }
  }
}

void ExpectCountersMatchTree(const TScanDisk& scan) {
  std::int64_t files, folders, bytes;
  Count(scan.Root, files, folders, bytes);
  EXPECT_EQ(scan.FileCount, files);
  EXPECT_EQ(scan.FolderCount, folders);
  EXPECT_EQ(scan.TotalBytes, bytes);
}

bool LinksSupported = false;

class ScanTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Sizes.
    wintest::MakeDirs("T:\\sz\\sub");
    wintest::MakeDirs("T:\\sz\\big");
    for (const char* n : {"f100a", "f100b", "f100c"}) File(std::string("T:\\sz\\") + n, 100);
    File("T:\\sz\\sub\\f50", 50);
    SetTimes("T:\\sz\\sub\\f50", kLastWrite, kLastAccess);
    SparseFile("T:\\sz\\big\\sparse.bin", 5000000000LL);
    // Mask and size rule.
    wintest::MakeDirs("T:\\mk\\a.txt");
    wintest::MakeDirs("T:\\mk\\docs\\deeper");
    File("T:\\mk\\s1023.txt", 1023);
    File("T:\\mk\\s1024.txt", 1024);
    File("T:\\mk\\e0.txt", 0);
    File("T:\\mk\\doc.doc", 2000);
    File("T:\\mk\\a.txt\\in.doc", 10);
    File("T:\\mk\\docs\\x.doc", 20);
    File("T:\\mk\\docs\\deeper\\z.txt", 1);
    // Stop.
    for (const char* d :
         {"T:\\st\\a\\deep\\x", "T:\\st\\a\\deep\\y", "T:\\st\\a\\later", "T:\\st\\b"})
      wintest::MakeDirs(d);
    File("T:\\st\\r1.txt", 2);
    File("T:\\st\\a\\a1.txt", 10);
    File("T:\\st\\a\\deep\\d1.txt", 7);
    File("T:\\st\\a\\deep\\x\\x1.txt", 5);
    File("T:\\st\\a\\later\\l1.txt", 3);
    File("T:\\st\\b\\b1.txt", 4);
    // Links: a cycle (a\b\up -> a) and a link to a sibling (toa -> a).
    wintest::MakeDirs("T:\\ln\\a\\b");
    File("T:\\ln\\a\\f1", 11);
    File("T:\\ln\\a\\b\\f2", 22);
    LinksSupported = UnixSymlink("T:\\ln\\a\\b", "up", "..") && UnixSymlink("T:\\ln", "toa", "a");
    // The same cycle and sibling link on the network drive N:.
    wintest::MakeDirs("N:\\ln\\a\\b");
    File("N:\\ln\\a\\f1", 11);
    File("N:\\ln\\a\\b\\f2", 22);
    LinksSupported = LinksSupported && UnixSymlink("N:\\ln\\a\\b", "up", "..") &&
                     UnixSymlink("N:\\ln", "toa", "a");
    // The drive S: for drive roots.
    wintest::MakeDirs("S:\\a");
    File("S:\\a\\b.txt", 10);
    File("S:\\top.txt", 5);
  }

  void SetUp() override {
    StopRequested = false;
    SetMessagePump({});
    scan.FileMask = "*.*";
    scan.StatusBar = [this](const std::string& s) { status.push_back(s); };
  }
  void TearDown() override {
    StopRequested = false;
    SetMessagePump({});
    ScanTesting::IgnoreReparsePoints = false;
    ScanTesting::CheckEveryFolderIdentity = false;
  }

  void ScanFolder(const std::string& root, const std::string& mask = "*.*", TSizeMode mode = smAll,
                  std::int64_t limit = 0) {
    scan.RootPath = root;
    scan.FileMask = mask;
    scan.SizeMode = mode;
    scan.SizeLimit = limit;
    scan.MultiDrive = false;
    status.clear();
    scan.Scan();
    ASSERT_NE(scan.Root, nullptr);
  }

  TScanDisk scan;
  std::vector<std::string> status;
};

}  // namespace

TEST_F(ScanTest, SizesTotalsOrderAndEntryFields) {
  ScanFolder("T:\\sz");
  const TDiskItem* root = scan.Root;
  EXPECT_EQ(root->Kind, ikFolder);
  EXPECT_EQ(root->Name, "T:\\sz");
  EXPECT_EQ(root->Path, "T:\\sz");
  EXPECT_EQ(root->Size, 300);
  EXPECT_EQ(root->Total, 5000000350LL);
  EXPECT_EQ(scan.FileCount, 5);
  EXPECT_EQ(scan.FolderCount, 2);
  EXPECT_EQ(scan.TotalBytes, 5000000350LL);

  // Subfolders first, then files.
  bool seenFile = false;
  for (const TDiskItem* c = root->Child; c; c = c->Next) {
    if (c->Kind == ikFile)
      seenFile = true;
    else
      EXPECT_FALSE(seenFile) << c->Name << " after a file";
  }
  const TDiskItem* sub = Find(root, "sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->Size, 50);
  EXPECT_EQ(sub->Total, 50);
  EXPECT_EQ(sub->Path, "T:\\sz\\sub");
  EXPECT_TRUE(sub->Attr & FILE_ATTRIBUTE_DIRECTORY);
  const TDiskItem* big = Find(Find(root, "big"), "sparse.bin");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Size, 5000000000LL);  // high word 1, low word 705032704
  EXPECT_EQ(big->Total, 5000000000LL);

  const TDiskItem* f50 = Find(sub, "f50");
  ASSERT_NE(f50, nullptr);
  EXPECT_EQ(f50->Path, "T:\\sz\\sub\\f50");
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA("T:\\sz\\sub\\f50", GetFileExInfoStandard, &data));
  EXPECT_EQ(f50->Attr, data.dwFileAttributes);
  auto t64 = [](const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  EXPECT_EQ(f50->CreationTime, t64(data.ftCreationTime));
  EXPECT_EQ(f50->LastWriteTime, t64(data.ftLastWriteTime));
  EXPECT_EQ(f50->LastAccessTime, t64(data.ftLastAccessTime));
  EXPECT_EQ(f50->LastWriteTime, kLastWrite);
  EXPECT_EQ(f50->LastAccessTime, kLastAccess);
  EXPECT_NE(f50->LastWriteTime, 0u);
  EXPECT_FALSE(f50->Deleted);

  EXPECT_NE(std::find(status.begin(), status.end(), "Scanning T:\\sz"), status.end());
  EXPECT_NE(std::find(status.begin(), status.end(), "Scanning T:\\sz\\sub"), status.end());
  // Local time now, in days since 1899-12-30.
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME ft;
  SystemTimeToFileTime(&now, &ft);
  double today = (static_cast<double>(t64(ft)) / 864000000000.0) - 109205.0;
  EXPECT_NEAR(scan.ScanTime, today, 1.0 / 1440);
}

TEST_F(ScanTest, MaskAndSizeRuleAtTheirEdges) {
  struct Case {
    const char* mask;
    TSizeMode mode;
    std::int64_t limit;
    std::vector<std::string> files;
  } cases[] = {
      {"*.*",
       smAll,
       0,
       {"a.txt\\in.doc", "doc.doc", "docs\\deeper\\z.txt", "docs\\x.doc", "e0.txt", "s1023.txt",
        "s1024.txt"}},
      {"*.*",
       smSmaller,
       1024,
       {"a.txt\\in.doc", "docs\\deeper\\z.txt", "docs\\x.doc", "e0.txt", "s1023.txt"}},
      {"*.*", smLargerOrEqual, 1024, {"doc.doc", "s1024.txt"}},
      {"*.*", smSmaller, 0, {}},
      {"*.*",
       smLargerOrEqual,
       0,
       {"a.txt\\in.doc", "doc.doc", "docs\\deeper\\z.txt", "docs\\x.doc", "e0.txt", "s1023.txt",
        "s1024.txt"}},
      {"*.txt", smAll, 0, {"docs\\deeper\\z.txt", "e0.txt", "s1023.txt", "s1024.txt"}},
      {"S*.TXT", smLargerOrEqual, 1024, {"s1024.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " rule " + std::to_string(c.mode) + " limit " +
                 std::to_string(c.limit));
    ScanFolder("T:\\mk", c.mask, c.mode, c.limit);
    EXPECT_EQ(FilesOf(scan), c.files);
    // Every folder is walked whatever the mask; a folder named a.txt is no file.
    EXPECT_EQ(scan.FolderCount, 3);
    ExpectCountersMatchTree(scan);
    const TDiskItem* folder = Find(scan.Root, "a.txt");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Kind, ikFolder);
  }
  ScanFolder("T:\\mk", "*.txt");
  const TDiskItem* docs = Find(scan.Root, "docs");
  EXPECT_EQ(docs->Size, 0);
  EXPECT_EQ(docs->Total, 1);
  EXPECT_NE(Find(docs, "deeper"), nullptr);
}

TEST_F(ScanTest, StopLeavesLaterFoldersEmptyAndKeepsListedFiles) {
  scan.StatusBar = [this](const std::string& s) {
    status.push_back(s);
    if (s == "Scanning T:\\st\\a\\deep") StopRequested = true;
  };
  int pumped = 0;
  SetMessagePump([&] { ++pumped; });
  scan.RootPath = "T:\\st";
  scan.Scan();
  EXPECT_EQ(status.back(), "Scanning T:\\st\\a\\deep");
  EXPECT_GT(pumped, 0);

  const TDiskItem* a = Find(scan.Root, "a");
  const TDiskItem* deep = Find(a, "deep");
  ASSERT_NE(deep, nullptr);
  // deep was listed: its file is there, its subfolders are present but empty.
  EXPECT_NE(Find(deep, "d1.txt"), nullptr);
  for (const char* n : {"x", "y"}) {
    const TDiskItem* sub = Find(deep, n);
    ASSERT_NE(sub, nullptr) << n;
    EXPECT_EQ(sub->Child, nullptr);
    EXPECT_EQ(sub->Total, 0);
  }
  // The listed parents keep their files.
  EXPECT_NE(Find(a, "a1.txt"), nullptr);
  EXPECT_NE(Find(scan.Root, "r1.txt"), nullptr);
  // A folder has children exactly when it was entered before the stop.
  std::vector<const TDiskItem*> stack{scan.Root};
  while (!stack.empty()) {
    const TDiskItem* i = stack.back();
    stack.pop_back();
    bool entered = std::find(status.begin(), status.end(), "Scanning " + i->Path) != status.end();
    EXPECT_EQ(i->Child != nullptr, entered) << i->Path;
    for (const TDiskItem* c = i->Child; c; c = c->Next)
      if (c->Kind == ikFolder) stack.push_back(c);
  }
  ExpectCountersMatchTree(scan);
  EXPECT_EQ(scan.FolderCount, 6);  // every subfolder found is counted, empty or not
  EXPECT_GT(scan.ScanTime, 40000);
}

TEST_F(ScanTest, FolderThatCannotBeListedIsKeptEmpty) {
  // A folder whose path is longer than the ANSI calls take: made with the
  // wide calls and \\?\, it shows in its parent's listing but cannot be listed.
  const std::string name(240, 'L');
  const std::wstring wname(name.begin(), name.end());
  wintest::MakeDirs("T:\\un\\ok");
  File("T:\\un\\ok\\f.txt", 9);
  const std::wstring longDir = L"\\\\?\\T:\\un\\" + wname + L"\\" + wname;
  ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\T:\\un\\" + wname).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(longDir.c_str(), nullptr));
  HANDLE f = CreateFileW((longDir + L"\\hidden.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                         CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD done;
  WriteFile(f, "12345", 5, &done, nullptr);
  CloseHandle(f);

  ScanFolder("T:\\un");
  const TDiskItem* first = Find(scan.Root, name);
  ASSERT_NE(first, nullptr);
  const TDiskItem* second = Find(first, name);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Child, nullptr);
  EXPECT_EQ(second->Total, 0);
  EXPECT_EQ(FilesOf(scan), std::vector<std::string>{"ok\\f.txt"});
  EXPECT_EQ(scan.TotalBytes, 9);
  ExpectCountersMatchTree(scan);
}

TEST_F(ScanTest, LinksAreEntriesWithoutChildrenAndNeverLoop) {
  if (!LinksSupported) GTEST_SKIP() << "no Unix symlink could be made from inside Wine";
  // Wine 8 lists a Unix symlink to a folder with FILE_ATTRIBUTE_REPARSE_POINT.
  ScanFolder("T:\\ln");
  EXPECT_EQ(FilesOf(scan), (std::vector<std::string>{"a\\b\\f2", "a\\f1"}));
  EXPECT_EQ(scan.TotalBytes, 33);
  EXPECT_EQ(scan.Root->Total, 33);
  const TDiskItem* up = Find(Find(Find(scan.Root, "a"), "b"), "up");
  const TDiskItem* toa = Find(scan.Root, "toa");
  for (const TDiskItem* link : {up, toa}) {
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Kind, ikFolder);
    EXPECT_EQ(link->Child, nullptr);
    EXPECT_EQ(link->Total, 0);
    EXPECT_TRUE(link->Attr & FILE_ATTRIBUTE_REPARSE_POINT) << link->Path;
  }
  EXPECT_EQ(scan.FolderCount, 4);  // a, b and the two links
  ExpectCountersMatchTree(scan);
  // A scan started at the link itself walks it once and stops at the cycle.
  ScanFolder("T:\\ln\\toa");
  EXPECT_EQ(FilesOf(scan), (std::vector<std::string>{"b\\f2", "f1"}));
}

// A share whose server follows links shows them as plain folders; Wine
// cannot show that, so the walk is told to ignore the reparse attribute.
// On a network drive the folders' identities then keep the walk from
// looping or counting a file twice, whichever of the folder and its link
// is listed first.
TEST_F(ScanTest, LinksWithoutTheReparseAttributeAreCaughtOnNetworkDrives) {
  if (!LinksSupported) GTEST_SKIP() << "no Unix symlink could be made from inside Wine";
  ASSERT_EQ(GetDriveTypeA("N:\\"), static_cast<UINT>(DRIVE_REMOTE));
  ScanTesting::IgnoreReparsePoints = true;
  for (const char* root : {"N:\\ln", "N:"}) {
    SCOPED_TRACE(root);
    ScanFolder(root);
    EXPECT_EQ(scan.FileCount, 2);
    EXPECT_EQ(scan.TotalBytes, 33);
    ExpectCountersMatchTree(scan);
    std::vector<std::string> files = FilesOf(scan);
    ASSERT_EQ(files.size(), 2u);
    const TDiskItem* ln = std::string(root) == "N:" ? Find(scan.Root, "ln") : scan.Root;
    ASSERT_NE(ln, nullptr);
    const TDiskItem* a = Find(ln, "a");
    const TDiskItem* toa = Find(ln, "toa");
    ASSERT_TRUE(a && toa);
    EXPECT_NE(a->Child == nullptr, toa->Child == nullptr);  // one walked, one left empty
    const TDiskItem* walked = a->Child ? a : toa;
    const TDiskItem* up = Find(Find(walked, "b"), "up");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->Child, nullptr);
  }
  // The same walk on a local drive would loop until paths grow too long.
  ScanTesting::CheckEveryFolderIdentity = true;
  ScanFolder("T:\\ln");
  EXPECT_EQ(scan.FileCount, 2);
  EXPECT_EQ(scan.TotalBytes, 33);
}

TEST_F(ScanTest, NamesThePlainPathRulesWouldChangeAreWalkedThemselves) {
  // Made from the Linux side, as a Java package folder installed on Linux
  // holds them: "apache." (4 files, 12,910 bytes, one in "sub.") beside
  // "apache" (3 files, 9,167 bytes), "a.txt." beside "a.txt". Also on the
  // network drive and through a share ("\\?\UNC\" paths), whose walks check
  // each folder's identity.
  const char* make =
      "rm -rf dots && mkdir -p dots/apache dots/apache./sub. && cd dots && "
      "head -c 1000 /dev/zero > apache/a1 && head -c 3000 /dev/zero > apache/a2 && "
      "head -c 5167 /dev/zero > apache/a3 && head -c 2000 /dev/zero > apache./d1 && "
      "head -c 4000 /dev/zero > apache./d2 && head -c 6000 /dev/zero > apache./d3 && "
      "head -c 910 /dev/zero > apache./sub./d4 && printf 1 > a.txt && printf 22 > a.txt.";
  struct Mask {
    const char* mask;
    std::vector<std::string> files;  // below the root
  } const masks[] = {
      {"*.*",
       {"a.txt", "a.txt.", "apache.\\d1", "apache.\\d2", "apache.\\d3", "apache.\\sub.\\d4",
        "apache\\a1", "apache\\a2", "apache\\a3"}},
      {"d*", {"apache.\\d1", "apache.\\d2", "apache.\\d3", "apache.\\sub.\\d4"}},
  };
  ASSERT_TRUE(MapShare("tolmsrv", "share", "N:\\"));
  for (const char* drive : {"T:\\", "N:\\", "\\\\tolmsrv\\share\\"}) {
    ASSERT_TRUE(wintest::UnixShell(drive, make)) << drive;
    const std::string root = std::string(drive) + "dots";
    for (const Mask& m : masks) {
      SCOPED_TRACE(root + "\\" + m.mask);
      ScanFolder(root, m.mask);
      EXPECT_EQ(FilesOf(scan), m.files);
      ExpectCountersMatchTree(scan);
      EXPECT_EQ(scan.FolderCount, 3);
    }
    ScanFolder(root);
    const TDiskItem* apache = Find(scan.Root, "apache");
    const TDiskItem* dotted = Find(scan.Root, "apache.");
    const TDiskItem* sub = Find(dotted, "sub.");
    const TDiskItem* file = Find(scan.Root, "a.txt.");
    ASSERT_TRUE(apache && dotted && sub && file);
    EXPECT_EQ(apache->Total, 9167);
    EXPECT_EQ(dotted->Size, 12000);
    EXPECT_EQ(dotted->Total, 12910);
    EXPECT_EQ(sub->Total, 910);
    EXPECT_EQ(file->Size, 2);
    EXPECT_EQ(scan.FileCount, 9);
    EXPECT_EQ(scan.TotalBytes, 9167 + 12910 + 1 + 2);
    EXPECT_EQ(sub->Path, root + "\\apache.\\sub.");
    // A saved scan keeps the names and paths as the directory spells them.
    scan.SaveToFile("C:\\dots.cdl");
    TScanDisk back;
    back.LoadFromFile("C:\\dots.cdl");
    EXPECT_EQ(Dump(back), Dump(scan));
    wintest::UnixShell(drive, "rm -rf dots");
  }
}

TEST_F(ScanTest, DriveRootWithoutBackslashAndMultiDriveRoots) {
  ScanFolder("S:");
  EXPECT_EQ(scan.Root->Name, "S:");
  const TDiskItem* a = Find(scan.Root, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Path, "S:\\a");
  ASSERT_NE(Find(a, "b.txt"), nullptr);
  EXPECT_EQ(Find(a, "b.txt")->Path, "S:\\a\\b.txt");
  EXPECT_EQ(FilesOf(scan), (std::vector<std::string>{"a\\b.txt", "top.txt"}));
  const std::int64_t sTotal = scan.Root->Total;
  EXPECT_EQ(sTotal, 15);

  scan.MultiDrive = true;
  scan.Drives = (1u << ('s' - 'a')) | (1u << ('t' - 'a'));
  scan.Scan();
  EXPECT_EQ(scan.Root->Kind, ikCollection);
  EXPECT_EQ(scan.Root->Name, "Drive(s) s:\\ t:\\ ");
  EXPECT_EQ(scan.Root->Path, scan.Root->Name);
  const TDiskItem* t = scan.Root->Child;
  ASSERT_NE(t, nullptr);
  const TDiskItem* s = t->Next;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Next, nullptr);
  EXPECT_EQ(t->Name, "t:");
  EXPECT_EQ(t->Path, "t:");
  EXPECT_EQ(s->Name, "s:");
  EXPECT_EQ(t->Kind, ikFolder);
  EXPECT_EQ(Find(s, "a")->Path, "s:\\a");
  EXPECT_EQ(s->Total, sTotal);
  EXPECT_EQ(scan.Root->Size, s->Total + t->Total);
  EXPECT_EQ(scan.Root->Total, s->Total + t->Total);
  EXPECT_GT(t->Total, 5000000000LL);
  ExpectCountersMatchTree(scan);

  scan.Drives = 0;
  scan.Scan();
  EXPECT_EQ(scan.Root->Name, "Drive(s) ");
  EXPECT_EQ(scan.Root->Child, nullptr);
  EXPECT_EQ(scan.Root->Total, 0);
  EXPECT_EQ(scan.FileCount + scan.FolderCount + scan.TotalBytes, 0);
}

TEST_F(ScanTest, RootsAndMasksThatCouldReachOtherFoldersAreRefused) {
  // The current folder is C:\tests: none of these may scan it or its drive.
  struct Case {
    const char* root;
    const char* mask;
  } cases[] = {
      {"", "*.*"},       {"sz", "*.*"},       {"T:sz", "*.*"},       {"\\sz", "*.*"},
      {"\\\\", "*.*"},   {"T:\\s?", "*.*"},   {"T:\\mk", "..\\*.*"}, {"T:\\mk", "docs\\*.doc"},
      {"T:\\mk", "a/b"}, {"T:\\mk", "C:*.*"}, {"T:\\mk", ""},        {"T:\\nothing-here", "*.*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("root '") + c.root + "' mask '" + c.mask + "'");
    ScanFolder(c.root, c.mask);
    EXPECT_EQ(scan.Root->Name, c.root);
    EXPECT_EQ(scan.Root->Child, nullptr);
    EXPECT_EQ(scan.FileCount + scan.FolderCount + scan.TotalBytes, 0);
  }
  EXPECT_TRUE(TScanDisk::IsValidRootPath("\\\\server\\share"));
  EXPECT_TRUE(TScanDisk::IsValidRootPath("D:\\Data\\"));
  EXPECT_FALSE(TScanDisk::IsValidRootPath("\\\\server"));
}

TEST_F(ScanTest, RunningOutOfMemoryEndsTheScanNotTheProgram) {
  scan.StatusBar = {};
  scan.RootPath = "T:\\mk";
  for (bool once : {false, true}) {
    ReleaseDiskTree(scan.Root);  // so that what a failed scan leaves can be counted
    scan.Root = nullptr;
    int failures = 0, messages = 0;
    for (long n = 0; n < 200; n += 2) {
      const long live = LiveAllocations();
      once ? FailOneAllocationAfter(n) : FailAllocationsAfter(n);
      try {
        scan.Scan();
        ResetAllocationFailure();
        break;
      } catch (const EEngineError& e) {
        ResetAllocationFailure();
        EXPECT_STREQ(e.what(), "Out of memory");
        ++messages;
      } catch (const std::bad_alloc&) {
        ResetAllocationFailure();  // not even the message fitted
      }
      ++failures;
      EXPECT_EQ(scan.Root, nullptr);
      EXPECT_EQ(scan.FileCount + scan.FolderCount + scan.TotalBytes, 0);
      // Every node made before memory ran out was released with the tree.
      EXPECT_EQ(LiveAllocations(), live) << "after " << n << " allocations";
    }
    ResetAllocationFailure();
    EXPECT_GT(failures, 5);
    if (once) {
      EXPECT_GT(messages, 0);  // with one block missing the message fits
    }
    // A listing under way when memory ran out was closed too.
    for (const char* folder :
         {"T:\\mk", "T:\\mk\\a.txt", "T:\\mk\\docs", "T:\\mk\\docs\\deeper"})
      EXPECT_FALSE(FolderHeldOpen(folder)) << folder << " is still being listed";
    ASSERT_NE(scan.Root, nullptr);
    EXPECT_EQ(scan.FileCount, 7);
  }
}

TEST_F(ScanTest, RealScanSavesAndLoadsBackWholeAndSaveNeverHalfReplaces) {
  wintest::MakeDirs("T:\\out");
  ScanFolder("T:\\sz");
  scan.Root->Child->Deleted = true;
  scan.SaveToFile("T:\\out\\sz.cdl");
  TScanDisk back;
  back.LoadFromFile("T:\\out\\sz.cdl");
  EXPECT_EQ(Dump(back), Dump(scan));

  // A target another program holds open cannot be replaced: the error names
  // it, the old file keeps its bytes, and no temporary file stays behind.
  ASSERT_TRUE(wintest::WriteTextFile("T:\\out\\held.cdl", "old contents"));
  HANDLE held =
      CreateFileA("T:\\out\\held.cdl", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  try {
    scan.SaveToFile("T:\\out\\held.cdl");
    ADD_FAILURE() << "saved over a held file";
  } catch (const EEngineError& e) {
    EXPECT_NE(std::string(e.what()).find("T:\\out\\held.cdl"), std::string::npos) << e.what();
  }
  CloseHandle(held);
  std::ifstream in("T:\\out\\held.cdl", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "old contents");
  std::set<std::string> names;
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA("T:\\out\\*", &fd);
  do names.insert(fd.cFileName);
  while (FindNextFileA(find, &fd));
  FindClose(find);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "held.cdl", "sz.cdl"}));

  // Saving over an existing file replaces it whole.
  scan.SaveToFile("T:\\out\\sz.cdl");
  back.LoadFromFile("T:\\out\\sz.cdl");
  EXPECT_EQ(Dump(back), Dump(scan));
}

TEST(TypeText, TypeNamesComeFromTheClassesRoot) {
  auto set = [](const char* key, const char* value) {
    HKEY k;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
        ERROR_SUCCESS);
    if (value)
      RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                     static_cast<DWORD>(strlen(value) + 1));
    RegCloseKey(k);
  };
  set(".zzqa", "zzqafile");
  set("zzqafile", "ZZQA Test Document");
  set(".zzqb", "zzqbclass");  // no class key
  set(".zzqc", nullptr);      // no default value
  struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"x.zzqa", "ZZQA Test Document"},
      {"X.ZZQA", "ZZQA Test Document"},  // registry keys ignore case
      {"x.zzqb", "zzqbclass"},
      {"x.zzqc", ""},
      {"notes.zzqd", ".zzqd File"},
      {"README", ""},  // the empty extension opens the classes root itself
  };
  TDiskItem disk;
  TDisplayItem item;
  item.Kind = ikFile;
  item.DiskItem = &disk;
  for (const auto& c : cases) {
    disk.Name = c.name;
    EXPECT_EQ(item.TypeText(), c.type) << c.name;
  }
}
