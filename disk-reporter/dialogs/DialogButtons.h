#pragma once
// The plain hover buttons (caption only) of the About box and the credits
// window, placed in pixels.
#include <windows.h>

#include <algorithm>
#include <cstddef>

#include "disk-reporter/controls/HoverButton.h"

struct DialogButton {
  CHoverButton* button;
  UINT id;
  const char* caption;
  RECT normal;
  RECT large;  // with large fonts
};

// Prepares, creates and starts the hover timer of each button, in order,
// and makes the dialog tall enough to show them.
template <std::size_t N>
void CreateDialogButtons(CWnd* parent, const DialogButton (&buttons)[N], bool largeFonts) {
  for (const DialogButton& b : buttons) {
    const RECT& r = largeFonts ? b.large : b.normal;
    const UINT id = b.button->PrepareLook(b.id, nullptr, nullptr, nullptr, r, 0);
    b.button->Create(b.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, r, parent, id);
    b.button->StartHoverTimer();
  }
  // The buttons sit at fixed pixels; a dialog font with smaller units than
  // the template was laid out in would leave them cut off at the bottom.
  RECT client;
  ::GetClientRect(parent->m_hWnd, &client);
  int bottom = client.bottom;
  for (const DialogButton& b : buttons)
    bottom = std::max<int>(bottom, (largeFonts ? b.large : b.normal).bottom + 8);
  if (bottom > client.bottom) {
    RECT w;
    ::GetWindowRect(parent->m_hWnd, &w);
    ::SetWindowPos(parent->m_hWnd, nullptr, 0, 0, w.right - w.left,
                   w.bottom - w.top + bottom - client.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}
