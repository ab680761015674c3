#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "disk-reporter/cleanup/DuplicateSearch.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Drives held in memory as full file paths ("C:\A\x.bin") with their
// contents; a file's listed size may differ from its bytes (a file that
// changed since the scan), and reads of a file may fail after some bytes.
class FakeDrives : public IScanFileSystem, public IDupReader {
 public:
  struct File {
    std::string bytes;
    std::uint64_t listedSize;
    long failAfter = -1;  // a read error once this many bytes were read
    bool locked = false;
    std::uint64_t index = 0;   // the file's index on its volume (0 unknown)
    std::uint64_t serial = 0;  // its volume's serial number
    bool serialKnown = true;
  };
  std::map<std::string, File> files;  // by upper-cased path, in insertion order below
  std::vector<std::string> order;     // paths as given, listing order
  std::vector<std::string> opened;
  std::vector<std::string> serialsAsked;  // paths whose volume serial was asked
  std::vector<std::string> links;         // folder paths ("C:\\J") listed as reparse points

  void Add(const std::string& path, const std::string& bytes) { AddSized(path, bytes, bytes.size()); }
  void AddSized(const std::string& path, const std::string& bytes, std::uint64_t listed) {
    files[Upper(path)] = File{bytes, listed};
    order.push_back(path);
  }

  ListResult FindFirst(const char* pattern, ScanEntry* first) override {
    std::string folder(pattern);
    folder.pop_back();  // "C:\A\"
    entries_.clear();
    std::vector<std::string> seenDirs;
    for (const std::string& p : order) {
      if (Upper(p).compare(0, folder.size(), Upper(folder)) != 0) continue;
      std::string rest = p.substr(folder.size());
      const std::size_t slash = rest.find('\\');
      if (slash == std::string::npos) {
        const File& f = files[Upper(p)];
        entries_.push_back({rest, 0, f.listedSize});
      } else {
        std::string dir = rest.substr(0, slash);
        bool seen = false;
        for (const std::string& d : seenDirs) seen |= Upper(d) == Upper(dir);
        if (!seen) {
          seenDirs.push_back(dir);
          bool link = false;
          for (const std::string& l : links) link |= Upper(l) == Upper(folder + dir);
          entries_.push_back({dir, kScanAttrDirectory | (link ? kScanAttrReparsePoint : 0u), 0});
        }
      }
    }
    if (entries_.empty()) return ListResult::kOtherError;
    pos_ = 0;
    Fill(first);
    return ListResult::kOk;
  }
  bool FindNext(ScanEntry* next) override {
    if (++pos_ >= entries_.size()) return false;
    Fill(next);
    return true;
  }
  void FindClose() override {}
  bool VolumeInformation(const char*, std::string*, std::string*) override { return true; }

  bool Open(const char* path) override {
    auto it = files.find(Upper(path));
    if (it == files.end() || it->second.locked) return false;
    opened.push_back(path);
    reading_ = &it->second;
    readingPath_ = path;
    readPos_ = 0;
    return true;
  }
  long Read(void* buffer, std::size_t bytes) override {
    if (reading_->failAfter >= 0 && readPos_ >= static_cast<std::size_t>(reading_->failAfter))
      return -1;
    const std::size_t n = std::min(bytes, reading_->bytes.size() - readPos_);
    std::memcpy(buffer, reading_->bytes.data() + readPos_, n);
    readPos_ += n;
    return static_cast<long>(n);
  }
  std::uint64_t FileIndex() override { return reading_->index; }
  bool VolumeSerial(std::uint64_t* serial) override {
    serialsAsked.push_back(readingPath_);
    *serial = reading_->serial;
    return reading_->serialKnown;
  }
  void Close() override { reading_ = nullptr; }

 private:
  struct Entry {
    std::string name;
    std::uint32_t attributes;
    std::uint64_t size;
  };
  void Fill(ScanEntry* e) {
    const Entry& x = entries_[pos_];
    e->name = x.name.c_str();
    e->attributes = x.attributes;
    e->sizeHigh = static_cast<std::uint32_t>(x.size >> 32);
    e->sizeLow = static_cast<std::uint32_t>(x.size);
  }
  std::vector<Entry> entries_;
  std::size_t pos_ = 0;
  File* reading_ = nullptr;
  std::string readingPath_;
  std::size_t readPos_ = 0;
};

