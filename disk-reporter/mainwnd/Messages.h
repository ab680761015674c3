#pragma once
// Private window messages of the reporter.
#include <windows.h>

// To the open Disk Analysis window: a removable, remote or CD medium came or
// went. Sent synchronously, wParam 0, lParam 0.
constexpr UINT WM_VOLUME_CHANGED = WM_APP + 111;

// From the notification-area icon (id in wParam, the mouse message in
// lParam). 103 is the number the icon has always used; the system defines
// no message there.
constexpr UINT WM_TRAY_NOTIFY = 103;
