#include "disk-reporter/mainwnd/CorvaniteDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "disk-reporter/cleanup/DialogFit.h"
#include "disk-reporter/cleanup/DuplicatesDialog.h"
#include "disk-reporter/controls/ReporterFont.h"
#include "disk-reporter/dialogs/AboutInfoDialog.h"
#include "disk-reporter/mainwnd/Messages.h"
#include "disk-reporter/analysis/AnalysisDialog.h"
#include "disk-reporter/resources/resource.h"
#include "disk-reporter/settings/Settings.h"
#include "disk-reporter/volumes/VolumeList.h"
#include "platform/mfc/ModalGuard.h"
#include "platform/mfc/NotifyIcon.h"

namespace {


enum DrivePic { kPicHd, kPicRam, kPicFloppyIn, kPicFloppyOut, kPicNetwork, kPicCdIn, kPicCdOut };
constexpr UINT kDrivePicIds[] = {IDB_DRIVE_HD,         IDB_DRIVE_RAM,     IDB_DRIVE_FLOPPY_IN,
                                 IDB_DRIVE_FLOPPY_OUT, IDB_DRIVE_NETWORK, IDB_DRIVE_CD_IN,
                                 IDB_DRIVE_CD_OUT};

int RealNumColors(HDC dc) { return ::GetDeviceCaps(dc, NUMCOLORS); }

HWND MakeStatic(HWND parent, DWORD style, int x, int y, int w, int h, int id) {
  return ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                           ::GetModuleHandleA(nullptr), nullptr);
}

void FillSolid(HDC dc, int x, int y, int w, int h, COLORREF c) {
  RECT r = {x, y, x + w, y + h};
  COLORREF old = ::SetBkColor(dc, c);
  ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  ::SetBkColor(dc, old);
}

// A one-pixel outline of (x, y, w, h): top and left in one colour, bottom and right in another.
void Outline(HDC dc, int x, int y, int w, int h, COLORREF topLeft, COLORREF bottomRight) {
  win32::Pen tl(::CreatePen(PS_SOLID, 1, topLeft));
  win32::Pen br(::CreatePen(PS_SOLID, 1, bottomRight));
  {
    win32::SelectGuard g(dc, tl);
    ::MoveToEx(dc, x, y + h - 1, nullptr);
    ::LineTo(dc, x, y);
    ::LineTo(dc, x + w - 1, y);
  }
  win32::SelectGuard g(dc, br);
  ::MoveToEx(dc, x + w - 1, y, nullptr);
  ::LineTo(dc, x + w - 1, y + h - 1);
  ::LineTo(dc, x - 1, y + h - 1);
}

// The poll period; a stored interval outside 1..180 s is never used as it stands.
UINT PollMs() { return static_cast<UINT>(std::clamp(g_nInterval, kMinInterval, kMaxInterval)) * 1000; }

bool IsMediaType(std::int32_t type) {
  return type == kDriveRemovable || type == kDriveRemote || type == kDriveCdRom;
}

}  // namespace

int (*CCorvaniteDialog::s_pfnNumColors)(HDC) = &RealNumColors;
CCorvaniteDialog::SetTimerFn CCorvaniteDialog::s_pfnSetTimer = &::SetTimer;

// clang-format off
BEGIN_MESSAGE_MAP(CCorvaniteDialog, CDialog)
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_WM_TIMER()
  ON_WM_LBUTTONUP()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
  ON_MESSAGE(WM_ENDSESSION, OnEndSession)
  ON_BN_CLICKED(IDC_SETTINGS, OnSettings)
  ON_BN_CLICKED(IDC_ABOUT, OnAbout)
  ON_COMMAND(ID_FIND_DUPLICATES, OnFindDuplicates)
  ON_COMMAND(ID_RESTORE, OnRestore)
  ON_COMMAND(ID_HIDE, OnHide)
  ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayNotify)
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
  ON_WM_NCPAINT()
  ON_WM_NCACTIVATE()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_WM_SETTINGCHANGE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()
