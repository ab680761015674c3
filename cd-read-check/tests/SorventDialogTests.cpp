// Sorvent's dialogs driven in-process under Wine, against R:, a folder
// mapped as a CD-ROM drive, beside S:, a second fixed drive. The fixture on
// R: holds nested folders, an empty file, a file of several chunks, one of
// exactly one chunk, a file with a non-Latin name and a file that is held
// open without sharing (so the C run time's open fails with errno 13), and,
// made from the Linux side, names that the plain path rules take for
// another: a folder "disc." beside "disc" and a file "track.dat." beside
// "track.dat", each pair of other sizes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "cd-read-check/resources/resource.h"
#include "cd-read-check/ui/SorventDialog.h"
#include "platform/win32/testing/WineTest.h"

namespace {

const std::uint64_t kFixtureBytes = 0 + 513234 + 102400 + 9 + 3000 + 1000 + 700 + 1300 + 50 + 70;
const std::uint64_t kLockedBytes = 1000;
const char kLockedPath[] = "R:\\locked.bin";

class TestableDialog : public CSorventDialog {
 public:
  using CSorventDialog::AppendLog;
  using CSorventDialog::m_bStopRequested;
  std::function<void(TestableDialog&)> afterInit;

 protected:
  BOOL OnInitDialog() override {
    BOOL r = CSorventDialog::OnInitDialog();
    if (afterInit) afterInit(*this);
    return r;
  }
};

void Click(CWnd& dlg, int id, bool post) {
  WPARAM wp = MAKEWPARAM(id, BN_CLICKED);
  LPARAM lp = reinterpret_cast<LPARAM>(::GetDlgItem(dlg.m_hWnd, id));
  if (post) dlg.PostMessage(WM_COMMAND, wp, lp);
  else dlg.SendMessage(WM_COMMAND, wp, lp);
}

std::string Text(const CWnd& dlg, int id) { return wintest::DlgItemText(dlg.m_hWnd, id); }

// The used space of R: as the space query reports it, in 64-bit kB.
std::int64_t UsedKbOfR() {
  DWORD spc = 0, bps = 0, freeC = 0, totalC = 0;
  if (!GetDiskFreeSpaceA("R:\\", &spc, &bps, &freeC, &totalC)) return -1;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(totalC - freeC) * spc * bps / 1024);
}

std::int64_t KbOf(const std::string& label) {
  return std::strtoll(label.c_str(), nullptr, 10);
}

class SorventDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    ASSERT_EQ(GetDriveTypeA("R:\\"), static_cast<UINT>(DRIVE_CDROM));
    // Wine does not make a folder-backed CD-ROM drive read-only, so the
    // fixture is written through R: itself.
    ASSERT_TRUE(wintest::MakeDirs("R:\\nested\\level2"));
    ASSERT_TRUE(wintest::WriteFileOfSize("R:\\empty.bin", 0));
    ASSERT_TRUE(wintest::WriteFileOfSize("R:\\big.bin", 513234));
    ASSERT_TRUE(wintest::WriteFileOfSize("R:\\exact.bin", 102400));
    ASSERT_TRUE(wintest::WriteTextFile("R:\\nested\\level2\\deep.txt", "deep text"));
    ASSERT_TRUE(wintest::WriteFileOfSize("R:\\nested\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", 3000));
    ASSERT_TRUE(wintest::WriteFileOfSize(kLockedPath, kLockedBytes));
    ASSERT_TRUE(wintest::UnixShell(
        "R:\\", "mkdir disc disc. && head -c 700 /dev/zero > disc/a.bin && "
                 "head -c 1300 /dev/zero > disc./b.bin && head -c 50 /dev/zero > track.dat && "
                 "head -c 70 /dev/zero > track.dat."));
  }

  void SetUp() override {
    // The dialog activates already while it is created (the first control
    // takes the focus), so the catcher starts after it and ignores it.
    ASSERT_TRUE(dlg.Create(IDD_SORVENT_DIALOG));
    catcher.emplace();
    catcher->Ignore(dlg.m_hWnd);
    dlg.ShowWindow(SW_SHOW);
    wintest::PumpMessages();
  }
  void TearDown() override {
    Unlock();
    dlg.DestroyWindow();
  }

  void Lock() {
    locked = CreateFileA(kLockedPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  }
  void Unlock() {
    if (locked != INVALID_HANDLE_VALUE) CloseHandle(locked);
    locked = INVALID_HANDLE_VALUE;
  }

  TestableDialog dlg;
  std::optional<wintest::MessageBoxCatcher> catcher;
  HANDLE locked = INVALID_HANDLE_VALUE;
};