// Records the boxes; presses Stop! at a chosen call of a chosen phase.
class ScriptedProgress : public IDupProgress {
 public:
  int stopPhase = 0;  // 1 or 2; 0 never
  int stopAtCall = 0;
  std::vector<std::string> captions;
  std::vector<int> scanSteps;
  int opened = 0, closed = 0;

  void SetScanProgress(int percent) override { scanSteps.push_back(percent); }
  void OpenPhase(const char* caption) override {
    captions.push_back(caption);
    ++opened;
    calls_ = 0;
  }
  bool SetPhasePos(int pos) override {
    EXPECT_GE(pos, 0);
    EXPECT_LE(pos, 100);
    return opened == stopPhase && calls_++ == stopAtCall;
  }
  void ClosePhase() override { ++closed; }

 private:
  int calls_ = 0;
};

struct Search {
  DuplicateSearch search;
  ScriptedProgress progress;
  bool Scan(FakeDrives& drives, const char* letters) {
    bool flags[DuplicateSearch::kVolumeFlags] = {};
    for (const char* l = letters; *l; ++l) flags[*l - 'A'] = true;
    const char* failed = nullptr;
    return search.ScanSelectedVolumes(flags, drives, false, progress, &failed);
  }
  // Rows as "path|group|shade".
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (const DupRow& r : search.m_rows)
      out.push_back(search.FilePath(r.file) + "|" + std::to_string(r.nGroup) + "|" +
                    (r.bShaded ? "1" : "0"));
    return out;
  }
};

std::string Bytes(char c, std::size_t n) { return std::string(n, c); }

TEST(DuplicateSearch, GroupsIdenticalFilesAcrossVolumesInScanOrder) {
  FakeDrives d;
  const std::string a = Bytes('a', 5000);
  d.Add("C:\\one\\A.bin", a);
  d.Add("C:\\one\\B.bin", a);
  d.Add("C:\\C.bin", Bytes('c', 5000));        // same size, other content
  d.Add("C:\\empty1.txt", "");                   // empty files start no group
  d.Add("D:\\empty2.txt", "");
  d.Add("D:\\deep\\er\\E.bin", a);               // the third copy, on D:
  d.AddSized("D:\\F.bin", a, 5000);
  d.files[Upper("D:\\F.bin")].locked = true;     // cannot be opened: joins nothing
  d.Add("D:\\G.bin", a);
  d.files[Upper("D:\\G.bin")].failAfter = 4096;  // read error after the first block
  d.Add("C:\\x1.dat", "xyz");
  d.Add("D:\\x2.dat", "xyz");
  Search s;
  ASSERT_TRUE(s.Scan(d, "CD"));
  EXPECT_EQ(s.progress.scanSteps, (std::vector<int>{0, 50}));
  ASSERT_EQ(DupOutcome::kDone, s.search.MatchDuplicates(d, s.progress, "", false));
  // Breadth first per volume: root files before sub-folders' files.
  EXPECT_EQ(s.Rows(), (std::vector<std::string>{
                          "C:\\one\\A.bin|0|0", "C:\\one\\B.bin|0|0", "D:\\deep\\er\\E.bin|0|0",
                          "C:\\x1.dat|1|1", "D:\\x2.dat|1|1"}));
  EXPECT_EQ(s.progress.captions,
            (std::vector<std::string>{"Filtering out files with different file sizes (1/2)",
                                      "Inspecting files using 128-bit MD5 signatures (2/2)"}));
  EXPECT_EQ(s.progress.opened, s.progress.closed);
  for (const std::string& p : d.opened) EXPECT_EQ(p.find("empty"), std::string::npos) << p;
}

TEST(DuplicateSearch, SizesAreComparedInFull64Bits) {
  FakeDrives d;
  d.AddSized("C:\\four.gib", Bytes('z', 10), 4294967296ull);  // low word 0, as an empty file
  d.Add("C:\\empty.a", "");
  d.Add("C:\\empty.b", "");
  d.AddSized("C:\\big.bin", "0123456789", 4294967296ull + 10);  // low word 10
  d.Add("C:\\small.bin", "0123456789");
  Search s;
  ASSERT_TRUE(s.Scan(d, "C"));
  ASSERT_EQ(DupOutcome::kDone, s.search.MatchDuplicates(d, s.progress, "", false));
  EXPECT_TRUE(s.Rows().empty());
  EXPECT_TRUE(d.opened.empty()) << "no size occurs twice, so nothing is read";
}

