// The layer driven through real dialogs under Wine: template creation,
// control binding, message-map routing (with reflection and the route to
// the application), the modal loop and its end flag, and CString.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/mfc/tests/MfcTestIds.h"
#include "platform/win32/testing/WineTest.h"

namespace {

// Shared by the application object and the dialogs to record the order of events. It outlives a
// single test, so a test that compares it clears it first.
std::vector<std::string> g_events;

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("LayerTest") {}
  afx_msg void OnAppCommand() { g_events.push_back("app command"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
  ON_COMMAND(IDC_APPCMD, OnAppCommand)
  ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CTestApp theApp;

// A button that handles its own click (reflected from the parent).
class CSelfButton : public CButton {
 public:
  // Compared with the dialog's parentSelfClicks to tell which of the two handled the click.
  int clicks = 0;

 protected:
  afx_msg void OnReflectedClick() { ++clicks; }
  DECLARE_MESSAGE_MAP()
};

// The button notifies its parent, and this entry handles the notification when it is handed back
// to the child. It goes before the parent's own entry for the same button, which then does not
// run.
BEGIN_MESSAGE_MAP(CSelfButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

// An owner-drawn button that draws itself.
class CDrawnButton : public CButton {
 public:
  int draws = 0;
  void DrawItem(LPDRAWITEMSTRUCT d) {
    // Counted so that a test can tell the draw request reached this object; Windows sends
    // WM_DRAWITEM to the parent, not to the button.
    ++draws;
    CDC dc(d->hDC);
    dc.FillSolidRect(d->rcItem, RGB(200, 30, 30));
  }

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDrawnButton, CButton)
  ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

class CTestDialog : public CDialog {
 public:
  explicit CTestDialog(CWnd* parent = nullptr) : CDialog(IDD_TEST, parent) {}

  // These objects get their windows in DoDataExchange and lose them when the dialog is destroyed,
  // so they are of use only between the two.
  CEdit m_editName;
  CButton m_btnGo;
  CStatic m_lblResult;
  CComboBox m_comboList;
  CProgressCtrl m_progress;
  CSelfButton m_btnSelf;
  CDrawnButton m_btnDrawn;

  int goClicks = 0;
  int parentSelfClicks = 0;
  int lastSizeCx = -1, lastSizeCy = -1;
  bool initDone = false;
  UINT lastSysCommand = 0;
  std::function<void(CTestDialog&)> onInit;
  std::function<void(CTestDialog&)> onNested;
  std::function<void(CTestDialog&)> onDestroy;

  using CDialog::OnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_NAME, m_editName);
    DDX_Control(dx, IDC_GO, m_btnGo);
    DDX_Control(dx, IDC_RESULT, m_lblResult);
    DDX_Control(dx, IDC_LIST, m_comboList);
    DDX_Control(dx, IDC_BAR, m_progress);
    DDX_Control(dx, IDC_SELF, m_btnSelf);
    DDX_Control(dx, IDC_DRAWN, m_btnDrawn);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    initDone = true;
    if (onInit) onInit(*this);
    return TRUE;
  }
  afx_msg void OnGo() {
    ++goClicks;
    m_lblResult.SetWindowText("Hello, " + m_editName.GetWindowText());
  }
  afx_msg void OnSelfAtParent() { ++parentSelfClicks; }
  afx_msg void OnNested() {
    g_events.push_back("outer start");
    if (onNested) onNested(*this);
    g_events.push_back("outer end");
  }
  afx_msg void OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    lastSizeCx = cx;
    lastSizeCy = cy;
  }
  afx_msg void OnDestroy() {
    if (onDestroy) onDestroy(*this);
    Default();
  }
  afx_msg void OnSysCommand(UINT id, LPARAM lp) {
    lastSysCommand = id;
    if ((id & 0xFFF0) != 0x0010) CDialog::OnSysCommand(id, lp);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
  ON_BN_CLICKED(IDC_GO, OnGo)
  ON_BN_CLICKED(IDC_SELF, OnSelfAtParent)
  ON_BN_CLICKED(IDC_NESTED, OnNested)
  ON_WM_SIZE()
  ON_WM_SYSCOMMAND()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void Click(HWND button) {
  // Sends the parent what a clicked button would send: the id in the low word, BN_CLICKED in the
  // high word, the button's handle in lParam. As it is sent and not posted, the handler has run
  // when this returns.
  SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

}  // namespace

// Follows one dialog from creation to destruction. Create is modeless, so no message loop runs and
// every step here works by sent messages.
TEST(Dialog, BindsControlsRoutesClicksAndReadsTextsBack) {
  CTestDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST));
  ASSERT_TRUE(dlg.initDone);
  // Every member is bound to its own control, and GetDlgItem hands back
  // the member object.
  EXPECT_EQ(dlg.m_editName.GetDlgCtrlID(), IDC_NAME);
  EXPECT_EQ(dlg.m_progress.GetDlgCtrlID(), IDC_BAR);
  EXPECT_EQ(dlg.GetDlgItem(IDC_LIST), &dlg.m_comboList);
  EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);

