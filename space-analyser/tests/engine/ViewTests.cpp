// The five views over one fixture tree, as tables of captions, image indexes
// and orders; ties, groups, the multi-drive root, stopping and size classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/engine/SortDisplay.h"
#include "space-analyser/tests/engine/TestTrees.h"

using namespace enginetest;

namespace {

// One line per node in pre-order: indentation, caption, [image].
std::string Render(const TDisplayItem* root) {
  std::string out;
  struct Frame {
    const TDisplayItem* item;
    int depth;
  };
  // Depth is carried with the node, since the walk keeps its own stack and has no call depth to
  // indent by. The root must not be null: its caption is read at once.
  std::vector<Frame> stack{{root, 0}};
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    out += std::string(2 * f.depth, ' ') + f.item->Caption + " [" +
           std::to_string(f.item->ImageIndex) + "]\n";
    // The stack gives back what was pushed last, so the children are gathered and pushed in
    // reverse. Pushed in list order, siblings would print from last to first, and the order checks
    // would fail.
    std::vector<const TDisplayItem*> children;
    for (const TDisplayItem* c = f.item->Child; c; c = c->Next) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back({*it, f.depth + 1});
  }
  return out;
}

// A view and the text Render must give for it over the shared fixture, compared in full, so
// captions, images, nesting and order are checked together.
struct ViewCase {
  TViewKind kind;
  const char* expected;
};

// Sizes are summed in bytes and then rounded up to KB, so a parent can show less than its rows add
// up to: big holds 3000 + 3000 + 100 = 6100 bytes, shown as 6 KB over rows of 3, 3 and 1. The
// images follow 5 times the size class, plus 0 for a collection, 2 for a folder and 4 for a file:
// big is in class 1, giving 7. Equal sizes put the later item first, hence b.txt before a.TXT.
const ViewCase kViewCases[] = {
    {vkFoldersByTotal,
     "C:\\r (10,248 KBytes) [27]\n"
     "  top.bin (10,241 KBytes) [29]\n"
     "  big (6 KBytes) [7]\n"
     "    b.txt (3 KBytes) [9]\n"
     "    a.TXT (3 KBytes) [9]\n"
     "    c.log (1 KBytes) [9]\n"
     "  small (2 KBytes) [7]\n"
     "    x. (2 KBytes) [9]\n"
     "    README (0 KBytes) [4]\n"
     "  z.txt (1 KBytes) [9]\n"
     "  empty (0 KBytes) [2]\n"},
    {vkFoldersBySize,
     "Folders under C:\\r (10,248 KBytes) [25]\n"
     "  C:\\r (10,242 KBytes) [27]\n"
     "    C:\\r\\top.bin (10,241 KBytes) [29]\n"
     "    C:\\r\\z.txt (1 KBytes) [9]\n"
     "  C:\\r\\big (6 KBytes) [7]\n"
     "    C:\\r\\big\\b.txt (3 KBytes) [9]\n"
     "    C:\\r\\big\\a.TXT (3 KBytes) [9]\n"
     "    C:\\r\\big\\c.log (1 KBytes) [9]\n"
     "  C:\\r\\small (2 KBytes) [7]\n"
     "    C:\\r\\small\\x. (2 KBytes) [9]\n"
     "    C:\\r\\small\\README (0 KBytes) [4]\n"
     "  C:\\r\\empty (0 KBytes) [2]\n"},
    {vkFilesBySize,
     "Files under C:\\r (10,248 KBytes) [25]\n"
     "  10MB or greater (10,241 KBytes) [25]\n"
     "    C:\\r\\top.bin (10,241 KBytes) [29]\n"
     "  Between 1KB and 10KB (8 KBytes) [5]\n"
     "    C:\\r\\big\\b.txt (3 KBytes) [9]\n"
     "    C:\\r\\big\\a.TXT (3 KBytes) [9]\n"
     "    C:\\r\\small\\x. (2 KBytes) [9]\n"
     "    C:\\r\\z.txt (1 KBytes) [9]\n"
     "    C:\\r\\big\\c.log (1 KBytes) [9]\n"
     "  Less than 1KB (0 KBytes) [0]\n"
     "    C:\\r\\small\\README (0 KBytes) [4]\n"},
    {vkFilesByType,
     "Files under C:\\r (10,248 KBytes) [25]\n"
     "  .bin files (10,241 KBytes) [25]\n"
     "    C:\\r\\top.bin (10,241 KBytes) [29]\n"
     "  .txt files (7 KBytes) [5]\n"
     "    C:\\r\\big\\b.txt (3 KBytes) [9]\n"
     "    C:\\r\\big\\a.TXT (3 KBytes) [9]\n"
     "    C:\\r\\z.txt (1 KBytes) [9]\n"
     "  <No Extension> files (2 KBytes) [5]\n"
     "    C:\\r\\small\\x. (2 KBytes) [9]\n"
     "    C:\\r\\small\\README (0 KBytes) [4]\n"
     "  .log files (1 KBytes) [5]\n"
     "    C:\\r\\big\\c.log (1 KBytes) [9]\n"},
    // Jan 31 23:30 UTC stays January (no local-time conversion); the two
    // equal groups keep byte order of their keys: "Apr" before "Jan".
    {vkFilesByAge,
     "Files under C:\\r (10,248 KBytes) [25]\n"
     "  Dec 2003 (10,243 KBytes) [25]\n"
     "    C:\\r\\top.bin (10,241 KBytes) [29]\n"
     "    C:\\r\\small\\x. (2 KBytes) [9]\n"
     "    C:\\r\\z.txt (1 KBytes) [9]\n"
     "    C:\\r\\big\\c.log (1 KBytes) [9]\n"
     "    C:\\r\\small\\README (0 KBytes) [4]\n"
     "  Apr 2001 (3 KBytes) [5]\n"
     "    C:\\r\\big\\b.txt (3 KBytes) [9]\n"
     "  Jan 2001 (3 KBytes) [5]\n"
     "    C:\\r\\big\\a.TXT (3 KBytes) [9]\n"},
};

