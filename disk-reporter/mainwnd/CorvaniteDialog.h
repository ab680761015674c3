#pragma once
// CCorvaniteDialog: the reporter's main window, a modal dialog listing the
// watched volumes one row each (drive picture, label and letter, usage bar
// with percentage, total, used and free), a footer with the swap figure and
// the summed total and free space, and three picture buttons. It polls the
// volume list on g_nInterval (timer 101, first poll by timer 102), tracks the
// row under the cursor (timer 106) and redraws only what changed.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "disk-reporter/controls/HoverButton.h"
#include "disk-reporter/mainwnd/MainLayout.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/MouseAndColorMessages.h"
#include "platform/win32/GdiObjects.h"

struct VolumeEntry;

// One row: what its controls show now, and the five controls (owned).
struct VolumeRow {
  static constexpr int kTextSize = 25;
  char szName[kTextSize] = {};
  char szTotal[kTextSize] = {};
  char szUsed[kTextSize] = {};
  char szFree[kTextSize] = {};
  HWND hwndPicture = nullptr;
  HWND hwndName = nullptr;
  HWND hwndTotal = nullptr;
  HWND hwndUsed = nullptr;
  HWND hwndFree = nullptr;
};

class CCorvaniteDialog : public CDialog {
 public:
  static constexpr UINT_PTR kPollTimer = 101;
  static constexpr UINT_PTR kFirstPollTimer = 102;
  static constexpr UINT_PTR kHoverTimer = 106;
  static constexpr UINT kFirstPollMs = 20;
  static constexpr UINT kHoverMs = 100;
  static constexpr int kParkedLeft = 3000;  // where the hidden window is parked

  // Loads the settings and builds the volume list.
  CCorvaniteDialog();
  ~CCorvaniteDialog() override;

  BOOL OnInitDialog() override;

  // The display's NUMCOLORS capability; tests stand in for a 256-colour screen.
  static int (*s_pfnNumColors)(HDC);
  // The system's timer call; tests replace it to refuse timers.
  using SetTimerFn = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
  static SetTimerFn s_pfnSetTimer;

  // For tests and the other parts of the window.
  const std::vector<VolumeRow>& Rows() const { return m_pRows; }
  int RowsBottom() const { return m_nRowsBottom; }
  bool LargeFonts() const { return m_bLargeFonts != 0; }
  CHoverButton& QuitButton() { return m_btnQuit; }
  int HoverTicks() const { return m_nHoverTicks; }
  int HoverRowY() const { return m_nHoverRowY; }
  // One poll: measure, update the changed texts, invalidate the changed parts.
  void PollTick();
  // Counts of what the polls changed, for tests and the benchmark.
  struct PollCounters {
    int textsSet = 0;
    int invalidations = 0;
    int notices = 0;
  } m_counters;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnQueryEndSession(WPARAM, LPARAM);
  afx_msg LRESULT OnEndSession(WPARAM ending, LPARAM);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  afx_msg void OnSettings();
  afx_msg void OnAbout();

 private:
  // Stores the window position (unless parked or minimised) and the settings.
  void SaveWindowState();
  void CreateVolumeRows();
  void CreateButtons();
  void PlaceFooter();
  void PlaceWindow();
  void HoverTick();
  void DrawHoverFrame(HDC dc);
  // True when (left, top)-(right, bottom) touches the region being painted.
  bool IsInUpdateRegion(int left, int right, int top, int bottom) const;
  void PaintBars(HDC dc);
  HBITMAP DrivePicture(const VolumeEntry& e) const;
  void SetRowText(HWND wnd, char (&shown)[VolumeRow::kTextSize], const char* text);
  static void FormatName(char (&out)[VolumeRow::kTextSize], const VolumeEntry& e);

  // Call sites of the window's tray icon and menus, own caption bar, Disk
  // Analysis, Settings and About windows, which attach here.
  void AddTrayIcon() {}
  void RemoveTrayIcon() {}
  void RedrawOwnCaption();
  void OnCaptionButtonUp(CPoint) {}
  void RunDiskAnalysis(const char* root) { (void)root; }
  void RunSettings() {}
  void RunAbout() {}

  std::vector<VolumeRow> m_pRows;
  int m_bLargeFonts = 0;
  win32::Font m_pFontNormal;
  win32::Font m_pFontBold;
  int m_nRowsBottom = 0;
  HICON m_hIcon = nullptr;
  HICON m_hTrayIcon = nullptr;
  bool m_bFirstPollDone = false;
  CHoverButton m_btnAbout;
  CHoverButton m_btnSettings;
  CHoverButton m_btnQuit;
  int m_nHoverTicks = 0;  // 0..4, hover ticks on the same row
  bool m_bHoverPaused = false;
  int m_bFrameDrawn = 0;
  int m_nHoverRowY = 0;  // top of the hovered row in hover coordinates, 0 for none
  POINT m_ptHover = {};
  CStatic m_wndFooter;
  CStatic m_wndSwapText;
  CStatic m_wndTotalText;
  CStatic m_wndFreeText;
  win32::Bitmap m_hbmDrive[7];
  CStatic m_wndMemUsage;
  // Pictures of the template's header, footer and Mem usage statics, owned
  // here: a static given a picture by a template does not always free it.
  win32::Bitmap m_hbmHeader, m_hbmFooter, m_hbmMemUsage;
  bool m_bPolling = false;  // a poll is running: a nested timer tick waits
  RECT m_rcPaint = {};

  DECLARE_MESSAGE_MAP()
};
