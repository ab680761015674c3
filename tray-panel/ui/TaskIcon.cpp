/*
 * Keeps one notification-area icon in step with this object's fields. While the icon is active,
 * changing a field sends the shell a freshly filled record; clicks travel back as a window
 * message, through WndProc, to the event handlers. FActive follows the shell's answers, not the
 * caller's wishes.
 */
#include "tray-panel/ui/TaskIcon.h"

#include <cstring>

namespace lumibar {

TTaskIcon::ShellNotifyFn TTaskIcon::ShellNotify = &Shell_NotifyIconA;

TTaskIcon::TTaskIcon(vcl::TComponent* owner, vcl::TWinControl* parent)
    : vcl::TWinControl(owner, parent) {
  SetBounds(88, 40, 17, 17);
  // The window must exist before an add, because the record names it as the receiver of the
  // shell's messages.
  CreateHandle(nullptr, 0, 0);
}

TTaskIcon::~TTaskIcon() {
  if (FActive) SetActive(false);
}

void TTaskIcon::SetActive(bool value) {
  if (value == FActive) return;
  if (value) {
    // A refused add leaves FActive false, so a later call tries again; a refused delete likewise
    // leaves it true.
    if (AddTrayIcon()) FActive = true;
  } else {
    if (DeleteTrayIcon()) FActive = false;
  }
}

void TTaskIcon::SetIcon(const vcl::TIcon& value) {
  // Passing the icon's own picture skips the copy but still updates the shell.
  if (&value != &FIcon) FIcon.Assign(value);
  if (FActive) ModifyTrayIcon();
}

void TTaskIcon::SetToolTip(const std::string& value) {
  // Cut before comparing, so texts that differ only after character 64 cause no shell call.
  std::string cut = value.substr(0, kMaxToolTip);
  if (cut == FToolTip) return;
  FToolTip = cut;
  if (FActive) ModifyTrayIcon();
}

void TTaskIcon::SetTaskIconID(int value) {
  if (value == FTaskIconID) return;
  FTaskIconID = value;
  if (FActive) ModifyTrayIcon();
}

void TTaskIcon::ShellRestarted() {
  // Refused: the icon is no longer there, so it is not active.
  if (FActive && !AddTrayIcon()) FActive = false;
}

void TTaskIcon::FillIconData(NOTIFYICONDATAA& data) const {
  std::memset(&data, 0, sizeof data);
  // The first version of the record: every shell accepts it.
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = Handle();
  data.uID = static_cast<UINT>(FTaskIconID);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kNotifyMessage;
  data.hIcon = FIcon.Handle();
  // The version-1 tip field is 64 bytes: at most 63 characters and the zero.
  size_t n = std::min<size_t>(FToolTip.size(), 63);
  std::memcpy(data.szTip, FToolTip.data(), n);
  data.szTip[n] = '\0';
}

bool TTaskIcon::AddTrayIcon() {
  FillIconData(FIconData);
  return ShellNotify(NIM_ADD, &FIconData) != FALSE;
}

bool TTaskIcon::DeleteTrayIcon() { return ShellNotify(NIM_DELETE, &FIconData) != FALSE; }

bool TTaskIcon::ModifyTrayIcon() {
  NOTIFYICONDATAA data;
  FillIconData(data);
  return ShellNotify(NIM_MODIFY, &data) != FALSE;
}

void TTaskIcon::WMTaskIconNotify(WPARAM wp, LPARAM lp) {
  // For this record version, wp carries the icon id and lp the mouse message.
  if (static_cast<int>(wp) != FTaskIconID) return;
  switch (static_cast<UINT>(lp)) {
    case WM_LBUTTONUP:
      if (OnClick) OnClick();
      break;
    case WM_LBUTTONDBLCLK:
      if (OnDblClick) OnDblClick();
      break;
    case WM_RBUTTONUP:
      if (OnRightClick) {
        POINT pt{};
        // The notification carries no position, so the handler gets the current cursor position in
        // screen coordinates.
        GetCursorPos(&pt);
        OnRightClick(vcl::TMouseButton::Right, 0, pt.x, pt.y);
      }
      break;
    default:
      break;
  }
}

LRESULT TTaskIcon::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kNotifyMessage) {
    WMTaskIconNotify(wp, lp);
    return 0;
  }
  return vcl::TWinControl::WndProc(msg, wp, lp);
}

}  // namespace lumibar
