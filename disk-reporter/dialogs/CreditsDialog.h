#pragma once
// CCreditsDialog: "More info - Corvanite": the built-in credits text
// scrolling up one pixel row per tick (timer 127, 63 ms) inside a framed
// area, each line in its style, a picture scrolled in the same way where a
// line names one, the text starting again after its last line.
#include <windows.h>

#include <string>
#include <vector>

#include "disk-reporter/controls/HoverButton.h"
#include "disk-reporter/dialogs/CreditsText.h"
#include "platform/mfc/Afx.h"
#include "platform/win32/GdiObjects.h"

class CCreditsDialog : public CDialog {
 public:
  static constexpr UINT_PTR kScrollTimer = 127;
  static constexpr UINT kScrollMs = 63;

  // `lines` (the built-in text unless a test gives another) must outlive the window.
  explicit CCreditsDialog(CWnd* parent, const std::vector<std::string>& lines = BuiltInCredits());
  ~CCreditsDialog() override;

  BOOL OnInitDialog() override;

  const CreditsScroll& Scroll() const { return m_scroll; }
  RECT ScrollArea() const { return m_rcScroll; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnMissingPicture(WPARAM, LPARAM);

 private:
  // Starts the picture a line names; false when it cannot be loaded.
  bool StartPicture(const std::string& name);
  void ReleasePicture();

  RECT m_rcScroll = {};  // static 1002's client rectangle
  RECT m_rcWork = {};
  CreditsScroll m_scroll;
  int m_bEraseAll = 1;
  HWND m_hwndArea = nullptr;
  win32::Bitmap m_bmPicture;
  HGDIOBJ m_hPrevBitmap = nullptr;
  HGDIOBJ m_hInitialBitmap = nullptr;  // the memory DC's own bitmap, put back at the end
  int m_nPictureWidth = 0;
  int m_nPictureHeight = 0;
  int m_nPictureLeft = 0;
  int m_nPictureBase = 0;
  HDC m_hdcMem = nullptr;
  std::string m_strMissing;  // the picture name of the failed load, for its message
  CHoverButton m_btnClose;
  int m_bLargeFonts = 0;

  DECLARE_MESSAGE_MAP()
};
