#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "disk-reporter/analysis/AnalysisTables.h"

// A volume held in memory: folder path ("C:\A\") -> entries, looked up
// without regard to case as on Windows, or with it as on a case-sensitive
// folder. Errors of a folder's listing are set per path.
namespace {

struct FakeEntry {
  std::string name;
  std::uint32_t attributes;
  std::uint64_t size;
};

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which a signed char can hold.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class FakeVolume : public IScanFileSystem {
 public:
  std::map<std::string, std::vector<FakeEntry>> folders;
  std::map<std::string, ListResult> errors;
  std::vector<std::string> listed;
  bool caseSensitive = false;  // "CASE" and "Case" are two folders

  // "C:\A\B" makes every folder on the way.
  void Dir(const std::string& path) {
    std::string p = path;
    if (p.back() != '\\') p += '\\';
    if (folders.count(Key(p))) return;
    folders[Key(p)];
    if (p.size() <= 3) return;
    std::string parent = p.substr(0, p.rfind('\\', p.size() - 2) + 1);
    Dir(parent);
    folders[Key(parent)].push_back(
        {p.substr(parent.size(), p.size() - parent.size() - 1), kScanAttrDirectory, 0});
  }
  void File(const std::string& folder, const std::string& name, std::uint64_t size) {
    Dir(folder);
    std::string p = folder.back() == '\\' ? folder : folder + '\\';
    folders[Key(p)].push_back({name, 0, size});
  }

  std::string Key(const std::string& path) const { return caseSensitive ? path : Upper(path); }

  ListResult FindFirst(const char* pattern, ScanEntry* first) override {
    std::string p(pattern);
    p.pop_back();
    listed.push_back(p);
    auto err = errors.find(Key(p));
    if (err != errors.end()) return err->second;
    auto it = folders.find(Key(p));
    if (it == folders.end()) return ListResult::kOtherError;
    current_ = {{".", kScanAttrDirectory, 0}, {"..", kScanAttrDirectory, 0}};
    if (p.size() == 3) current_.clear();  // a root has no dot entries
    current_.insert(current_.end(), it->second.begin(), it->second.end());
    pos_ = 0;
    if (current_.empty()) return ListResult::kOtherError;  // as FindFirstFile on an empty root
    Fill(first);
    return ListResult::kOk;
  }
  bool FindNext(ScanEntry* next) override {
    if (++pos_ >= current_.size()) return false;
    Fill(next);
    return true;
  }
  void FindClose() override {}
  bool VolumeInformation(const char*, std::string* label, std::string* fs) override {
    *label = "DATA";
    *fs = "NTFS";
    return true;
  }

 private:
  void Fill(ScanEntry* e) {
    const FakeEntry& f = current_[pos_];
    e->name = f.name.c_str();
    e->attributes = f.attributes;
    // The size is handed over in two 32-bit halves, as the Windows find data does, so that
    // 4294967296 becomes high 1, low 0.
    e->sizeHigh = static_cast<std::uint32_t>(f.size >> 32);
    e->sizeLow = static_cast<std::uint32_t>(f.size);
  }
  std::vector<FakeEntry> current_;
  std::size_t pos_ = 0;
};

struct RecordingProgress : IScanProgress {
  std::vector<int> calls;
  int stopAfter = -1;  // calls before the sink asks to stop
  bool SetProgress(int p) override {
    calls.push_back(p);
    // The call is recorded before the answer is chosen. With stopAfter 2 the first two calls
    // return true and the third false, leaving three records; -1 never stops.
    return stopAfter < 0 || static_cast<int>(calls.size()) <= stopAfter;
  }
};

const UsageOptions kUnits{false, 0, 873741824.0, 848576.0};

ScanOutcome ScanOf(AnalysisTables& t, FakeVolume& v, ScanOptions o = {}, IScanProgress* p = nullptr,
                   const char** failed = nullptr) {
  // A total of 0 is replaced here, so a test that needs a volume without a total has to call Scan
  // directly.
  o.volumeTotal = o.volumeTotal ? o.volumeTotal : 1e9;
  return t.Scan(v, o, p, failed);
}

// root: 2 x 100 B; A\ 3 x 1 kB; A\B\ 5 kB; C\ empty; D\ 10 kB.
FakeVolume KnownTree() {
  FakeVolume v;
  v.File("C:\\", "one.txt", 100);
  v.File("C:\\", "two.txt", 100);
  for (const char* n : {"a1", "a2", "a3"}) v.File("C:\\A", n, 1024);
  v.File("C:\\A\\B", "b", 5 * 1024);
  v.Dir("C:\\C");
  v.File("C:\\D", "d", 10 * 1024);
  return v;
}

}  // namespace

