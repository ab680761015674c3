#pragma once
// The shell's notification-area icons: the record of one icon in the size
// every shell takes (the first version's 88 bytes), its add and delete
// through a replaceable call (tests record the calls; a virtual display may
// have no notification area), and the message the shell broadcasts when its
// taskbar is made again (the icons must then be added again).
#include <windows.h>
#include <shellapi.h>

namespace mfc {

using ShellNotifyIconFn = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAA);
// The call every icon goes through; Shell_NotifyIconA unless a test replaced it.
extern ShellNotifyIconFn g_pfnShellNotifyIcon;

// Fills `nid` for an icon with a callback message, a picture and a tip (the
// tip cut to the record's 63 characters and `tipLimit` with the terminator).
void FillNotifyIconData(NOTIFYICONDATAA& nid, HWND wnd, UINT id, UINT callbackMessage, HICON icon,
                        const char* tip, int tipLimit = 64);
// NIM_ADD / NIM_DELETE / NIM_MODIFY of `nid` through g_pfnShellNotifyIcon.
BOOL NotifyIcon(DWORD message, NOTIFYICONDATAA& nid);
// The registered "TaskbarCreated" message.
UINT TaskbarCreatedMessage();

}  // namespace mfc
