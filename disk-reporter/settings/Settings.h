#pragma once
// The one store of the reporter's settings: HKEY_CURRENT_USER
// "SOFTWARE\Corvanite", six REG_DWORD values.
#include <cstdint>

#include "disk-reporter/settings/SettingsGlobals.h"

// The registry key, under HKEY_CURRENT_USER.
constexpr const char* kSettingsKey = "SOFTWARE\\Corvanite";

// Reads the settings into the globals (save != 1), or writes them (save == 1).
// `interval` and `drives` are what g_nInterval and g_dwDrives become when their
// values are missing and when the settings are written. A read that finds no
// key or a stored revision other than 6 (re)writes the key with defaults and
// centres the window; a save always writes the values in force.
// A stored interval outside 1..180 is read as the nearest end of that range.
// When the key can be neither opened nor created the defaults are used and
// nothing is written.
void LoadSaveSettings(std::int32_t interval, std::uint32_t drives, std::int32_t save);