TEST(AnalysisScan, KnownTreeIsListedBreadthFirstWithChildRanges) {
  FakeVolume v = KnownTree();
  AnalysisTables t;
  ASSERT_EQ(ScanOf(t, v), ScanOutcome::kOk);
  ASSERT_EQ(t.m_nFolders, 5);
  EXPECT_EQ(t.m_nFiles, 7);
  const char* expected[] = {"C:\\*", "C:\\A\\*", "C:\\C\\*", "C:\\D\\*", "C:\\A\\B\\*"};
  // The root's children are records 1 to 3, so its end is 4; record 4 is A's only child, so A ends
  // at 5. C, D and B have no children and repeat that end.
  const int childEnd[] = {4, 5, 5, 5, 5};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(t.m_pFolders[i].szPath, expected[i]);
    EXPECT_EQ(t.m_pFolders[i].nChildEnd, childEnd[i]) << i;
  }
  // Every record's children lie in [FirstChild, nChildEnd) and after it.
  for (int k = 0; k < t.m_nFolders; ++k) {
    EXPECT_LE(t.FirstChild(k), t.m_pFolders[k].nChildEnd);
    EXPECT_GT(t.FirstChild(k), k);
  }
  // The root has a record too, but the text leaves it out: 5 records read as 4 folders.
  EXPECT_EQ(FoldersFoundText(t.m_nFolders), "4 folders found.");
  EXPECT_EQ(FilesFoundText(t.m_nFiles), "7 files found.");

  FolderUsage u;
  ASSERT_TRUE(t.ComputeUsage(0, kUnits, &u));
  ASSERT_EQ(u.nSlices, 4);
  // A folder counts with everything below it: A is 3 kB of its own plus 5 kB in B. The root's own
  // 200 bytes form the "*.*" line, which is sorted among the folders by size.
  const char* names[] = {"D\\", "A\\", "*.*", "C\\"};
  const char* sizes[] = {"10.00 kB", " 8.00 kB", " 0.20 kB", " 0.00 kB"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(u.names[i], names[i]);
    EXPECT_EQ(u.sizes[i], sizes[i]);
  }
  EXPECT_EQ(u.nDotStarLine, 2);
  EXPECT_EQ(u.currentPath, "C:\\");
  EXPECT_EQ(u.inFolderText, "In folder: 18.20 kB");
  // In bytes the root holds 10240 + 8192 + 200 + 0 = 18632, the divisor of each slice.
  EXPECT_DOUBLE_EQ(u.adFractions[0], 10240.0 / 18632.0);
  EXPECT_TRUE(u.bPieValid);

  ASSERT_TRUE(t.ComputeUsage(t.FindFolder("C:\\A\\*"), kUnits, &u));
  ASSERT_EQ(u.nSlices, 2);
  EXPECT_EQ(u.names[0], "B\\");
  EXPECT_EQ(u.names[1], "*.*");
  EXPECT_EQ(u.currentPath, "C:\\A\\");
  // The search takes the stored pattern ending in "\*"; another spelling of the pattern gives -1,
  // not the folder.
  EXPECT_EQ(t.FindFolder("C:\\A\\*.*"), -1);
}

TEST(AnalysisScan, CountTexts) {
  struct Case {
    int folders, files;
    const char* f;
    const char* n;
  } cases[] = {
      {1, 0, "0 folders found.", "0 files found."},
      {2, 1, "1 folder found.", "1 file found."},
      {3, 2, "2 folders found.", "2 files found."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldersFoundText(c.folders), c.f);
    EXPECT_EQ(FilesFoundText(c.files), c.n);
  }
  EXPECT_EQ(VolumeTitle("Data", 'E'), "Volume Data (E:\\) - Disk Analysis - Corvanite");
  EXPECT_EQ(UnreadableTitle('E'),
            "Unable to read from volume - (E:\\) - Disk Analysis - Corvanite");
}

