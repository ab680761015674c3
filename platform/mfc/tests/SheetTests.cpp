// Property sheets and pages (a child sheet in a modal dialog, as the
// programs use it), classes made by name, check-box and radio exchange, the
// trackbar and tool-tip wrappers, and the message pump that offers each
// message to its windows' objects first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/mfc/tests/SheetTestIds.h"
#include "platform/win32/testing/WineTest.h"

namespace {

// At namespace scope, so the application object exists before the first test runs and outlives
// them.
CWinApp theApp("SheetTest");

// Counts the callbacks a page receives and holds the values its derived page exchanges. Its own
// exchange moves no data: a derived page calls it first for the count and then adds its controls.
class CountingPage : public CPropertyPage {
 public:
  explicit CountingPage(UINT id) : CPropertyPage(id) {}
  int inits = 0;
  int saves = 0;  // data exchanges in the save direction
  int kills = 0;
  bool refuseLeave = false;
  int check = BST_UNCHECKED;
  // Zero-based place of the checked button in the radio group; -1 means none is checked.
  int radio = -1;

 protected:
  BOOL OnInitDialog() override {
    ++inits;
    return CPropertyPage::OnInitDialog();
  }
  BOOL OnKillActive() override {
    ++kills;
    // The base runs even when the page will refuse, and its answer is dropped: refuseLeave alone
    // decides.
    CPropertyPage::OnKillActive();
    return !refuseLeave;
  }
  void DoDataExchange(CDataExchange* dx) override {
    // The same function also runs to show data, which isn't counted.
    if (dx->m_bSaveAndValidate) ++saves;
  }
};

class PageA : public CountingPage {
  DECLARE_DYNCREATE(PageA)
 public:
  PageA() : CountingPage(IDD_PAGE_A) {}

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CountingPage::DoDataExchange(dx);
    DDX_Check(dx, IDC_A_CHECK, check);
    DDX_Radio(dx, IDC_A_RADIO1, radio);
  }
};
// CountingPage declares no runtime class of its own, so the base named here is the library's page
// class.
IMPLEMENT_DYNCREATE(PageA, CPropertyPage)

// Eats every WM_CHAR typed into its edit control.
class CNoTypingEdit : public CEdit {
 public:
  int eaten = 0;
  BOOL PreTranslateMessage(MSG* msg) override {
    // TRUE ends the message here, before it is dispatched to the edit window. Key-down messages
    // must pass, because WM_CHAR is made from them.
    if (msg->message != WM_CHAR) return FALSE;
    ++eaten;
    return TRUE;
  }
};

class PageB : public CountingPage {
  DECLARE_DYNCREATE(PageB)
 public:
  PageB() : CountingPage(IDD_PAGE_B) {}
  CNoTypingEdit m_edit;
  CSliderCtrl m_slider;
  int seenByPage = 0;  // messages of the page's windows offered to the page
  BOOL PreTranslateMessage(MSG* msg) override {
    // Counts first and then leaves the decision to the base, so the counting changes nothing in
    // how keys are handled.
    ++seenByPage;
    return CountingPage::PreTranslateMessage(msg);
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CountingPage::DoDataExchange(dx);
    // Ties the member objects to the template's controls. Before the page's first exchange they
    // have no window, so tests must show the page before using them.
    DDX_Control(dx, IDC_B_EDIT, m_edit);
    DDX_Control(dx, IDC_B_SLIDER, m_slider);
  }
};
IMPLEMENT_DYNCREATE(PageB, CPropertyPage)

class CHost : public CDialog {
 public:
  CHost() : CDialog(IDD_HOST) {}
  CPropertySheet m_sheet;
  PageA a;
  PageB b;
  std::function<void(CHost&)> onInit;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The order of adding gives the page numbers: a is 0 and b is 1. The sheet works on these
    // members themselves, so a test can look at them while the dialog runs.
    m_sheet.AddPage(&a);
    m_sheet.AddPage(&b);
    EXPECT_TRUE(m_sheet.Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT));
    if (onInit) onInit(*this);
    // TRUE lets the dialog manager set the first focus, which the keyboard test expects on the
    // host's button.
    return TRUE;
  }
};

