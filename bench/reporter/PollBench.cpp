// reporter_poll [--quick]
// Times one poll of the main window (measure eight volumes, set the changed
// texts, repaint what was invalidated) and prints it as a ratio to the bare
// GetDiskFreeSpaceExA calls for the same eight volumes, both run here.
#include <windows.h>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstring>
#include <vector>

#include "disk-reporter/mainwnd/CorvaniteDialog.h"
#include "disk-reporter/resources/resource.h"
#include "disk-reporter/settings/Settings.h"
#include "disk-reporter/volumes/VolumeList.h"

CWinApp g_benchApp("reporter_poll");
CVolumeList g_VolumeList;

namespace {

constexpr char kLetters[] = "DEFGHIJK";

double Now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// Writes the settings the dialog should start from, so it has to run before the dialog is created.
// Drive letters become bits counted from A: D is bit 3 and K is bit 10, so the eight letters give
// the mask 0x7F8.
void StoreDrives() {
  DWORD mask = 0;
  for (const char* c = kLetters; *c; ++c) mask |= 1u << (*c - 'A');
  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  const std::pair<const char*, DWORD> values[] = {{"Rev", 6},       {"Interval", 180},
                                                  {"Drives", mask}, {"WinPosX", 6000},
                                                  {"WinPosY", 0},   {"CfgVal1", 320 | 0x2000}};
  for (const auto& [name, v] : values)
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
  RegCloseKey(key);
}

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

double BareCalls() {
  char root[] = "A:\\";
  ULARGE_INTEGER a, b, c;
  double t0 = Now();
  for (const char* l = kLetters; *l; ++l) {
    root[0] = *l;
    GetDiskFreeSpaceExA(root, &a, &b, &c);
  }
  return Now() - t0;
}

double OnePoll(CCorvaniteDialog& dlg) {
  double t0 = Now();
  dlg.PollTick();
  // Without RDW_INVALIDATE this paints only what the poll itself marked invalid. RDW_UPDATENOW
  // makes that painting happen before the call returns, so its cost falls inside the measured
  // time.
  RedrawWindow(dlg.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return Now() - t0;
}

// The mean without the slowest tenth (timer ticks, other processes).
double TrimmedMean(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // Drops the slowest tenth, rounded down: 1000 samples keep 900, 50 keep 45, and fewer than ten
  // keep them all. The list must not be empty, as the sum is divided by its size.
  v.resize(v.size() - v.size() / 10);
  double sum = 0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int rounds = quick ? 50 : 1000;
  StoreDrives();
  CCorvaniteDialog dlg;
  if (!dlg.Create(IDD_CORVANITE)) {
    std::printf("reporter_poll: the main window could not be created\n");
    return 1;
  }
  Pump();
  // The ratio only means something if the dialog polls as many volumes as BareCalls queries.
  if (g_VolumeList.m_nCount != 8) {
    std::printf("reporter_poll: %d volumes listed, 8 expected\n", g_VolumeList.m_nCount);
    return 1;
  }
  // An untimed poll first, so that work done only once does not count in round one.
  OnePoll(dlg);
  Pump();
  std::vector<double> bare, poll;
  int changed = 0;
  for (int i = 0; i < rounds; ++i) {
    bare.push_back(BareCalls());
    // Cleared before each poll, so the test below sees this round's changes alone.
    dlg.m_counters = {};
    poll.push_back(OnePoll(dlg));
    changed += dlg.m_counters.textsSet > 0 || dlg.m_counters.invalidations > 0;
    // Queued messages are handled between rounds, outside both timed spans.
    if (i % 16 == 0) Pump();
  }
  const double b = TrimmedMean(bare), p = TrimmedMean(poll);
  std::printf(
      "reporter_poll: %d rounds, 8 volumes; bare GetDiskFreeSpaceExA %.1f us, "
      "poll %.1f us; ratio %.2f (polls that changed something: %d)\n",
      rounds, b * 1e6, p * 1e6, p / b, changed);
  dlg.DestroyWindow();
  return 0;
}