TEST(AnalysisScan, AllCapitalFolderNamesAreShownFoldedUnlessKeptAndStoredAsTheyAre) {
  struct Case {
    const char* in;
    bool keep;
    const char* shown;
  } cases[] = {
      {"WINDOWS", false, "Windows"}, {"MS-DOS", false, "Ms-dos"}, {"Windows", false, "Windows"},
      {"DOCs", false, "DOCs"},       {"X", false, "X"},           {"WINDOWS", true, "WINDOWS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in) + (c.keep ? " kept" : ""));
    EXPECT_EQ(FolderDisplayName(c.in, c.keep), c.shown);
    FakeVolume v;
    v.File(std::string("C:\\") + c.in, "README.TXT", 1);
    AnalysisTables t;
    ScanOptions o;
    o.keepUpperNames = c.keep;
    ASSERT_EQ(ScanOf(t, v, o), ScanOutcome::kOk);
    EXPECT_EQ(std::string(t.m_pFolders[1].szPath), std::string("C:\\") + c.in + "\\*");
    EXPECT_STREQ(t.m_pFiles[0].pszName, "README.TXT");
    FolderUsage u;
    ASSERT_TRUE(t.ComputeUsage(0, kUnits, &u));
    ASSERT_EQ(u.nSlices, 2);
    EXPECT_EQ(u.names[0], std::string(c.shown) + "\\");
    EXPECT_EQ(u.folders[0], 1);
    ASSERT_TRUE(t.ComputeUsage(1, kUnits, &u));
    EXPECT_EQ(u.currentPath, std::string("C:\\") + c.in + "\\");
  }
}

// On a case-sensitive folder "CASE" and "Case" are two folders: each is
// listed through its own name, keeps its own bytes, and is found again by
// its own pattern, though both are shown as "Case\".
TEST(AnalysisScan, SiblingsThatDifferOnlyInCaseStayApart) {
  FakeVolume v;
  v.caseSensitive = true;
  v.File("C:\\CASE", "big", 3000);
  v.File("C:\\CASE\\INNER", "deep", 500);
  v.File("C:\\Case", "small", 1000);
  AnalysisTables t;
  ASSERT_EQ(ScanOf(t, v), ScanOutcome::kOk);
  EXPECT_EQ(t.m_nFolders, 4);
  EXPECT_EQ(t.m_nFiles, 3);
  const std::int32_t upper = t.FindFolder("C:\\CASE\\*"), mixed = t.FindFolder("C:\\Case\\*");
  ASSERT_GT(upper, 0);
  ASSERT_GT(mixed, 0);
  EXPECT_NE(upper, mixed);
  // Each folder listed once, by its own name.
  for (const char* p : {"C:\\CASE\\", "C:\\Case\\", "C:\\CASE\\INNER\\"})
    EXPECT_EQ(std::count(v.listed.begin(), v.listed.end(), p), 1) << p;

  FolderUsage u;
  ASSERT_TRUE(t.ComputeUsage(0, kUnits, &u));
  ASSERT_EQ(u.nSlices, 3);
  EXPECT_EQ(u.names[0], "Case\\");
  EXPECT_EQ(u.folders[0], upper);
  EXPECT_EQ(u.sizes[0], " 3.42 kB");  // 3500 bytes
  EXPECT_EQ(u.names[1], "Case\\");
  EXPECT_EQ(u.folders[1], mixed);
  EXPECT_EQ(u.sizes[1], " 0.98 kB");  // 1000 bytes
  EXPECT_EQ(u.dFolderTotal, 4500);
  EXPECT_EQ(u.inFolderText, "In folder:  4.39 kB");

  ASSERT_TRUE(t.ComputeUsage(upper, kUnits, &u));
  EXPECT_EQ(u.currentPath, "C:\\CASE\\");
  ASSERT_EQ(u.nSlices, 2);
  EXPECT_EQ(u.names[0], "*.*");  // its own 3000 bytes
  EXPECT_EQ(u.folders[0], upper);
  EXPECT_EQ(u.names[1], "Inner\\");
  EXPECT_EQ(std::string(t.m_pFolders[u.folders[1]].szPath), "C:\\CASE\\INNER\\*");
  EXPECT_EQ(u.dFolderTotal, 3500);
}

TEST(AnalysisScan, SixteenLargestEntriesWithOwnFilesAfterEqualFolders) {
  FakeVolume v;
  for (int i = 0; i < 20; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "F%02d", i);
    // F00 to F09 hold 1000 bytes each, F10 to F19 hold 2010 to 2019, so the large ones have a
    // strict order and the small ones test the tie rule.
    v.File(std::string("C:\\") + name, "x", static_cast<std::uint64_t>(i < 10 ? 1000 : 2000 + i));
  }
  v.File("C:\\", "own", 1000);  // as large as the ten small folders
  AnalysisTables t;
  ASSERT_EQ(ScanOf(t, v), ScanOutcome::kOk);
  FolderUsage u;
  ASSERT_TRUE(t.ComputeUsage(0, kUnits, &u));
  ASSERT_EQ(u.nSlices, 16);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(u.names[i], "F" + std::to_string(19 - i) + "\\");
  // Six of the equal 1000-byte entries: higher record index first, own files last.
  for (int i = 10; i < 16; ++i) EXPECT_EQ(u.names[i], "F0" + std::to_string(19 - i) + "\\");
  // The own files rank behind all twenty folders, at zero-based place 20, so their line lies
  // beyond the sixteen shown.
  EXPECT_EQ(u.nDotStarLine, 20);
  double shown = 0;
  for (int i = 0; i < 10; ++i) shown += 2000 + 19 - i;
  shown += 6 * 1000;
  // The total covers only the shown entries: 20145 + 6000 = 26145 bytes, not the 31145 in the
  // whole tree. The fractions therefore still add up to 1.
  EXPECT_DOUBLE_EQ(u.dFolderTotal, shown);
  double sum = 0;
  for (int i = 0; i < 16; ++i) sum += u.adFractions[i];
  EXPECT_NEAR(sum, 1.0, 1e-12);
}