TEST(DuplicateSearch, AFileThatChangedSinceTheScanIsNotOffered) {
  FakeDrives d;
  d.Add("C:\\a.bin", Bytes('q', 9000));
  // Listed with 9000 bytes but now holds fewer (truncated) or more.
  d.AddSized("C:\\shrunk.bin", Bytes('q', 4096), 9000);
  d.AddSized("C:\\grown.bin", Bytes('q', 12000), 9000);
  Search s;
  ASSERT_TRUE(s.Scan(d, "C"));
  ASSERT_EQ(DupOutcome::kDone, s.search.MatchDuplicates(d, s.progress, "", false));
  EXPECT_TRUE(s.Rows().empty());
}

// One file reached through two paths (a hard link, or a drive that is a
// folder of another) is listed once: offered as its own copy, deleting the
// "copy" would delete the only one. It has one index on one volume; copies
// on two volumes may have equal indexes (two tmpfs mounts, cloned volumes)
// and are listed. The volume is asked only of files whose index repeats.
TEST(DuplicateSearch, OneFileReachedTwiceIsNoCopyOfItselfACopyOnAnotherVolumeIs) {
  constexpr std::uint64_t kUnknown = ~0ull;  // the volume serial cannot be had
  struct F {
    const char* path;
    std::uint64_t index;
    std::uint64_t serial;
  };
  const struct {
    const char* name;
    std::vector<F> files;  // all with the same bytes
    std::vector<std::string> rows;
    std::vector<std::string> serialsAsked;
  } cases[] = {
      {"one file on two drives, no copy",
       {{"C:\\a.bin", 7, 5}, {"D:\\sub\\a.bin", 7, 5}},
       {},
       {"D:\\sub\\a.bin", "C:\\a.bin"}},
      {"one file on two drives and a real copy",
       {{"C:\\a.bin", 7, 5}, {"D:\\sub\\a.bin", 7, 5}, {"C:\\b.bin", 8, 5}},
       {"C:\\a.bin|0|0", "C:\\b.bin|0|0"},
       {"D:\\sub\\a.bin", "C:\\a.bin"}},
      {"three files", {{"C:\\a.bin", 7, 5}, {"D:\\sub\\a.bin", 9, 5}, {"C:\\b.bin", 8, 5}},
       {"C:\\a.bin|0|0", "C:\\b.bin|0|0", "D:\\sub\\a.bin|0|0"},
       {}},
      {"indexes unknown", {{"C:\\a.bin", 0, 5}, {"D:\\sub\\a.bin", 0, 5}, {"C:\\b.bin", 0, 5}},
       {"C:\\a.bin|0|0", "C:\\b.bin|0|0", "D:\\sub\\a.bin|0|0"},
       {}},
      {"copies on two volumes with equal indexes",
       {{"C:\\a.bin", 7, 5}, {"D:\\sub\\a.bin", 7, 6}},
       {"C:\\a.bin|0|0", "D:\\sub\\a.bin|0|0"},
       {"D:\\sub\\a.bin", "C:\\a.bin"}},
      {"equal indexes, one volume unknown: taken for one file",
       {{"C:\\a.bin", 7, 5}, {"D:\\sub\\a.bin", 7, kUnknown}},
       {},
       {"D:\\sub\\a.bin", "C:\\a.bin"}},
      {"a copy on another volume, then the first file again through a third path",
       {{"C:\\a.bin", 7, 5}, {"D:\\a.bin", 7, 6}, {"E:\\a.bin", 7, 6}},
       {"C:\\a.bin|0|0", "D:\\a.bin|0|0"},
       {"D:\\a.bin", "C:\\a.bin", "E:\\a.bin"}},
  };
  for (const auto& c : cases) {
    FakeDrives d;
    for (const F& f : c.files) {
      d.Add(f.path, Bytes('s', 700));
      FakeDrives::File& file = d.files[Upper(f.path)];
      file.index = f.index;
      file.serial = f.serial;
      file.serialKnown = f.serial != kUnknown;
    }
    Search s;
    ASSERT_TRUE(s.Scan(d, "CDE"));
    ASSERT_EQ(DupOutcome::kDone, s.search.MatchDuplicates(d, s.progress, "", false));
    EXPECT_EQ(s.Rows(), c.rows) << c.name;
    EXPECT_EQ(d.serialsAsked, c.serialsAsked) << c.name;
  }
}

