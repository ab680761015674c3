/*
 * Passes GDI calls on to m_hDC through thin inline methods, and converts to HDC so an object can
 * be given straight to the Win32 functions. The derived classes obtain m_hDC in their constructors
 * and give it back in their destructors, using the window handle they kept.
 */
#pragma once
// Device contexts: CDC borrows an HDC; CPaintDC (BeginPaint/EndPaint) and
// CClientDC (GetDC/ReleaseDC) own theirs for their lifetime.
#include <windows.h>

class CWnd;

class CDC {
 public:
  CDC() = default;
  explicit CDC(HDC dc) : m_hDC(dc) {}
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  operator HDC() const { return m_hDC; }  // NOLINT
  HDC GetSafeHdc() const { return m_hDC; }

  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  BOOL TextOut(int x, int y, const char* text, int len) {
    return ::TextOutA(m_hDC, x, y, text, len);
  }
  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  void FillSolidRect(const RECT& r, COLORREF c) {
    // ETO_OPAQUE fills the rectangle with the background colour while no text is drawn; the
    // previous colour is restored afterwards.
    COLORREF old = ::SetBkColor(m_hDC, c);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
  }
};

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps = {};

 private:
  HWND m_hWnd;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 private:
  // Null when no window was given; GetDC then yields a context for the whole screen.
  HWND m_hWnd;
};
