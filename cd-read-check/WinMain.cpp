// Entry of Sorvent.exe: the application object's start-up.
#include <windows.h>

#include "platform/mfc/CWinApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow) {
  return AfxWinMain(instance, previous, cmdLine, cmdShow);
}