TEST_F(SorventDialogTest, TemplateHoldsTheControlsWithTheirTextsAndPlaces) {
  EXPECT_EQ(wintest::WindowText(dlg.m_hWnd), "Sorvent");
  DWORD style = dlg.GetStyle();
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_THICKFRAME);
  CRect client;
  dlg.GetClientRect(&client);
  CRect design(0, 0, 320, 169);
  MapDialogRect(dlg.m_hWnd, &design);
  EXPECT_EQ(client.Width(), design.Width());
  EXPECT_EQ(client.Height(), design.Height());

  struct Control {
    int id;
    const char* cls;
    const char* text;
    DWORD styleBits;
    RECT du;
  };
  const Control controls[] = {
      // Emptied at start-up; it shows file names, so "&" is no mnemonic.
      {IDC_STATUS, "Static", "", SS_NOPREFIX, {0, 0, 319, 10}},
      {IDC_LOG, "Edit", "",
       ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN | WS_TABSTOP,
       {0, 10, 240, 150}},
      {IDC_FRAME, "Button", "", BS_GROUPBOX, {240, 6, 80, 154}},
      {IDC_DRIVE_LABEL, "Static", "CD Drive", 0, {245, 15, 69, 9}},
      // The combo box hands its scroll bar style on to its list.
      {IDC_DRIVE_COMBO, "ComboBox", "", CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP,
       {245, 25, 68, 60}},
      {IDC_CHECKED, "Static", "Checked: 0", 0, {245, 43, 69, 9}},
      {IDC_TOTAL, "Static", "Total: ?", SS_LEFTNOWORDWRAP, {245, 52, 69, 9}},
      {IDC_TEST_CD, "Button", "TEST CD", BS_DEFPUSHBUTTON | WS_TABSTOP, {250, 89, 60, 27}},
      {IDC_ABOUT, "Button", "About", WS_TABSTOP, {251, 124, 59, 14}},
      {IDOK, "Button", "Close", WS_TABSTOP, {251, 142, 59, 14}},
      {IDC_PROGRESS, "msctls_progress32", "", PBS_SMOOTH, {0, 160, 320, 9}},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.id);
    HWND w = GetDlgItem(dlg.m_hWnd, c.id);
    ASSERT_NE(w, nullptr);
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    EXPECT_STRCASEEQ(cls, c.cls);
    if (c.id != IDC_DRIVE_COMBO) {
      EXPECT_EQ(wintest::WindowText(w), c.text);
    }
    DWORD s = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
    EXPECT_EQ(s & c.styleBits, c.styleBits);
    if (c.id == IDC_LOG) {
      // A bordered edit of a new-style template gets the sunken edge.
      EXPECT_TRUE((s & WS_BORDER) || (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
    }
    // The dialog manager maps place and size each on its own.
    RECT want = c.du;
    MapDialogRect(dlg.m_hWnd, &want);
    want.right += want.left;
    want.bottom += want.top;
    CRect got;
    GetWindowRect(w, &got);
    dlg.ScreenToClient(&got);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    if (c.id != IDC_DRIVE_COMBO) {
      EXPECT_EQ(got.bottom, want.bottom);  // a closed list is shorter
    }
  }
  // Every control member is bound to its control.
  EXPECT_EQ(dlg.m_btnClose.GetDlgCtrlID(), IDOK);
  EXPECT_EQ(dlg.m_comboDrive.GetDlgCtrlID(), IDC_DRIVE_COMBO);
  EXPECT_EQ(dlg.m_editLog.GetDlgCtrlID(), IDC_LOG);
}

