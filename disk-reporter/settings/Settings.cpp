#include "disk-reporter/settings/Settings.h"

#include <windows.h>

#include <algorithm>

namespace {

// A stored value counts only when it is a REG_DWORD of exactly 4 bytes.
bool ReadDword(HKEY key, const char* name, std::uint32_t* out) {
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof(value);
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
      ERROR_SUCCESS)
    return false;
  if (type != REG_DWORD || size != sizeof(value)) return false;
  *out = value;
  return true;
}

void WriteDword(HKEY key, const char* name, std::uint32_t value) {
  DWORD v = value;
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v));
}

bool IntervalInRange(std::int32_t v) { return v >= kMinInterval && v <= kMaxInterval; }

// What a first start puts in memory; used when the key cannot be opened.
void UseDefaults(std::int32_t interval, std::uint32_t drives) {
  g_nRev = kSettingsRevision;
  g_nInterval = IntervalInRange(interval) ? interval : kDefaultInterval;
  g_dwDrives = drives;
  g_nWinPosX = kCentreWindow;
  g_dwCfgVal1 = kDefaultCfgVal1;
}

}  // namespace

void LoadSaveSettings(std::int32_t interval, std::uint32_t drives, std::int32_t save) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  char keyClass[] = "DWORD";
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, keyClass, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS) {
    if (save != 1) UseDefaults(interval, drives);
    return;
  }
  const bool created = disposition == REG_CREATED_NEW_KEY;
  // Defaults replace the values in force only when reading: a first start or
  // another revision. A save that finds the key gone (deleted while the
  // program ran) writes the values in force as they are.
  bool fresh = created && save != 1;

  if (!created && save != 1) {
    std::uint32_t v = 0;
    g_nRev = ReadDword(key, "Rev", &v) ? static_cast<std::int32_t>(v) : kSettingsRevision;
    if (g_nRev == kSettingsRevision) {
      // An interval outside 1..180 would give a busy or overflowing poll
      // timer: it is taken to the nearest end of the range (and so shown and
      // stored).
      g_nInterval = ReadDword(key, "Interval", &v)
                        ? std::clamp(static_cast<std::int32_t>(v), kMinInterval, kMaxInterval)
                        : interval;
      g_dwDrives = ReadDword(key, "Drives", &v) ? v : drives;
      g_nWinPosX = ReadDword(key, "WinPosX", &v) ? static_cast<std::int32_t>(v) : kCentreWindow;
      if (ReadDword(key, "WinPosY", &v)) g_nWinPosY = static_cast<std::int32_t>(v);
      g_dwCfgVal1 = ReadDword(key, "CfgVal1", &v) ? v : kDefaultCfgVal1;
      RegCloseKey(key);
      return;
    }
    // Settings of another revision are replaced by defaults.
    g_dwCfgVal1 = kDefaultCfgVal1;
    fresh = true;
  }

  g_nRev = kSettingsRevision;
  g_nInterval = interval;
  g_dwDrives = drives;
  WriteDword(key, "Rev", static_cast<std::uint32_t>(g_nRev));
  WriteDword(key, "Interval", static_cast<std::uint32_t>(g_nInterval));
  WriteDword(key, "Drives", g_dwDrives);
  WriteDword(key, "WinPosX", static_cast<std::uint32_t>(g_nWinPosX));
  WriteDword(key, "WinPosY", static_cast<std::uint32_t>(g_nWinPosY));
  if (fresh) g_dwCfgVal1 = kDefaultCfgVal1;
  WriteDword(key, "CfgVal1", g_dwCfgVal1);
  // Only fresh defaults centre the window. A plain save keeps the position in
  // memory, so a later save (closing while hidden) cannot lose the stored one.
  if (fresh) g_nWinPosX = kCentreWindow;
  RegCloseKey(key);
}
