/*
 * Keeps the tree of owners and owned components, and turns shortcuts and hints into display text.
 * A component enters its owner's list when constructed and leaves it when destroyed, so either may
 * go first.
 */
#include "platform/vcl/Classes.h"

#include <algorithm>

namespace vcl {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  // Each child is unlinked before its deletion, so its destructor doesn't touch this list. Testing
  // for empty every round allows for a child that deletes a sibling.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) components_.erase(it);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : components_)
    if (c->Name() == name) return c;
  return nullptr;
}

std::string ShortCutToText(TShortCut sc) {
  std::string s;
  if (sc & scCtrl) s += "Ctrl+";
  if (sc & scAlt) s += "Alt+";
  if (sc & scShift) s += "Shift+";
  WORD key = sc & 0xFF;
  // VK_F5 gives 4 + 1, so "F5". A key without a name here yields just its modifiers.
  if (key >= VK_F1 && key <= VK_F24) return s + "F" + std::to_string(key - VK_F1 + 1);
  switch (key) {
    case VK_DELETE: return s + "Del";
    case VK_INSERT: return s + "Ins";
    case VK_RETURN: return s + "Enter";
    case VK_ESCAPE: return s + "Esc";
    case VK_BACK: return s + "BkSp";
    case VK_TAB: return s + "Tab";
    case VK_SPACE: return s + "Space";
    default: break;
  }
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return s + static_cast<char>(key);
  return s;
}

TShortCut ShortCutFromKey(WORD key) {
  TShortCut sc = key & 0xFF;
  // A negative state means the key is held down.
  if (GetKeyState(VK_CONTROL) < 0) sc |= scCtrl;
  if (GetKeyState(VK_SHIFT) < 0) sc |= scShift;
  if (GetKeyState(VK_MENU) < 0) sc |= scAlt;
  return sc;
}

std::string GetShortHint(const std::string& hint) {
  auto p = hint.find('|');
  return p == std::string::npos ? hint : hint.substr(0, p);
}

std::string GetLongHint(const std::string& hint) {
  auto p = hint.find('|');
  // Without a bar the whole hint serves as both parts.
  return p == std::string::npos ? hint : hint.substr(p + 1);
}

}  // namespace vcl