TEST(DuplicateSearch, GroupsHaveNoMemberCap) {
  FakeDrives d;
  for (int i = 0; i < 3000; ++i) d.Add("C:\\copies\\f" + std::to_string(i) + ".txt", "same");
  Search s;
  ASSERT_TRUE(s.Scan(d, "C"));
  ASSERT_EQ(DupOutcome::kDone, s.search.MatchDuplicates(d, s.progress, "", false));
  ASSERT_EQ(s.search.m_rows.size(), 3000u);
  for (const DupRow& r : s.search.m_rows) EXPECT_EQ(r.nGroup, 0);
}

TEST(DuplicateSearch, ShadesAlternateByGroupAndEachFileIsDigestedOnce) {
  FakeDrives d;
  // Two groups of the same size (different content), then a group of another size.
  d.Add("C:\\p1", "AAAA");
  d.Add("C:\\q1", "BBBB");
  d.Add("C:\\p2", "AAAA");
  d.Add("C:\\q2", "BBBB");
  d.Add("C:\\r1", "CCCCC");
  d.Add("C:\\r2", "CCCCC");
  Search s;
  ASSERT_TRUE(s.Scan(d, "C"));
  ASSERT_EQ(DupOutcome::kDone, s.search.MatchDuplicates(d, s.progress, "", false));
  EXPECT_EQ(s.Rows(), (std::vector<std::string>{"C:\\p1|0|0", "C:\\p2|0|0", "C:\\q1|1|1",
                                                "C:\\q2|1|1", "C:\\r1|2|0", "C:\\r2|2|0"}));
  EXPECT_EQ(d.opened.size(), 6u);
}

