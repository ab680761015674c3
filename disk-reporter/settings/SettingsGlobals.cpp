/*
 * Defines the one shared copy of each setting, zero until loaded.
 */
#include "disk-reporter/settings/SettingsGlobals.h"

std::int32_t g_nRev = 0;
std::int32_t g_nInterval = 0;
std::uint32_t g_dwDrives = 0;
std::int32_t g_nWinPosX = 0;
std::int32_t g_nWinPosY = 0;
std::uint32_t g_dwCfgVal1 = 0;
