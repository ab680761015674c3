#pragma once
// Basic types of the form layer: events, alignment, modal results, shortcuts,
// and TComponent, the owner of components (an owner deletes what it owns).
#include <windows.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vcl {

using TNotifyEvent = std::function<void()>;

enum class TAlign { None, Top, Bottom, Left, Right, Client };

// Modal results, as the button values of the message dialogs.
enum TModalResult : int {
  mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrAbort = IDABORT, mrRetry = IDRETRY,
  mrIgnore = IDIGNORE, mrYes = IDYES, mrNo = IDNO
};

enum class TMouseButton { Left, Right, Middle };
// Shift state bits of mouse and key events.
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;
using TMouseEvent = std::function<void(TMouseButton, TShiftState, int x, int y)>;

// A shortcut: virtual key in the low byte, modifier bits above it.
using TShortCut = unsigned;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
inline TShortCut ShortCut(WORD key, TShortCut mods) { return key | mods; }
// "Ctrl+O", "Ctrl+Del", "F1": the text shown behind a menu entry.
std::string ShortCutToText(TShortCut sc);
// The shortcut of a key-down message with the current modifier keys.
TShortCut ShortCutFromKey(WORD key);

// Parts of a hint "short|long": before the bar (tooltip) and after it (status).
std::string GetShortHint(const std::string& hint);
std::string GetLongHint(const std::string& hint);

// Errors of the layer (registry, files); message texts are for the user.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Owns its components: they are deleted, last created first, with the owner.
class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  const std::vector<TComponent*>& Components() const { return components_; }
  TComponent* FindComponent(const std::string& name) const;

  // Removes `c` from the owned list without deleting it (it is being deleted).
  void RemoveComponent(TComponent* c);

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
};

}  // namespace vcl