TEST(AnalysisScan, DescendingIntoAWideLevelShowsOnlyThatFoldersChildren) {
  // Cousins and siblings larger than the children lie in the breadth-first
  // range after the folder; they never become lines or add to the sums.
  FakeVolume v;
  v.File("C:\\A\\small", "s", 10);
  v.File("C:\\B\\huge", "h", 1 << 20);
  v.File("C:\\B\\other", "o", 1 << 19);
  v.File("C:\\C", "c", 1 << 21);
  v.File("C:\\B", "own", 7);
  AnalysisTables t;
  ASSERT_EQ(ScanOf(t, v), ScanOutcome::kOk);
  FolderUsage u;
  ASSERT_TRUE(t.ComputeUsage(t.FindFolder("C:\\B\\*"), kUnits, &u));
  ASSERT_EQ(u.nSlices, 3);
  EXPECT_EQ(u.names[0], "huge\\");
  EXPECT_EQ(u.names[1], "other\\");
  EXPECT_EQ(u.names[2], "*.*");
  // B holds 1048576 + 524288 + 7 = 1572871 bytes. C is larger, and small belongs to A, so either
  // would show here if the child range were taken too wide.
  EXPECT_DOUBLE_EQ(u.dFolderTotal, (1 << 20) + (1 << 19) + 7);
  ASSERT_TRUE(t.ComputeUsage(0, kUnits, &u));
  EXPECT_EQ(u.names[0], "C\\");
  EXPECT_EQ(u.names[1], "B\\");
  // A fraction times dSliceSum gives back the slice's bytes, which checks B's total when seen from
  // the root.
  EXPECT_DOUBLE_EQ(u.adFractions[1] * u.dSliceSum, (1 << 20) + (1 << 19) + 7);
}