  dlg.m_editName.SetWindowText("\xD0\x9C\xD0\xB8\xD1\x80");  // Cyrillic
  Click(dlg.m_btnGo);
  EXPECT_EQ(dlg.goClicks, 1);
  EXPECT_EQ(wintest::DlgItemText(dlg.m_hWnd, IDC_RESULT), "Hello, \xD0\x9C\xD0\xB8\xD1\x80");
  EXPECT_STREQ(dlg.m_lblResult.GetWindowText(), "Hello, \xD0\x9C\xD0\xB8\xD1\x80");

  // A real click (BM_CLICK) reaches the same handler through the dialog.
  SendMessageA(dlg.m_btnGo, BM_CLICK, 0, 0);
  EXPECT_EQ(dlg.goClicks, 2);

  // Controls: sorted combo, progress range beyond 16 bits.
  dlg.m_comboList.AddString("E:\\");
  dlg.m_comboList.AddString("D:\\");
  // The control sorts its entries, so index 0 is D: although E: was added before it.
  dlg.m_comboList.SetCurSel(0);
  CString first;
  dlg.m_comboList.GetLBText(dlg.m_comboList.GetCurSel(), first);
  EXPECT_STREQ(first, "D:\\");
  // No entry has index 5; `first` must come back empty and not keep the text of the call before.
  dlg.m_comboList.GetLBText(5, first);
  EXPECT_TRUE(first.IsEmpty());
  dlg.m_progress.SetRange32(0, 3000000);
  dlg.m_progress.SetPos(1500000);
  int lo, hi;
  dlg.m_progress.GetRange(lo, hi);
  EXPECT_EQ(hi, 3000000);
  EXPECT_EQ(dlg.m_progress.GetPos(), 1500000);

  dlg.DestroyWindow();
  // Destroying the window detaches every object.
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.m_editName.m_hWnd, nullptr);
}

TEST(Dialog, ChildMessagesAreReflectedToTheControlsObject) {
  CTestDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST));
  Click(dlg.m_btnSelf);
  EXPECT_EQ(dlg.m_btnSelf.clicks, 1);
  // Both the button and the dialog have an entry for this click, and only one may run.
  EXPECT_EQ(dlg.parentSelfClicks, 0);  // the child took it

  dlg.ShowWindow(SW_SHOW);
  // Invalidate only marks the button; UpdateWindow has it painted at once, so the count is up to
  // date without pumping messages.
  dlg.m_btnDrawn.Invalidate();
  dlg.m_btnDrawn.UpdateWindow();
  // Not an exact count, since showing the dialog may already have drawn the button.
  EXPECT_GE(dlg.m_btnDrawn.draws, 1);

  // A command nobody in the dialog handles goes on to the application.
  g_events.clear();
  // No member is bound to this button, and the dialog's map has no entry for its id.
  Click(::GetDlgItem(dlg.m_hWnd, IDC_APPCMD));
  EXPECT_EQ(g_events, std::vector<std::string>{"app command"});
  dlg.DestroyWindow();
}

TEST(Dialog, DefaultProcessingRunsFromHandlers) {
  CTestDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST));
  // WM_SIZE is sent before this returns, so the handler's values can be compared right away.
  dlg.SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
  CRect client;
  dlg.GetClientRect(client);
  // WM_SIZE carries the client size, which is smaller than the 500 by 300 of the whole window by
  // its frame and caption.
  EXPECT_EQ(dlg.lastSizeCx, client.Width());
  EXPECT_EQ(dlg.lastSizeCy, client.Height());

  // A system-menu entry of the program's own, and a system command that
  // goes on to the default processing.
  CMenu* sys = dlg.GetSystemMenu(FALSE);
  ASSERT_NE(sys, nullptr);
  int before = sys->GetMenuItemCount();
  sys->AppendMenu(MF_SEPARATOR);
  sys->AppendMenu(MF_STRING, 0x0010, "&About...");
  EXPECT_EQ(sys->GetMenuItemCount(), before + 2);
  // The handler records the id before masking it, so all of 0x0013 is expected back.
  dlg.SendMessage(WM_SYSCOMMAND, 0x0013);
  EXPECT_EQ(dlg.lastSysCommand, 0x0013u);
  dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_TRUE(dlg.IsIconic());
  dlg.DestroyWindow();
}

