/*
 * Compares the settings at program start with those now in force and decides on the icon and the
 * restart notice. TakeStartSettings cuts both sides down to the same masked fields, so a change in
 * another option bit has no effect.
 */
#include "disk-reporter/mainwnd/SettingsFollowUp.h"

#include "disk-reporter/settings/SettingsGlobals.h"

namespace {

bool HasIcon(std::uint32_t mode) { return mode == SHOW_TRAY_ONLY || mode == SHOW_TASKBAR_AND_TRAY; }

}  // namespace

StartSettings TakeStartSettings(std::uint32_t cfgVal1, std::uint32_t drives) {
  return {cfgVal1 & CFG_WINDOW_MODE_MASK, cfgVal1 & CFG_KEEP_SUBST, drives,
          cfgVal1 & CFG_DETECT_CD};
}

SettingsFollowUp DecideSettingsFollowUp(const StartSettings& start, std::uint32_t cfgVal1,
                                        std::uint32_t drives) {
  const StartSettings now = TakeStartSettings(cfgVal1, drives);
  SettingsFollowUp f;
  if (now.mode != start.mode) {
    if (!HasIcon(start.mode) && HasIcon(now.mode)) f.icon = TrayIconChange::kAdd;
    if (HasIcon(start.mode) && !HasIcon(now.mode)) f.icon = TrayIconChange::kDelete;
    // From mode 0 to 2 only the icon is added; from 2 to 0 it is deleted and the notice is also
    // due.
    f.restartMessage = !(start.mode == SHOW_TASKBAR_ONLY && now.mode == SHOW_TASKBAR_AND_TRAY);
  }
  // This can only raise the notice, never withdraw one the mode change asked for.
  if (now.keepSubst != start.keepSubst || now.detectCd != start.detectCd ||
      now.drives != start.drives)
    f.restartMessage = true;
  return f;
}
