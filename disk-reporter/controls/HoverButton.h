#pragma once
// CHoverButton: the reporter's owner-drawn push button. It draws itself flat
// in the face colour and shows a hover look while the cursor is over it,
// found by a 23 ms timer of its own (id = control id + 1000). Looks, chosen
// by PrepareLook's style:
//    0  caption only, thin raised edge on hover, sunken when pushed
//   20  three whole-button pictures (normal, hover, pushed); no caption
//   30  a 32 x 32 picture (normal or hover) above the caption, edges as 0
// Any other style draws as 0. The button owns its font, brush, pictures and
// the picture static (a child with id 64535 - timer id).
#include <windows.h>

#include <cstdint>

#include "platform/mfc/Afx.h"
#include "platform/mfc/MouseAndColorMessages.h"
#include "platform/win32/GdiObjects.h"

// 1 while the hover look of the button under the cursor is drawn; shared by
// every hover button of the process.
extern std::int8_t g_nHoverPaintState;

class CHoverButton : public CButton {
 public:
  static constexpr int kTimerOffset = 1000;
  static constexpr int kStaticIdBase = 64535;
  static constexpr UINT kTickMs = 23;

  CHoverButton();
  ~CHoverButton() override;

  // Stores the look; pictures are bitmap resources (null for style 0).
  // Returns `id`, the id to create the button with.
  UINT PrepareLook(UINT id, const char* pictureA, const char* pictureB, const char* pictureC,
                   const RECT& rect, int style);
  // WS_CHILD | WS_VISIBLE | BS_OWNERDRAW button, subclassed into this object.
  BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Starts the hover timer. A refused request is tried again a few times;
  // false when the system keeps refusing (the button then has no hover look).
  bool StartHoverTimer();
  void ShowBitmap(HBITMAP picture, bool shifted);

  void DrawItem(LPDRAWITEMSTRUCT item);

  // What tests and owners may look at.
  HWND PictureWindow() const { return m_hwndPicture; }
  HBITMAP NormalPicture() const { return m_hbmNormal; }
  HBITMAP HoverPicture() const { return m_hbmHover; }
  HBITMAP PushedPicture() const { return m_hbmPushed; }
  UINT TimerId() const { return m_nTimerId; }
  bool TimerStarted() const { return m_bTimerStarted != 0; }
  int EdgeCountdown() const { return m_nEdgeCountdown; }

  // The system's timer call; tests replace it to refuse timers.
  using SetTimerFn = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
  static SetTimerFn s_pfnSetTimer;

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnTimer(UINT_PTR id);

 private:
  void HoverTick();
  void EnsurePicture();
  void DrawFrame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
  // The caption, centred in `r`, transparent, in the button's font and colour.
  void DrawCaption(HDC dc, RECT r);
  HBITMAP LoadPicture(const char* name, UINT flags);

  int m_bPressed = 0;
  win32::Brush m_brFace;
  COLORREF m_crText;
  win32::Font m_font;
  COLORREF m_crFace;
  UINT m_nTimerId = 0;
  HBITMAP m_hbmHover = nullptr;
  HBITMAP m_hbmNormal = nullptr;
  HBITMAP m_hbmPushed = nullptr;
  std::uint8_t m_nStyle = 0;
  std::uint8_t m_bMoved = 1;
  std::int8_t m_nEdgeCountdown = 0;
  HWND m_hwndPicture = nullptr;
  bool m_bWantPicture = false;
  RECT m_rcPicture = {};
  int m_bTimerStarted = 0;
  // This button's hover look is showing: a repaint (the window uncovered, the
  // owner invalidated) draws it again instead of the normal look.
  bool m_bHoverShown = false;
  bool m_bDrawnSelected = false;  // the last DrawItem drew the selected look

  DECLARE_MESSAGE_MAP()
};