// Runs `steps` from a timer, one a turn of the dialog's modal loop.
struct Steps {
  std::vector<std::function<void(CHost&)>> list;
  std::size_t next = 0;
  CHost* host = nullptr;
};
// A timer without a window carries no user pointer, so the callback finds the running list here.
Steps* g_steps = nullptr;
// Works as a one-shot timer: it kills itself, runs at most one step and arms the next tick.
// Killing first keeps a slow step, or one that pumps messages, from being entered again by the
// same timer.
VOID CALLBACK StepTick(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  Steps& s = *g_steps;
  if (!s.host->m_hWnd) return;
  // The index moves on before the step's body starts, so a step is not run twice.
  if (s.next < s.list.size()) s.list[s.next++](*s.host);
  SetTimer(nullptr, 0, 40, &StepTick);
}
// Arms the first tick before DoModal, because that call blocks until the dialog closes and its
// message loop is what delivers the timer. Returns the dialog's result.
INT_PTR RunHost(CHost& host, std::vector<std::function<void(CHost&)>> steps) {
  Steps s{std::move(steps), 0, &host};
  g_steps = &s;
  SetTimer(nullptr, 0, 40, &StepTick);
  INT_PTR r = host.DoModal();
  g_steps = nullptr;
  // A dialog that closes early leaves steps behind: closing in the first of two gives 1 against 2
  // and fails here.
  EXPECT_EQ(s.next, s.list.size());
  return r;
}

}  // namespace

TEST(RuntimeClass, ClassesAreFoundAndMadeByName) {
  const CRuntimeClass* a = CRuntimeClass::FromName("PageA");
  ASSERT_EQ(a, RUNTIME_CLASS(PageA));
  EXPECT_STREQ(a->m_lpszClassName, "PageA");
  // The caller owns the object made by name; it is deleted through the base pointer.
  std::unique_ptr<CCmdTarget> made(CRuntimeClass::CreateObject("PageB"));
  EXPECT_NE(dynamic_cast<PageB*>(made.get()), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("PageC"), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("pagea"), nullptr);  // names are exact
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

TEST(Sheet, AChildSheetMakesPagesWhenShownAndExchangesWhenLeft) {
  CHost host;
  // Set before the dialog runs, so the page has to show them when it is made. Radio 2 is the third
  // button, IDC_A_RADIO3.
  host.a.check = BST_CHECKED;
  host.a.radio = 2;
  INT_PTR r = RunHost(
      host,
      {[](CHost& h) {
         HWND sheet = h.m_sheet.m_hWnd;
         // A failed ASSERT leaves just this lambda; the dialog goes on and the next step still
         // runs.
         ASSERT_TRUE(sheet);
         EXPECT_EQ(GetParent(sheet), h.m_hWnd);
         EXPECT_TRUE(GetWindowLongA(sheet, GWL_STYLE) & WS_CHILD);
         EXPECT_FALSE(GetWindowLongA(sheet, GWL_STYLE) & WS_CAPTION);
         // With the one requested extended style masked out, nothing else may remain.
         EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(sheet, GWL_EXSTYLE)) & ~WS_EX_CONTROLPARENT,
                   0u);
         // No buttons of its own; the sheet ends where its tabs end, plus the margin.
         for (int id : {IDOK, IDCANCEL, 0x3021, IDHELP})
           if (HWND b = GetDlgItem(sheet, id)) {
             // A button that doesn't exist passes as well; one that can be seen fails.
             EXPECT_FALSE(IsWindowVisible(b)) << id;
           }
         RECT sr, tr;
         GetWindowRect(sheet, &sr);
         GetWindowRect(h.m_sheet.GetTabControl(), &tr);
         EXPECT_EQ(sr.right - tr.right, tr.left - sr.left);
         EXPECT_EQ(sr.bottom - tr.bottom, tr.top - sr.top);
         // The first page only, its data shown.
         EXPECT_EQ(h.a.inits, 1);
         // The second page has no window until it is first turned to.
         EXPECT_FALSE(h.b.m_hWnd);
         EXPECT_EQ(h.m_sheet.GetActiveIndex(), 0);
         EXPECT_EQ(SendDlgItemMessageA(h.a.m_hWnd, IDC_A_CHECK, BM_GETCHECK, 0, 0), BST_CHECKED);
         EXPECT_EQ(SendDlgItemMessageA(h.a.m_hWnd, IDC_A_RADIO3, BM_GETCHECK, 0, 0), BST_CHECKED);
         EXPECT_EQ(SendDlgItemMessageA(h.a.m_hWnd, IDC_A_RADIO1, BM_GETCHECK, 0, 0), 0);
         // The user changes the page's controls, then leaves it.
         SendDlgItemMessageA(h.a.m_hWnd, IDC_A_CHECK, BM_CLICK, 0, 0);
         // BM_CLICK acts like the user's press: the checked box becomes unchecked and the group
         // moves from index 2 to 0. The members keep their old values until the page is left.
         SendDlgItemMessageA(h.a.m_hWnd, IDC_A_RADIO1, BM_CLICK, 0, 0);
         EXPECT_TRUE(h.m_sheet.SetActivePage(1));
       },
       [](CHost& h) {
         // Leaving once means one kill and one save, which brought the clicked states into the
         // members.
         EXPECT_EQ(h.a.kills, 1);
         EXPECT_EQ(h.a.saves, 1);
         EXPECT_EQ(h.a.check, BST_UNCHECKED);
         EXPECT_EQ(h.a.radio, 0);
         EXPECT_EQ(h.b.inits, 1);
         EXPECT_EQ(h.m_sheet.GetActiveIndex(), 1);
         EXPECT_EQ(h.m_sheet.GetActivePage(), &h.b);
         // A page that refuses to be left keeps the sheet where it is.
         h.b.refuseLeave = true;
         h.m_sheet.SetActivePage(0);
         EXPECT_EQ(h.m_sheet.GetActiveIndex(), 1);
         h.b.refuseLeave = false;
         h.m_sheet.SetActivePage(0);
         EXPECT_EQ(h.m_sheet.GetActiveIndex(), 0);
         // Coming back reuses the existing window, so the page isn't initialised again.
         EXPECT_EQ(h.a.inits, 1);  // made once
         // Two pages have indexes 0 and 1, so 2 is refused.
         EXPECT_FALSE(h.m_sheet.SetActivePage(2));
         h.EndDialog(IDOK);
       }});
  EXPECT_EQ(r, IDOK);
  EXPECT_FALSE(host.a.m_hWnd);  // detached with its window
}

