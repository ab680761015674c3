#pragma once
// What follows a closed Settings window: the notification-area icon added or
// deleted for a changed window mode, and whether the user is told that the
// rest takes effect at the next start. Every change is measured against the
// values in force when the main window started, not the last visit's.
#include <cstdint>

struct StartSettings {
  std::uint32_t mode = 0;        // WindowMode
  std::uint32_t keepSubst = 0;   // g_dwCfgVal1 & CFG_KEEP_SUBST
  std::uint32_t drives = 0;      // g_dwDrives
  std::uint32_t detectCd = 0;    // g_dwCfgVal1 & CFG_DETECT_CD
};

enum class TrayIconChange { kNone, kAdd, kDelete };

struct SettingsFollowUp {
  TrayIconChange icon = TrayIconChange::kNone;
  bool restartMessage = false;
};

// The start values of the settings word and drive mask now in force.
StartSettings TakeStartSettings(std::uint32_t cfgVal1, std::uint32_t drives);

// The follow-up for the settings now in force (`cfgVal1`, `drives`).
// The icon follows only a change away from the start mode: it is added when
// the start mode had none and the new one has one, deleted the other way.
// The taskbar button cannot change while the window lives, so every change
// of mode but taskbar-only to taskbar-and-icon asks for a restart. A stored
// start mode 3 (no icon, no button) counts as having neither.
SettingsFollowUp DecideSettingsFollowUp(const StartSettings& start, std::uint32_t cfgVal1,
                                        std::uint32_t drives);
