// CMenu: owned menus and the temporary wrappers of borrowed menu handles.
#include "platform/mfc/CMenu.h"

#include "platform/mfc/CWinApp.h"

#include <memory>
#include <unordered_map>

namespace {
// One wrapper per borrowed handle. They do not own their menus, so clearing the map destroys the
// wrappers and leaves the menus alive.
thread_local std::unordered_map<HMENU, std::unique_ptr<CMenu>> g_tempMenus;
}

CMenu::~CMenu() {
  if (m_bOwned && m_hMenu) ::DestroyMenu(m_hMenu);
}

CMenu* CMenu::FromHandle(HMENU menu) {
  if (!menu) return nullptr;
  // Indexing adds an empty slot for a new handle; later calls return the same object until
  // PurgeTemporaries, after which earlier pointers are invalid.
  auto& slot = g_tempMenus[menu];
  if (!slot) {
    slot = std::make_unique<CMenu>();
    slot->m_hMenu = menu;
  }
  return slot.get();
}

void CMenu::PurgeTemporaries() { g_tempMenus.clear(); }

BOOL CMenu::CreateMenu() {
  // Frees an owned menu before its handle is overwritten, which would otherwise leak it.
  DestroyMenu();
  m_hMenu = ::CreateMenu();
  m_bOwned = m_hMenu != nullptr;
  return m_bOwned;
}

BOOL CMenu::CreatePopupMenu() {
  DestroyMenu();
  m_hMenu = ::CreatePopupMenu();
  m_bOwned = m_hMenu != nullptr;
  return m_bOwned;
}

BOOL CMenu::LoadMenu(UINT id) {
  DestroyMenu();
  m_hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
  m_bOwned = m_hMenu != nullptr;
  return m_bOwned;
}

BOOL CMenu::Attach(HMENU menu) {
  if (m_hMenu || !menu) return FALSE;
  m_hMenu = menu;
  m_bOwned = true;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU m = m_hMenu;
  m_hMenu = nullptr;
  m_bOwned = false;
  return m;
}

BOOL CMenu::DestroyMenu() {
  BOOL ok = FALSE;
  // A borrowed menu is merely forgotten, and the result is then FALSE.
  if (m_hMenu && m_bOwned) ok = ::DestroyMenu(m_hMenu);
  m_hMenu = nullptr;
  m_bOwned = false;
  return ok;
}