TEST(Sheet, TheDialogsKeysReachThePagesAndTheSheetTurnsThem) {
  CHost host;
  // Checks the second button, which is therefore where Tab must enter the group.
  host.a.radio = 1;
  INT_PTR r =
      RunHost(host, {[](CHost& h) {
                       // The host's button, then into the sheet and its first page.
                       EXPECT_EQ(GetFocus(), GetDlgItem(h.m_hWnd, IDC_HOST_OK));
                       // Pressing a key ends a step; its effect is checked in the next one, after
                       // the modal loop has had a turn.
                       wintest::PressKey(VK_TAB);
                     },
                     [](CHost& h) {
                       EXPECT_EQ(GetFocus(), GetDlgItem(h.a.m_hWnd, IDC_A_CHECK));
                       wintest::PressKey(VK_TAB);
                     },
                     [](CHost& h) {
                       // Into the radio group at the button that is checked.
                       EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_A_RADIO2);
                       EXPECT_EQ(GetParent(GetFocus()), h.a.m_hWnd);
                       // No click by moving the focus: the checked button stays the one.
                       EXPECT_EQ(SendDlgItemMessageA(h.a.m_hWnd, IDC_A_RADIO2, BM_GETCHECK, 0, 0),
                                 BST_CHECKED);
                       wintest::PressKey(VK_TAB, {VK_CONTROL});
                     },
                     [](CHost& h) {
                       EXPECT_EQ(h.m_sheet.GetActiveIndex(), 1);
                       SetFocus(h.b.m_edit.m_hWnd);
                       wintest::PressKey('X');
                     },
                     [](CHost& h) {
                       // The edit's object ate the character; its page saw the messages first.
                       EXPECT_GT(h.b.m_edit.eaten, 0);
                       EXPECT_EQ(wintest::WindowText(h.b.m_edit.m_hWnd), "");
                       EXPECT_GT(h.b.seenByPage, 0);
                       // Ctrl+Page Down asks for the next page; from the last one, index 1, it
                       // wraps round to 0.
                       wintest::PressKey(VK_NEXT, {VK_CONTROL});
                     },
                     [](CHost& h) {
                       EXPECT_EQ(h.m_sheet.GetActiveIndex(), 0);
                       wintest::PressKey(VK_ESCAPE);
                     }});
  EXPECT_EQ(r, IDCANCEL);
  CHost again;
  // A fresh host, whose focus starts on the OK button, so Enter closes it with IDOK.
  r = RunHost(again, {[](CHost&) { wintest::PressKey(VK_RETURN); }});
  EXPECT_EQ(r, IDOK);
}

