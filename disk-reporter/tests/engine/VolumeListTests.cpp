/*
 * Runs CVolumeList on a fake system whose drives, Windows version and swap figures are set by each
 * test. BuildVolumeList picks the drives from the mask g_dwDrives and the flags in g_dwCfgVal1,
 * then RefreshVolumeSizes reads sizes and labels into the entries and formats the summaries.
 * SetSystem has to come first, and a changed mask or drive type needs a new build, while changed
 * sizes, labels or media only need a refresh. Both globals outlive a test, so the fixture resets
 * them.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/volumes/VolumeList.h"

// Systems that Wine cannot be (Windows 9x, missing kernel32, media coming and
// going on removable and CD drives) answered by a table.
namespace {

// Defaults describe a fixed drive, type 3 in Windows numbering. Without a serial the serial query
// fails. With readable false the serial and both size queries fail, as for a drive with no medium.
struct FakeDrive {
  int type = 3;
  std::optional<std::uint32_t> serial;
  bool readable = true;
  std::uint64_t total = 0, free = 0;
  std::optional<std::string> label;
};

class FakeSystem : public IVolumeSystem {
 public:
  PlatformVersion version{true, 7601};
  FreeSpaceExLookup lookup = FreeSpaceExLookup::kFound;
  std::map<char, FakeDrive> drives;
  std::uint64_t pageFileInUse = 0;
  std::optional<std::uint32_t> swapFile;
  bool answerYes = false;
  int questions = 0, fatal = 0, exCalls = 0, oldCalls = 0;
  // Stays empty when no lookup was made, which differs from a lookup made with false.
  std::optional<bool> lookupFromSystemDir;

  PlatformVersion Version() override { return version; }
  FreeSpaceExLookup FindFreeSpaceEx(bool fromSystemDir) override {
    lookupFromSystemDir = fromSystemDir;
    return lookup;
  }
  // Uses only the first character of a root path. A letter missing from the table gives null,
  // which the callers turn into a failed query or drive type 1, no root directory.
  FakeDrive* Find(const char* root) {
    auto it = drives.find(root[0]);
    return it == drives.end() ? nullptr : &it->second;
  }
  bool VolumeSerial(const char* root, std::uint32_t* s) override {
    FakeDrive* d = Find(root);
    if (!d || !d->serial || !d->readable) return false;
    *s = *d->serial;
    return true;
  }
  int DriveType(const char* root) override {
    FakeDrive* d = Find(root);
    return d ? d->type : 1;
  }
  bool FreeSpaceEx(const char* root, std::uint64_t* t, std::uint64_t* f) override {
    ++exCalls;
    FakeDrive* d = Find(root);
    if (!d || !d->readable) return false;
    *t = d->total;
    *f = d->free;
    return true;
  }
  bool FreeSpace(const char* root, std::uint32_t* spc, std::uint32_t* bps, std::uint32_t* fc,
                 std::uint32_t* tc) override {
    // Old-style figures in clusters of 8 * 512 = 4096 bytes. The division drops a remainder, so
    // the two size calls agree only for multiples of 4096, as the sizes from Fixed are by default.
    ++oldCalls;
    FakeDrive* d = Find(root);
    if (!d || !d->readable) return false;
    *spc = 8;
    *bps = 512;
    *fc = static_cast<std::uint32_t>(d->free / 4096);
    *tc = static_cast<std::uint32_t>(d->total / 4096);
    return true;
  }
  bool VolumeLabel(const char* root, std::string* label) override {
    // Does not look at readable: a drive without a medium still answers with its label, so "No
    // Disk" has to come from the list itself.
    FakeDrive* d = Find(root);
    if (!d || !d->label) return false;
    *label = *d->label;
    return true;
  }
  std::uint64_t PageFileInUse() override { return pageFileInUse; }
  bool SwapFileSize(std::uint32_t* b) override {
    if (!swapFile) return false;
    *b = *swapFile;
    return true;
  }
  bool AskNetworkQuestion(const char* text) override {
    // The counter shows whether the question came and how often; the answer is fixed beforehand by
    // answerYes.
    ++questions;
    EXPECT_STREQ(text, kNetworkQuestion);
    return answerYes;
  }
  // Only counts and returns, so the build under test carries on after it.
  void FailNoKernel32() override { ++fatal; }
};

// A readable fixed drive of 1 GiB, half of it free. Tests pass distinct serials unless they want a
// substituted drive, since a repeated serial marks one.
FakeDrive Fixed(std::uint32_t serial, std::uint64_t total = 1 << 30, std::uint64_t free = 1 << 29) {
  FakeDrive d;
  d.serial = serial;
  d.total = total;
  d.free = free;
  d.label = "DATA";
  return d;
}

class VolumeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The network question writes its answer into g_dwCfgVal1, so without this reset one test
    // could change the outcome of the next.
    g_dwCfgVal1 = kDefaultCfgVal1;
    g_dwDrives = kDefaultDrives;
    list.SetSystem(&sys);
  }
  std::string Letters() {
    std::string s;
    for (const VolumeEntry& e : list.m_pEntries) s += e.chLetter;
    return s;
  }
  // Declared before list and therefore destroyed after it, so the pointer given to SetSystem stays
  // valid for the list's whole life.
  FakeSystem sys;
  CVolumeList list;
};

TEST_F(VolumeListTest, SubstitutedVolumesByRepeatedSerial) {
  sys.drives['C'] = Fixed(1);
  sys.drives['D'] = Fixed(2);
  sys.drives['E'] = Fixed(2);  // subst of D:
  sys.drives['F'] = Fixed(1);  // subst of C:, not next to it
  g_dwCfgVal1 = 0;
  list.BuildVolumeList();
  // The first letter with a serial stays and later ones go, wherever they stand: F: is dropped
  // although D: and E: lie between it and C:.
  EXPECT_EQ(Letters(), "CD");
  g_dwCfgVal1 = CFG_KEEP_SUBST;
  // A second build replaces the entries instead of appending to them.
  list.BuildVolumeList();
  EXPECT_EQ(Letters(), "CDEF");
}

TEST_F(VolumeListTest, TypeFilterAndMask) {
  FakeDrive floppy;  // no medium: no serial
  floppy.type = kDriveRemovable;
  floppy.readable = false;
  FakeDrive cd = Fixed(7);
  cd.type = kDriveCdRom;
  FakeDrive net = Fixed(8);
  net.type = kDriveRemote;
  FakeDrive unknown = Fixed(9);
  unknown.type = 0;
  // I: reports type 1 but has a serial and is listed. Letters missing from the table, such as B:,
  // also report type 1 but have no serial, and are not.
  FakeDrive noRoot = Fixed(10);
  noRoot.type = 1;
  sys.drives['A'] = floppy;
  sys.drives['C'] = Fixed(1);
  sys.drives['D'] = cd;
  sys.drives['G'] = net;
  sys.drives['H'] = unknown;
  sys.drives['I'] = noRoot;
  sys.drives['Y'] = Fixed(20);
  sys.drives['Z'] = Fixed(21);

  // Bit n of the mask is the letter n places after A:. 0xFFFFFFFC clears A: and B:, and bits 24
  // and 25 are Y: and Z:.
  struct Case {
    std::uint32_t drives, cfg;
    const char* letters;
  } cases[] = {
      {0xFFFFFFFF, 0, "ACGHI"},                       // CD left out, Y: and Z: never looked at
      {0xFFFFFFFF, CFG_DETECT_CD, "ACDGHI"},          // CD taken
      {0xFFFFFFFF, CFG_IGNORE_NETWORK, "ACHI"},       // types 0 and 1 stay (as remote)
      {0xFFFFFFFC, CFG_KEEP_SUBST, "CGHI"},           // A: masked out
      {(1u << 24) | (1u << 25), CFG_KEEP_SUBST, ""},  // only Y: and Z:
  };
  for (const Case& c : cases) {
    g_dwDrives = c.drives;
    g_dwCfgVal1 = c.cfg;
    list.BuildVolumeList();
    EXPECT_EQ(Letters(), c.letters) << std::hex << c.drives << " " << c.cfg;
    EXPECT_EQ(list.m_nCount, static_cast<int>(Letters().size()));
  }
  g_dwDrives = 0xFFFFFFFF;
  g_dwCfgVal1 = 0;
  list.BuildVolumeList();
  // Stops the test before the indexing below if the list is shorter. The order is A, C, G, H, I.
  ASSERT_EQ(list.m_nCount, 5);
  EXPECT_EQ(list.m_pEntries[3].nType, kDriveRemote);  // H: type 0
  EXPECT_EQ(list.m_pEntries[4].nType, kDriveRemote);  // I: type 1
}

TEST_F(VolumeListTest, EmptyListHasZeroSummaries) {
  g_dwDrives = 0;
  list.BuildVolumeList();
  // Refreshing without entries must still write the summary texts.
  list.RefreshVolumeSizes();
  EXPECT_EQ(list.m_nCount, 0);
  EXPECT_STREQ(list.m_szTotal, "     0.00 kB          ");
  EXPECT_STREQ(list.m_szFree, "     0.00 kB          ");
}

TEST_F(VolumeListTest, MediumComingAndGoing) {
  FakeDrive floppy;
  floppy.type = kDriveRemovable;
  floppy.readable = false;
  floppy.total = 1474560;
  floppy.free = 1000000;
  floppy.label = "BOOT DISK";
  sys.drives['A'] = floppy;
  sys.drives['C'] = Fixed(1, 40ull << 30, 500000);
  // Bits 0 and 2: A: and C:.
  g_dwDrives = 0x5;
  list.BuildVolumeList();
  ASSERT_EQ(Letters(), "AC");
  // Read again after later refreshes, which have to update the entry in place. The list is built
  // only once here.
  const VolumeEntry& a = list.m_pEntries[0];

  list.RefreshVolumeSizes();  // first refresh: C: appears, A: empty
  EXPECT_TRUE(list.m_bMediaChanged);
  EXPECT_STREQ(a.szLabel, "No Disk");
  EXPECT_EQ(a.dTotal, 0);
  // A total of zero shows as a single blank, not as "0.00 kB".
  EXPECT_STREQ(list.FormatVolumeSize(0, 't'), " ");
  EXPECT_STREQ(list.m_szFree, "    488.28 kB          ");  // only C: summed
  EXPECT_TRUE(list.m_bChanged);

  list.RefreshVolumeSizes();  // nothing changed
  EXPECT_FALSE(list.m_bMediaChanged);
  EXPECT_FALSE(list.m_bChanged);

  sys.drives['A'].readable = true;  // disk inserted
  list.RefreshVolumeSizes();
  EXPECT_TRUE(list.m_bMediaChanged);
  EXPECT_TRUE(list.m_bChanged);
  EXPECT_STREQ(a.szLabel, "Boot disk");
  EXPECT_EQ(a.dTotal, 1474560);
  // 1474560 - 1000000. Divided by 1024 this is 463.44 kB, still under the MB limit, while the free
  // figure passes that limit.
  EXPECT_EQ(a.dUsed, 474560);
  EXPECT_STREQ(list.FormatVolumeSize(0, 't'), "1.41 MB");
  EXPECT_STREQ(list.FormatVolumeSize(0, 'u'), "463.44 kB");
  EXPECT_STREQ(list.FormatVolumeSize(0, 'f'), "0.95 MB");  // above the MB threshold

  sys.drives['A'].readable = false;  // disk taken out: free kept, not summed
  list.RefreshVolumeSizes();
  EXPECT_TRUE(list.m_bMediaChanged);
  EXPECT_EQ(a.dTotal, 0);
  EXPECT_EQ(a.dUsed, 0);
  EXPECT_EQ(a.dFree, 1000000);
  EXPECT_STREQ(list.m_szFree, "    488.28 kB          ");
}

TEST_F(VolumeListTest, LabelsAndTheAudioCdRule) {
  FakeDrive cd = Fixed(7);
  cd.type = kDriveCdRom;
  cd.readable = false;
  cd.label = "AUDIO CD";
  sys.drives['D'] = cd;
  g_dwDrives = 1u << 3;
  g_dwCfgVal1 = CFG_DETECT_CD;
  list.BuildVolumeList();
  list.RefreshVolumeSizes();
  // The disc becomes readable between two refreshes. For the floppy in MediumComingAndGoing that
  // raises m_bMediaChanged, but with the label AUDIO CD it must stay false.
  sys.drives['D'].readable = true;
  list.RefreshVolumeSizes();
  EXPECT_STREQ(list.m_pEntries[0].szLabel, "Audio cd");
  EXPECT_FALSE(list.m_bMediaChanged);

  // An empty label stays empty, while a failed label query shows one blank. A first ASCII letter
  // is upper case and later ones lower case. In the split case 14 + 2 bytes would exceed 15, so
  // the whole letter is dropped. The character after an \x escape must not be a hex digit, or it
  // would become part of the escape.
  struct Case {
    std::optional<std::string> stored;
    const char* shown;
  } cases[] = {
      {"DATA", "Data"},
      {"", ""},
      {std::nullopt, " "},
      {"A VERY LONG NTFS LABEL OF 32 CH", "A very long ntf"},  // cut to 15
      // 14 ASCII bytes then a 2-byte letter: cut before it, not inside it.
      {"ABCDEFGHIJKLMN\xC3\x84Z", "Abcdefghijklmn"},
      {"\xC3\x84XYZ", "\xC3\x84xyz"},  // only ASCII letters change case
  };
  for (const Case& c : cases) {
    sys.drives['D'].label = c.stored;
    list.RefreshVolumeSizes();  // a label change shows within two refreshes
    list.RefreshVolumeSizes();
    EXPECT_STREQ(list.m_pEntries[0].szLabel, c.shown);
  }
}

TEST_F(VolumeListTest, LabelsAreReadOnArrivalAndInTurn) {
  // The letter's own code serves as serial, which keeps the drives distinct and stops them from
  // being dropped as substituted ones.
  for (char c : {'C', 'D', 'E'}) sys.drives[c] = Fixed(static_cast<std::uint32_t>(c));
  FakeDrive floppy = Fixed(9);
  floppy.type = kDriveRemovable;
  floppy.readable = false;
  sys.drives['A'] = floppy;
  g_dwDrives = 0x1D;  // A: C: D: E:
  list.BuildVolumeList();
  list.RefreshVolumeSizes();
  for (const VolumeEntry& e : list.m_pEntries)
    EXPECT_STREQ(e.szLabel, e.chLetter == 'A' ? "No Disk" : "Data");

  // A disk arrives: its label is read at once.
  sys.drives['A'].readable = true;
  sys.drives['A'].label = "BACKUP";
  // One refresh has to do, unlike for a rename on a disk that was already there.
  list.RefreshVolumeSizes();
  EXPECT_STREQ(list.m_pEntries[0].szLabel, "Backup");

  // A fixed volume renamed: shown within two refreshes per volume.
  sys.drives['E'].label = "ARCHIVE";
  int refreshes = 0;
  // The limit of 20 ends the loop if the new label never shows. Index 3 is E:, and the bound below
  // is two refreshes for each of the four volumes.
  while (std::string(list.m_pEntries[3].szLabel) != "Archive" && refreshes < 20) {
    list.RefreshVolumeSizes();
    ++refreshes;
  }
  EXPECT_LE(refreshes, 2 * 4);
  EXPECT_STREQ(list.m_pEntries[3].szLabel, "Archive");
}

TEST_F(VolumeListTest, FiguresNeverNegative) {
  FakeDrive odd = Fixed(1, 1000000, 2000000);  // free reported above total
  sys.drives['C'] = odd;
  g_dwDrives = 1u << 2;
  sys.pageFileInUse = 0;
  list.BuildVolumeList();
  list.RefreshVolumeSizes();
  // The plain difference would be -1000000.
  EXPECT_EQ(list.m_pEntries[0].dUsed, 0);
  EXPECT_EQ(list.m_nSwapBytes, 0);
  EXPECT_STREQ(list.m_szSwap, "     0.00 kB          ");

  // Above 4 GiB on either side: 64-bit figures, no wrap.
  sys.drives['C'] = Fixed(1, 3ull << 40, 5ull << 32);
  sys.pageFileInUse = 6ull << 30;
  // This call also renews the swap figure and its text; UpdateSwapSize renews them alone.
  list.RefreshVolumeSizes();
  EXPECT_STREQ(list.FormatVolumeSize(0, 't'), "3072.00 GB");
  EXPECT_STREQ(list.FormatVolumeSize(0, 'f'), "20.00 GB");
  EXPECT_EQ(list.m_nSwapBytes, 6ll << 30);
  EXPECT_STREQ(list.m_szSwap, "     6.00 GB          ");

  // The swap file's size from the dynamic statistics; missing reads 0.
  g_dwCfgVal1 |= CFG_SWAP_FILE_SIZE;
  // With CFG_SWAP_FILE_SIZE set the figure comes from SwapFileSize instead of PageFileInUse: 2 *
  // 2^20 bytes read 2.00 MB.
  sys.swapFile = 2u << 20;
  list.UpdateSwapSize();
  EXPECT_STREQ(list.m_szSwap, "     2.00 MB          ");
  sys.swapFile.reset();
  list.UpdateSwapSize();
  EXPECT_EQ(list.m_nSwapBytes, 0);
}

TEST_F(VolumeListTest, ThresholdsFollowExactUnits) {
  sys.drives['C'] = Fixed(1, 1073741824ull, 0);
  g_dwDrives = 1u << 2;
  list.BuildVolumeList();
  list.RefreshVolumeSizes();
  // Exactly 2^30 bytes: above the default GB limit, but only equal to the exact one, so the unit
  // drops to MB after the flag is set.
  EXPECT_STREQ(list.FormatVolumeSize(0, 't'), "1.00 GB");
  g_dwCfgVal1 |= CFG_EXACT_UNITS;
  list.BuildVolumeList();
  list.RefreshVolumeSizes();
  EXPECT_STREQ(list.FormatVolumeSize(0, 't'), "1024.00 MB");
  EXPECT_STREQ(list.FormatVolumeSize(5, 't'), "");  // out of range: empty, no read
}

// One Windows version and lookup result with the calls they must lead to. An empty fromSystemDir
// means that no lookup is made.
struct PlatformCase {
  PlatformVersion version;
  FreeSpaceExLookup lookup;
  bool asked;   // the network question comes
  bool usesEx;  // the 64-bit call
  std::optional<bool> fromSystemDir;
  int fatal;
};

TEST_F(VolumeListTest, PlatformsAndTheNetworkQuestion) {
  // The question comes only where the system is not NT and the 64-bit call is unavailable. Build
  // 950 does not even look for it, build 1111 looks in the system directory, and NT looks without
  // it. NT with a missing call quietly uses the old one.
  const PlatformCase cases[] = {
      {{false, 950}, FreeSpaceExLookup::kFound, true, false, std::nullopt, 0},  // Win95 gold
      {{false, 1111}, FreeSpaceExLookup::kFound, false, true, true, 0},         // OSR2
      {{false, 1111}, FreeSpaceExLookup::kMissing, true, false, true, 0},
      {{false, 1111}, FreeSpaceExLookup::kNoLibrary, true, false, true, 1},
      {{true, 7601}, FreeSpaceExLookup::kFound, false, true, false, 0},  // NT
      {{true, 1381}, FreeSpaceExLookup::kMissing, false, false, false, 0},
  };
  for (const PlatformCase& c : cases) {
    FakeSystem s;
    s.version = c.version;
    s.lookup = c.lookup;
    FakeDrive net = Fixed(5);
    net.type = kDriveRemote;
    s.drives['N'] = net;
    CVolumeList l;
    l.SetSystem(&s);
    g_dwDrives = 1u << ('N' - 'A');
    // The earlier cases leave CFG_NETWORK_ASKED behind, which would suppress the question in this
    // one.
    g_dwCfgVal1 = 0;
    l.BuildVolumeList();
    l.RefreshVolumeSizes();
    SCOPED_TRACE(testing::Message() << c.version.isNT << " " << c.version.build);
    EXPECT_EQ(s.questions, c.asked ? 1 : 0);
    EXPECT_EQ(s.fatal, c.fatal);
    EXPECT_EQ(s.lookupFromSystemDir, c.fromSystemDir);
    EXPECT_EQ(s.exCalls > 0, c.usesEx);
    EXPECT_EQ(s.oldCalls > 0, !c.usesEx);
    // 2^30 is a multiple of the 4096-byte cluster, so the old call loses nothing.
    EXPECT_EQ(l.m_pEntries[0].dTotal, 1 << 30);  // both calls give the same figures
    EXPECT_EQ(l.m_bIsNT, c.version.isNT);
    EXPECT_EQ(l.m_nCount, 1);  // the answer acts at the next start
  }

  // No: asked once, never again. Yes: network drives off from the next start.
  FakeSystem s;
  s.version = {false, 950};
  FakeDrive net = Fixed(5);
  net.type = kDriveRemote;
  s.drives['N'] = net;
  list.SetSystem(&s);
  g_dwDrives = 1u << ('N' - 'A');
  g_dwCfgVal1 = 0;
  list.BuildVolumeList();
  EXPECT_EQ(g_dwCfgVal1, static_cast<std::uint32_t>(CFG_NETWORK_ASKED));
  list.BuildVolumeList();
  EXPECT_EQ(s.questions, 1);
  // Forgets the first answer so that the question comes again, this time answered with yes.
  g_dwCfgVal1 = 0;
  s.answerYes = true;
  list.BuildVolumeList();
  // Yes stores only the ignore flag, without CFG_NETWORK_ASKED. The next build stands for the next
  // start and drops N:.
  EXPECT_EQ(g_dwCfgVal1, static_cast<std::uint32_t>(CFG_IGNORE_NETWORK));
  list.BuildVolumeList();
  EXPECT_EQ(list.m_nCount, 0);
}

}  // namespace

// Defined outside the unnamed namespace so that other code linked into the test can find it. It
// has no drives, and the tests here replace it through SetSystem before they build a list.
IVolumeSystem& DefaultVolumeSystem() {
  static FakeSystem unused;
  return unused;
}
