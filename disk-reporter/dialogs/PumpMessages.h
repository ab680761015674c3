#pragma once
// The reporter's long loops run on the window thread; between steps they let
// every waiting message run through PumpMessages, so windows repaint, timers
// run and a "Stop!" button can be pressed.
#include <windows.h>

#include <cstdint>

class CDialog;

// Modes of the "Please wait..." box.
enum WaitBoxMode : std::uint8_t {
  WAIT_SCAN = 0,
  WAIT_RESCAN = 1,
  WAIT_DUPLICATES = 200,
};

// Runs every message waiting in the thread's queue, for any window; those
// the dialog's keyboard handling accepts go to `dlg`. Returns false when it
// met WM_QUIT, which it posts again so the program still ends once the
// running operation has stopped.
bool PumpMessages(CDialog* dlg);

// The owner a box without a parent takes: the last active popup of the
// application's main window (the main window itself when none).
HWND SafeBoxOwner();
