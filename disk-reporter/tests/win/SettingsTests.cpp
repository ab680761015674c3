/*
 * Exercises LoadSaveSettings on the live registry: a test writes raw values or none, calls it,
 * then compares the g_ globals with what the key holds. A third argument of 0 loads, creating or
 * replacing the store where needed, and 1 saves the interval and drives passed in together with
 * the position and option globals. The registry key and the globals are shared state that outlives
 * a test, so the fixture clears both before each one. The helpers look at type and size as well as
 * value, because a mistyped value has to count as missing.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "disk-reporter/settings/Settings.h"

// Against the real registry of the test prefix.
namespace {

struct Stored {
  DWORD type;
  std::vector<BYTE> data;
};

void DeleteSettingsKey() { RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey); }

// An absent key, an absent value and one longer than the 64-byte buffer all give nullopt, since
// any result but ERROR_SUCCESS is refused.
std::optional<Stored> ReadValue(const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  BYTE buf[64];
  DWORD type = 0, size = sizeof buf;
  LONG r = RegQueryValueExA(key, name, nullptr, &type, buf, &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) return std::nullopt;
  return Stored{type, std::vector<BYTE>(buf, buf + size)};
}

std::optional<DWORD> ReadDword(const char* name) {
  auto v = ReadValue(name);
  if (!v || v->type != REG_DWORD || v->data.size() != 4) return std::nullopt;
  DWORD d;
  memcpy(&d, v->data.data(), 4);
  return d;
}

// RegCreateKeyExA opens the key if it already exists, so successive calls fill one store. The
// assertions leave only this helper when they fail; the calling test runs on.
void Put(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size),
            ERROR_SUCCESS);
  RegCloseKey(key);
}
void PutDword(const char* name, DWORD v) { Put(name, REG_DWORD, &v, 4); }

// The six values of a complete store.
void PutAll(DWORD rev, DWORD interval, DWORD drives, DWORD x, DWORD y, DWORD cfg) {
  PutDword("Rev", rev);
  PutDword("Interval", interval);
  PutDword("Drives", drives);
  PutDword("WinPosX", x);
  PutDword("WinPosY", y);
  PutDword("CfgVal1", cfg);
}

// Puts the globals in the state of a new process: a later 320 or 97 in them can then only have
// come from LoadSaveSettings.
void ResetGlobals() {
  g_nRev = g_nInterval = g_nWinPosX = g_nWinPosY = 0;
  g_dwDrives = g_dwCfgVal1 = 0;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteSettingsKey();
    ResetGlobals();
  }
  void TearDown() override { DeleteSettingsKey(); }
};

TEST_F(SettingsTest, FirstStartCreatesTheKeyWithSixDwords) {
  LoadSaveSettings(2, 0xFFFFFFFC, 0);
  const std::pair<const char*, DWORD> expected[] = {
      {"Rev", 6},     {"Interval", 2}, {"Drives", 0xFFFFFFFC},
      {"WinPosX", 0}, {"WinPosY", 0},  {"CfgVal1", 320}};
  for (const auto& [name, value] : expected) {
    auto v = ReadValue(name);
    ASSERT_TRUE(v) << name;
    EXPECT_EQ(v->type, static_cast<DWORD>(REG_DWORD)) << name;
    EXPECT_EQ(ReadDword(name), value) << name;
  }
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  // The key's class string and value count are read together, so a seventh value or a different
  // class fails the test.
  char cls[16] = {};
  DWORD clsLen = sizeof cls, values = 0;
  RegQueryInfoKeyA(key, cls, &clsLen, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                   nullptr, nullptr);
  RegCloseKey(key);
  EXPECT_EQ(values, 6u);
  EXPECT_STREQ(cls, "DWORD");
  EXPECT_EQ(g_nWinPosX, kCentreWindow);  // first start: centred
  EXPECT_EQ(g_dwCfgVal1, 320u);
  EXPECT_EQ(g_nInterval, 2);
}

TEST_F(SettingsTest, RoundTripOfEveryValue) {
  LoadSaveSettings(2, 0xFFFFFFFC, 0);  // first start
  // A negative coordinate is stored as an unsigned DWORD, here 0xFFFFFFD8, and has to come back as
  // -40.
  g_nWinPosX = -40;                    // a window on a monitor left of the primary
  g_nWinPosY = 700;
  g_dwCfgVal1 = 0xABCD7FF3;  // window mode 3, every option and unknown bits
  LoadSaveSettings(97, 0x00FF00F0, 1);
  EXPECT_EQ(g_nWinPosX, -40);  // a plain save keeps the position in force

  ResetGlobals();
  LoadSaveSettings(2, 0xFFFFFFFC, 0);
  EXPECT_EQ(g_nRev, 6);
  EXPECT_EQ(g_nInterval, 97);
  EXPECT_EQ(g_dwDrives, 0x00FF00F0u);
  EXPECT_EQ(g_nWinPosX, -40);
  EXPECT_EQ(g_nWinPosY, 700);
  EXPECT_EQ(g_dwCfgVal1, 0xABCD7FF3u);
  EXPECT_EQ(CurrentWindowMode(), 3u);
}

TEST_F(SettingsTest, StoredStates) {
  // No "Rev": read as revision 6, nothing written.
  PutDword("Interval", 30);
  PutDword("WinPosX", 100);
  PutDword("WinPosY", 200);
  LoadSaveSettings(2, 0xFFFFFFFC, 0);
  EXPECT_EQ(g_nInterval, 30);
  EXPECT_EQ(g_dwDrives, 0xFFFFFFFCu);  // missing: the caller's value
  EXPECT_EQ(g_nWinPosX, 100);
  EXPECT_EQ(g_dwCfgVal1, 320u);
  EXPECT_FALSE(ReadValue("Rev"));
  EXPECT_FALSE(ReadValue("CfgVal1"));

  // "WinPosX" missing: centred. "WinPosY" missing: kept as in memory.
  DeleteSettingsKey();
  PutAll(6, 5, 0x10, 0, 0, 0x1000);
  HKEY key;
  RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key);
  RegDeleteValueA(key, "WinPosX");
  RegDeleteValueA(key, "WinPosY");
  RegCloseKey(key);
  // Nonzero and unlike the stored 0, so the 321 expected below shows that a missing WinPosY leaves
  // the global alone, whereas a missing WinPosX overwrites its global.
  g_nWinPosY = 321;
  LoadSaveSettings(2, 0xFFFFFFFC, 0);
  EXPECT_EQ(g_nWinPosX, kCentreWindow);
  EXPECT_EQ(g_nWinPosY, 321);
  EXPECT_EQ(g_dwCfgVal1, 0x1000u);

  // Another revision: replaced by defaults, positions in memory written.
  DeleteSettingsKey();
  PutAll(5, 77, 0x3C, 10, 20, 0x4004);
  // With the globals at zero, the rewritten store must show 0 and 0 for the position instead of
  // the old 10 and 20.
  ResetGlobals();
  LoadSaveSettings(2, 0xFFFFFFFC, 0);
  EXPECT_EQ(ReadDword("Rev"), 6u);
  EXPECT_EQ(ReadDword("Interval"), 2u);
  EXPECT_EQ(ReadDword("Drives"), 0xFFFFFFFCu);
  EXPECT_EQ(ReadDword("WinPosX"), 0u);
  EXPECT_EQ(ReadDword("WinPosY"), 0u);
  EXPECT_EQ(ReadDword("CfgVal1"), 320u);
  EXPECT_EQ(g_nWinPosX, kCentreWindow);
  EXPECT_EQ(g_dwCfgVal1, 320u);
}

TEST_F(SettingsTest, ValuesOfTheWrongSizeOrTypeCountAsMissing) {
  const WORD two = 0x1234;
  const unsigned long long eight = 0x1122334455667788ull;
  const char text[4] = {'1', '2', '3', '\0'};
  const DWORD four = 0x2004;
  // The first two rows have a wrong size; the last three have four bytes under a type other than
  // REG_DWORD.
  struct Case {
    DWORD type;
    const void* data;
    DWORD size;
  } cases[] = {{REG_DWORD, &two, 2},
               {REG_BINARY, &eight, 8},
               {REG_SZ, text, 4},
               {REG_BINARY, &four, 4},
               {REG_DWORD_BIG_ENDIAN, &four, 4}};
  for (const Case& c : cases) {
    DeleteSettingsKey();
    PutAll(6, 9, 0x30, 1, 2, 0);
    // Both values start out valid and are then overwritten, so falling back to 320 and to the
    // caller's 2 is due to the bad type or size alone.
    Put("CfgVal1", c.type, c.data, c.size);
    Put("Interval", c.type, c.data, c.size);
    LoadSaveSettings(2, 0xFFFFFFFC, 0);
    EXPECT_EQ(g_dwCfgVal1, 320u) << "type " << c.type << " size " << c.size;
    EXPECT_EQ(g_nInterval, 2) << "type " << c.type << " size " << c.size;
  }
}

TEST_F(SettingsTest, IntervalOutsideOneTo180IsClamped) {
  // The stored DWORD is judged as a signed number: 0xFFFFFFFF is -1 and rises to 1, while 4000000
  // falls to 180.
  const struct {
    DWORD stored;
    int used;
  } cases[] = {{0, 1}, {1, 1}, {180, 180}, {181, 180}, {4000000, 180}, {0xFFFFFFFF, 1}};
  for (const auto& c : cases) {
    DeleteSettingsKey();
    PutAll(6, c.stored, 0x4, 0, 0, 320);
    LoadSaveSettings(2, 0xFFFFFFFC, 0);
    EXPECT_EQ(g_nInterval, c.used) << c.stored;
  }
}

TEST_F(SettingsTest, SaveThenCloseWhileHiddenKeepsTheStoredPosition) {
  PutAll(6, 2, 0xFFFFFFFC, 150, 250, 320);
  // The position passes through the globals: the load puts 150 and 250 there, and the later saves
  // write them back unchanged.
  LoadSaveSettings(2, 0xFFFFFFFC, 0);            // start-up
  LoadSaveSettings(2, 0xFFFFFFFC, 0);            // the Settings window opens
  LoadSaveSettings(g_nInterval, g_dwDrives, 1);  // ... and closes
  // The main window closes while hidden: it stores no position, only saves.
  LoadSaveSettings(g_nInterval, g_dwDrives, 1);
  EXPECT_EQ(ReadDword("WinPosX"), 150u);
  EXPECT_EQ(ReadDword("WinPosY"), 250u);
}

TEST_F(SettingsTest, ASaveAfterTheKeyWasDeletedWritesTheValuesInForce) {
  LoadSaveSettings(2, 0xFFFFFFFC, 0);  // start-up
  g_nWinPosX = 300;
  g_nWinPosY = 310;
  g_dwCfgVal1 = CFG_DETECT_CD | CFG_COLOR_WARNED | SHOW_TRAY_ONLY;
  DeleteSettingsKey();  // by another program while this one runs
  // A save with no key present must create it from the arguments and globals, not fall into the
  // first-start defaults that a load would write.
  LoadSaveSettings(45, 0x1C, 1);
  EXPECT_EQ(ReadDword("Rev"), 6u);
  EXPECT_EQ(ReadDword("Interval"), 45u);
  EXPECT_EQ(ReadDword("Drives"), 0x1Cu);
  EXPECT_EQ(ReadDword("WinPosX"), 300u);
  EXPECT_EQ(ReadDword("WinPosY"), 310u);
  EXPECT_EQ(ReadDword("CfgVal1"), static_cast<DWORD>(CFG_DETECT_CD | CFG_COLOR_WARNED | 1));
  EXPECT_EQ(g_dwCfgVal1, static_cast<std::uint32_t>(CFG_DETECT_CD | CFG_COLOR_WARNED | 1));
  EXPECT_EQ(g_nWinPosX, 300);
}

}  // namespace