TEST(AnalysisScan, SizesAreSixtyFourBitAndFractionsSane) {
  FakeVolume v;
  v.File("C:\\big", "sparse.bin", 4294967296ull);
  AnalysisTables t;
  ASSERT_EQ(ScanOf(t, v), ScanOutcome::kOk);
  EXPECT_EQ(t.m_pFiles[0].nSizeHigh, 1u);
  EXPECT_EQ(t.m_pFiles[0].nSizeLow, 0u);
  FolderUsage u;
  ASSERT_TRUE(t.ComputeUsage(0, kUnits, &u));
  EXPECT_EQ(u.sizes[0], " 4.00 GB");
  EXPECT_DOUBLE_EQ(u.adFractions[0], 1.0);  // one file: the whole pie
  EXPECT_DOUBLE_EQ(u.adFractions[1], 0.0);

  // Free slice: 3 GB of folders on a volume with 1 GB free.
  FakeVolume g;
  g.File("C:\\a", "x", 3ull << 30);
  ASSERT_EQ(ScanOf(t, g), ScanOutcome::kOk);
  UsageOptions free = kUnits;
  free.pieFreeSlice = true;
  free.volumeFree = 1ull << 30;
  ASSERT_TRUE(t.ComputeUsage(0, free, &u));
  EXPECT_EQ(u.nSlices, 2);
  EXPECT_DOUBLE_EQ(u.adFractions[0], 0.75);
  EXPECT_DOUBLE_EQ(u.adFractions[1], 0.0);   // *.* of 0 bytes
  EXPECT_DOUBLE_EQ(u.adFractions[2], 0.25);  // the free slice

  // An empty folder: one "*.*" line, nothing to draw; folders of 0 bytes alike.
  FakeVolume e;
  e.Dir("C:\\empty");
  e.Dir("C:\\empty2");
  ASSERT_EQ(ScanOf(t, e), ScanOutcome::kOk);
  ASSERT_TRUE(t.ComputeUsage(t.FindFolder("C:\\empty\\*"), kUnits, &u));
  EXPECT_EQ(u.nSlices, 1);
  EXPECT_EQ(u.names[0], "*.*");
  EXPECT_EQ(u.sizes[0], " 0.00 kB");
  EXPECT_FALSE(u.bPieValid);
  ASSERT_TRUE(t.ComputeUsage(0, kUnits, &u));
  EXPECT_EQ(u.nSlices, 3);
  EXPECT_EQ(u.names[2], "*.*");  // after the folders of size 0
  EXPECT_FALSE(u.bPieValid);
  for (double f : u.adFractions) EXPECT_EQ(f, 0.0);
  // With a free-space slice: still no pie for the empty folder; the folders
  // of 0 bytes leave the free space to show.
  UsageOptions withFree = kUnits;
  withFree.pieFreeSlice = true;
  withFree.volumeFree = 1ull << 30;
  ASSERT_TRUE(t.ComputeUsage(t.FindFolder("C:\\empty\\*"), withFree, &u));
  EXPECT_EQ(u.nSlices, 1);
  EXPECT_FALSE(u.bPieValid);
  ASSERT_TRUE(t.ComputeUsage(0, withFree, &u));
  EXPECT_EQ(u.nSlices, 3);
  EXPECT_TRUE(u.bPieValid);
  EXPECT_DOUBLE_EQ(u.adFractions[3], 1.0);
}

TEST(AnalysisScan, ListingErrors) {
  // Access denied: passed over, the scan goes on.
  FakeVolume v = KnownTree();
  v.errors["C:\\A\\"] = ListResult::kAccessDenied;
  AnalysisTables t;
  ASSERT_EQ(ScanOf(t, v), ScanOutcome::kOk);
  // A keeps its record because the root's listing named it; only its contents are lost. The three
  // files left are two in the root and one in D.
  EXPECT_EQ(t.m_nFolders, 4);  // A\B never seen
  EXPECT_EQ(t.m_nFiles, 3);
  // Another error on a volume the list shows with a total: passed over too.
  v.errors["C:\\A\\"] = ListResult::kOtherError;
  ASSERT_EQ(ScanOf(t, v), ScanOutcome::kOk);
  // ... and on a volume of total 0: unreadable, no files.
  ScanOptions o;
  o.volumeTotal = 0;
  // Called directly because ScanOf would turn the total of 0 into 1e9 and the error would be
  // passed over again.
  EXPECT_EQ(t.Scan(v, o, nullptr, nullptr), ScanOutcome::kUnreadable);
  EXPECT_EQ(t.m_nFiles, 0);
  // An empty volume root (the find call fails) with a total reads as empty.
  FakeVolume empty;
  empty.Dir("C:\\");
  ASSERT_EQ(ScanOf(t, empty), ScanOutcome::kOk);
  EXPECT_EQ(FoldersFoundText(t.m_nFolders), "0 folders found.");
  EXPECT_EQ(FilesFoundText(t.m_nFiles), "0 files found.");
}

