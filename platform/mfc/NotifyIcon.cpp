#include "platform/mfc/NotifyIcon.h"

#include <algorithm>

namespace mfc {

ShellNotifyIconFn g_pfnShellNotifyIcon = &::Shell_NotifyIconA;

void FillNotifyIconData(NOTIFYICONDATAA& nid, HWND wnd, UINT id, UINT callbackMessage, HICON icon,
                        const char* tip, int tipLimit) {
  ZeroMemory(&nid, sizeof nid);
  nid.cbSize = NOTIFYICONDATAA_V1_SIZE;
  nid.hWnd = wnd;
  nid.uID = id;
  nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  nid.uCallbackMessage = callbackMessage;
  nid.hIcon = icon;
  // The first version's record holds 64 tip characters.
  const int limit = std::clamp(tipLimit, 1, 64);
  ::lstrcpynA(nid.szTip, tip ? tip : "", limit);
}

BOOL NotifyIcon(DWORD message, NOTIFYICONDATAA& nid) { return g_pfnShellNotifyIcon(message, &nid); }

UINT TaskbarCreatedMessage() {
  static const UINT message = ::RegisterWindowMessageA("TaskbarCreated");
  return message;
}

}  // namespace mfc