// Each action runs in OnInitDialog, before the modal loop starts. The posted ones wait in the
// queue until the loop takes them; EndDialog(42) must end the dialog although the loop has not
// begun.
TEST(DoModal, EndsOnOkCancelEscapeAndClose) {
  struct Case {
    const char* name;
    std::function<void(CTestDialog&)> act;
    INT_PTR result;
  };
  const Case cases[] = {
      {"OK button", [](CTestDialog& d) { d.PostMessage(WM_COMMAND, IDOK); }, IDOK},
      {"Cancel", [](CTestDialog& d) { d.PostMessage(WM_COMMAND, IDCANCEL); }, IDCANCEL},
      {"Escape key",
       [](CTestDialog& d) {
         // The key goes to the edit control and not to the dialog, so the loop's dialog key
         // handling has to turn it into a cancel.
         d.m_editName.SetFocus();
         ::PostMessageA(d.m_editName, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
       },
       IDCANCEL},
      {"title bar close", [](CTestDialog& d) { d.PostMessage(WM_SYSCOMMAND, SC_CLOSE); }, IDCANCEL},
      {"EndDialog in OnInitDialog", [](CTestDialog& d) { d.EndDialog(42); }, 42},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, as all cases share the same checks.
    SCOPED_TRACE(c.name);
    CTestDialog dlg;
    dlg.onInit = c.act;
    EXPECT_EQ(dlg.DoModal(), c.result);
    // DoModal leaves neither the dialog nor its controls attached to a window.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_btnGo.m_hWnd, nullptr);
  }
}

// The Cancel is handled by the inner pump while OnNested is still on the stack. EndDialog then
// hides the window and marks the end, but DoModal can return only after the handler does; so
// "hidden" is recorded between the start and end marks.
TEST(DoModal, EndDialogInsideANestedPumpEndsAfterTheOuterHandler) {
  g_events.clear();
  CTestDialog dlg;
  dlg.onInit = [](CTestDialog& d) { d.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_NESTED, BN_CLICKED)); };
  dlg.onNested = [](CTestDialog& d) {
    // A long operation letting messages run; a Cancel arrives meanwhile.
    d.PostMessage(WM_COMMAND, IDCANCEL);
    // Twenty rounds with a short sleep, going on after the Cancel was handled, to show that the
    // handler is not cut short.
    for (int i = 0; i < 20; ++i) {
      AfxPumpPendingMessages();
      Sleep(2);
    }
    g_events.push_back(d.IsWindowVisible() ? "still shown" : "hidden");
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(g_events, (std::vector<std::string>{"outer start", "hidden", "outer end"}));
}

// One dialog opens a second from its command handler. The owner must be disabled while the inner
// one runs and usable again as soon as the inner DoModal returns.
TEST(DoModal, NestedModalDialogDisablesAndReenablesItsOwner) {
  CTestDialog outer;
  bool ownerDisabled = false;
  INT_PTR innerResult = 0;
  outer.onInit = [&](CTestDialog& d) {
    d.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_NESTED, BN_CLICKED));
  };
  outer.onNested = [&](CTestDialog& d) {
    CTestDialog inner;
    // The inner dialog is given no parent, so the application's main window decides its owner. It
    // is set back to null below, before `d` goes out of use.
    theApp.m_pMainWnd = &d;
    inner.onInit = [](CTestDialog& in) {
      in.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_NESTED, BN_CLICKED));
    };
    inner.onNested = [&](CTestDialog& in) {
      // Checked from within the inner dialog, the only time at which the owner is disabled.
      ownerDisabled = !d.IsWindowEnabled() && ::GetWindow(in, GW_OWNER) == d.m_hWnd;
      in.EndDialog(IDOK);
    };
    innerResult = inner.DoModal();
    theApp.m_pMainWnd = nullptr;
    // Recorded before the outer dialog ends, so it shows the state the inner DoModal left behind.
    g_events.push_back(d.IsWindowEnabled() ? "owner enabled" : "owner disabled");
    d.EndDialog(IDOK);
  };
  g_events.clear();
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_EQ(innerResult, IDOK);
  // Both dialogs are of the same class and write the same marks: the second "outer start" and the
  // first "outer end" come from the inner one.
  EXPECT_EQ(g_events, (std::vector<std::string>{"outer start", "outer start", "outer end",
                                                "owner enabled", "outer end"}));
}

