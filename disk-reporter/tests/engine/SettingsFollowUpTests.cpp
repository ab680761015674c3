/*
 * Checks what has to happen after the settings are changed: whether a tray icon is added or
 * deleted and whether a restart message is due. TakeStartSettings captures the configuration word
 * and drive mask once, and DecideSettingsFollowUp compares that snapshot with the current values.
 * The snapshot is never updated between visits, so each decision is relative to the program's
 * start and not to the previous visit.
 */
#include <gtest/gtest.h>

#include "disk-reporter/mainwnd/SettingsFollowUp.h"
#include "disk-reporter/settings/SettingsGlobals.h"

namespace {

constexpr TrayIconChange kNone = TrayIconChange::kNone, kAdd = TrayIconChange::kAdd,
                         kDel = TrayIconChange::kDelete;
// Bit 0 stands for A:, so 0xFC is C: to H:.
constexpr std::uint32_t kDrives = 0xFC;
constexpr std::uint32_t kOther = CFG_EXACT_UNITS | CFG_DELETE_DIRECT;  // no restart needed

// Modes 1 and 2 have a tray icon, 0 and 3 have none, and the icon action follows from that
// difference alone. A changed mode brings the message except for 0 -> 2, where the taskbar button
// stays and only the icon is new.
TEST(SettingsFollowUp, EveryPairOfStartAndNewWindowMode) {
  struct Case {
    std::uint32_t start, now;
    TrayIconChange icon;
    bool message;
  } cases[] = {
      {0, 1, kAdd, true},  {0, 2, kAdd, false}, {1, 0, kDel, true},  {1, 2, kNone, true},
      {2, 0, kDel, true},  {2, 1, kNone, true}, {0, 0, kNone, false}, {1, 1, kNone, false},
      {2, 2, kNone, false},
      // A stored 3 has neither icon nor button.
      {3, 0, kNone, true}, {3, 1, kAdd, true},  {3, 2, kAdd, true},  {3, 3, kNone, false},
      {1, 3, kDel, true},  {0, 3, kNone, true},
  };
  for (const auto& c : cases) {
    const StartSettings start = TakeStartSettings(c.start | CFG_KEEP_SUBST, kDrives);
    // CFG_KEEP_SUBST is set on both sides so that it causes no difference. The kOther bits are set
    // only on the new side and must not bring a message.
    const SettingsFollowUp f = DecideSettingsFollowUp(start, c.now | CFG_KEEP_SUBST | kOther, kDrives);
    EXPECT_EQ(f.icon, c.icon) << c.start << " -> " << c.now;
    EXPECT_EQ(f.restartMessage, c.message) << c.start << " -> " << c.now;
  }
}

TEST(SettingsFollowUp, DrivesSubstAndCdDetectionAskForARestart) {
  const StartSettings start = TakeStartSettings(CFG_KEEP_SUBST | std::uint32_t{SHOW_TASKBAR_ONLY}, kDrives);
  // The snapshot holds the masked bit itself, not 0 or 1.
  EXPECT_EQ(start.keepSubst, CFG_KEEP_SUBST);
  EXPECT_EQ(start.detectCd, 0u);
  // The start mode is 0, so the first five rows leave the mode alone and isolate one cause each.
  // The mask with 0x100 gains I:, and the one with 0x4 flipped loses C:.
  struct Case {
    std::uint32_t cfg, drives;
    bool message;
  } cases[] = {
      {CFG_KEEP_SUBST, kDrives, false},
      {CFG_KEEP_SUBST | kOther, kDrives, false},
      {CFG_KEEP_SUBST, kDrives | 0x100, true},
      {0, kDrives, true},
      {CFG_KEEP_SUBST | CFG_DETECT_CD, kDrives, true},
      // 0 -> 2 alone needs none, but a drive change still does.
      {CFG_KEEP_SUBST | std::uint32_t{SHOW_TASKBAR_AND_TRAY}, kDrives ^ 0x4, true},
  };
  for (const auto& c : cases) {
    const SettingsFollowUp f = DecideSettingsFollowUp(start, c.cfg, c.drives);
    EXPECT_EQ(f.restartMessage, c.message) << std::hex << c.cfg << " " << c.drives;
  }
}

TEST(SettingsFollowUp, ASecondVisitIsComparedWithTheStartValues) {
  const StartSettings start = TakeStartSettings(SHOW_TASKBAR_ONLY, kDrives);
  // First visit 0 -> 1: icon added, message. Second visit back to 0: the
  // start mode again, so the icon stays and nothing is said.
  SettingsFollowUp first = DecideSettingsFollowUp(start, SHOW_TRAY_ONLY, kDrives);
  EXPECT_EQ(first.icon, kAdd);
  EXPECT_TRUE(first.restartMessage);
  // Comparing with the first visit's mode instead would give 1 -> 0 here, which deletes the icon
  // and asks for a restart.
  SettingsFollowUp second = DecideSettingsFollowUp(start, SHOW_TASKBAR_ONLY, kDrives);
  EXPECT_EQ(second.icon, kNone);
  EXPECT_FALSE(second.restartMessage);
  // A difference that remains is told after every visit.
  EXPECT_TRUE(DecideSettingsFollowUp(start, SHOW_TRAY_ONLY, kDrives).restartMessage);
}

}  // namespace
