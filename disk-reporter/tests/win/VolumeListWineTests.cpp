#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/volumes/VolumeList.h"
#include "disk-reporter/volumes/Win32VolumeSystem.h"
#include "platform/win32/testing/WineTest.h"

// The real volume calls on the prefix's fixture drives (see CMakeLists.txt):
// E: fixed "DATA", F: CD "DISC", G: network "SHARE", H: floppy "FLOPPY", I:
// fixed with a 30-character label, all folders of the host file system.
namespace {

constexpr std::uint32_t kFixtureMask = 0xF0;  // E: F: G: H:

struct Independent {
  double total = 0, free = 0;
};
Independent ReadFree(const char* root) {
  ULARGE_INTEGER caller, total, free;
  Independent r;
  if (GetDiskFreeSpaceExA(root, &caller, &total, &free)) {
    r.total = static_cast<double>(total.QuadPart);
    r.free = static_cast<double>(free.QuadPart);
  }
  return r;
}

// The fixture folder behind a drive letter, as a path Wine takes directly.
std::string HostFolder(char letter) {
  const char* run = std::getenv("SUITE_TEST_RUN_DIR");
  if (!run) return {};
  std::string p = std::string("\\\\?\\unix") + run + "/drives/" + static_cast<char>(letter | 0x20);
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

class VolumeListWine : public ::testing::Test {
 protected:
  void SetUp() override {
    g_dwDrives = kFixtureMask;
    g_dwCfgVal1 = CFG_KEEP_SUBST | CFG_DETECT_CD;
  }
  CVolumeList list;
};

TEST_F(VolumeListWine, FixtureDrivesInLetterOrderWithTypesLabelsAndFigures) {
  // Wine keeps each label in the drive folder's .windows-label.
  char label[64] = {};
  ASSERT_TRUE(
      GetVolumeInformationA("F:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_STREQ(label, "DISC");
  EXPECT_NE(GetFileAttributesA("F:\\.windows-label"), INVALID_FILE_ATTRIBUTES);

  list.BuildVolumeList();
  Independent before = ReadFree("E:\\");
  list.RefreshVolumeSizes();
  Independent after = ReadFree("E:\\");
  ASSERT_EQ(list.m_nCount, 4);
  const struct {
    char letter;
    int type;
    const char* label;
  } expected[] = {{'E', kDriveFixed, "Data"},
                  {'F', kDriveCdRom, "Disc"},
                  {'G', kDriveRemote, "Share"},
                  {'H', kDriveRemovable, "Floppy"}};
  for (int i = 0; i < 4; ++i) {
    const VolumeEntry& e = list.m_pEntries[i];
    EXPECT_EQ(e.chLetter, expected[i].letter);
    EXPECT_EQ(e.nType, expected[i].type) << e.chLetter;
    EXPECT_STREQ(e.szLabel, expected[i].label);
    // Every fixture lives on the host file system behind C:'s neighbours.
    EXPECT_EQ(e.dTotal, after.total) << e.chLetter;
    EXPECT_GE(e.dFree, std::min(before.free, after.free)) << e.chLetter;
    EXPECT_LE(e.dFree, std::max(before.free, after.free)) << e.chLetter;
    EXPECT_EQ(e.dUsed, e.dTotal - e.dFree);
  }
  EXPECT_EQ(list.m_dTotalSum, 4 * after.total);
  EXPECT_TRUE(list.m_bMediaChanged);  // every medium appeared
  EXPECT_TRUE(list.m_bChanged);
  EXPECT_GE(list.m_nSwapBytes, 0);
  EXPECT_EQ(list.m_szSwap[0], ' ');
  EXPECT_EQ(std::string(list.m_szSwap).find('-'), std::string::npos);
}

TEST_F(VolumeListWine, CdLeftOutUnlessDetected) {
  g_dwCfgVal1 = CFG_KEEP_SUBST;
  list.BuildVolumeList();
  ASSERT_EQ(list.m_nCount, 3);
  EXPECT_EQ(list.m_pEntries[1].chLetter, 'G');
  // Wine 8 gives every folder drive a serial of its own (from its letter), so
  // substituted drives are shown by the platform-free tests only.
  g_dwCfgVal1 = CFG_DETECT_CD;
  list.BuildVolumeList();
  EXPECT_EQ(list.m_nCount, 4);
}

TEST_F(VolumeListWine, WritingAFileChangesTheUsedFigureAtTheNextPoll) {
  g_dwDrives = 1u << ('E' - 'A');
  list.BuildVolumeList();
  list.RefreshVolumeSizes();
  double usedBefore = list.m_pEntries[0].dUsed;
  std::string textBefore = list.FormatVolumeSize(0, 'u');

  ASSERT_TRUE(wintest::WriteFileOfSize("E:\\grow.bin", 96u << 20));
  Independent before = ReadFree("E:\\");
  list.RefreshVolumeSizes();
  Independent after = ReadFree("E:\\");
  DeleteFileA("E:\\grow.bin");
  const VolumeEntry& v = list.m_pEntries[0];
  EXPECT_GE(v.dFree, std::min(before.free, after.free));
  EXPECT_LE(v.dFree, std::max(before.free, after.free));
  EXPECT_NE(v.dUsed, usedBefore);
  EXPECT_NE(list.FormatVolumeSize(0, 'u'), textBefore);
}

TEST_F(VolumeListWine, FloppyWithoutMediumAndBack) {
  std::string folder = HostFolder('H');
  ASSERT_FALSE(folder.empty());
  g_dwDrives = 1u << ('H' - 'A');
  list.BuildVolumeList();
  list.RefreshVolumeSizes();
  ASSERT_EQ(list.m_nCount, 1);
  ASSERT_NE(list.m_pEntries[0].dTotal, 0);

  // Take the "medium" away: the folder behind H: disappears.
  ASSERT_TRUE(MoveFileA(folder.c_str(), (folder + "-out").c_str())) << GetLastError();
  list.RefreshVolumeSizes();
  const VolumeEntry& h = list.m_pEntries[0];
  EXPECT_TRUE(list.m_bMediaChanged);
  EXPECT_STREQ(h.szLabel, "No Disk");
  EXPECT_EQ(h.dTotal, 0);
  EXPECT_NE(h.dFree, 0);  // kept from the last read
  EXPECT_STREQ(list.FormatVolumeSize(0, 'f'), " ");
  EXPECT_EQ(list.m_dFreeSum, 0);
  list.RefreshVolumeSizes();
  EXPECT_FALSE(list.m_bMediaChanged);

  ASSERT_TRUE(MoveFileA((folder + "-out").c_str(), folder.c_str()));
  list.RefreshVolumeSizes();
  EXPECT_TRUE(list.m_bMediaChanged);
  EXPECT_STREQ(h.szLabel, "Floppy");
}

TEST_F(VolumeListWine, ALabelLongerThanTheEntryIsReadAndCut) {
  // I: carries an NTFS-length label: a 16-byte buffer would make the read fail.
  g_dwDrives = 1u << ('I' - 'A');
  list.BuildVolumeList();
  list.RefreshVolumeSizes();
  ASSERT_EQ(list.m_nCount, 1);
  EXPECT_STREQ(list.m_pEntries[0].szLabel, "Archiveofthearc");
}

// The Windows 9x way to the 64-bit call: kernel32.dll by its full path in the
// system folder, held while the call is in use.
TEST(Win32VolumeSystem, FindsTheExtendedCallInTheSystemFolderCopy) {
  Win32VolumeSystem sys;
  ASSERT_EQ(sys.FindFreeSpaceEx(true), FreeSpaceExLookup::kFound);
  ASSERT_EQ(sys.FindFreeSpaceEx(true), FreeSpaceExLookup::kFound);  // a second look holds one
  std::uint64_t total = 0, free = 0;
  ASSERT_TRUE(sys.FreeSpaceEx("E:\\", &total, &free));
  EXPECT_GT(total, 0u);
  EXPECT_LE(free, total);
  EXPECT_FALSE(sys.FreeSpaceEx("Q:\\", &total, &free));  // no such drive
}

}  // namespace