TEST(AnalysisScan, ReparsePointsAndOverlongPatternsAreNeverListed) {
  FakeVolume v;
  v.File("C:\\real", "f", 5);
  // Put in by hand, since Dir and File cannot set the reparse attribute.
  v.folders["C:\\"].push_back({"loop", kScanAttrDirectory | kScanAttrReparsePoint, 0});
  // A chain of folders until the pattern no longer fits 255 characters.
  std::string deep = "C:\\";
  // Each level adds 11 characters. With the root and the '*', 22 levels make 3 + 242 + 1 = 246 and
  // fit, while 23 make 257. The folder at level 23 is the one skipped, and those below it are
  // never discovered.
  for (int i = 0; i < 30; ++i) deep += "abcdefghi" + std::to_string(i % 10) + "\\";
  v.File(deep, "deep.txt", 1);
  AnalysisTables t;
  ASSERT_EQ(ScanOf(t, v), ScanOutcome::kOk);
  EXPECT_EQ(t.m_nLinkFolders, 1);
  EXPECT_EQ(t.m_nSkippedFolders, 1);
  for (int i = 0; i < t.m_nFolders; ++i) {
    const std::size_t len = std::strlen(t.m_pFolders[i].szPath);
    EXPECT_LT(len, AnalysisFolder::kPathSize);
    EXPECT_EQ(t.m_pFolders[i].szPath[len - 1], '*');
    EXPECT_EQ(std::string(t.m_pFolders[i].szPath).find("loop"), std::string::npos);
  }
  // The 1 stands for the '*' that FindFirst removed before noting the path.
  for (const std::string& p : v.listed) EXPECT_LE(p.size() + 1, AnalysisFolder::kPathSize - 1);
  // Each listed folder once.
  std::map<std::string, int> seen;
  for (const std::string& p : v.listed) EXPECT_EQ(++seen[p], 1) << p;
}

TEST(AnalysisScan, TablesGrowAndNameChunksHaveNoFixedCount) {
  FakeVolume v;
  const std::string longName(200, 'n');
  // 2500 folders, 60000 files of 200-character names: about 61 chunks.
  for (int d = 0; d < 2500; ++d) {
    const std::string folder = "C:\\d" + std::to_string(d);
    v.Dir(folder);
    for (int f = 0; f < 24; ++f)
      v.File(folder, longName + std::to_string(f), static_cast<std::uint64_t>(f));
  }
  AnalysisTables t;
  RecordingProgress p;
  ScanOptions o;
  o.expectedBytes = 60000.0 * 4096 + 2500.0 * 4096;
  ASSERT_EQ(ScanOf(t, v, o, &p), ScanOutcome::kOk);
  EXPECT_EQ(t.m_nFolders, 2501);
  EXPECT_EQ(t.m_nFiles, 60000);
  EXPECT_GT(t.m_nNameChunks, 50);
  EXPECT_EQ(t.m_nFolderGrowAt, 2999);
  EXPECT_EQ(t.m_nFileGrowAt, 60000 - 1 + 12000);
  for (int i = 0; i < t.m_nFiles; ++i) {
    const AnalysisFile& f = t.m_pFiles[i];
    // Each file's size equals the number at the end of its name, so a name attached to the wrong
    // record after a table has grown would show up here.
    ASSERT_EQ(std::string(f.pszName), longName + std::to_string(f.nSizeLow)) << i;
  }
  ASSERT_FALSE(p.calls.empty());
  EXPECT_EQ(p.calls.back(), 100);
  // Progress may repeat a value but must not go back.
  for (std::size_t i = 1; i < p.calls.size(); ++i) EXPECT_GE(p.calls[i], p.calls[i - 1]);
  EXPECT_LE(t.HeldBytes(), t.NeededBytes() * 5 / 4);
  // A deleted file's blanked name leaves the other names alone.
  t.m_pFiles[5].pszName[0] = 0;
  EXPECT_STREQ(t.m_pFiles[5].pszName, "");
  EXPECT_EQ(std::string(t.m_pFiles[6].pszName), longName + "6");
}