// Gives each test a fresh fixture tree and a view builder attached to it. Tests may replace
// scan.Root without attaching again, because a build works from the tree the scan holds at that
// moment.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stop flag, the pump and the format settings are global, so values left by an earlier
    // test would leak in here. The expected captions also need the default separator.
    StopRequested = false;
    SetMessagePump({});
    FormatSettings() = TFormatSettings{};
    BuildViewFixture(scan);
    views.SetScanDisk(&scan);
    views.StatusBar = [this](const std::string& s) { status.push_back(s); };
  }
  void TearDown() override {
    StopRequested = false;
    // A test's pump can capture its local variables by reference, and those are gone once the test
    // body has returned. Dropping the pump here keeps a later stop check from calling it.
    SetMessagePump({});
  }
  // Declared before views, which is given its address, so the scan is destroyed after the view
  // builder.
  TScanDisk scan;
  TSortDisplay views;
  std::vector<std::string> status;
};

}  // namespace

TEST_F(ViewTest, EachViewHasItsCaptionsImagesAndOrder) {
  for (const ViewCase& c : kViewCases) {
    SCOPED_TRACE(ViewKindText(c.kind));
    status.clear();
    // Set by hand so that the check after the build proves that BuildView clears it.
    views.TreeFilled = true;
    views.BuildView(c.kind);
    EXPECT_FALSE(views.TreeFilled);
    ASSERT_NE(views.Root, nullptr);
    EXPECT_EQ(Render(views.Root), c.expected);
    // Name holds the bare root path, while texts such as "Files under" belong to the caption.
    EXPECT_EQ(views.Root->Name, "C:\\r");
    EXPECT_EQ(views.Root->Size, scan.Root->Total);
    ASSERT_FALSE(status.empty());
    // The root item of view 1 counts as a folder sorted, without a text of its own.
    EXPECT_EQ(status.back(),
              c.kind == vkFoldersBySize ? "Sorting folders: 4 of 3" : "Sorting folders: 3 of 3");
    // The same views object builds five times and still ends at 3 or 4, so the counter must start
    // again with each build. The fixture has three folders below the root: big, small and empty.
    EXPECT_EQ(views.FoldersSorted, c.kind == vkFoldersBySize ? 4 : 3);
  }
}

