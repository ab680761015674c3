#include "disk-reporter/dialogs/PumpMessages.h"

#include "platform/mfc/Afx.h"

bool PumpMessages(CDialog* dlg) {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    HWND box = dlg ? dlg->GetSafeHwnd() : nullptr;
    if (box && ::IsWindow(box) && ::IsDialogMessageA(box, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return true;
}

HWND SafeBoxOwner() {
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->m_hWnd || !::IsWindow(main->m_hWnd)) return nullptr;
  return ::GetLastActivePopup(main->m_hWnd);
}
