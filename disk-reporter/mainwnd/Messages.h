#pragma once
// Private window messages of the reporter. Numbers sit above WM_APP, out of
// the system's reserved range.
#include <windows.h>

// To the open Disk Analysis window: a removable, remote or CD medium came or
// went. Sent synchronously, wParam 0, lParam 0.
constexpr UINT WM_VOLUME_CHANGED = WM_APP + 111;