TEST_F(SorventDialogTest, StartUpListsOnlyTheCdromDriveAndAddsTheAboutEntry) {
  ASSERT_EQ(dlg.m_comboDrive.GetCount(), 1);  // not C: nor S:
  EXPECT_EQ(dlg.m_comboDrive.GetCurSel(), 0);
  CString root;
  dlg.m_comboDrive.GetLBText(0, root);
  EXPECT_STREQ(root, "R:\\");
  EXPECT_FALSE(dlg.Checking());
  EXPECT_NE(dlg.SendMessage(WM_GETICON, ICON_BIG), 0);
  EXPECT_NE(dlg.SendMessage(WM_GETICON, ICON_SMALL), 0);
  // Dragging the minimised window shows the program's icon.
  EXPECT_EQ(dlg.SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(dlg.m_hIcon));

  HMENU sys = GetSystemMenu(dlg.m_hWnd, FALSE);
  int n = GetMenuItemCount(sys);
  ASSERT_GE(n, 2);
  EXPECT_EQ(GetMenuItemID(sys, n - 1), static_cast<UINT>(IDM_ABOUTBOX));
  EXPECT_TRUE(GetMenuState(sys, n - 2, MF_BYPOSITION) & MF_SEPARATOR);
  char text[64] = {};
  GetMenuStringA(sys, IDM_ABOUTBOX, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&About Sorvent...");
}

TEST_F(SorventDialogTest, FullCheckReadsEveryByteAndLogsTheUnreadableFile) {
  Lock();
  Click(dlg, IDC_TEST_CD, false);
  ASSERT_EQ(catcher->Boxes().size(), 1u);
  EXPECT_EQ(catcher->Boxes()[0].text, "Check is complete!!!");
  EXPECT_EQ(catcher->Boxes()[0].caption, "Information");
  EXPECT_EQ(static_cast<std::uint64_t>(dlg.BytesChecked()), kFixtureBytes - kLockedBytes);
  EXPECT_EQ(Text(dlg, IDC_LOG), "R:\\locked.bin Error: Permission denied\r\n");

  // The total is the drive's used space, figured in 64 bits (the host
  // file system behind R: holds far more than 2 GiB); it may move a little
  // while the test runs.
  std::int64_t used = UsedKbOfR();
  std::int64_t shown = KbOf(Text(dlg, IDC_TOTAL));
  EXPECT_NEAR(static_cast<double>(shown), static_cast<double>(used), 256.0 * 1024);
  EXPECT_GT(used, std::int64_t{2} * 1024 * 1024) << "R: should be backed by more than 2 GiB";
  EXPECT_NE(Text(dlg, IDC_TOTAL).find(" kB"), std::string::npos);
  EXPECT_EQ(Text(dlg, IDC_CHECKED), Text(dlg, IDC_TOTAL));
  EXPECT_EQ(Text(dlg, IDC_STATUS), "");
  EXPECT_EQ(Text(dlg, IDC_TEST_CD), "TEST CD");
  EXPECT_FALSE(dlg.Checking());
  wintest::SaveWindowShot(dlg.m_hWnd, "sorvent-after-check");
}

// Each entry is read as listed: "disc.\b.bin" is opened in "disc." itself
// (its lock is what fails), not looked for in "disc"; "track.dat." and
// "disc."'s own file are counted, never "track.dat" or "disc\a.bin" twice.
TEST_F(SorventDialogTest, NamesEndingInADotAreReadThemselvesNotTheirNamesakes) {
  HANDLE held = CreateFileA("\\\\?\\R:\\disc.\\b.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Click(dlg, IDC_TEST_CD, false);
  CloseHandle(held);
  EXPECT_EQ(Text(dlg, IDC_LOG), "R:\\disc.\\b.bin Error: Permission denied\r\n");
  EXPECT_EQ(static_cast<std::uint64_t>(dlg.BytesChecked()), kFixtureBytes - 1300);
}

TEST_F(SorventDialogTest, CleanDiscGetsTheNoErrorLineInAFreshLog) {
  dlg.m_editLog.SetWindowText("an earlier line\r\n");
  Click(dlg, IDC_TEST_CD, false);
  EXPECT_EQ(static_cast<std::uint64_t>(dlg.BytesChecked()), kFixtureBytes);
  EXPECT_EQ(Text(dlg, IDC_LOG), "No error detected on CD!!\r\n");
  ASSERT_EQ(catcher->Boxes().size(), 1u);
  EXPECT_EQ(catcher->Boxes()[0].text, "Check is complete!!!");
}

TEST_F(SorventDialogTest, StopPartWayGetsTheStopTextsAndAllowsAnotherCheck) {
  // The second click waits in the queue and reaches the dialog through the
  // check's own message pump, after the first chunk.
  Click(dlg, IDC_TEST_CD, true);
  Click(dlg, IDC_TEST_CD, true);
  ASSERT_TRUE(wintest::PumpUntil([&] { return !catcher->Boxes().empty() && !dlg.Checking(); }));
  EXPECT_EQ(catcher->Boxes()[0].text, "Check canceled");
  EXPECT_EQ(catcher->Boxes()[0].caption, "Information");
  EXPECT_LT(static_cast<std::uint64_t>(dlg.BytesChecked()), kFixtureBytes);
  EXPECT_LE(dlg.BytesChecked(), 102400);  // one chunk at most
  EXPECT_EQ(Text(dlg, IDC_LOG), "No error detected on checked part of CD!!\r\n");
  EXPECT_EQ(Text(dlg, IDC_CHECKED), sorvent::KbText(dlg.BytesChecked() / 1024));
  EXPECT_EQ(dlg.m_progress.GetPos(), 0);
  EXPECT_EQ(Text(dlg, IDC_TEST_CD), "TEST CD");
  EXPECT_EQ(Text(dlg, IDC_STATUS), "");

  catcher->Clear();
  Click(dlg, IDC_TEST_CD, false);
  ASSERT_EQ(catcher->Boxes().size(), 1u);
  EXPECT_EQ(catcher->Boxes()[0].text, "Check is complete!!!");
  EXPECT_EQ(static_cast<std::uint64_t>(dlg.BytesChecked()), kFixtureBytes);
  EXPECT_EQ(Text(dlg, IDC_LOG), "No error detected on CD!!\r\n");
}

TEST_F(SorventDialogTest, DiscThatCannotBeMeasuredShowsTheSystemTextAndStartsNothing) {
  // Q: does not exist: the space query fails with an error number the CD
  // texts do not cover, so the box shows the system's own text.
  ASSERT_EQ(GetLogicalDrives() & (1u << ('Q' - 'A')), 0u);
  dlg.m_comboDrive.SetCurSel(dlg.m_comboDrive.AddString("Q:\\"));
  dlg.m_editLog.SetWindowText("an earlier line\r\n");
  Click(dlg, IDC_TEST_CD, false);
  ASSERT_EQ(catcher->Boxes().size(), 1u);
  const auto& box = catcher->Boxes()[0];
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.icon, static_cast<UINT>(MB_ICONSTOP));
  ASSERT_FALSE(box.text.empty());
  EXPECT_NE(box.text.back(), '\n');  // the system's line end is trimmed
  EXPECT_NE(box.text.back(), '\r');
  EXPECT_NE(box.text, "CD not in drive!");
  EXPECT_NE(box.text, "CD cannot be read!");
  // Nothing else changes: no measurement shown, no check, the log as it was.
  EXPECT_EQ(Text(dlg, IDC_TOTAL), "Total: ?");
  EXPECT_EQ(Text(dlg, IDC_CHECKED), "Checked: 0");
  EXPECT_EQ(Text(dlg, IDC_TEST_CD), "TEST CD");
  EXPECT_EQ(Text(dlg, IDC_LOG), "an earlier line\r\n");
  EXPECT_EQ(dlg.BytesChecked(), 0);
  EXPECT_FALSE(dlg.Checking());
}

TEST_F(SorventDialogTest, StopStopsEvenWhenTheDiscCanNoLongerBeMeasured) {
  // During the check the selection moves to a drive that cannot be
  // measured; the STOP click shows the error box and still stops.
  int q = dlg.m_comboDrive.AddString("Q:\\");
  ASSERT_EQ(q, 0);  // sorted before R:
  dlg.m_comboDrive.SetCurSel(1);
  Click(dlg, IDC_TEST_CD, true);
  ::PostMessageA(dlg.m_comboDrive.m_hWnd, CB_SETCURSEL, 0, 0);
  Click(dlg, IDC_TEST_CD, true);
  ASSERT_TRUE(wintest::PumpUntil([&] { return catcher->Boxes().size() >= 2 && !dlg.Checking(); }));
  EXPECT_EQ(catcher->Boxes()[0].caption, "Error");
  EXPECT_EQ(catcher->Boxes()[1].text, "Check canceled");
  EXPECT_LE(dlg.BytesChecked(), 102400);
  EXPECT_EQ(Text(dlg, IDC_LOG), "No error detected on checked part of CD!!\r\n");
  EXPECT_NE(Text(dlg, IDC_TOTAL), "Total: ?");  // R:'s measurement stays
  EXPECT_EQ(Text(dlg, IDC_TEST_CD), "TEST CD");
}

TEST_F(SorventDialogTest, ClosingBoxesCarryTheirIcons) {
  Click(dlg, IDC_TEST_CD, false);
  dlg.m_comboDrive.SetCurSel(-1);
  Click(dlg, IDC_TEST_CD, false);
  ASSERT_EQ(catcher->Boxes().size(), 2u);
  EXPECT_EQ(catcher->Boxes()[0].text, "Check is complete!!!");
  EXPECT_EQ(catcher->Boxes()[0].icon, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(catcher->Boxes()[1].text, "No drive selected!!");
  EXPECT_EQ(catcher->Boxes()[1].caption, "Warning");
  EXPECT_EQ(catcher->Boxes()[1].icon, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(SorventDialogTest, ResizingKeepsAMinimumAndLaysTheControlsOut) {
  auto clientOf = [&](int id) {
    CRect r;
    GetWindowRect(GetDlgItem(dlg.m_hWnd, id), &r);
    dlg.ScreenToClient(&r);
    return r;
  };
  CRect client0;
  dlg.GetClientRect(&client0);
  const CRect test0 = clientOf(IDC_TEST_CD), log0 = clientOf(IDC_LOG), frame0 = clientOf(IDC_FRAME);

  dlg.SetWindowPos(nullptr, 0, 0, 150, 80, SWP_NOMOVE | SWP_NOZORDER);
  CRect w;
  dlg.GetWindowRect(&w);
  EXPECT_EQ(w.Width(), 200);
  EXPECT_EQ(w.Height(), 100);

  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    if (step == 0) dlg.SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
    if (step == 1) dlg.ShowWindow(SW_MAXIMIZE);
    if (step == 2) dlg.ShowWindow(SW_RESTORE);
    CRect client;
    dlg.GetClientRect(&client);
    const int dx = client.Width() - client0.Width(), dy = client.Height() - client0.Height();
    CRect bar = clientOf(IDC_PROGRESS);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.right, client.right);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(clientOf(IDC_STATUS).right, client.right);
    CRect test = clientOf(IDC_TEST_CD);
    EXPECT_EQ(client.right - test.right, client0.right - test0.right);  // distance kept
    EXPECT_EQ(test.top, test0.top);
    EXPECT_EQ(test.Width(), test0.Width());
    CRect log = clientOf(IDC_LOG);
    EXPECT_EQ(log.Width(), log0.Width() + dx);
    EXPECT_EQ(log.Height(), log0.Height() + dy);
    CRect frame = clientOf(IDC_FRAME);
    EXPECT_EQ(frame.left, frame0.left + dx);
    EXPECT_EQ(frame.Height(), frame0.Height() + dy);
  }
  wintest::SaveWindowShot(dlg.m_hWnd, "sorvent-resized");
}

TEST_F(SorventDialogTest, AboutBoxFromTheButtonAndTheSystemMenu) {
  std::vector<std::string> texts;
  catcher->onShow = [&](HWND box) {
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      texts.push_back(wintest::WindowText(c));
    if (texts.size() < 10) wintest::SaveWindowShot(box, "sorvent-about");
  };
  Click(dlg, IDC_ABOUT, false);
  // The low four bits of a system command are the system's: masked off.
  dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX | 3);
  ASSERT_EQ(catcher->Boxes().size(), 2u);
  for (const auto& b : catcher->Boxes()) EXPECT_EQ(b.caption, "About Sorvent");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Sorvent Version 1.1"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "OK"), texts.end());
}

TEST_F(SorventDialogTest, LogKeepsEveryLinePastTheEditsDefaultLimit) {
  // An edit control takes about 30000 characters unless told otherwise; a
  // badly damaged disc logs far more.
  const std::string line(99, 'x');
  for (int i = 0; i < 1000; ++i) dlg.AppendLog(line);
  EXPECT_EQ(Text(dlg, IDC_LOG).size(), 1000u * 101);
  EXPECT_EQ(dlg.m_editLog.GetLineCount(), 1001);
}

TEST_F(SorventDialogTest, LogLinesGoToTheEndWhateverTheUserSelected) {
  // The log is not read-only: text the user typed or selected stays where
  // it is, and every line goes after it. Multi-byte text makes the length
  // in bytes differ from the length in characters.
  dlg.m_editLog.SetWindowText("\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE typed by the user");
  dlg.m_editLog.SetSel(0, 4);
  dlg.AppendLog("R:\\a Error: ");
  dlg.m_editLog.SetSel(2, 2);
  dlg.AppendLog("R:\\\xE6\x97\xA5 Error: Permission denied");
  EXPECT_EQ(Text(dlg, IDC_LOG),
            "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE typed by the userR:\\a Error: \r\n"
            "R:\\\xE6\x97\xA5 Error: Permission denied\r\n");
}

namespace {
// Long names need the \\?\ form to be made and removed.
std::wstring LongPath(const std::string& tail) {
  std::wstring w = L"\\\\?\\R:\\";
  for (char c : tail) w += static_cast<wchar_t>(c);
  return w;
}
}  // namespace

TEST_F(SorventDialogTest, FolderThatCannotBeListedIsLoggedAsAFailure) {
  // Two levels of 200-character names: the second level's search path is
  // longer than MAX_PATH, so it cannot be listed with the ANSI calls.
  const std::string a = "long-" + std::string(195, 'a'), b = "long-" + std::string(195, 'b');
  ASSERT_TRUE(CreateDirectoryW(LongPath(a).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(LongPath(a + "\\" + b).c_str(), nullptr));
  HANDLE f = CreateFileW(LongPath(a + "\\" + b + "\\hidden.bin").c_str(), GENERIC_WRITE, 0,
                         nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);

  Click(dlg, IDC_TEST_CD, false);
  std::string log = Text(dlg, IDC_LOG);

  DeleteFileW(LongPath(a + "\\" + b + "\\hidden.bin").c_str());
  RemoveDirectoryW(LongPath(a + "\\" + b).c_str());
  RemoveDirectoryW(LongPath(a).c_str());

  const std::string prefix = "R:\\" + a + "\\" + b + "\\ Error: ";
  ASSERT_EQ(log.rfind(prefix, 0), 0u) << log;
  EXPECT_GT(log.size(), prefix.size() + 2);  // the system's text follows
  EXPECT_EQ(log.find("No error detected"), std::string::npos);
  EXPECT_EQ(log.find("\r\n"), log.size() - 2);  // that one line only
  EXPECT_EQ(static_cast<std::uint64_t>(dlg.BytesChecked()), kFixtureBytes);
  EXPECT_EQ(catcher->Boxes().at(0).text, "Check is complete!!!");
}

TEST(SorventModal, CloseDuringACheckStopsItAndEndsTheDialog) {
  wintest::MessageBoxCatcher boxes;
  TestableDialog dlg;
  dlg.afterInit = [&](TestableDialog& d) {
    boxes.Ignore(d.m_hWnd);
    Click(d, IDC_TEST_CD, true);
    Click(d, IDOK, true);  // "Close", arriving through the check's pump
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Check canceled");
  EXPECT_LE(dlg.BytesChecked(), 102400);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(SorventModal, TitleBarCloseDuringACheckStopsItFirst) {
  wintest::MessageBoxCatcher boxes;
  TestableDialog dlg;
  dlg.afterInit = [&](TestableDialog& d) {
    boxes.Ignore(d.m_hWnd);
    Click(d, IDC_TEST_CD, true);
    d.PostMessage(WM_SYSCOMMAND, SC_CLOSE);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Check canceled");
  EXPECT_LE(dlg.BytesChecked(), 102400);
}

TEST(SorventModal, EnterPressesTestCd) {
  wintest::MessageBoxCatcher boxes;
  TestableDialog dlg;
  dlg.afterInit = [&](TestableDialog& d) {
    boxes.Ignore(d.m_hWnd);
    ::PostMessageA(d.m_comboDrive.m_hWnd, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  };
  // Once the check has shown its box, close the program.
  boxes.onShow = [&](HWND) { Click(dlg, IDOK, true); };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Check is complete!!!");
  EXPECT_EQ(static_cast<std::uint64_t>(dlg.BytesChecked()), kFixtureBytes);
}

TEST(SorventModal, AboutBoxDuringACheckHoldsItUntilClosed) {
  wintest::MessageBoxCatcher boxes;
  TestableDialog dlg;
  // As at start-up: the dialog is the application's main window, so the
  // About box is owned by it.
  CWinApp app("Sorvent");
  app.m_pMainWnd = &dlg;
  bool checkingInAbout = false, ownerEnabledInAbout = true;
  std::int64_t bytesInAbout = -1;
  dlg.afterInit = [&](TestableDialog& d) {
    boxes.Ignore(d.m_hWnd);
    Click(d, IDC_TEST_CD, true);
    Click(d, IDC_ABOUT, true);  // arrives through the check's pump
  };
  boxes.onShow = [&](HWND box) {
    if (wintest::WindowText(box) == "About Sorvent") {
      checkingInAbout = dlg.Checking();
      bytesInAbout = dlg.BytesChecked();
      ownerEnabledInAbout = dlg.IsWindowEnabled();
      // Held: messages run inside the box, the check does not go on.
      wintest::PumpMessages();
      EXPECT_EQ(dlg.BytesChecked(), bytesInAbout);
    } else {
      Click(dlg, IDOK, true);  // the check's own box: then close the program
    }
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(checkingInAbout);
  EXPECT_FALSE(ownerEnabledInAbout);
  EXPECT_GT(bytesInAbout, -1);
  EXPECT_LE(bytesInAbout, 102400);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "About Sorvent");
  // Closing the About box ended only the About box: the check ran to its end.
  EXPECT_EQ(boxes.Boxes()[1].text, "Check is complete!!!");
  EXPECT_EQ(static_cast<std::uint64_t>(dlg.BytesChecked()), kFixtureBytes);
}

std::string g_logAtClose;

// Reads the log back and clicks Close.
VOID CALLBACK CloseAfterKeys(HWND wnd, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(wnd, id);
  g_logAtClose = wintest::DlgItemText(wnd, IDC_LOG);
  ::PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(wnd, IDOK)));
}

TEST(SorventModal, EnterInsideTheLogStartsANewLineInstead) {
  wintest::MessageBoxCatcher boxes;
  TestableDialog dlg;
  g_logAtClose = "unset";
  dlg.afterInit = [&](TestableDialog& d) {
    boxes.Ignore(d.m_hWnd);
    d.GotoDlgCtrl(&d.m_editLog);
    ::PostMessageA(d.m_editLog.m_hWnd, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    // Close once the key and the character it makes have been handled.
    ::SetTimer(d.m_hWnd, 1, 200, &CloseAfterKeys);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(boxes.Boxes().empty());  // no check ran
  EXPECT_EQ(dlg.BytesChecked(), 0);
  EXPECT_EQ(g_logAtClose, "\r\n");
}

TEST(SorventModal, EscapeWhileIdleEndsTheDialog) {
  wintest::MessageBoxCatcher boxes;
  TestableDialog dlg;
  dlg.afterInit = [&](TestableDialog& d) {
    boxes.Ignore(d.m_hWnd);
    ::PostMessageA(d.m_editLog.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(boxes.Boxes().empty());
}

// The Win32 side of the check on its own: the C run time's error numbers
// behind the text table, and the system texts behind the error boxes.
TEST(SorventWin32FileSystem, ErrorNumbersAndSystemTexts) {
  Win32CheckFileSystem fs;
  int err = 0;
  // A file listed but gone by the time it is opened.
  EXPECT_EQ(fs.Open("R:\\no-such-file.bin", err), -1);
  EXPECT_STREQ(sorvent::OpenErrorText(err), "No such file or directory");
  // A read through a handle that is not open.
  char buffer[16];
  err = 0;
  EXPECT_EQ(fs.Read(1234, buffer, sizeof buffer, err), -1);
  EXPECT_STREQ(sorvent::ReadErrorText(err), "Bad file number");

  // An error number without a system text gives an empty text (the check
  // falls back to its own), never a crash.
  EXPECT_EQ(fs.SystemMessage(0x2A9F), "");
  std::string denied = fs.SystemMessage(ERROR_ACCESS_DENIED);
  ASSERT_FALSE(denied.empty());
  EXPECT_NE(denied.back(), '\n');
  EXPECT_NE(denied.back(), '\r');

  // A drive that does not exist: the query and the listing fail with a number.
  sorvent::DiskSpace space;
  unsigned long error = 0;
  EXPECT_FALSE(fs.QueryDiskSpace("Q:\\", space, error));
  EXPECT_NE(error, 0u);
  sorvent::FindEntry entry;
  error = 0;
  EXPECT_EQ(fs.FindFirst("Q:\\*.*", entry, error), nullptr);
  EXPECT_NE(error, 0u);
  EXPECT_TRUE(fs.QueryDiskSpace("R:\\", space, error));
  EXPECT_GT(space.totalClusters, 0u);
}

TEST(SorventResources, VersionInformation) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  ASSERT_GT(size, 0u);
  std::string data(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, data.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010001u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010001u);
  const std::pair<const char*, const char*> strings[] = {
      {"FileDescription", "Sorvent"},
      {"InternalName", "Sorvent"},
      {"ProductName", "Sorvent Application"},
      {"OriginalFilename", "Sorvent.EXE"},
  };
  for (const auto& [key, want] : strings) {
    char* value = nullptr;
    std::string q = std::string("\\StringFileInfo\\040904b0\\") + key;
    ASSERT_TRUE(VerQueryValueA(data.data(), q.c_str(), reinterpret_cast<void**>(&value), &len)) << key;
    EXPECT_STREQ(value, want);
  }
}

}  // namespace
