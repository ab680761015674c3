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

#include <shellapi.h>

#include "disk-reporter/controls/HoverButton.h"
#include "disk-reporter/mainwnd/MainLayout.h"
#include "disk-reporter/mainwnd/SettingsFollowUp.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/MouseAndColorMessages.h"
#include "platform/mfc/NonClientMessages.h"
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
  static constexpr UINT kTrayIconId = 103;
  static constexpr const char* kTitle = "Corvanite v1.14";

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
  // The volume list's summed figures into the footer's boxes.
  void SetFooterTexts();
  // The notification-area icon's record, the start values the Settings
  // follow-up compares with, and the poll's state.
  const NOTIFYICONDATAA& TrayIconData() const { return m_nid; }
  const StartSettings& StartValues() const { return m_start; }
  bool PollStopped() const { return m_bPollStopped; }
  bool AboutOpen() const { return m_bAboutOpen; }
  bool HoverPaused() const { return m_bHoverPaused; }
  bool CaptionActive() const { return m_bActive != 0; }
  int PushedCaptionButton() const { return m_nPushedButton; }
  RECT CaptionBarRect() const { return m_rcCaption; }
  RECT MinButtonRect() const { return m_rcMinButton; }
  RECT CloseButtonRect() const { return m_rcCloseButton; }

  // After the Settings window has closed (before its object goes, whose
  // destruction saves the settings): the poll restarted on the interval now
  // in force, the icon added or deleted for a changed window mode, and the
  // next-start message when a change needs a restart.
  void ApplySettingsFollowUp();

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
  afx_msg void OnFindDuplicates();
  afx_msg void OnRestore();
  afx_msg void OnHide();
  afx_msg LRESULT OnTrayNotify(WPARAM id, LPARAM mouseMessage);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  // Own caption bar.
  afx_msg void OnNcPaint(HRGN updateRegion);
  afx_msg BOOL OnNcActivate(BOOL active);
  afx_msg LRESULT OnSetText(WPARAM wp, LPARAM lp);
  afx_msg void OnSettingChange(UINT flags, const char* section);
  afx_msg void OnSysColorChange();
  afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* wnd);
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // Stores the window position (unless parked or minimised) and the settings.
  void SaveWindowState();
  // Brings forward the modal box open over this window, else this window.
  void BringToForeground();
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

  void AddTrayIcon();
  void RemoveTrayIcon();
  // Starts timer 101 on g_nInterval (clamped to 1..180 s); false when refused.
  bool StartPollTimer();
  void RedrawOwnCaption();
  // Own caption bar: the look copied into the window, each look built once
  // into a bitmap, the buttons drawn pushed or released in the window.
  void PaintCaption(bool active);
  HBITMAP DrawCaptionBitmap(bool active);
  void CreateCaptionFont();
  void ResetCaptionButtons();
  void DrawCaptionButton(int button, bool pushed);
  bool OnCaptionButton(CPoint client, const RECT& button) const;
  void OnCaptionButtonUp(CPoint point);
  // The windows the commands open, each run modally with this window as
  // parent while its once-at-a-time flag and the hover pause are set.
  // The Disk Analysis window of `root` ("X:\\"), run modally.
  void RunDiskAnalysis(const char* root);
  // Runs the Settings window, then ApplySettingsFollowUp() before the
  // window's object goes.
  void RunSettings();
  void RunAbout();
  void RunFindDuplicates();

  std::vector<VolumeRow> m_pRows;
  int m_bLargeFonts = 0;
  win32::Font m_pFontNormal;
  win32::Font m_pFontBold;
  int m_nRowsBottom = 0;
  HICON m_hIcon = nullptr;
  RECT m_rcMinButton = {};
  RECT m_rcCloseButton = {};
  std::uint8_t m_nPushedButton = 0;  // 0 none, 1 minimise, 2 close
  std::uint8_t m_nLastPushed = 0;
  win32::Font m_fontCaption;
  int m_bActive = 0;
  RECT m_rcCaption = {};
  win32::Bitmap m_bmCaption[2];  // inactive, active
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
  bool m_bPollStopped = false;  // hidden: timer 101 killed until restored
  bool m_bTrayIconWanted = false;  // added: added again when the shell restarts
  NOTIFYICONDATAA m_nid = {};
  bool m_bAboutOpen = false;
  bool m_bSettingsOpen = false;
  bool m_bDuplicatesOpen = false;
  StartSettings m_start;

  DECLARE_MESSAGE_MAP()
};