// clang-format on

CCorvaniteDialog::CCorvaniteDialog() : CDialog(IDD_CORVANITE, nullptr) {
  m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_MAIN));
  m_hTrayIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_TRAY));
  g_dwCfgVal1 = 0;
  LoadSaveSettings(kDefaultInterval, kDefaultDrives, 0);
  g_VolumeList.BuildVolumeList();
  m_pRows.resize(static_cast<std::size_t>(g_VolumeList.m_nCount));
}

CCorvaniteDialog::~CCorvaniteDialog() {
  RemoveTrayIcon();
  for (VolumeRow& row : m_pRows)
    for (HWND w : {row.hwndPicture, row.hwndName, row.hwndTotal, row.hwndUsed, row.hwndFree})
      if (w && ::IsWindow(w)) ::DestroyWindow(w);
  m_pRows.clear();
}

void CCorvaniteDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_FOOTER, m_wndFooter);
  DDX_Control(dx, IDC_SWAP_TEXT, m_wndSwapText);
  DDX_Control(dx, IDC_TOTAL_TEXT, m_wndTotalText);
  DDX_Control(dx, IDC_FREE_TEXT, m_wndFreeText);
  DDX_Control(dx, IDC_MEM_USAGE, m_wndMemUsage);
}

BOOL CCorvaniteDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const struct {
    win32::Bitmap* bitmap;
    UINT resource;
    int control;
  } pictures[] = {{&m_hbmHeader, IDB_HEADER, IDC_HEADER},
                  {&m_hbmFooter, IDB_FOOTER, IDC_FOOTER},
                  {&m_hbmMemUsage, IDB_MEMUSAGE, IDC_MEM_USAGE}};
  for (const auto& p : pictures) {
    p.bitmap->reset(static_cast<HBITMAP>(::LoadImageA(
        AfxGetResourceHandle(), MAKEINTRESOURCEA(p.resource), IMAGE_BITMAP, 0, 0, 0)));
    SendDlgItemMessageA(m_hWnd, p.control, STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(p.bitmap->get()));
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  m_bLargeFonts = AfxIsLargeFontScreen() ? 1 : 0;
  mfc::FillNotifyIconData(m_nid, m_hWnd, kTrayIconId, WM_TRAY_NOTIFY, m_hTrayIcon, "Corvanite", 31);
  if (CurrentWindowMode() == SHOW_TRAY_ONLY || CurrentWindowMode() == SHOW_TASKBAR_AND_TRAY)
    AddTrayIcon();
  m_start = TakeStartSettings(g_dwCfgVal1, g_dwDrives);

  g_VolumeList.RefreshVolumeSizes();
  CreateVolumeRows();
  CreateButtons();

  if (!(g_dwCfgVal1 & CFG_COLOR_WARNED)) {
    win32::ClientDC dc(m_hWnd);
    if (s_pfnNumColors(dc) != -1) {
      g_dwCfgVal1 |= CFG_COLOR_WARNED;
      MessageBox(
          "This program is best suited\r\nfor more than 256 color displays.\r\n"
          "The graphics may appear ugly.",
          nullptr, MB_OK | MB_ICONINFORMATION);
    }
  }

  PlaceFooter();
  SetFooterTexts();

  const UINT_PTR timers[][2] = {
      {kPollTimer, PollMs()}, {kFirstPollTimer, kFirstPollMs}, {kHoverTimer, kHoverMs}};
  for (const auto& t : timers)
    if (!s_pfnSetTimer(m_hWnd, t[0], static_cast<UINT>(t[1]), nullptr))
      MessageBox("Low on timer resources.", nullptr, MB_OK);

  PlaceWindow();
  SetWindowText(kTitle);
  if (CurrentWindowMode() == SHOW_TASKBAR_ONLY || CurrentWindowMode() == SHOW_TASKBAR_AND_TRAY) {
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(GetExStyle() & ~WS_EX_TOOLWINDOW));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  if (g_VolumeList.m_bIsNT) {
    const int l = m_bLargeFonts;
    m_wndMemUsage.SetWindowPos(nullptr, 41, m_nRowsBottom + 3 - l, 92, 19,
                               SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndMemUsage.ShowWindow(SW_SHOW);
  }
  return TRUE;
}

void CCorvaniteDialog::FormatName(char (&out)[VolumeRow::kTextSize], const VolumeEntry& e) {
  std::snprintf(out, sizeof out, "%.19s (%c:)", e.szLabel, e.chLetter);
}

HBITMAP CCorvaniteDialog::DrivePicture(const VolumeEntry& e) const {
  const bool readable = e.dTotal != 0;
  switch (e.nType) {
    case kDriveRemovable:
      return m_hbmDrive[readable ? kPicFloppyIn : kPicFloppyOut];
    case kDriveRemote:
      return m_hbmDrive[kPicNetwork];
    case kDriveCdRom:
      return m_hbmDrive[readable ? kPicCdIn : kPicCdOut];
    case kDriveRamDisk:
      return m_hbmDrive[kPicRam];
    default:
      return m_hbmDrive[kPicHd];
  }
}

void CCorvaniteDialog::CreateVolumeRows() {
  for (int i = 0; i < 7; ++i)
    m_hbmDrive[i].reset(
        static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kDrivePicIds[i]),
                                          IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  m_pFontNormal.reset(CreateReporterFont(FW_NORMAL));
  m_pFontBold.reset(CreateReporterFont(FW_BOLD));
  const bool large = m_bLargeFonts != 0;
  m_nRowsBottom = layout::RowsBottom(0, large);
  for (int i = 0; i < g_VolumeList.m_nCount; ++i) {
    const VolumeEntry& e = g_VolumeList.m_pEntries[static_cast<std::size_t>(i)];
    VolumeRow& row = m_pRows[static_cast<std::size_t>(i)];
    const int y = layout::RowTop(i, large);
    // Text band y to y + 14; with large fonts it starts a pixel higher.
    const int ty = large ? y - 1 : y;
    const int id = 0xEFFF - i;
    row.hwndPicture = MakeStatic(m_hWnd, SS_BITMAP, 12, y - 3, 45, 19, id);
    ::SendMessageA(row.hwndPicture, STM_SETIMAGE, IMAGE_BITMAP,
                   reinterpret_cast<LPARAM>(DrivePicture(e)));
    FormatName(row.szName, e);
    std::snprintf(row.szTotal, sizeof row.szTotal, "%.24s", g_VolumeList.FormatVolumeSize(i, 't'));
    std::snprintf(row.szUsed, sizeof row.szUsed, "%.24s", g_VolumeList.FormatVolumeSize(i, 'u'));
    std::snprintf(row.szFree, sizeof row.szFree, "%.24s", g_VolumeList.FormatVolumeSize(i, 'f'));
    struct {
      HWND* wnd;
      DWORD style;
      int left, right;
      HFONT font;
      const char* text;
    } texts[] = {{&row.hwndName, SS_CENTER, 71, 175, m_pFontNormal, row.szName},
                 {&row.hwndTotal, SS_RIGHT, 255, 330, m_pFontNormal, row.szTotal},
                 {&row.hwndUsed, SS_RIGHT, 335, 410, m_pFontNormal, row.szUsed},
                 {&row.hwndFree, SS_RIGHT, 425, 497, m_pFontBold, row.szFree}};
    for (const auto& t : texts) {
      *t.wnd = MakeStatic(m_hWnd, t.style, t.left, ty, t.right - t.left, y + 14 - ty, id);
      ::SendMessageA(*t.wnd, WM_SETFONT, reinterpret_cast<WPARAM>(t.font), FALSE);
      ::SetWindowTextA(*t.wnd, t.text);
    }
    m_nRowsBottom += layout::kRowHeight;
  }
}

void CCorvaniteDialog::CreateButtons() {
  const int b = m_nRowsBottom;
  struct {
    CHoverButton* button;
    const char* caption;
    UINT id;
    int left, right;
    UINT pictures[3];
  } buttons[] = {
      {&m_btnAbout,
       "&about",
       IDC_ABOUT,
       25,
       80,
       {IDB_ABOUT_NORMAL, IDB_ABOUT_HOVER, IDB_ABOUT_PUSHED}},
      {&m_btnSettings,
       "&settings",
       IDC_SETTINGS,
       92,
       147,
       {IDB_SETTINGS_NORMAL, IDB_SETTINGS_HOVER, IDB_SETTINGS_PUSHED}},
      {&m_btnQuit, "&quit", IDOK, 158, 213, {IDB_QUIT_NORMAL, IDB_QUIT_HOVER, IDB_QUIT_PUSHED}},
  };
  for (const auto& d : buttons) {
    RECT r = {d.left, b + 27, d.right, b + 40};
    UINT id = d.button->PrepareLook(d.id, MAKEINTRESOURCEA(d.pictures[0]),
                                    MAKEINTRESOURCEA(d.pictures[1]),
                                    MAKEINTRESOURCEA(d.pictures[2]), r, 20);
    d.button->Create(d.caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, id);
    d.button->StartHoverTimer();
  }
}

void CCorvaniteDialog::PlaceFooter() {
  const int b = m_nRowsBottom;
  const int l = m_bLargeFonts;
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  m_wndFooter.SetWindowPos(nullptr, 9, b, 495, 49, flags);
  m_wndSwapText.SetWindowPos(nullptr, 139, b + 6 - l, 73, 13, flags);
  m_wndTotalText.SetWindowPos(nullptr, 422, b + 6 - l, 73, 13, flags);
  m_wndFreeText.SetWindowPos(nullptr, 422, b + 27 - l, 73, 13, flags);
}

// The summed figures in their boxes; a figure too wide for its box with
// large fonts gives up the blanks it is written after.
void CCorvaniteDialog::SetFooterTexts() {
  SetTextFitted(m_wndTotalText.m_hWnd, g_VolumeList.m_szTotal);
  SetTextFitted(m_wndFreeText.m_hWnd, g_VolumeList.m_szFree);
  SetTextFitted(m_wndSwapText.m_hWnd, g_VolumeList.m_szSwap);
}

void CCorvaniteDialog::PlaceWindow() {
  RECT work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int w = layout::kWindowWidth;
  const int h = m_nRowsBottom + 80;
  bool centred = layout::KeepCentred(g_nWinPosX, g_nWinPosY, work.right, work.bottom);
  if (!centred) {
    // A stored place that no monitor shows (left of or above every screen,
    // or a monitor that is gone) would leave a window without a system menu
    // out of reach.
    RECT r = {g_nWinPosX, g_nWinPosY, g_nWinPosX + w, g_nWinPosY + h};
    HMONITOR mon = ::MonitorFromRect(&r, MONITOR_DEFAULTTONULL);
    MONITORINFO mi = {sizeof mi, {}, {}, 0};
    RECT seen;
    if (!mon || !::GetMonitorInfoA(mon, &mi) || !::IntersectRect(&seen, &r, &mi.rcWork) ||
        seen.right - seen.left < 40 || seen.bottom - seen.top < 20 || r.top < mi.rcMonitor.top)
      centred = true;
  }
  if (centred) {
    // Centred at its final size on the work area (the template's centring
    // happened at the template's size, where Wine honours it at all).
    SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(nullptr, work.left + (work.right - work.left - w) / 2,
                 work.top + (work.bottom - work.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(nullptr, g_nWinPosX, g_nWinPosY, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CCorvaniteDialog::RedrawOwnCaption() { SendMessage(WM_NCPAINT, 0, 0); }

bool CCorvaniteDialog::IsInUpdateRegion(int left, int right, int top, int bottom) const {
  RECT r = {left, top, right, bottom};
  RECT out;
  return ::IntersectRect(&out, &r, &m_rcPaint) != 0;
}

void CCorvaniteDialog::OnPaint() {
  if (IsIconic()) {
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    RECT r;
    GetClientRect(&r);
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    dc.DrawIcon((r.right - r.left - cx + 1) / 2, (r.bottom - r.top - cy + 1) / 2, m_hIcon);
    return;
  }
  CPaintDC dc(this);
  m_rcPaint = dc.m_ps.rcPaint;
  if (m_rcPaint.right == 0 && m_rcPaint.bottom != 0) m_rcPaint = {0, 0, 600, 1024};
  if (dc.m_ps.fErase) ::FillRect(dc, &dc.m_ps.rcPaint, ::GetSysColorBrush(COLOR_BTNFACE));
  win32::SelectGuard font(dc, m_pFontNormal);
  if (IsInUpdateRegion(0, 550, 0, 20)) RedrawOwnCaption();
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  PaintBars(dc);
  DrawHoverFrame(dc);
}

void CCorvaniteDialog::PaintBars(HDC dc) {
  const bool large = m_bLargeFonts != 0;
  for (int i = 0; i < g_VolumeList.m_nCount; ++i) {
    const VolumeEntry& e = g_VolumeList.m_pEntries[static_cast<std::size_t>(i)];
    const int y = layout::RowTop(i, large);
    const int b = y + 14;
    if (e.dTotal == 0) {
      if (IsInUpdateRegion(layout::kBarLeft, layout::kBarRight, y, b))
        FillSolid(dc, layout::kBarLeft, y, 72, 14, ::GetSysColor(COLOR_INACTIVEBORDER));
      continue;
    }
    if (IsInUpdateRegion(layout::kBarLeft, layout::kBarRight, y, b))
      Outline(dc, layout::kBarLeft, y, 72, 14, RGB(0, 0, 0), RGB(255, 255, 255));
    const layout::BarLook bar = layout::ComputeBar(e.dUsed, e.dTotal);
    const int o = bar.filled;
    if (IsInUpdateRegion(183, layout::kBarRight, y, b)) {
      FillSolid(dc, 183 + o, y + 1, layout::kBarScale - o, 12, layout::kBarEmpty);
      FillSolid(dc, 183, y + 1, o, 12, bar.fill);
      if (o > 1) FillSolid(dc, 182 + o, y + 1, 1, 12, bar.edge);
    }
    if (IsInUpdateRegion(layout::kBarLeft, layout::kBarRight, y, b)) {
      char text[8];
      int n = std::snprintf(text, sizeof text, "%d%%", bar.percent);
      ::SetTextColor(dc, RGB(0, 0, 0));
      ::TextOutA(dc, 209, large ? y - 1 : y + 1, text, n);
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    }
  }
}

void CCorvaniteDialog::DrawHoverFrame(HDC dc) {
  const bool large = m_bLargeFonts != 0;
  if (m_bFrameDrawn) {
    const COLORREF erase = ::GetSysColor(COLOR_BTNFACE);  // what OnPaint fills the rows with
    for (int i = 0; i < g_VolumeList.m_nCount; ++i)
      Outline(dc, 67, (large ? 39 : 37) + 20 * i, 437, 20, erase, erase);
    m_bFrameDrawn = 0;
  }
  if (m_nHoverRowY != 0) {
    m_bFrameDrawn = 1;
    Outline(dc, 67, m_nHoverRowY + 3, 437, 20, RGB(255, 255, 255), RGB(128, 128, 128));
  }
}

HCURSOR CCorvaniteDialog::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_hIcon); }

void CCorvaniteDialog::OnTimer(UINT_PTR id) {
  if (id == kHoverTimer)
    HoverTick();
  else
    PollTick();
}

void CCorvaniteDialog::SetRowText(HWND wnd, char (&shown)[VolumeRow::kTextSize], const char* text) {
  if (std::strcmp(shown, text) == 0) return;
  std::snprintf(shown, sizeof shown, "%s", text);
  ::SetWindowTextA(wnd, shown);
  ++m_counters.textsSet;
}

void CCorvaniteDialog::PollTick() {
  // A poll runs inside no other: the Disk Analysis window's rescan after a
  // notice lets timer messages run.
  if (m_bPolling) return;
  m_bPolling = true;
  g_VolumeList.RefreshVolumeSizes();
  const bool large = m_bLargeFonts != 0;
  bool notify = false;
  for (int i = 0; i < g_VolumeList.m_nCount && i < static_cast<int>(m_pRows.size()); ++i) {
    const VolumeEntry& e = g_VolumeList.m_pEntries[static_cast<std::size_t>(i)];
    VolumeRow& row = m_pRows[static_cast<std::size_t>(i)];
    const int y = layout::RowTop(i, large);
    const bool setsPicture = e.nType == kDriveCdRom || e.nType == kDriveRemovable;
    char name[VolumeRow::kTextSize];
    FormatName(name, e);
    if (std::strcmp(name, row.szName) != 0) {
      SetRowText(row.hwndName, row.szName, name);
      if (setsPicture)
        ::SendMessageA(row.hwndPicture, STM_SETIMAGE, IMAGE_BITMAP,
                       reinterpret_cast<LPARAM>(DrivePicture(e)));
    }
    char text[VolumeRow::kTextSize];
    std::snprintf(text, sizeof text, "%.24s", g_VolumeList.FormatVolumeSize(i, 't'));
    SetRowText(row.hwndTotal, row.szTotal, text);
    std::snprintf(text, sizeof text, "%.24s", g_VolumeList.FormatVolumeSize(i, 'u'));
    const bool usedChanged = std::strcmp(text, row.szUsed) != 0;
    SetRowText(row.hwndUsed, row.szUsed, text);
    std::snprintf(text, sizeof text, "%.24s", g_VolumeList.FormatVolumeSize(i, 'f'));
    SetRowText(row.hwndFree, row.szFree, text);
    // A bar whose used figure changed is redrawn, also when the volume went
    // unreadable (the bar then blanks).
    if (usedChanged) {
      RECT bar = {layout::kBarLeft, y, layout::kBarRight, y + 14};
      InvalidateRect(&bar, FALSE);
      ++m_counters.invalidations;
    }
    if (IsMediaType(e.nType) && g_VolumeList.m_bMediaChanged) {
      if (setsPicture)
        ::SendMessageA(row.hwndPicture, STM_SETIMAGE, IMAGE_BITMAP,
                       reinterpret_cast<LPARAM>(DrivePicture(e)));
      RECT r = {12, y, 507, y + 14};
      InvalidateRect(&r, FALSE);
      ++m_counters.invalidations;
      notify = true;
    }
  }
  if (g_VolumeList.m_bChanged) {
    SetFooterTexts();
    m_counters.textsSet += 3;
  }
  if (!m_bFirstPollDone) {
    m_bFirstPollDone = true;
    KillTimer(kFirstPollTimer);
    RedrawOwnCaption();
    Invalidate(FALSE);
  }
  // One notice per poll, however many media rows there are.
  HWND analysis = static_cast<HWND>(g_VolumeList.g_hAnalysisWnd);
  if (notify && analysis) {
    ++m_counters.notices;
    ::SendMessageA(analysis, WM_VOLUME_CHANGED, 0, 0);
  }
  m_bPolling = false;
}

void CCorvaniteDialog::HoverTick() {
  RECT w;
  GetWindowRect(&w);
  POINT cursor;
  ::GetCursorPos(&cursor);
  m_ptHover.x = cursor.x - w.left;
  m_ptHover.y =
      cursor.y - w.top - ::GetSystemMetrics(SM_CYCAPTION) - ::GetSystemMetrics(SM_CYBORDER);
  if (m_bHoverPaused) return;
  const layout::HoverAction a =
      layout::HoverTick(m_nHoverTicks, m_nHoverRowY, m_ptHover.x, m_ptHover.y,
                        g_VolumeList.m_nCount, m_bLargeFonts != 0);
  if (a != layout::HoverAction::kNone) {
    CClientDC dc(this);
    DrawHoverFrame(dc);
  }
}

void CCorvaniteDialog::OnLButtonUp(UINT flags, CPoint point) {
  // The button-up that ends a press on the own caption's buttons (the mouse
  // captured since) is no click on the volume row it was released over.
  const bool captionPress = ::GetCapture() == m_hWnd;
  const int row = captionPress ? -1
                               : layout::ClickedRow(m_nHoverTicks, m_nHoverRowY, m_ptHover.x,
                                                    g_VolumeList.m_nCount);
  if (row >= 0) {
    char root[] = "A:\\";
    root[0] = g_VolumeList.m_pEntries[static_cast<std::size_t>(row)].chLetter;
    m_bHoverPaused = true;
    RunDiskAnalysis(root);
    m_bHoverPaused = false;
  }
  OnCaptionButtonUp(point);
  Default();
}

void CCorvaniteDialog::RunDiskAnalysis(const char* root) {
  CAnalysisDialog analysis(root);
  analysis.DoModal();
}

void CCorvaniteDialog::SaveWindowState() {
  RECT r;
  GetWindowRect(&r);
  // Neither the parked place of the hidden window nor a minimised one's.
  if (r.left != kParkedLeft && !IsIconic()) {
    g_nWinPosX = r.left;
    g_nWinPosY = r.top;
  }
  LoadSaveSettings(g_nInterval, g_dwDrives, 1);
}

void CCorvaniteDialog::OnDestroy() {
  SaveWindowState();
  Default();
}

// At log-off or shutdown the process may end without the window being
// destroyed: the settings are saved when the session is asked to end and
// again when it ends.
LRESULT CCorvaniteDialog::OnQueryEndSession(WPARAM, LPARAM) {
  SaveWindowState();
  return TRUE;
}

LRESULT CCorvaniteDialog::OnEndSession(WPARAM ending, LPARAM) {
  if (ending) SaveWindowState();
  return 0;
}

HBRUSH CCorvaniteDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = reinterpret_cast<HBRUSH>(Default());
  if (ctlColor == CTLCOLOR_STATIC && wnd) {
    const int id = wnd->GetDlgCtrlID();
    if (id == IDC_SWAP_TEXT || id == IDC_TOTAL_TEXT || id == IDC_FREE_TEXT) {
      dc->SetTextColor(RGB(255, 255, 0));
      dc->SetBkColor(RGB(0, 0, 0));
      // Black also below and beside the text, where the face brush would
      // leave a light seam inside the footer's black box.
      return static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    }
  }
  return brush;
}

void CCorvaniteDialog::OnSettings() {
  mfc::RunOnceAtATime(&m_bSettingsOpen, &m_bHoverPaused, [this] { RunSettings(); });
}

void CCorvaniteDialog::OnAbout() {
  mfc::RunOnceAtATime(&m_bAboutOpen, &m_bHoverPaused, [this] { RunAbout(); });
}

void CCorvaniteDialog::RunAbout() {
  CAboutInfoDialog about(this);
  about.DoModal();
}

void CCorvaniteDialog::RunFindDuplicates() {
  CDuplicatesDialog finder(this);
  finder.DoModal();
}

void CCorvaniteDialog::OnFindDuplicates() {
  mfc::RunOnceAtATime(&m_bDuplicatesOpen, &m_bHoverPaused, [this] { RunFindDuplicates(); });
}

// ---- notification-area icon, menus and commands ------------------------------

void CCorvaniteDialog::AddTrayIcon() {
  m_bTrayIconWanted = true;
  mfc::NotifyIcon(NIM_ADD, m_nid);
}

void CCorvaniteDialog::RemoveTrayIcon() {
  m_bTrayIconWanted = false;
  mfc::NotifyIcon(NIM_DELETE, m_nid);
}

LRESULT CCorvaniteDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // A restarted shell has lost every icon.
  if (msg == mfc::TaskbarCreatedMessage() && msg != 0) {
    if (m_bTrayIconWanted) mfc::NotifyIcon(NIM_ADD, m_nid);
    return 0;
  }
  return CDialog::WindowProc(msg, wp, lp);
}

bool CCorvaniteDialog::StartPollTimer() {
  m_bPollStopped = false;
  return s_pfnSetTimer(m_hWnd, kPollTimer, PollMs(), nullptr) != 0;
}

void CCorvaniteDialog::OnRestore() {
  StartPollTimer();
  ShowWindow(SW_RESTORE);
  // Painted now, through the update region rather than a bare WM_PAINT.
  Invalidate(FALSE);
  UpdateWindow();
}

void CCorvaniteDialog::OnHide() {
  ShowWindow(SW_MINIMIZE);
  KillTimer(kPollTimer);
  m_bPollStopped = true;
  SetWindowPos(nullptr, kParkedLeft, kParkedLeft, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CCorvaniteDialog::OnSize(UINT type, int, int) {
  // Restored by other means than the Restore command (its taskbar button):
  // the poll starts again too, or the figures would stay as they were.
  if (type == SIZE_RESTORED && m_bPollStopped) StartPollTimer();
  Default();
}

// While a modal box is up this window is disabled; bringing it forward
// would raise it over the box, which then stays hidden until clicked.
void CCorvaniteDialog::BringToForeground() {
  HWND front = ::GetLastActivePopup(m_hWnd);
  ::SetForegroundWindow(front && ::IsWindowVisible(front) ? front : m_hWnd);
}

LRESULT CCorvaniteDialog::OnTrayNotify(WPARAM id, LPARAM mouseMessage) {
  if (id != kTrayIconId) return 0;
  const UINT mouse = static_cast<UINT>(mouseMessage);
  if (mouse == WM_LBUTTONUP) {
    BringToForeground();
    return 0;
  }
  if (mouse != WM_LBUTTONDBLCLK && mouse != WM_RBUTTONUP) return 0;
  CMenu menu;
  if (!menu.LoadMenu(IDR_TRAY_MENU)) return 0;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    if (mouse == WM_RBUTTONUP) {
      popup->SetDefaultItem(0, TRUE);
      POINT cursor;
      ::GetCursorPos(&cursor);
      BringToForeground();
      popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, m_hWnd);
      // Lets the menu of a background window close when the user clicks elsewhere.
      PostMessage(WM_NULL);
    } else {
      OnRestore();
    }
  }
  return 1;
}

void CCorvaniteDialog::OnContextMenu(CWnd*, CPoint point) {
  m_bHoverPaused = true;
  if (point.x == -1 && point.y == -1) {
    POINT origin = {0, 0};
    ClientToScreen(&origin);
    point = CPoint(origin.x + 5, origin.y + 5);
  }
  HWND owner = m_hWnd;
  while ((::GetWindowLongA(owner, GWL_STYLE) & WS_CHILD) && ::GetParent(owner))
    owner = ::GetParent(owner);
  CMenu menu;
  if (menu.LoadMenu(IDR_MAIN_MENU))
    if (CMenu* popup = menu.GetSubMenu(0))
      popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner);
  m_bHoverPaused = false;
}

void CCorvaniteDialog::ApplySettingsFollowUp() {
  KillTimer(kPollTimer);
  StartPollTimer();
  const SettingsFollowUp f = DecideSettingsFollowUp(m_start, g_dwCfgVal1, g_dwDrives);
  if (f.icon == TrayIconChange::kAdd) AddTrayIcon();
  if (f.icon == TrayIconChange::kDelete) RemoveTrayIcon();
  if (f.restartMessage) {
    char text[128] = {};
    ::LoadStringA(AfxGetResourceHandle(), IDS_RESTART_NOTE, text, sizeof text);
    MessageBox(text, nullptr, MB_OK | MB_ICONINFORMATION);
  }
}
