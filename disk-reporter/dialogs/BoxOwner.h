#pragma once
// The owner bookkeeping of the wait and progress boxes: each takes the safe
// owner, disables it while open when it was enabled, and gives back only
// what it disabled.
#include <windows.h>

#include "disk-reporter/dialogs/PumpMessages.h"
#include "platform/mfc/Afx.h"

inline void GiveBackBoxOwner(HWND owner, BOOL* ownerDisabled) {
  if (*ownerDisabled && owner) ::EnableWindow(owner, TRUE);
  *ownerDisabled = FALSE;
}

// Creates `box` modeless from `templateId` over the safe owner; false (the
// owner given back) when the window cannot be made.
inline BOOL CreateOwnedBox(CDialog& box, UINT templateId, HWND* owner, BOOL* ownerDisabled) {
  *owner = SafeBoxOwner();
  *ownerDisabled = FALSE;
  if (*owner && ::IsWindowEnabled(*owner)) {
    ::EnableWindow(*owner, FALSE);
    *ownerDisabled = TRUE;
  }
  if (box.Create(templateId, CWnd::FromHandle(*owner))) return TRUE;
  GiveBackBoxOwner(*owner, ownerDisabled);
  return FALSE;
}