TEST_F(ViewTest, ItemsLinkTheirDiskNodesAndGroupsHoldSums) {
  views.BuildView(vkFilesByType);
  // Groups are ordered by size, so .txt comes second, after .bin with its 10485761 bytes.
  const TDisplayItem* txt = views.Root->Child->Next;
  EXPECT_EQ(txt->Name, ".txt");
  EXPECT_EQ(txt->Kind, ikCollection);
  EXPECT_EQ(txt->DiskItem, nullptr);
  // 3000 + 3000 + 1024 bytes: the group keeps the exact sum, and rounding to 7 KB happens just in
  // the caption.
  EXPECT_EQ(txt->Size, 7024);
  EXPECT_EQ(txt->TypeText(), "File Collection");
  const TDisplayItem* b = txt->Child;
  ASSERT_NE(b->DiskItem, nullptr);
  EXPECT_EQ(b->DiskItem->Path, "C:\\r\\big\\b.txt");
  EXPECT_EQ(b->Name, "b.txt");
  EXPECT_EQ(b->Kind, ikFile);
  // Add gives files the attribute value 32, which is the archive bit.
  EXPECT_EQ(b->AttrText(), "A");

  views.BuildView(vkFoldersBySize);
  // The scanned root is listed as a folder among its own subfolders, and comes first here because
  // its direct files outweigh big.
  const TDisplayItem* rootItem = views.Root->Child;
  EXPECT_EQ(rootItem->DiskItem, scan.Root);
  // Size covers the files directly in the folder (10485761 + 1024), not the Total with the
  // subfolders, so nothing is counted twice across the rows.
  EXPECT_EQ(rootItem->Size, scan.Root->Size);
  EXPECT_EQ(rootItem->TypeText(), "File Folder");
}

TEST_F(ViewTest, MultiDriveRootIsNotCountedTwiceByIndividualSize) {
  // The fixture tree is released before its pointer is overwritten, or its nodes would leak.
  ReleaseDiskTree(scan.Root);
  scan.Root = new TDiskItem;
  scan.Root->Kind = ikCollection;
  scan.Root->Name = scan.Root->Path = "Drive(s) c:\\ d:\\ ";
  TDiskItem* d = AddDrive(scan.Root, "d:");
  TDiskItem* c = AddDrive(scan.Root, "c:");
  Add(d, "dd", ikFile, 300 * 1024);
  Add(c, "cc", ikFile, 100 * 1024);
  FinishScan(scan);
  // Finish gives a collection the sum of its drives as Size too. Listing the root with that value
  // would add another 400 KB to the 300 + 100 of the drives, so its row has to show 0.
  ASSERT_EQ(scan.Root->Size, 400 * 1024);

  views.BuildView(vkFoldersBySize);
  EXPECT_EQ(Render(views.Root),
            "Folders under Drive(s) c:\\ d:\\  (400 KBytes) [15]\n"
            "  d: (300 KBytes) [17]\n"
            "    d:\\dd (300 KBytes) [19]\n"
            "  c: (100 KBytes) [17]\n"
            "    c:\\cc (100 KBytes) [19]\n"
            "  Drive(s) c:\\ d:\\  (0 KBytes) [2]\n");
  // The rows of this view must add up to the whole scan, with the root's own row adding nothing.
  std::int64_t listed = 0;
  for (const TDisplayItem* i = views.Root->Child; i; i = i->Next) listed += i->Size;
  EXPECT_EQ(listed, scan.Root->Total);
}