TEST(DataExchange, CheckBoxesAndRadioGroupsBothWays) {
  CHost host;
  RunHost(host, {[](CHost& h) {
            // Two exchanges on the same live page: FALSE writes the value to the controls, TRUE
            // reads it back.
            CDataExchange show(&h.a, FALSE), read(&h.a, TRUE);
            for (int v : {BST_CHECKED, BST_UNCHECKED}) {
              // The exchanges tested here don't yield -5, so a read that stores nothing is caught.
              int in = v, out = -5;
              DDX_Check(&show, IDC_A_CHECK, in);
              DDX_Check(&read, IDC_A_CHECK, out);
              EXPECT_EQ(out, v);
            }
            // The group runs from its first button to the next WS_GROUP control.
            for (int v : {0, 1, 2, -1}) {
              int in = v, out = -5;
              DDX_Radio(&show, IDC_A_RADIO1, in);
              DDX_Radio(&read, IDC_A_RADIO1, out);
              EXPECT_EQ(out, v);
              // The control behind the group must stay unchecked, or the exchange ran past its
              // end.
              EXPECT_EQ(SendDlgItemMessageA(h.a.m_hWnd, IDC_A_AFTER, BM_GETCHECK, 0, 0), 0) << v;
            }
            int three = 3;  // past the group: nothing checked
            DDX_Radio(&show, IDC_A_RADIO1, three);
            int out = 0;
            DDX_Radio(&read, IDC_A_RADIO1, out);
            EXPECT_EQ(out, -1);
            h.EndDialog(IDOK);
          }});
}

TEST(CommonControls, TrackbarAndToolTip) {
  CHost host;
  // Turned to in a step of its own, since the slider is attached when page B is made.
  RunHost(host, {[](CHost& h) { h.m_sheet.SetActivePage(1); },
                 [](CHost& h) {
                   CSliderCtrl& s = h.b.m_slider;
                   s.SetRange(1, 180, TRUE);
                   EXPECT_EQ(s.GetRangeMin(), 1);
                   EXPECT_EQ(s.GetRangeMax(), 180);
                   // Positions outside the range are held to its ends: 0 gives 1 and 500 gives
                   // 180.
                   for (auto [set, got] : {std::pair{45, 45}, {0, 1}, {500, 180}}) {
                     s.SetPos(set);
                     EXPECT_EQ(s.GetPos(), got) << set;
                   }
                   CToolTipCtrl tip;
                   ASSERT_TRUE(tip.Create(&h.b));
                   // A popup can't be owned by a child window; Windows takes the page's top-level
                   // window, the host dialog, instead.
                   EXPECT_EQ(GetWindow(tip.m_hWnd, GW_OWNER), h.m_hWnd);
                   CWnd* check = h.b.GetDlgItem(IDC_B_CHECK);
                   // The text comes from the string table by id here, and from a literal in the
                   // next call.
                   EXPECT_TRUE(tip.AddTool(check, IDS_TIP));
                   EXPECT_TRUE(tip.AddTool(&h.b.m_edit, "Typed here"));
                   EXPECT_EQ(tip.GetToolCount(), 2);
                   EXPECT_EQ(tip.GetText(check).str(), "A tip from the string table");
                   EXPECT_EQ(tip.GetText(&h.b.m_edit).str(), "Typed here");
                   tip.DelTool(check);
                   EXPECT_EQ(tip.GetToolCount(), 1);
                   // A removed tool answers with an empty text, while the other tool stays.
                   EXPECT_EQ(tip.GetText(check).str(), "");
                   tip.DestroyWindow();
                   h.EndDialog(IDOK);
                 }});
}
