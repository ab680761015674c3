#pragma once
// The hover buttons of the DiskClean and duplicate-finder windows, created
// in code at fixed pixel places (a second set for large fonts).
#include <windows.h>

#include <cstddef>

#include "disk-reporter/cleanup/DialogFit.h"
#include "disk-reporter/controls/HoverButton.h"
#include "disk-reporter/resources/CleanupResource.h"

struct ToolButton {
  CHoverButton* button;
  UINT id;
  const char* caption;
  RECT normal, large;
  int style;  // 0 text only; 30 the delete pictures above the text
};

// Creates each button, starts its hover timer and grows `parent` to hold it
// with `margin` pixels to spare.
inline void CreateToolButtons(CWnd* parent, const ToolButton* buttons, std::size_t n, bool large,
                              int margin) {
  for (std::size_t i = 0; i < n; ++i) {
    const ToolButton& b = buttons[i];
    const RECT& r = large ? b.large : b.normal;
    const bool pictures = b.style == 30;
    const UINT id =
        b.button->PrepareLook(b.id, pictures ? MAKEINTRESOURCEA(IDB_DELETE_HOVER) : nullptr,
                              pictures ? MAKEINTRESOURCEA(IDB_DELETE_NORMAL) : nullptr, nullptr, r,
                              b.style);
    b.button->Create(b.caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, parent, id);
    b.button->StartHoverTimer();
    GrowClientToHold(parent->m_hWnd, r, margin);
  }
}