TEST_F(ViewTest, EqualSizesPutTheLaterItemFirstAndMatchAnInsertionModel) {
  ReleaseDiskTree(scan.Root);
  scan.Root = new TDiskItem;
  scan.Root->Kind = ikFolder;
  scan.Root->Name = scan.Root->Path = "C:";
  // Traced by the insertion rule: a, then b before a, c before b, and d in front as the largest,
  // which gives "dcba".
  for (const char* n : {"a", "b", "c"}) Add(scan.Root, n, ikFile, 5);
  Add(scan.Root, "d", ikFile, 6);
  FinishScan(scan);
  views.BuildView(vkFoldersByTotal);
  std::string order;
  for (const TDisplayItem* i = views.Root->Child; i; i = i->Next) order += i->Name;
  EXPECT_EQ(order, "dcba");

  // Many random sizes with many ties against the plain insertion rule:
  // each item goes before the first child not larger than it.
  ReleaseDiskTree(scan.Root);
  scan.Root = new TDiskItem;
  scan.Root->Kind = ikFolder;
  scan.Root->Name = scan.Root->Path = "C:";
  // A fixed seed makes the sizes the same on every run, so a failure can be repeated. Fifty
  // possible sizes for 4000 files give about 80 files per size, so ties are plentiful.
  std::mt19937 rng(7);
  std::vector<std::pair<std::int64_t, std::string>> model;
  for (int i = 0; i < 4000; ++i) {
    std::int64_t size = rng() % 50;
    std::string name = "f" + std::to_string(i);
    Add(scan.Root, name, ikFile, size);
    // The model stays in descending order. With sizes 9, 5, 3, a new 5 goes before the old 5; a
    // size smaller than all the others finds no place and is appended.
    auto pos =
        std::find_if(model.begin(), model.end(), [&](const auto& m) { return m.first <= size; });
    model.insert(pos, {size, name});
  }
  FinishScan(scan);
  views.BuildView(vkFoldersBySize);
  std::vector<std::string> got;
  // The first Child is the scanned root's own folder row, the one folder in this tree, and the
  // files hang below it.
  for (const TDisplayItem* i = views.Root->Child->Child; i; i = i->Next) got.push_back(i->Name);
  // The lengths must match before the loop indexes the model by the positions of the view.
  ASSERT_EQ(got.size(), model.size());
  for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], model[i].second) << i;
}

TEST_F(ViewTest, TypeGroupsLowerOnlyAsciiLettersAndNameNoExtension) {
  ReleaseDiskTree(scan.Root);
  scan.Root = new TDiskItem;
  scan.Root->Kind = ikFolder;
  scan.Root->Name = scan.Root->Path = "C:";
  // Seven names make five groups: a.TXT and b.txt share .txt, and README and "x." share the group
  // without extension. A leading dot starts an extension, the last dot decides in a.tar.GZ, and
  // the two bytes outside ASCII stay as they are while the XT after them is lowered.
  const char* names[] = {"a.TXT", "b.txt", "README", "x.", ".bashrc", "a.tar.GZ", "a.\xC3\x89XT"};
  std::int64_t size = 1024;
  for (const char* n : names) Add(scan.Root, n, ikFile, size += 1024);
  FinishScan(scan);
  views.BuildView(vkFilesByType);
  std::vector<std::string> keys;
  for (const TDisplayItem* g = views.Root->Child; g; g = g->Next) keys.push_back(g->Name);
  // Groups arrive in order of size. Sorting them by name lets the test check the keys alone.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys,
            (std::vector<std::string>{".bashrc", ".gz", ".txt", ".\xC3\x89xt", "<No Extension>"}));
}