TEST(DuplicateSearch, SystemFileFilter) {
  const std::string win = "c:\\windows";
  const struct {
    const char* path;
    bool refused;
  } cases[] = {
      {"C:\\WINDOWS\\x.txt", true},     {"C:\\Windows98\\x.txt", true},
      {"C:\\windowsfoo\\a.txt", true},  {"D:\\Windowsfoo\\a.txt", true},
      {"C:\\CONFIG.SYS", true},         {"C:\\autoexec.bat", true},
      {"C:\\SUB\\CONFIG.SYS", true},    // a driver file by its extension, wherever it is
      {"C:\\SUB\\autoexec.bat", false}, {"D:\\a.DLL", true},
      {"D:\\a.dl", false},              {"D:\\ab.386", true},
      {"D:\\dir.dll\\readme", false},   {"E:\\Docs\\letter.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSystemFilePath(c.path, win), c.refused) << c.path;
}

TEST(DuplicateSearch, FilterKeepsSystemCopiesOutUnlessAllowed) {
  FakeDrives d;
  d.Add("C:\\WINDOWS\\system\\a.txt", "same");
  d.Add("C:\\Data\\a.txt", "same");
  d.Add("C:\\Data\\lib.dll", "same");
  d.Add("C:\\Data\\b.txt", "same");
  for (bool include : {false, true}) {
    Search s;
    ASSERT_TRUE(s.Scan(d, "C"));
    ASSERT_EQ(DupOutcome::kDone, s.search.MatchDuplicates(d, s.progress, "c:\\windows", include));
    EXPECT_EQ(s.search.m_rows.size(), include ? 4u : 2u);
  }
}

TEST(DuplicateSearch, StopInPhaseOneListsNothingAndInPhaseTwoKeepsFinishedSizes) {
  FakeDrives d;
  // Twelve sizes, each twice; size entry i holds files of i + 1 bytes.
  for (int i = 1; i <= 12; ++i) {
    d.Add("C:\\a" + std::to_string(i), Bytes('k', i));
    d.Add("C:\\b" + std::to_string(i), Bytes('k', i));
  }
  {
    Search s;
    s.progress.stopPhase = 1;
    ASSERT_TRUE(s.Scan(d, "C"));
    EXPECT_EQ(DupOutcome::kStopped, s.search.MatchDuplicates(d, s.progress, "", false));
    EXPECT_TRUE(s.Rows().empty());
    EXPECT_EQ(s.progress.opened, 1);
    EXPECT_EQ(s.progress.closed, 1);
  }
  {
    Search s;
    s.progress.stopPhase = 2;
    s.progress.stopAtCall = 1;  // before size entry 10
    ASSERT_TRUE(s.Scan(d, "C"));
    EXPECT_EQ(DupOutcome::kStopped, s.search.MatchDuplicates(d, s.progress, "", false));
    EXPECT_EQ(s.search.m_rows.size(), 20u) << "the groups of sizes 1 to 10";
    EXPECT_EQ(s.progress.opened, 2);
    EXPECT_EQ(s.progress.closed, 2);
  }
}

TEST(DuplicateSearch, OutOfMemoryEndsTheSearchWithoutRows) {
  FakeDrives d;
  for (int i = 1; i <= 4; ++i) {
    d.Add("C:\\a" + std::to_string(i), Bytes('k', i));
    d.Add("C:\\b" + std::to_string(i), Bytes('k', i));
  }
  Search s;
  s.search.m_nSizeEntryLimit = 2;
  ASSERT_TRUE(s.Scan(d, "C"));
  EXPECT_EQ(DupOutcome::kOutOfMemory, s.search.MatchDuplicates(d, s.progress, "", false));
  EXPECT_TRUE(s.Rows().empty());
  EXPECT_EQ(s.progress.opened, s.progress.closed);
}

TEST(DuplicateSearch, OutOfMemoryWhileReadingNamesTheTable) {
  FakeDrives d;
  d.Add("C:\\a", "x");
  static int calls;
  calls = 0;
  ScanAllocator failing{[](void* p, std::size_t n) -> void* {
                          return ++calls > 1 ? nullptr : std::realloc(p, n);
                        },
                        [](void* p) { std::free(p); }};
  DuplicateSearch search(failing);
  ScriptedProgress progress;
  bool flags[DuplicateSearch::kVolumeFlags] = {};
  flags['C' - 'A'] = true;
  const char* failed = nullptr;
  EXPECT_FALSE(search.ScanSelectedVolumes(flags, d, false, progress, &failed));
  ASSERT_NE(failed, nullptr);
  EXPECT_STREQ(failed, "dirbuf");
  EXPECT_TRUE(search.m_volumes.empty());
}

TEST(DuplicateSearch, NoCopyIsOfferedBehindALinkOrInAFolderWhosePatternWouldBeCut) {
  // A junction back to the root would list every file a second time, so a
  // file would be offered as its own duplicate; an over-long folder's
  // pattern cut to fit could name another folder.
  FakeDrives d;
  const std::string a = Bytes('a', 700);
  d.Add("C:\\A.bin", a);
  d.Add("C:\\J\\A.bin", a);  // C:\J is a link to C:\ .
  d.links.push_back("C:\\J");
  const std::string longFolder = "C:\\" + std::string(260, 'L');
  d.Add(longFolder + "\\A.bin", a);
  d.Add("C:\\sub\\A.bin", a);
  Search s;
  ASSERT_TRUE(s.Scan(d, "C"));
  ASSERT_EQ(DupOutcome::kDone, s.search.MatchDuplicates(d, s.progress, "", false));
  EXPECT_EQ(s.Rows(), (std::vector<std::string>{"C:\\A.bin|0|0", "C:\\sub\\A.bin|0|0"}));
  EXPECT_EQ(s.search.m_volumes[0]->tables.m_nLinkFolders, 1);
  EXPECT_EQ(s.search.m_volumes[0]->tables.m_nSkippedFolders, 1);
}

TEST(DuplicateSearch, ProgressPositionsHold64BitFileCounts) {
  const struct {
    std::uint64_t done, total;
    int percent;
  } cases[] = {{0, 0, 0}, {1, 3, 33}, {21500000, 30000000, 71}, {4000000000ull, 4000000000ull, 100},
               {9, 10, 90}};
  for (const auto& c : cases) EXPECT_EQ(DupProgressPercent(c.done, c.total), c.percent) << c.done;
}

TEST(DuplicateSearch, VolumesOfAAndBAreSearchedToo) {
  FakeDrives d;
  d.Add("A:\\x.bin", "floppy");
  d.Add("B:\\x.bin", "floppy");
  Search s;
  ASSERT_TRUE(s.Scan(d, "AB"));
  ASSERT_EQ(DupOutcome::kDone, s.search.MatchDuplicates(d, s.progress, "", false));
  EXPECT_EQ(s.Rows(), (std::vector<std::string>{"A:\\x.bin|0|0", "B:\\x.bin|0|0"}));
  EXPECT_EQ(s.search.VolumeOfLetter('b'), 1);
}

}  // namespace
