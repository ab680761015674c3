#pragma once
// The reporter's settings in force: one set of process-wide globals, loaded
// and saved by LoadSaveSettings (settings/Settings.h). Every value starts at 0
// before the first load.
#include <cstdint>

extern std::int32_t g_nRev;        // layout revision of the stored settings (6)
extern std::int32_t g_nInterval;   // poll interval, seconds, 1..180
extern std::uint32_t g_dwDrives;   // bit n set: letter 'A' + n is watched
extern std::int32_t g_nWinPosX;    // main window's left edge; kCentreWindow = centre it
extern std::int32_t g_nWinPosY;    // main window's top edge
extern std::uint32_t g_dwCfgVal1;  // option word, CfgFlags

// The option bits of g_dwCfgVal1. Bits not named here are kept as read.
enum CfgFlags : std::uint32_t {
  CFG_WINDOW_MODE_MASK = 0x3,  // WindowMode in bits 0-1
  CFG_EXACT_UNITS = 0x4,
  CFG_SWAP_FILE_SIZE = 0x8,
  CFG_PIE_FREE_SLICE = 0x10,
  CFG_DUPES_INCLUDE_WINDOWS = 0x20,
  CFG_DELETE_DIRECT = 0x40,
  CFG_EAGER_JUNK_SEARCH = 0x80,
  CFG_KEEP_SUBST = 0x100,
  CFG_KEEP_UPPER_NAMES = 0x200,
  CFG_IGNORE_NETWORK = 0x400,
  CFG_NETWORK_ASKED = 0x800,
  CFG_DETECT_CD = 0x1000,
  CFG_COLOR_WARNED = 0x2000,
  CFG_NO_NORTON = 0x4000,
};

// Where the main window shows (bits 0-1 of g_dwCfgVal1). A stored 3 is kept:
// the window then has neither a tray icon nor a taskbar button.
enum WindowMode : std::uint32_t {
  SHOW_TASKBAR_ONLY = 0,
  SHOW_TRAY_ONLY = 1,
  SHOW_TASKBAR_AND_TRAY = 2,
};

inline std::uint32_t CurrentWindowMode() { return g_dwCfgVal1 & CFG_WINDOW_MODE_MASK; }

constexpr std::int32_t kSettingsRevision = 6;
constexpr std::int32_t kCentreWindow = 6000;    // g_nWinPosX: centre the main window
constexpr std::uint32_t kDefaultCfgVal1 = 320;  // CFG_KEEP_SUBST | CFG_DELETE_DIRECT
constexpr std::int32_t kDefaultInterval = 2;
constexpr std::uint32_t kDefaultDrives = 0xFFFFFFFC;
constexpr std::int32_t kMinInterval = 1;
constexpr std::int32_t kMaxInterval = 180;