TEST_F(ViewTest, StopSkipsTheListsVisitedAfterItButCaptionsAndSortsGroups) {
  int calls = 0;
  SetMessagePump([&] {
    // The first call comes with the root's list and the second with big's. The root's list is
    // finished before any subfolder is entered, so top.bin and z.txt are present although they
    // follow big.
    if (++calls == 2) StopRequested = true;  // while entering big's list
  });
  views.BuildView(vkFoldersByTotal);
  // Folder sizes come from the disk tree, so big still shows 6 KB although none of its files were
  // added.
  EXPECT_EQ(Render(views.Root),
            "C:\\r (10,248 KBytes) [27]\n"
            "  top.bin (10,241 KBytes) [29]\n"
            "  big (6 KBytes) [7]\n"
            "  small (2 KBytes) [7]\n"
            "  z.txt (1 KBytes) [9]\n"
            "  empty (0 KBytes) [2]\n");

  // A build does not clear the flag itself, so it is reset here. The counter goes back too:
  // already at 2 or more, it would not hit 2 again, and the build would run to its end.
  StopRequested = false;
  calls = 0;
  views.BuildView(vkFilesByType);
  // Group sums cover just the files that were reached: .txt holds z.txt alone and shows 1 KB, not
  // the 7 KB of the full view.
  EXPECT_EQ(Render(views.Root),
            "Files under C:\\r (10,248 KBytes) [25]\n"
            "  .bin files (10,241 KBytes) [25]\n"
            "    C:\\r\\top.bin (10,241 KBytes) [29]\n"
            "  .txt files (1 KBytes) [5]\n"
            "    C:\\r\\z.txt (1 KBytes) [9]\n");

  // Stopped before the first list: the root alone.
  StopRequested = true;
  views.BuildView(vkFilesBySize);
  EXPECT_EQ(Render(views.Root), "Files under C:\\r (10,248 KBytes) [25]\n");
}

TEST_F(ViewTest, RootWithoutChildrenGivesTheRootAloneInEveryView) {
  ReleaseDiskTree(scan.Root);
  scan.Root = new TDiskItem;
  scan.Root->Kind = ikFolder;
  scan.Root->Name = scan.Root->Path = "C:\\none";
  for (int k = 0; k < ViewKindCount; ++k) {
    views.BuildView(static_cast<TViewKind>(k));
    ASSERT_NE(views.Root, nullptr);
    // The view by individual size lists the root itself as a folder, so it has one child even for
    // an empty tree. In the other views the root stands alone.
    EXPECT_EQ(views.Root->Child == nullptr, k != vkFoldersBySize) << k;
  }
  views.Clear();
  EXPECT_EQ(views.Root, nullptr);
}

TEST_F(ViewTest, CaptionsUseTheThousandsSeparatorOfTheUser) {
  // Total is set directly, without any files behind it, because the root caption is made from it.
  // Seven digits need the separator twice.
  scan.Root->Total = 1048577 * 1024LL;  // 1,048,577 KB
  // The separator is a string, not one character: it may be empty or, like the UTF-8 no-break
  // space, take two bytes.
  for (const char* sep : {",", ".", "", "\xC2\xA0"}) {
    FormatSettings().ThousandSeparator = sep;
    views.BuildView(vkFoldersByTotal);
    EXPECT_EQ(views.Root->Caption, "C:\\r (1" + std::string(sep) + "048" + sep + "577 KBytes)");
  }
}

