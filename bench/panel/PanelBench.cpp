// Times the panel's refresh (measuring 8 drives and the memory, formatting
// the drive line, marking alarms, laying out the labels and bars, sizing the
// panel) against the bare system calls it makes: GetDiskFreeSpaceExA for
// each drive and GlobalMemoryStatusEx. Both run in turns; the best round of
// each counts.
//   panel_bench [--quick]   (quick: fewer rounds)
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/vcl/Forms.h"
#include "tray-panel/ui/Form1.h"

namespace {

const char* const kDrives = "MNOPRSTU";

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

volatile unsigned long long g_sink = 0;

void BareCalls() {
  char root[] = "?:\\";
  for (const char* d = kDrives; *d; ++d) {
    root[0] = *d;
    ULARGE_INTEGER a, t, f;
    if (GetDiskFreeSpaceExA(root, &a, &t, &f)) g_sink = g_sink + f.QuadPart;
  }
  MEMORYSTATUSEX m{};
  m.dwLength = sizeof m;
  GlobalMemoryStatusEx(&m);
  g_sink = g_sink + m.ullAvailPhys;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int rounds = quick ? 5 : 20, perRound = quick ? 50 : 200;

  // The panel reads its drives from its settings.
  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Talvex\\LumibarFree", 0, nullptr, 0, KEY_WRITE,
                  nullptr, &key, nullptr);
  RegSetValueExA(key, "Drives", 0, REG_SZ, reinterpret_cast<const BYTE*>(kDrives),
                 static_cast<DWORD>(std::strlen(kDrives) + 1));
  RegCloseKey(key);

  vcl::TApplication app;
  auto* panel = new lumibar::TForm1(nullptr);
  panel->DoCreate();
  panel->Timer1->SetEnabled(false);
  panel->Timer2->SetEnabled(false);
  if (panel->DriveCount != 8 || panel->TotalDiskMb <= 0) {
    std::printf("MISMATCH: %d drives, %lld MB in all\n", panel->DriveCount,
                static_cast<long long>(panel->TotalDiskMb));
    return 1;
  }

  double bestBare = 1e9, bestRefresh = 1e9;
  for (int r = 0; r < rounds; ++r) {
    double t0 = Now();
    for (int i = 0; i < perRound; ++i) BareCalls();
    double t1 = Now();
    for (int i = 0; i < perRound; ++i) panel->RefreshPanel();
    double t2 = Now();
    bestBare = std::min(bestBare, (t1 - t0) / perRound);
    bestRefresh = std::min(bestRefresh, (t2 - t1) / perRound);
  }
  std::printf("drive line: %s | memory: %s%s\n", panel->Label1->Caption().c_str(),
              panel->MemoryText.c_str(), quick ? " [quick]" : "");
  std::printf(
      "bare calls (8 drives + memory): %.1f us, refresh: %.1f us (best of %d rounds of %d)\n",
      bestBare * 1e6, bestRefresh * 1e6, rounds, perRound);
  std::printf("refresh / bare calls: %.2f (target at most 1.5)\n", bestRefresh / bestBare);
  delete panel;
  return 0;
}
