#pragma once
// TTaskIcon: one icon with a tip text in the notification area. A child
// window of its owner's form receives the shell's notifications (message
// WM_USER) and turns left click, left double-click and right click into
// events. Owns its icon picture; removes the icon when destroyed.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Icons.h"

namespace lumibar {

class TTaskIcon : public vcl::TWinControl {
 public:
  // The shell's notification call; tests may replace it to watch the calls.
  using ShellNotifyFn = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAA);
  static ShellNotifyFn ShellNotify;
  static constexpr UINT kNotifyMessage = WM_USER;
  static constexpr size_t kMaxToolTip = 64;

  TTaskIcon(vcl::TComponent* owner, vcl::TWinControl* parent);
  ~TTaskIcon() override;

  bool Active() const { return FActive; }
  void SetActive(bool value);
  const vcl::TIcon& Icon() const { return FIcon; }
  void SetIcon(const vcl::TIcon& value);
  // At most 64 characters are kept; the shell's record takes the first 63.
  const std::string& ToolTip() const { return FToolTip; }
  void SetToolTip(const std::string& value);
  int TaskIconID() const { return FTaskIconID; }
  void SetTaskIconID(int value);
  // Adds an active icon again after the shell restarted (its icons are gone);
  // when the shell refuses it, the icon becomes inactive.
  void ShellRestarted();

  vcl::TNotifyEvent OnClick;
  vcl::TNotifyEvent OnDblClick;
  vcl::TMouseEvent OnRightClick;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void FillIconData(NOTIFYICONDATAA& data) const;
  bool AddTrayIcon();
  bool DeleteTrayIcon();
  bool ModifyTrayIcon();
  void WMTaskIconNotify(WPARAM wp, LPARAM lp);

  NOTIFYICONDATAA FIconData{};  // as added: the delete uses the id it was added with
  bool FActive = false;
  vcl::TIcon FIcon;
  std::string FToolTip;
  int FTaskIconID = 0;
};

}  // namespace lumibar