TEST(SizeClasses, EdgesOfEveryClassAndImage) {
  // Classes are chosen by the rounded-up KB, not by the bytes: 1048575 bytes round up to 1024 KB
  // and so count as 1MB. A lower bound belongs to its class, except at the top: exactly 10240 KB
  // stays in "Between 1MB and 10MB", and one byte more gives 10241 KB and the last class. The
  // largest case does not fit in 32 bits.
  struct Case {
    std::int64_t bytes;
    double kb;
    const char* group;
    int fileImage;
  } cases[] = {
      {0, 0, "Less than 1KB", 4},
      {1, 1, "Between 1KB and 10KB", 9},
      {1024, 1, "Between 1KB and 10KB", 9},
      {1025, 2, "Between 1KB and 10KB", 9},
      {10240, 10, "Between 10KB and 100KB", 14},
      {1048576, 1024, "Between 1MB and 10MB", 24},
      {1048575, 1024, "Between 1MB and 10MB", 24},
      {1047552, 1023, "Between 100KB and 1MB", 19},
      {10485760, 10240, "Between 1MB and 10MB", 24},
      {10485761, 10241, "10MB or greater", 29},
      {5000000000LL, 4882813, "10MB or greater", 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(BytesToKB(c.bytes), c.kb);
    EXPECT_STREQ(TSortDisplay::SizeClassText(TSortDisplay::SizeClass(c.bytes)), c.group);
    EXPECT_EQ(TSortDisplay::IconIndex(ikFile, c.bytes), c.fileImage);
  }
  // The same size class gives a different image for each kind: 1 byte is class 1, so a folder gets
  // 5 + 2 and a file 5 + 4.
  EXPECT_EQ(TSortDisplay::IconIndex(ikFolder, 1), 7);
  EXPECT_EQ(TSortDisplay::IconIndex(ikCollection, 10485761), 25);
  EXPECT_EQ(TSortDisplay::IconIndex(ikFolder, 0), 2);
}

TEST(DisplayTexts, WholeNumbersRoundHalfAwayFromZero) {
  FormatSettings() = TFormatSettings{};
  FormatSettings().ThousandSeparator = ",";
  struct {
    // Adding 0.5 and cutting off would turn 0.49999999999999994 into 1, because that sum rounds to
    // 1.0 in a double. -0.49 must give "0" without a minus sign, and 999.5 gains a digit, so
    // grouping has to follow rounding.
    double value;
    const char* text;
  } cases[] = {{0.0, "0"},
               {0.49999999999999994, "0"},
               {0.5, "1"},
               {1.5, "2"},
               {2.5, "3"},
               {-0.5, "-1"},
               {-0.49, "0"},
               {-2.5, "-3"},
               {999.5, "1,000"},
               {1234567.4999, "1,234,567"},
               {4503599627370495.5, "4,503,599,627,370,496"},  // 2^52 - 0.5
               {9007199254740993.0, "9,007,199,254,740,992"},  // 2^53 + 1 is not a double
               {-8.5e18, "-8,500,000,000,000,000,000"}};
  for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
  // FormatKB takes bytes and rounds up, unlike the rounding to nearest above: 1 byte is already 1
  // KB.
  EXPECT_EQ(FormatKB(0), "0");
  EXPECT_EQ(FormatKB(1), "1");
  EXPECT_EQ(FormatKB(1024), "1");
  EXPECT_EQ(FormatKB(1025), "2");
  // This test has no fixture to restore the global settings, so it puts the defaults back itself.
  FormatSettings() = TFormatSettings{};
}

TEST(DisplayTexts, AttributeLettersAndExtensions) {
  // Declared before the display item that points to it, so it is destroyed later.
  TDiskItem disk;
  TDisplayItem item;
  item.Kind = ikFile;
  item.DiskItem = &disk;
  // Letters come in the fixed order R, H, S, A for the bits 1, 2, 4 and 0x20: 0x23 is 0x20 + 2 +
  // 1, giving "RHA". Other bits, such as 0x10 for a folder or the top bit, add no letter.
  struct {
    std::uint32_t attr;
    const char* text;
  } attrs[] = {{0x23, "RHA"}, {0x10, ""}, {0x07, "RHS"}, {0x27, "RHSA"}, {0x80000020u, "A"}};
  for (const auto& a : attrs) {
    disk.Attr = a.attr;
    EXPECT_EQ(item.AttrText(), a.text) << a.attr;
  }
  EXPECT_EQ(ExtensionOf("notes.txt"), ".txt");
  EXPECT_EQ(ExtensionOf("a.tar.gz"), ".gz");
  EXPECT_EQ(ExtensionOf("README"), "");
  // The dot lies before the last backslash, so it belongs to the folder name and does not start an
  // extension.
  EXPECT_EQ(ExtensionOf("dir.d\\file"), "");
  // A trailing dot is returned as "." rather than as empty, yet the view by type puts such a file
  // in the same group as README.
  EXPECT_EQ(ExtensionOf("x."), ".");
}