// The owner takes no input from before the dialog's initialisation (which
// may run long work or a modal box of its own) until just before the dialog
// goes, and is active again afterwards; an owner that was disabled already
// stays so.
TEST(DoModal, TheOwnerIsDisabledFromBeforeInitialisationUntilBeforeDestruction) {
  struct Case {
    const char* name;
    bool ownerDisabledBefore;
    std::function<void(CTestDialog&)> init;  // after the owner's state is read
    INT_PTR result;
  };
  const Case cases[] = {
      {"ended from its loop", false, [](CTestDialog& d) { d.PostMessage(WM_COMMAND, IDOK); }, IDOK},
      {"ended in its initialisation", false, [](CTestDialog& d) { d.EndDialog(7); }, 7},
      {"a modal box of its own in its initialisation", false,
       [](CTestDialog& d) {
         CTestDialog box(&d);
         box.onInit = [](CTestDialog& b) { b.PostMessage(WM_COMMAND, IDCANCEL); };
         EXPECT_EQ(box.DoModal(), IDCANCEL);
         const bool ownerEnabled = ::IsWindowEnabled(::GetWindow(d, GW_OWNER));
         g_events.push_back(ownerEnabled ? "owner enabled after box" : "owner disabled after box");
         d.PostMessage(WM_COMMAND, IDOK);
       },
       IDOK},
      {"owner disabled already", true,
       [](CTestDialog& d) { d.PostMessage(WM_COMMAND, IDOK); }, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTestDialog owner;
    ASSERT_TRUE(owner.Create(IDD_TEST));
    owner.ShowWindow(SW_SHOW);
    ::SetActiveWindow(owner);
    if (c.ownerDisabledBefore) owner.EnableWindow(FALSE);
    g_events.clear();
    CTestDialog dlg(&owner);
    dlg.onInit = [&](CTestDialog& d) {
      g_events.push_back(owner.IsWindowEnabled() ? "owner enabled at init"
                                                 : "owner disabled at init");
      c.init(d);
    };
    dlg.onDestroy = [&](CTestDialog&) {
      g_events.push_back(owner.IsWindowEnabled() ? "owner enabled at destroy"
                                                 : "owner disabled at destroy");
    };
    EXPECT_EQ(dlg.DoModal(), c.result);
    const std::string atEnd = c.ownerDisabledBefore ? "disabled" : "enabled";
    std::vector<std::string> expected = {"owner disabled at init"};
    if (std::string(c.name).find("box") != std::string::npos)
      expected.push_back("owner disabled after box");
    expected.push_back("owner " + atEnd + " at destroy");
    EXPECT_EQ(g_events, expected);
    EXPECT_EQ(owner.IsWindowEnabled() != FALSE, !c.ownerDisabledBefore);
    if (!c.ownerDisabledBefore) {
      EXPECT_EQ(::GetActiveWindow(), owner.m_hWnd);
    }
    owner.DestroyWindow();
  }
}

TEST(DoModal, AMissingTemplateGivesTheOwnerBack) {
  CTestDialog owner;
  ASSERT_TRUE(owner.Create(IDD_TEST));
  CDialog dlg(999, &owner);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(owner.IsWindowEnabled());
  owner.DestroyWindow();
}

TEST(DoModal, MissingTemplateFails) {
  CDialog dlg(999);
  // -1 tells a dialog that could not be made from one that was ended with a button's id.
  EXPECT_EQ(dlg.DoModal(), -1);
}

// One call must empty the queue: both posted clicks are handled before it returns TRUE. On a quit
// message it returns FALSE and puts the message back, so that an outer loop can end as well.
TEST(PumpPendingMessages, RunsQueuedMessagesAndKeepsQuit) {
  CTestDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST));
  dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_GO, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.m_btnGo.m_hWnd));
  dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_GO, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.m_btnGo.m_hWnd));
  EXPECT_TRUE(AfxPumpPendingMessages());
  EXPECT_EQ(dlg.goClicks, 2);
  PostQuitMessage(3);
  EXPECT_FALSE(AfxPumpPendingMessages());
  MSG msg;
  // Taking the message out also keeps it from ending the loops of later tests on this thread; the
  // exit code 3 must have survived.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // posted again
  EXPECT_EQ(msg.wParam, 3u);
  dlg.DestroyWindow();
}

