/*
 * Puts the settings key into a known state and opens the real main window from it. Store first,
 * then open: the window takes its drives, place and flags from the registry as it is created, and
 * reading a value back shows what it saved.
 */
#pragma once
// The reporter's stored settings and the real main window, for the tests
// that open it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "disk-reporter/mainwnd/CorvaniteDialog.h"
#include "disk-reporter/resources/resource.h"
#include "disk-reporter/settings/Settings.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "platform/win32/testing/WineTest.h"

// Deletes the whole key first, so nothing an earlier test saved survives. Negative positions are
// stored as their 32-bit pattern: -4000 becomes 0xFFFFF060.
inline void StoreSettings(std::uint32_t drives, std::uint32_t cfg, int x = 6000, int y = 0) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  const std::pair<const char*, DWORD> values[] = {{"Rev", 6},
                                                  {"Interval", 1},
                                                  {"Drives", drives},
                                                  {"WinPosX", static_cast<DWORD>(x)},
                                                  {"WinPosY", static_cast<DWORD>(y)},
                                                  {"CfgVal1", cfg}};
  for (const auto& [name, v] : values)
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
  RegCloseKey(key);
}

// A missing value, or one that is not a DWORD, reads as 0.
inline DWORD StoredDword(const char* name) {
  DWORD v = 0, size = 4;
  RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_DWORD, nullptr, &v, &size);
  return v;
}

inline constexpr std::uint32_t kFixtures = 0xF0;  // E: F: G: H:
inline constexpr std::uint32_t kCfg = CFG_KEEP_SUBST | CFG_DETECT_CD | CFG_COLOR_WARNED;

// The caller owns the dialog and destroys its window before letting it go.
inline std::unique_ptr<CCorvaniteDialog> OpenMainWindow() {
  auto dlg = std::make_unique<CCorvaniteDialog>();
  EXPECT_TRUE(dlg->Create(IDD_CORVANITE));
  wintest::PumpFor(50);
  return dlg;
}