TEST(AnalysisScan, ProgressWithoutAnExpectedAmountStaysAtTheStart) {
  FakeVolume v = KnownTree();
  for (int i = 0; i < 100; ++i) v.File("C:\\", "f" + std::to_string(i), 1);
  AnalysisTables t;
  RecordingProgress p;
  ASSERT_EQ(ScanOf(t, v, {}, &p), ScanOutcome::kOk);
  ASSERT_GE(p.calls.size(), 2u);
  // Without an expected amount no share can be worked out, so each call but the last reports 0 and
  // the end still reports 100.
  for (std::size_t i = 0; i + 1 < p.calls.size(); ++i) EXPECT_EQ(p.calls[i], 0);
  EXPECT_EQ(p.calls.back(), 100);
  // A sink that asks to stop ends the scan there, with nothing kept.
  RecordingProgress stop;
  stop.stopAfter = 2;
  EXPECT_EQ(ScanOf(t, v, {}, &stop), ScanOutcome::kStopped);
  // The third call is the one refused; a fourth would mean the scan went on after being told to
  // stop.
  EXPECT_EQ(stop.calls.size(), 3u);
  EXPECT_EQ(t.m_pFolders, nullptr);
  EXPECT_EQ(t.m_nFiles, 0);
}

namespace {
int g_failAt = -1;  // allocation number that fails
int g_allocs = 0;
void* FailingRealloc(void* b, std::size_t n) {
  // Allocations are numbered from 0 and a refused one is counted as well, so -1 matches none. Like
  // realloc, a refusal leaves the old block allocated, and its owner must still free it.
  if (g_allocs++ == g_failAt) return nullptr;
  return std::realloc(b, n);
}
void Free(void* b) { std::free(b); }
}  // namespace

TEST(AnalysisScan, RunningOutOfMemoryEndsTheScanWithTheTableNamed) {
  FakeVolume v;
  // The many folders, files and long names make the tables grow, so later allocations can fail
  // while earlier blocks are in use.
  for (int d = 0; d < 1200; ++d)
    v.File("C:\\d" + std::to_string(d), std::string(150, 'x') + "_" + std::to_string(d), 1);
  for (int f = 0; f < 12500; ++f) v.File("C:\\", "f" + std::to_string(f), 1);
  // Count the allocations of a whole scan and one usage, then fail each in turn.
  g_failAt = -1;
  g_allocs = 0;
  int total = 0;
  {
    AnalysisTables t(ScanAllocator{&FailingRealloc, &Free});
    ASSERT_EQ(ScanOf(t, v), ScanOutcome::kOk);
    // Read before ComputeUsage runs, so that the allocations of the scan and those of the usage
    // can be told apart.
    total = g_allocs;
    FolderUsage u;
    ASSERT_TRUE(t.ComputeUsage(0, kUnits, &u));
  }
  const int usageAllocs = g_allocs - total;
  std::map<std::string, int> tables;
  // The same tree gives the same sequence of allocations, so the loop reaches each one of the
  // scan. Every one must end it; none may be ignored.
  for (int n = 0; n < total; ++n) {
    g_failAt = n;
    g_allocs = 0;
    AnalysisTables t(ScanAllocator{&FailingRealloc, &Free});
    const char* failed = nullptr;
    ASSERT_EQ(ScanOf(t, v, {}, nullptr, &failed), ScanOutcome::kOutOfMemory) << n;
    ASSERT_NE(failed, nullptr);
    ++tables[failed];
    EXPECT_EQ(t.m_pFolders, nullptr);
    EXPECT_EQ(t.m_nNameChunks, 0);
  }
  // More than one failure per name shows that growing a table is covered, not just its first
  // allocation.
  EXPECT_GT(tables["dirbuf"], 1);
  EXPECT_GT(tables["filebuf"], 1);
  EXPECT_GT(tables["fnames"], 1);
  for (int n = 0; n < usageAllocs; ++n) {
    g_failAt = -1;
    AnalysisTables t(ScanAllocator{&FailingRealloc, &Free});
    ASSERT_EQ(ScanOf(t, v), ScanOutcome::kOk);
    // The counter is not reset after the successful scan, so the failing number is counted from
    // where it stands now.
    g_failAt = g_allocs + n;
    FolderUsage u;
    EXPECT_FALSE(t.ComputeUsage(0, kUnits, &u));
    EXPECT_EQ(t.m_pTotals, nullptr);
  }
  // The number is shared by the whole test program, so it is set back to failing nothing.
  g_failAt = -1;
}