namespace {
class CTickWnd : public CWnd {
 public:
  std::vector<UINT> seen;
  int ticks = 0;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    // Repeats in a row are stored once, so a run of timer messages does not fill the list.
    if (seen.empty() || seen.back() != msg) seen.push_back(msg);
    // The base does the message-map routing; without this call OnTimer would not run.
    return CWnd::WindowProc(msg, wp, lp);
  }
  afx_msg void OnTimer(UINT_PTR id) {
    if (id == 7) ++ticks;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTickWnd, CWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()
}  // namespace

TEST(CreateEx, AttachesAtCreationAndRoutesTimers) {
  CTickWnd wnd;
  const char* cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
  // The same style and cursor must give the same name pointer, so asking again makes no second
  // class.
  EXPECT_EQ(AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW)), cls);
  ASSERT_TRUE(wnd.CreateEx(0, cls, "ticker", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  // The object saw its window's creation from WM_NCCREATE on.
  ASSERT_FALSE(wnd.seen.empty());
  EXPECT_EQ(wnd.seen.front(), static_cast<UINT>(WM_NCCREATE));
  wnd.SetTimer(7, 10);
  // Timer messages arrive only while the queue is pumped. Two ticks of 10 ms are awaited for up to
  // 2000 ms, which leaves room for a slow machine.
  EXPECT_TRUE(wintest::PumpUntil([&] { return wnd.ticks >= 2; }, 2000));
  wnd.KillTimer(7);
  wnd.DestroyWindow();
  EXPECT_EQ(wnd.m_hWnd, nullptr);

  // A system class is taken over once made.
  CEdit edit;
  ASSERT_TRUE(edit.CreateEx(0, "EDIT", "typed", WS_POPUP, CRect(0, 0, 80, 20), nullptr, 0));
  EXPECT_EQ(CWnd::FromHandlePermanent(edit.m_hWnd), &edit);
  EXPECT_STREQ(edit.GetWindowText(), "typed");
  edit.DestroyWindow();
}

// FromHandle makes a wrapper for a window that has no object and hands out the same one until the
// purge. The permanent lookup must not find it.
TEST(TemporaryWrappers, BorrowedHandlesArePurgedNotDestroyed) {
  HWND plain = CreateWindowExA(0, "STATIC", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  CWnd* temp = CWnd::FromHandle(plain);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(CWnd::FromHandle(plain), temp);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_STREQ(temp->GetWindowText(), "plain");
  // `temp` must not be used from here on; the window itself stays, and the test destroys it by its
  // handle.
  AfxPurgeTemporaries();
  EXPECT_TRUE(IsWindow(plain));
  DestroyWindow(plain);
}

TEST(CStringTest, FormattingSlicingAndResources) {
  CString s;
  s.Format("%d kB", -12);
  EXPECT_STREQ(s, "-12 kB");
  // A long result, to show that formatting does not cut it to a fixed size.
  s.Format("%s", std::string(1000, 'x').c_str());
  EXPECT_EQ(s.GetLength(), 1000);

  CString t("D:\\disc\\file.bin");
  EXPECT_STREQ(t.Left(3), "D:\\");
  EXPECT_STREQ(t.Mid(3, 4), "disc");
  // A start beyond the end gives an empty string, not an error.
  EXPECT_STREQ(t.Mid(100), "");
  EXPECT_STREQ(t.Right(3), "bin");
  EXPECT_EQ(t.Find('\\'), 2);
  // The eight characters of "D:\disc\" take the indexes 0 to 7, so "file" starts at 8.
  EXPECT_EQ(t.Find("file"), 8);
  EXPECT_EQ(t.Find('?'), -1);
  EXPECT_TRUE(CString("abc") == "abc");
  EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
  EXPECT_STREQ(CString("a") + "b" + CString("c") + 'd', "abcd");

  CString r;
  EXPECT_TRUE(r.LoadString(IDS_GREETING));
  EXPECT_STREQ(r, "Hello \xC3\xA9t\xC3\xA9");  // UTF-8 under the manifest's code page
  EXPECT_TRUE(r.LoadString(IDS_LONG));
  EXPECT_EQ(r.GetLength(), 280);
  // A load that fails must also clear the long text loaded just before.
  EXPECT_FALSE(r.LoadString(12345));
  EXPECT_TRUE(r.IsEmpty());
}
