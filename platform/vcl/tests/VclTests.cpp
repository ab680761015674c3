// The form layer driven under Wine: real windows, real menus, the real
// registry and ini files of the test prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Registry.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/tests/MenuLookCheck.h"
#include "platform/win32/testing/ScreenLook.h"
#include "platform/win32/testing/WineTest.h"

using namespace vcl;

namespace {

// Creates the application on the first call and returns the same one after that. Tests that need
// it call this first, even where they ignore the result, so that it exists before their forms do.
TApplication& App() {
  static TApplication* app = [] {
    auto* a = new TApplication;
    a->SetTitle("Layer tests");
    return a;
  }();
  return *app;
}

// Presses a key with the given modifiers held, through the thread's queue.
void PressKey(HWND target, WORD key, bool ctrl) {
  // Posted key messages do not change the thread's key state, so Ctrl is put there by hand; 0x80
  // is the bit for a key held down.
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_CONTROL] = ctrl ? 0x80 : 0;
  SetKeyboardState(state);
  // The message is posted so that it passes through the application's message loop, where
  // shortcuts are looked for. It has to be processed before Ctrl is released below, or the key
  // would arrive without it.
  PostMessageA(target, WM_KEYDOWN, key, 1);
  App().ProcessMessages();
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
}

// Records its name when it is destroyed, so the log shows the order of deletion. It holds only a
// pointer to the log, which must outlive the component.
struct Counter : TComponent {
  Counter(TComponent* owner, std::vector<std::string>* log, std::string name)
      : TComponent(owner), log_(log) {
    SetName(std::move(name));
  }
  ~Counter() override { log_->push_back(Name()); }
  std::vector<std::string>* log_;
};

}  // namespace

TEST(Component, OwnerDeletesItsComponentsLastFirst) {
  std::vector<std::string> log;
  auto* root = new Counter(nullptr, &log, "root");
  new Counter(root, &log, "a");
  auto* b = new Counter(root, &log, "b");
  new Counter(b, &log, "b1");
  auto* c = new Counter(root, &log, "c");
  delete c;  // leaves its owner's list
  // If the deleted component were still listed, the search would touch freed memory and deleting
  // the root would delete it a second time.
  EXPECT_EQ(root->FindComponent("c"), nullptr);
  EXPECT_EQ(root->FindComponent("b"), b);
  delete root;
  // Each destructor logs before its components go: root, then b (created
  // after a) with its own b1, then a.
  EXPECT_EQ(log, (std::vector<std::string>{"c", "root", "b", "b1", "a"}));
}

TEST(Hints, ShortAndLongParts) {
  struct Case { const char* hint; const char* shortPart; const char* longPart; };
  // Text without a bar serves as both parts, while a bar at the start leaves the short part empty.
  const Case cases[] = {{"Scan|Scan a single folder", "Scan", "Scan a single folder"},
                        {"Open a scan file", "Open a scan file", "Open a scan file"},
                        {"|status only", "", "status only"},
                        {"", "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetShortHint(c.hint), c.shortPart) << c.hint;
    EXPECT_EQ(GetLongHint(c.hint), c.longPart) << c.hint;
  }
  EXPECT_EQ(ShortCutToText(ShortCut('O', scCtrl)), "Ctrl+O");
  EXPECT_EQ(ShortCutToText(ShortCut(VK_DELETE, scCtrl)), "Ctrl+Del");
  EXPECT_EQ(ShortCutToText(VK_F1), "F1");
}

TEST(Form, ObjectFromCreateParamsAndReflectedCommands) {
  App();
  TForm form(nullptr);
  EXPECT_EQ(TWinControl::FromHandle(form.Handle()), &form);
  // The first argument makes the form the owner. Its destructor deletes the control, so the tests
  // never delete what they create this way.
  auto* button = new TButton(&form, &form, "Press");
  int clicks = 0;
  button->OnClick = [&] { ++clicks; };
  // BM_CLICK makes the button send WM_COMMAND to the form, which reflects
  // it to the button's object.
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(wintest::WindowText(button->Handle()), "Press");
  EXPECT_EQ(TWinControl::FindControl(button->Handle()), button);
}

TEST(Form, ModalRunEndsWithTheButtonsResult) {
  App();
  TForm dlg(nullptr);
  dlg.SetBorderStyle(TBorderStyle::Dialog);
  dlg.SetPosition(TPosition::ScreenCenter);
  dlg.SetClientSize(200, 100);
  auto* edit = new TEdit(&dlg, &dlg);
  auto* ok = new TButton(&dlg, &dlg, "OK");
  ok->SetBounds(20, 60, 75, 25);
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  auto* cancel = new TButton(&dlg, &dlg, "Cancel");
  cancel->SetBounds(100, 60, 75, 25);
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
  int shows = 0, closes = 0;
  // OnShow has to run while the window is still hidden, so that a handler can prepare the form
  // unseen.
  dlg.OnShow = [&] { ++shows; EXPECT_FALSE(IsWindowVisible(dlg.Handle())); };
  dlg.OnClose = [&](TCloseAction&) { ++closes; };

  // Clicked OK.
  PostMessageA(ok->Handle(), BM_CLICK, 0, 0);
  // The click was posted beforehand and waits in the queue until the modal loop picks it up. Sent
  // directly, it would have run before the loop started.
  EXPECT_EQ(dlg.ShowModal(), mrOk);
  EXPECT_FALSE(IsWindowVisible(dlg.Handle()));

  // Esc in the edit box runs the cancel button; Enter the default one.
  edit->SetFocus();
  PostMessageA(edit->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(dlg.ShowModal(), mrCancel);
  // The same dialog is run again after each end, so a result left from the last run must not close
  // the next one; the counts below expect one show and one close per run.
  PostMessageA(edit->Handle(), WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(dlg.ShowModal(), mrOk);
  EXPECT_EQ(shows, 3);
  EXPECT_EQ(closes, 3);

  // The close box while a close query refuses keeps the form up.
  bool allow = false;
  dlg.OnCloseQuery = [&](bool& can) { can = allow; };
  PostMessageA(dlg.Handle(), WM_CLOSE, 0, 0);
  // The first WM_CLOSE is refused while allow is false. After 150 ms the timer checks that the
  // form is still up, allows closing and posts a second WM_CLOSE, which ends the loop. Without the
  // timer ShowModal would not return.
  TTimer later(nullptr);
  later.SetInterval(150);
  later.OnTimer = [&] {
    EXPECT_TRUE(IsWindowVisible(dlg.Handle()));
    allow = true;
    PostMessageA(dlg.Handle(), WM_CLOSE, 0, 0);
    // Stops the timer after its first run, so only one more close message is posted.
    later.SetEnabled(false);
  };
  // Closing by the close box counts as cancelling.
  EXPECT_EQ(dlg.ShowModal(), mrCancel);
}

TEST(Form, EndOfSessionAsksTheCloseQuery) {
  App();
  TForm form(nullptr);
  bool allow = false;
  form.OnCloseQuery = [&](bool& can) { can = allow; };
  // The answer of the close query is the message's result: FALSE asks the system not to end the
  // session.
  EXPECT_EQ(SendMessageA(form.Handle(), WM_QUERYENDSESSION, 0, 0), FALSE);
  allow = true;
  EXPECT_EQ(SendMessageA(form.Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
}

TEST(Form, BorderlessStayOnTopWithoutTaskbarButton) {
  App();
  TForm form(nullptr);
  form.SetBorderStyle(TBorderStyle::None);
  form.SetStayOnTop(true);
  form.SetTaskbarButton(false);
  form.SetBounds(10, 20, 120, 40);
  form.Show();
  LONG style = GetWindowLongA(form.Handle(), GWL_STYLE);
  LONG ex = GetWindowLongA(form.Handle(), GWL_EXSTYLE);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  // The taskbar shows a button for an owned window only if it has WS_EX_APPWINDOW, so that style
  // must be absent and an owner present.
  EXPECT_FALSE(ex & WS_EX_APPWINDOW);
  EXPECT_NE(GetWindow(form.Handle(), GW_OWNER), nullptr);  // owned: no button
  RECT r;
  GetWindowRect(form.Handle(), &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right - r.left, 120);
  EXPECT_EQ(form.Width(), 120);
  form.Hide();
}

TEST(Layout, AlignedChildrenAndSplitter) {
  App();
  TForm form(nullptr);
  form.SetClientSize(400, 300);
  auto* top = new TPanel(&form, &form);
  top->SetHeight(30);
  top->SetAlign(TAlign::Top);
  auto* bottom = new TPanel(&form, &form);
  bottom->SetHeight(19);
  bottom->SetAlign(TAlign::Bottom);
  auto* left = new TPanel(&form, &form);
  left->SetWidth(168);
  left->SetAlign(TAlign::Left);
  // The splitter gets no alignment here. It is created right after the left panel and is expected
  // at that panel's right edge.
  auto* split = new TSplitter(&form, &form);
  auto* client = new TPanel(&form, &form);
  client->SetAlign(TAlign::Client);
  form.Realign();
  EXPECT_EQ(top->Width(), 400);
  // The bottom panel starts at 300 - 19 = 281. The left one lies between top and bottom: it starts
  // at 30 and is 300 - 30 - 19 = 251 high.
  EXPECT_EQ(bottom->Top(), 281);
  EXPECT_EQ(left->Top(), 30);
  EXPECT_EQ(left->Height(), 251);
  EXPECT_EQ(split->Left(), 168);
  // The splitter takes 3 pixels after the left panel: 168 + 3 = 171, which leaves 400 - 171 = 229
  // for the client panel.
  EXPECT_EQ(client->Left(), 171);
  EXPECT_EQ(client->Width(), 229);
  split->MoveBy(32);
  // The left panel grows by the distance moved, 168 + 32 = 200, and the client panel follows at
  // 200 + 3 = 203.
  EXPECT_EQ(left->Width(), 200);
  EXPECT_EQ(client->Left(), 203);
  split->MoveBy(-1000);  // not below the minimum size
  EXPECT_EQ(left->Width(), split->MinSize());
  top->Hide();
  // A hidden panel gives up its space, so the left panel moves up to the form's top edge.
  EXPECT_EQ(left->Top(), 0);
}

namespace {
// A shown form with a File menu, a View menu holding a radio pair, and a bar item without entries.
// The form is declared first because the initialisers of the other members take its address. The
// handlers keep a pointer to this object, so it must stay where it was built.
struct MenuForm {
  TForm form{nullptr};
  TMainMenu* menu = new TMainMenu(&form);
  TMenuItem* file = new TMenuItem(&form);
  TMenuItem* open = new TMenuItem(&form);
  TMenuItem* view = new TMenuItem(&form);
  TMenuItem* list = new TMenuItem(&form);
  TMenuItem* details = new TMenuItem(&form);
  TMenuItem* stop = new TMenuItem(&form);
  std::vector<std::string> log;
  MenuForm() {
    file->SetCaption("&File");
    open->SetCaption("&Open...");
    open->SetShortCut(ShortCut('O', scCtrl));
    open->SetHint("Open a file");
    view->SetCaption("&View");
    list->SetCaption("&List");
    details->SetCaption("&Details");
    for (TMenuItem* r : {list, details}) {
      r->SetRadioItem(true);
      r->SetGroupIndex(1);
    }
    stop->SetCaption("S&top");
    menu->Items()->Add(file);
    file->Add(open);
    menu->Items()->Add(view);
    view->Add(list);
    view->Add(details);
    menu->Items()->Add(stop);
    form.SetMenu(menu);
    // File has entries of its own, so its click handler runs when the menu opens and not as a
    // command.
    file->OnClick = [this] { log.push_back("file opens"); };
    open->OnClick = [this] { log.push_back("open"); };
    stop->OnClick = [this] { log.push_back("stop"); };
    form.Show();
  }
};

std::string BarText(HMENU bar, int pos) {
  char buf[64] = {};
  GetMenuStringA(bar, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
  return buf;
}
}  // namespace

TEST(Menus, EntriesChecksAndHiddenTopLevelItems) {
  App();
  MenuForm m;
  HMENU bar = GetMenu(m.form.Handle());
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(BarText(bar, 0), "&File");
  char buf[64] = {};
  GetMenuStringA(m.file->Handle(), 0, buf, sizeof buf, MF_BYPOSITION);
  // In a menu text the tab separates the caption from the shortcut, which the system aligns to the
  // right.
  EXPECT_STREQ(buf, "&Open...\tCtrl+O");

  // Radio group: checking one unchecks the other.
  m.details->SetChecked(true);
  m.list->SetChecked(true);
  EXPECT_FALSE(m.details->Checked());
  // Asks the system's menu as well as the item objects, so that the two cannot drift apart
  // unnoticed.
  EXPECT_TRUE(GetMenuState(m.view->Handle(), m.list->Command(), MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(m.view->Handle(), m.details->Command(), MF_BYCOMMAND) & MF_CHECKED);

  // Hidden menus leave the bar; the bar item "S&top" is a command itself.
  m.file->SetVisible(false);
  m.view->SetVisible(false);
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(BarText(bar, 0), "S&top");
  // A menu command reaches the form with its number in the low word and no control handle.
  SendMessageA(m.form.Handle(), WM_COMMAND, m.stop->Command(), 0);
  m.stop->SetVisible(false);
  m.file->SetVisible(true);
  m.view->SetVisible(true);
  // Stop is hidden and the other two are shown again. They must return in their old order, File at
  // 0 and View at 1.
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(BarText(bar, 1), "&View");
  EXPECT_EQ(m.log, std::vector<std::string>{"stop"});

  // A disabled entry does not run; its hint reaches the application.
  m.open->SetEnabled(false);
  // The command is sent straight to the form, past the system's greying of the entry, so the layer
  // itself has to refuse it.
  SendMessageA(m.form.Handle(), WM_COMMAND, m.open->Command(), 0);
  EXPECT_EQ(m.log.size(), 1u);
  std::string hint;
  App().OnHint = [&] { hint = App().Hint(); };
  SendMessageA(m.form.Handle(), WM_MENUSELECT, MAKEWPARAM(m.open->Command(), MF_HILITE),
               reinterpret_cast<LPARAM>(m.file->Handle()));
  EXPECT_EQ(hint, "Open a file");
  // The handler refers to a local string, and the application outlives this test, so the handler
  // must be removed before the string goes.
  App().OnHint = nullptr;
}

TEST(Menus, ShortcutsRunTheMenusOpeningHandlerAndObeyDisabledMenus) {
  App();
  MenuForm m;
  auto* edit = new TEdit(&m.form, &m.form);
  edit->SetFocus();
  // The key goes to the edit box, not the form, so the shortcut has to be found from the focused
  // control through its form's menu.
  PressKey(edit->Handle(), 'O', true);
  EXPECT_EQ(m.log, (std::vector<std::string>{"file opens", "open"}));

  // The opening handler decides: it disables the entry before it is tested.
  m.log.clear();
  m.file->OnClick = [&] { m.log.push_back("file opens"); m.open->SetEnabled(false); };
  PressKey(edit->Handle(), 'O', true);
  // The entry was enabled when the key was pressed. Only "file opens" is logged, because its state
  // is looked at after the opening handler has run.
  EXPECT_EQ(m.log, std::vector<std::string>{"file opens"});

  // Under a disabled (busy) menu nothing runs, not even the handler.
  m.log.clear();
  m.open->SetEnabled(true);
  m.file->SetEnabled(false);
  PressKey(edit->Handle(), 'O', true);
  EXPECT_TRUE(m.log.empty());
  // Without Ctrl the key is an ordinary key.
  m.file->SetEnabled(true);
  PressKey(edit->Handle(), 'O', false);
  EXPECT_TRUE(m.log.empty());
}

TEST(Menus, PopupShortcutsOnlyWhileTheirControlHasFocus) {
  App();
  TForm form(nullptr);
  auto* popup = new TPopupMenu(&form);
  auto* all = new TMenuItem(&form);
  all->SetCaption("Select &All");
  all->SetShortCut(ShortCut('A', scCtrl));
  popup->Items()->Add(all);
  // The two counters tell running the entry apart from opening the popup menu.
  int runs = 0, opened = 0;
  all->OnClick = [&] { ++runs; };
  popup->OnPopup = [&] { ++opened; };
  auto* withMenu = new TEdit(&form, &form);
  withMenu->SetPopupMenu(popup);
  auto* other = new TEdit(&form, &form);
  form.Show();
  withMenu->SetFocus();
  PressKey(withMenu->Handle(), 'A', true);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(opened, 0);  // a shortcut does not open the menu
  other->SetFocus();
  // This edit box has no popup menu, so the same key must leave the count at 1.
  PressKey(other->Handle(), 'A', true);
  EXPECT_EQ(runs, 1);
  withMenu->SetFocus();
  withMenu->SetEnabled(false);  // a control taking no input
  // The key is posted to the window handle directly and so arrives although the control is
  // disabled; the shortcut must still not run.
  PressKey(withMenu->Handle(), 'A', true);
  EXPECT_EQ(runs, 1);
}

TEST(Timer, FiresAtItsIntervalUntilDisabled) {
  App();
  TTimer t(nullptr);
  int n = 0;
  t.SetInterval(20);
  t.OnTimer = [&] {
    // The timer is switched off from inside its own handler, which must be allowed.
    if (++n == 3) t.SetEnabled(false);
  };
  EXPECT_TRUE(wintest::PumpUntil([&] { return n >= 3; }, 3000));
  // 100 ms is room for five more intervals of 20 ms, so a timer that kept running would push the
  // count past 3.
  wintest::PumpFor(100);
  EXPECT_EQ(n, 3);
}

TEST(Canvas, DrawsWithItsToolsAndRestoresTheDC) {
  HDC screen = GetDC(nullptr);
  win32::MemoryDC dc(screen);
  // The bitmap is made to match the screen. A new memory DC holds a single monochrome pixel, and a
  // bitmap made to match that would have no colours.
  win32::Bitmap bmp(CreateCompatibleBitmap(screen, 50, 50));
  ReleaseDC(nullptr, screen);
  // Declared after the bitmap, the guard is destroyed before it and takes it out of the DC first;
  // a bitmap cannot be deleted while it is selected.
  win32::SelectGuard keep(dc, bmp);
  HGDIOBJ pen0 = GetCurrentObject(dc, OBJ_PEN), brush0 = GetCurrentObject(dc, OBJ_BRUSH);
  {
    // The canvas lives in a block of its own, so that its destructor has put the old pen and brush
    // back before the last two checks.
    TCanvas c(dc);
    c.Brush().SetColor(clRed);
    c.Pen().SetColor(clBlue);
    c.Rectangle(0, 0, 50, 50);
    EXPECT_EQ(GetPixel(dc, 25, 25), RGB(255, 0, 0));
    // The pen draws the outline, which at x = 0 is blue, while the brush fills the inside.
    EXPECT_EQ(GetPixel(dc, 0, 25), RGB(0, 0, 255));
    c.Brush().SetColor(clYellow);  // a new brush replaces the selected one
    RECT r{10, 10, 20, 20};
    // With empty text only the filling of the rectangle is left to see.
    c.TextRect(r, 10, 10, "");
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 255, 0));
    EXPECT_GT(c.TextHeight("O"), 0);
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen0);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush0);
}

TEST(ComboBox, ProgramChangesRunNoChangeHandler) {
  App();
  TForm form(nullptr);
  auto* combo = new TComboBox(&form, &form, TComboStyle::DropDownList);
  for (const char* s : {"zero", "one", "two"}) combo->AddItem(s);
  int changes = 0;
  combo->OnChange = [&] { ++changes; };
  // Index 2 is the third entry. The selection changes, but the handler count must stay at 0.
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Item(1), "one");
  EXPECT_EQ(changes, 0);
  // The user's choice reaches the parent as CBN_SELCHANGE.
  SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(combo->ControlId(), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo->Handle()));
  // The handler runs on the notification alone; the selection itself was not changed again.
  EXPECT_EQ(changes, 1);
}

TEST(MessageDialogs, KindsCaptionsAndAnswers) {
  App();
  // Answers the message boxes in place of a user, so that none of them blocks the test, and
  // records each one's caption and text.
  wintest::MessageBoxCatcher catcher;
  catcher.QueueAnswer(IDCANCEL);
  EXPECT_EQ(MessageDlg("Sure?", TMsgDlgType::Confirmation, mbOKCancel), mrCancel);
  // No answer is queued for this box, and it still comes back with mrOk.
  EXPECT_EQ(MessageDlg("Bad file", TMsgDlgType::Error, mbOK), mrOk);
  ShowMessage("Done");
  ASSERT_EQ(catcher.Boxes().size(), 3u);
  EXPECT_EQ(catcher.Boxes()[0].caption, "Confirm");
  EXPECT_EQ(catcher.Boxes()[0].text, "Sure?");
  EXPECT_EQ(catcher.Boxes()[1].caption, "Error");
  EXPECT_EQ(catcher.Boxes()[2].caption, "Information");
}

TEST(Registry, RegIniFileKeepsTextValuesOneSubkeyPerSection) {
  TRegIniFile ini("vcltest.ini");
  EXPECT_EQ(ini.ReadInteger("Main", "Top", 7), 7);  // no key yet
  ini.WriteInteger("Main", "Top", 3);
  EXPECT_EQ(ini.ReadInteger("Main", "Top", 0), 3);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("vcltest.ini\\Main"));
  EXPECT_EQ(reg.ReadString("Top"), "3");  // stored as text
  reg.CloseKey();
  // Text that is not a number, and a value of another type, read as the default.
  ini.WriteString("Main", "Top", "x3");
  EXPECT_EQ(ini.ReadInteger("Main", "Top", 0), 0);
  ASSERT_TRUE(reg.OpenKey("vcltest.ini\\Main", false));
  reg.WriteInteger("Dword", 5);
  // The two classes differ on a value of the wrong type: the ini form falls back to the default,
  // here -1, while the registry form below throws.
  EXPECT_EQ(ini.ReadInteger("Main", "Dword", -1), -1);
  EXPECT_THROW(reg.ReadString("Dword"), Exception);
  EXPECT_THROW(reg.ReadInteger("Missing"), Exception);
  reg.CloseKey();
  // The key still holds the Main subkey, so the deletion has to take subkeys along.
  EXPECT_TRUE(reg.DeleteKey("vcltest.ini"));
  EXPECT_FALSE(reg.KeyExists("vcltest.ini"));
  int v = 0;
  EXPECT_TRUE(TryStrToInt(" -12", v));
  EXPECT_EQ(v, -12);
  // The number is above 2147483647, the largest int, and must be refused rather than cut down.
  EXPECT_FALSE(TryStrToInt("99999999999", v));
  EXPECT_FALSE(TryStrToInt("", v));
}

TEST(Registry, IniFileWithABareNameLiesInTheWindowsFolder) {
  TIniFile ini("VCLTEST.INI");
  EXPECT_FALSE(ini.ValueExists("MainWindow", "Left"));
  ini.WriteInteger("MainWindow", "Left", 84);
  // The text is long enough to show up a read through a short fixed buffer, which would cut it
  // off.
  ini.WriteString("MainWindow", "Long", std::string(6000, 'z'));
  char windir[MAX_PATH];
  GetWindowsDirectoryA(windir, MAX_PATH);
  std::string path = std::string(windir) + "\\VCLTEST.INI";
  EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
  // Opening the file by its full path must find the value written under the bare name, which
  // proves that both are the same file.
  EXPECT_EQ(TIniFile(path).ReadInteger("MainWindow", "Left", 0), 84);
  EXPECT_EQ(ini.ReadString("MainWindow", "Long", "").size(), 6000u);  // read whole
  ini.EraseSection("MainWindow");
  EXPECT_EQ(ini.ReadInteger("MainWindow", "Left", -1), -1);
  DeleteFileA(path.c_str());
}

// ---- common controls, spin and folder edits, placement storage -----------------

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/RxCtrls.h"

TEST(ToolBar, ButtonsGroupsHintsAndDisabledInput) {
  App();
  TForm form(nullptr);
  auto* bar = new TToolBar(&form, &form);
  bar->SetAlign(TAlign::Top);
  int scans = 0;
  TToolButton* scan = bar->AddButton(0, "Scan|Scan a single folder");
  scan->OnClick = [&] { ++scans; };
  // The form owns the combo box, but the toolbar is its parent window, so it moves and is disabled
  // with the bar.
  auto* combo = new TComboBox(&form, bar);
  bar->AddControl(combo, 181);
  TToolButton* a = bar->AddButton(1, "A", TToolButtonStyle::Check, true);
  TToolButton* b = bar->AddButton(2, "B", TToolButtonStyle::Check, true);
  form.Show();
  a->SetDown(true);
  // Both buttons are grouped check buttons next to each other, so pressing the second releases the
  // first.
  b->SetDown(true);
  EXPECT_FALSE(a->Down());  // one group: at most one down
  EXPECT_TRUE(b->Down());
  // The combo box sits in its separator's slot.
  RECT slot;
  // The scan button is item 0, so the separator that holds the combo box is item 1.
  SendMessageA(bar->Handle(), TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&slot));
  EXPECT_EQ(combo->Left(), slot.left);
  EXPECT_EQ(combo->Width(), 181);
  auto click = [&] {
    // A toolbar button has no window of its own. The form gets the button's command number
    // together with the toolbar's handle and has to pass the click on.
    SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(scan->Command(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(bar->Handle()));
  };
  click();
  EXPECT_EQ(scans, 1);
  // Tooltip: the part before the bar; status hint: the part after it.
  NMTTDISPINFOA di{};
  // The request comes from the tooltip window, not from the toolbar, and names the button by its
  // command number.
  di.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageA(bar->Handle(), TB_GETTOOLTIPS, 0, 0));
  di.hdr.idFrom = static_cast<UINT_PTR>(scan->Command());
  di.hdr.code = TTN_GETDISPINFOA;
  SendMessageA(form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&di));
  ASSERT_NE(di.lpszText, nullptr);
  EXPECT_STREQ(di.lpszText, "Scan");
  NMTBHOTITEM hot{};
  hot.hdr.hwndFrom = bar->Handle();
  hot.hdr.code = TBN_HOTITEMCHANGE;
  hot.idNew = scan->Command();
  SendMessageA(form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
  EXPECT_EQ(App().Hint(), "Scan a single folder");
  // A disabled toolbar runs no command and disables its embedded control.
  bar->SetEnabled(false);
  // The message skips the disabled window's input check, so the toolbar has to turn the command
  // down itself.
  click();
  EXPECT_EQ(scans, 1);
  EXPECT_FALSE(IsWindowEnabled(combo->Handle()));
}

TEST(StatusBar, OnePanelText) {
  App();
  TForm form(nullptr);
  auto* sb = new TStatusBar(&form, &form);
  sb->SetPanels({300});
  sb->SetPanelText(0, "Scanning C:\\x");
  EXPECT_EQ(sb->PanelText(0), "Scanning C:\\x");
  // Called with no array to fill, the message just returns the number of parts.
  EXPECT_EQ(SendMessageA(sb->Handle(), SB_GETPARTS, 0, 0), 1);
}

TEST(TreeView, ClearingRunsNoChangeHandlerButSelectingDoes) {
  App();
  TForm form(nullptr);
  auto* tree = new TTreeView(&form, &form);
  // Only the addresses of these elements are used, as marks to recognise the nodes by; their
  // values are not read.
  int data[2];
  TTreeNode root = tree->AddChild(nullptr, "root", 0, 1, &data[0]);
  TTreeNode child = tree->AddChild(root, "child", 2, 3, &data[1]);
  int changes = 0;
  tree->OnChange = [&] { ++changes; };
  tree->Select(child);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(tree->Data(tree->Selected()), &data[1]);
  EXPECT_EQ(tree->NodeText(tree->FirstChild(root)), "child");
  tree->SetImageIndex(child, 32, 32);
  EXPECT_EQ(tree->ImageIndex(child), 32);
  tree->Clear();  // removes the selected node
  // Deleting the selected node changes the selection too, but the count must stay at 1, as a
  // handler could otherwise run on a half-cleared tree.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(tree->Count(), 0);
}

TEST(ListView, RowsColumnsSelectionAndVirtualRows) {
  App();
  TForm form(nullptr);
  auto* list = new TListView(&form, &form);
  list->SetMultiSelect(true);
  list->AddColumn("Name", 140);
  list->AddColumn("Size", 70, LVCFMT_RIGHT);
  int d[3];
  for (int i = 0; i < 3; ++i) {
    int row = list->AddItem("r" + std::to_string(i), i, &d[i]);
    list->SetSubItem(row, 1, std::to_string(i * 10) + "KB");
  }
  EXPECT_EQ(list->ItemText(2, 1), "20KB");
  EXPECT_EQ(list->Data(1), &d[1]);
  list->SetSelected(0, true);
  list->SetSelected(2, true);
  // The search starts after the given row, so -1 includes row 0. Passing each result back in walks
  // through the selection, here 0, then 2, then -1 for the end.
  EXPECT_EQ(list->NextSelected(-1), 0);
  EXPECT_EQ(list->NextSelected(0), 2);
  EXPECT_EQ(list->NextSelected(2), -1);
  list->SetColumnWidth(0, 0);
  EXPECT_EQ(list->ColumnWidth(0), 0);
  list->SetViewStyle(TViewStyle::List);
  EXPECT_EQ(GetWindowLongA(list->Handle(), GWL_STYLE) & LVS_TYPEMASK, static_cast<LONG>(LVS_LIST));

  // A virtual list asks for a row's texts once, when it is first needed.
  auto* vlist = new TListView(&form, &form, true);
  vlist->AddColumn("Name", 100);
  vlist->AddColumn("Size", 60);
  std::vector<int> values(10000);
  std::vector<void*> rows;
  // The rows are addresses inside values, so that vector must not grow or go away while the list
  // uses them.
  for (int& v : values) rows.push_back(&v);
  int asked = 0;
  vlist->SetVirtualRows(
      rows, [&](int row) { ++asked; return std::vector<std::string>{"n" + std::to_string(row), "s"}; },
      [](int row) { return row % 5; });
  EXPECT_EQ(vlist->Count(), 10000);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(vlist->ItemText(9999), "n9999");
  EXPECT_EQ(vlist->ItemText(9999, 1), "s");
  // Two columns of row 9999 were read with one call, so the texts of a row are kept after the
  // first request.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(vlist->Data(42), &values[42]);
  // The image function gives 7 % 5 = 2. The value set next takes its place for this row.
  EXPECT_EQ(vlist->ImageIndex(7), 2);
  vlist->SetImageIndex(7, 34);
  EXPECT_EQ(vlist->ImageIndex(7), 34);
  vlist->SetSelected(5, true);
  EXPECT_EQ(vlist->NextSelected(-1), 5);
  // What the control itself reads goes through the same texts.
  char buf[32] = {};
  LVITEMA it{};
  it.iSubItem = 0;
  it.pszText = buf;
  it.cchTextMax = sizeof buf;
  // The control holds no text for a virtual row and has to ask for it, which ends in the same row
  // function.
  SendMessageA(vlist->Handle(), LVM_GETITEMTEXTA, 3, reinterpret_cast<LPARAM>(&it));
  EXPECT_STREQ(buf, "n3");
  vlist->Clear();
  EXPECT_EQ(vlist->Count(), 0);
  EXPECT_EQ(vlist->NextSelected(-1), -1);
  // A row number past the end gives a null pointer instead of an error.
  EXPECT_EQ(vlist->Data(5), nullptr);

  // With a cell function, AppendCell reads a row without keeping it; a row
  // already kept gives its kept texts.
  asked = 0;
  int cellsAsked = 0;
  // New rows drop the texts kept so far. Two counters now show which of the two functions
  // answered.
  vlist->SetVirtualRows(
      rows, [&](int row) { ++asked; return std::vector<std::string>{"kept" + std::to_string(row), "k"}; },
      nullptr,
      [&](int row, int col, std::string& out) {
        ++cellsAsked;
        out += (col ? "c" : "cell") + std::to_string(row);
      });
  std::string out = ">";
  vlist->AppendCell(12, 0, out);
  vlist->AppendCell(12, 1, out);
  // The leading ">" shows that the cell text is added to the string and does not replace it.
  EXPECT_EQ(out, ">cell12c12");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(cellsAsked, 2);
  // ItemText asks for the whole row and keeps it, so from here on row 12 answers from its kept
  // texts.
  EXPECT_EQ(vlist->ItemText(12), "kept12");
  out.clear();
  vlist->AppendCell(12, 1, out);
  vlist->AppendCell(10000, 0, out);  // past the last row: nothing
  EXPECT_EQ(out, "k");
  EXPECT_EQ(asked, 1);
  // Still 2: the kept row did not need the cell function, and the row past the end did not reach
  // it.
  EXPECT_EQ(cellsAsked, 2);
}

TEST(PageControl, HiddenTabsAndTheActivePage) {
  App();
  TForm form(nullptr);
  form.SetClientSize(360, 280);
  auto* pages = new TPageControl(&form, &form);
  pages->SetBounds(8, 8, 337, 226);
  auto* a = new TTabSheet(pages, "&Settings");
  // Two pages share a caption on purpose; the first gets hidden, so the mnemonic test below can
  // check that only the visible one is chosen.
  auto* b = new TTabSheet(pages, "&Settings");
  auto* c = new TTabSheet(pages, "&Filter");
  form.Show();
  EXPECT_EQ(TabCtrl_GetItemCount(pages->Handle()), 3);
  a->SetTabVisible(false);
  pages->SetActivePage(b);
  EXPECT_EQ(TabCtrl_GetItemCount(pages->Handle()), 2);
  // With the first tab hidden, tab numbers and page numbers differ: tab 0 is b and tab 1 is c.
  EXPECT_EQ(pages->VisibleTabs(), (std::vector<TTabSheet*>{b, c}));
  EXPECT_TRUE(IsWindowVisible(b->Handle()));
  EXPECT_FALSE(IsWindowVisible(a->Handle()));
  // The user's choice of the second tab shows the third page.
  TabCtrl_SetCurSel(pages->Handle(), 1);
  // Setting the tab from the program sends no notification, so the one a user's click would cause
  // is built and sent by hand.
  NMHDR hdr{pages->Handle(), static_cast<UINT_PTR>(pages->ControlId()), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageA(form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
  EXPECT_EQ(pages->ActivePage(), c);
  EXPECT_TRUE(IsWindowVisible(c->Handle()));
  EXPECT_FALSE(IsWindowVisible(b->Handle()));
  // Alt and a tab's mnemonic letter choose its page.
  auto* edit = new TEdit(&form, b);
  pages->SetActivePage(b);
  edit->SetFocus();
  // Bit 29 of the message's data says that Alt is held. The small letter must match the "&F" of
  // the caption.
  PostMessageA(edit->Handle(), WM_SYSCHAR, 'f', 1 << 29);
  App().ProcessMessages();
  EXPECT_EQ(pages->ActivePage(), c);
  PostMessageA(edit->Handle(), WM_SYSCHAR, 'S', 1 << 29);
  App().ProcessMessages();
  // Two captions have S as their letter, but the hidden page a is passed over.
  EXPECT_EQ(pages->ActivePage(), b);
  // Hiding the active page's tab moves to the first visible one.
  pages->SetActivePage(c);
  c->SetTabVisible(false);
  EXPECT_EQ(pages->ActivePage(), b);
}

TEST(FloatSpinEdit, ParsesStepsAndClamps) {
  App();
  TForm form(nullptr);
  auto* spin = new TFloatSpinEdit(&form, &form);
  spin->SetRange(1.0, 100000.0);
  spin->SetValue(10.0);
  EXPECT_EQ(wintest::WindowText(spin->EditHandle()), "10.0");
  struct Case { const char* text; double value; };
  // The order of the cases matters: "200000" is cut to 100000, which then is the last valid value
  // that "abc" reads as. "0.5" is raised to the minimum of 1.
  const Case cases[] = {{"1.5", 1.5}, {"2,25", 2.25}, {"0.5", 1.0}, {"200000", 100000.0},
                        {"abc", 100000.0} /* the last valid value */, {" 7 ", 7.0}};
  for (const Case& c : cases) {
    SetWindowTextA(spin->EditHandle(), c.text);
    EXPECT_EQ(spin->Value(), c.value) << c.text;
  }
  // The up-down arrows step by the increment.
  spin->SetValue(10.0);
  NMUPDOWN ud{};
  ud.hdr.hwndFrom = spin->UpDownHandle();
  ud.hdr.code = UDN_DELTAPOS;
  ud.iDelta = 1;
  // The result 1 stops the up-down control from changing its own position, since the edit does the
  // stepping itself.
  EXPECT_EQ(SendMessageA(spin->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ud)), 1);
  EXPECT_EQ(spin->Value(), 11.0);
  ud.iDelta = -20;
  SendMessageA(spin->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ud));
  // 11 - 20 = -9 lies below the range, so the value stops at 1.
  EXPECT_EQ(spin->Value(), 1.0);
  EXPECT_EQ(TFloatSpinEdit::Format(1536.0 / 1024), "1.5");
}

TEST(FormStorage, PlacementAndPropertiesComeBackOnTheNextShowing) {
  App();
  const std::string ini = "VCLFORM.INI";
  // Removes what an earlier run may have left, because the first showing must find nothing stored.
  TIniFile(ini).EraseSection("Win");
  bool flag = false;
  {
    TForm form(nullptr);
    // The form owns the storage, which therefore goes away with it at the end of the block.
    auto* store = new TFormStorage(&form, ini, "Win");
    store->AddProperty("Flag.Checked", [&] { return std::string(flag ? "1" : "0"); },
                       [&](const std::string& v) { flag = v == "1"; });
    form.SetBounds(30, 40, 300, 200);
    form.Show();  // nothing stored yet: the form keeps its bounds
    EXPECT_EQ(form.Left(), 30);
    // The bounds and the flag change after the showing, so only a save made on closing can contain
    // them.
    form.SetBounds(50, 60, 320, 210);
    flag = true;
    form.Close();
  }
  EXPECT_EQ(TIniFile(ini).ReadInteger("Win", "Left", 0), 50);
  // Set back to false, so that a true value later can only have come from the file.
  flag = false;
  TForm again(nullptr);
  auto* store = new TFormStorage(&again, ini, "Win");
  store->AddProperty("Flag.Checked", [&] { return std::string(flag ? "1" : "0"); },
                     [&](const std::string& v) { flag = v == "1"; });
  // Starts at -1, which neither flag value gives, so a handler that did not run would be noticed.
  int shownWithFlag = -1;
  again.OnShow = [&] { shownWithFlag = flag; };  // restored before OnShow
  again.Show();
  EXPECT_EQ(shownWithFlag, 1);
  RECT r;
  GetWindowRect(again.Handle(), &r);
  // This form was given no bounds of its own; 50 and 320 are those the first form had when it
  // closed.
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.right - r.left, 320);
  // The name comes from the running test program.
  EXPECT_EQ(TFormStorage::DefaultIniFileName(), "vcl_tests.INI");
  again.Hide();
}

namespace {
// A double-click as the mouse gives it: down, up, double-click, up, through
// the queue (a tree view waits in a loop of its own for the button to go up).
void DoubleClickAt(HWND wnd, POINT pt) {
  // Mouse messages carry the point in client coordinates, x in the low word and y in the high
  // word.
  LPARAM at = MAKELPARAM(pt.x, pt.y);
  PostMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(wnd, WM_LBUTTONUP, 0, at);
  PostMessageA(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageA(wnd, WM_LBUTTONUP, 0, at);
  App().ProcessMessages();
}
}  // namespace

// List and tree views report a double-click both as the mouse message and
// as their own NM_DBLCLK: the handler runs once all the same. A control of
// the layer's own class has only the mouse message, which runs it once.
TEST(DoubleClick, OneDoubleClickRunsTheHandlerOnce) {
  App();
  TForm form(nullptr);
  // The form is large enough for the three controls side by side, so no click lands on the wrong
  // one.
  form.SetBounds(0, 0, 400, 400);
  form.Show();
  auto* list = new TListView(&form, &form);
  list->SetBounds(0, 0, 300, 150);
  list->AddColumn("Name", 140);
  int d[2];
  list->AddItem("first", 0, &d[0]);
  list->AddItem("second", 0, &d[1]);
  auto* tree = new TTreeView(&form, &form);
  tree->SetBounds(0, 160, 300, 150);
  TTreeNode root = tree->AddChild(nullptr, "root", 0, 0, &d[0]);
  tree->AddChild(root, "child", 0, 0, &d[1]);
  auto* panel = new TPanel(&form, &form);
  panel->SetBounds(310, 0, 80, 80);
  App().ProcessMessages();

  int listOpens = 0, treeOpens = 0, panelOpens = 0;
  list->OnDblClick = [&] { ++listOpens; };
  tree->OnDblClick = [&] { ++treeOpens; };
  panel->OnDblClick = [&] { ++panelOpens; };

  RECT r{};
  // The message reads from the left field which part of the row is wanted, so it must be filled in
  // before the call.
  r.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageA(list->Handle(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
  // Five pixels into the label and halfway down the second row, so the click surely hits the item.
  DoubleClickAt(list->Handle(), {r.left + 5, (r.top + r.bottom) / 2});
  App().ProcessMessages();
  EXPECT_EQ(listOpens, 1);
  EXPECT_TRUE(list->Selected(1));

  // TRUE asks for the rectangle of the text alone; without it the whole line would count,
  // including the part beside the node.
  ASSERT_TRUE(TreeView_GetItemRect(tree->Handle(), root, &r, TRUE));
  DoubleClickAt(tree->Handle(), {r.left + 3, (r.top + r.bottom) / 2});
  App().ProcessMessages();
  EXPECT_EQ(treeOpens, 1);
  // The tree's own double-click action still runs: the node opens.
  EXPECT_TRUE(TreeView_GetItemState(tree->Handle(), root, TVIS_EXPANDED) & TVIS_EXPANDED);

  // The panel has no items, so any point inside its 80 by 80 pixels will do.
  DoubleClickAt(panel->Handle(), {10, 10});
  App().ProcessMessages();
  EXPECT_EQ(panelOpens, 1);
}

namespace {
// The widest run of columns without menu-text pixels between the first and
// the last text column of the screen rectangle `r`.
int WidestTextGap(const RECT& r) {
  HDC dc = GetDC(nullptr);
  const COLORREF text = GetSysColor(COLOR_MENUTEXT);
  int first = -1, last = -1, gap = 0, run = 0;
  for (int x = r.left; x < r.right; ++x) {
    bool ink = false;
    for (int y = r.top; y < r.bottom && !ink; ++y) ink = GetPixel(dc, x, y) == text;
    if (ink) {
      if (first >= 0 && run > gap) gap = run;
      if (first < 0) first = x;
      last = x;
      run = 0;
    } else if (first >= 0) {
      ++run;
    }
  }
  ReleaseDC(nullptr, dc);
  return last > first ? gap : -1;
}
}  // namespace

TEST(Menus, APopupEntrysShortcutStandsClearOfItsCaption) {
  // Entries with images beside one without, as in a list's context menu:
  // the shortcut column must start after the widest caption.
  App();
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  form.Show();
  auto* images = new TImageList(&form);
  {
    HDC screen = GetDC(nullptr);
    HBITMAP strip = CreateCompatibleBitmap(screen, 32, 16);
    ReleaseDC(nullptr, screen);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, strip);
    RECT r{0, 0, 32, 16};
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    FillRect(mem, &r, green);
    DeleteObject(green);
    SelectObject(mem, old);
    DeleteDC(mem);
    images->AddMasked(strip, RGB(255, 0, 255));
    DeleteObject(strip);
  }
  auto* popup = new TPopupMenu(&form);
  popup->SetImages(images);
  auto add = [&](const char* caption, int image, TShortCut sc) {
    auto* m = new TMenuItem(&form);
    m->SetCaption(caption);
    if (image >= 0) m->SetImageIndex(image);
    if (sc) m->SetShortCut(sc);
    popup->Items()->Add(m);
    return m;
  };
  add("&New...", 0, 0);
  add("&Modify...", 1, 0);
  add("-", -1, 0);
  add("Rozu-Da Help", -1, VK_F1);
  add("&Done", -1, 0);

  int gap = -2;
  bool shot = false;
  TTimer timer(nullptr);
  timer.SetInterval(50);
  timer.OnTimer = [&] {
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    timer.SetEnabled(false);
    wintest::PumpFor(100);
    UpdateWindow(menu);
    RECT item;
    // Null: the menu's own window, so the rectangle is on the screen.
    if (GetMenuItemRect(nullptr, popup->Handle(), 3, &item)) gap = WidestTextGap(item);
    shot = wintest::SaveWindowShot(menu, "vcl-popup-shortcut");
    EndMenu();
  };
  popup->Popup(40, 40, nullptr);
  EXPECT_TRUE(shot);
  // Letters and the blank between words leave a few pixels; the column
  // leaves at least a tab's width.
  EXPECT_GE(gap, 8);
}

namespace {
// Two 16 x 16 images with a black frame to their edges (as icons have
// outlines): a green one and a blue one.
void AddFramedImages(TImageList* images) {
  HDC screen = GetDC(nullptr);
  HBITMAP strip = CreateCompatibleBitmap(screen, 32, 16);
  ReleaseDC(nullptr, screen);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, strip);
  const COLORREF fills[] = {RGB(0, 160, 0), RGB(0, 0, 200)};
  for (int i = 0; i < 2; ++i) {
    RECT r{16 * i, 0, 16 * i + 16, 16};
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0)), fill = CreateSolidBrush(fills[i]);
    FillRect(mem, &r, black);
    InflateRect(&r, -2, -2);
    FillRect(mem, &r, fill);
    DeleteObject(black);
    DeleteObject(fill);
  }
  SelectObject(mem, old);
  DeleteDC(mem);
  images->AddMasked(strip, RGB(255, 0, 255));
  DeleteObject(strip);
}

// A context menu of `form` whose entries show the framed images in turn.
TPopupMenu* PopupWithImages(TForm& form, std::initializer_list<const char*> captions) {
  auto* images = new TImageList(&form);
  AddFramedImages(images);
  auto* popup = new TPopupMenu(&form);
  popup->SetImages(images);
  int image = 0;
  for (const char* caption : captions) {
    auto* m = new TMenuItem(&form);
    m->SetCaption(caption);
    m->SetImageIndex(image++ % 2);
    popup->Items()->Add(m);
  }
  return popup;
}

}  // namespace

// Menus with images as a program has them, opened from the keyboard: the
// images stand beside the whole captions, and the checked entries show it,
// at 96 and at 120 dpi.
TEST(Menus, ImagesStandBesideWholeCaptionsAndChecksAreMarked) {
  wintest::AtBothResolutions([](bool large) {
    App();
    if (large) {
      HDC screen = GetDC(nullptr);
      EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
      ReleaseDC(nullptr, screen);
    }
    TForm form(nullptr);
    form.SetCaption("Menu look");
    form.SetBounds(40, 40, 420, 300);
    auto* images = new TImageList(&form);
    AddFramedImages(images);
    auto* menu = new TMainMenu(&form);
    menu->SetImages(images);
    auto add = [&](TMenuItem* parent, const char* caption, int image, TShortCut sc = 0) {
      auto* m = new TMenuItem(&form);
      m->SetCaption(caption);
      if (image >= 0) m->SetImageIndex(image);
      if (sc) m->SetShortCut(sc);
      parent->Add(m);
      return m;
    };
    TMenuItem* file = add(menu->Items(), "&File", -1);
    add(file, "Sca&n...", 0);
    add(file, "&Multi Volume Scan...", 1);
    add(file, "-", -1);
    add(file, "&Open...", 0, ShortCut('O', scCtrl));
    add(file, "E&xport...", -1);
    // The View menu is put together before it joins the bar.
    auto* view = new TMenuItem(&form);
    view->SetCaption("&View");
    TMenuItem* list = add(view, "&List", 0);
    TMenuItem* details = add(view, "&Details", 1);
    TMenuItem* pie = add(view, "&Pie Chart", 0);
    for (TMenuItem* r : {list, details, pie}) {
      r->SetRadioItem(true);
      r->SetGroupIndex(1);
    }
    details->SetChecked(true);
    add(view, "-", -1);
    add(view, "&Toolbar", -1)->SetChecked(true);
    add(view, "&Status", -1);
    menu->Items()->Add(view);
    form.SetMenu(menu);
    form.Show();
    SetForegroundWindow(form.Handle());
    wintest::PumpFor(100);
    const std::string dpi = large ? "120" : "96";
    struct Open {
      WORD key;
      TMenuItem* menu;
      const char* shot;
    };
    for (const Open& o : {Open{'F', file, "vcl-menu-images-file-"}, Open{'V', view, "vcl-menu-images-view-"}}) {
      SCOPED_TRACE(o.shot + dpi);
      EXPECT_TRUE(wintest::WhileMenuOpen([&] { wintest::PressKey(o.key, {VK_MENU}); }, o.menu->Handle(),
                                         [&](HWND w) {
                                           ExpectMenuEntriesLookRight(w, o.menu, images);
                                           EXPECT_TRUE(wintest::SaveWindowShot(w, o.shot + dpi, false));
                                         }));
    }
    // The access keys choose the entries still.
    int scans = 0;
    file->Items(0)->OnClick = [&] { ++scans; };
    SetForegroundWindow(form.Handle());
    EXPECT_TRUE(wintest::TypeInMenu([] { wintest::PressKey('F', {VK_MENU}); }, file->Handle(), 'N'));
    wintest::PumpUntil([&] { return scans > 0; }, 3000);
    EXPECT_EQ(scans, 1);
  });
}

// Windows finds no access key in a drawn entry and asks the menu's owner
// with WM_MENUCHAR (Wine reads the entries' texts itself, so the message
// is sent here as Windows sends it): one entry of the key runs, several
// are chosen in turn, a key of no entry is left to the system.
TEST(Menus, DrawnEntriesAnswerForTheirAccessKeys) {
  App();
  TForm form(nullptr);
  TPopupMenu* popup = PopupWithImages(form, {"&Copy", "-", "C&ut", "&Cascade", "&Paste", "&&Amp", "Cl&ear"});
  popup->Items()->Items(4)->SetVisible(false);  // "&Paste": no entry
  ASSERT_TRUE(popup->Items()->DrawsEntries());
  HMENU menu = popup->Handle();
  auto highlight = [&](int pos) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      MENUITEMINFOA mi{};
      mi.cbSize = sizeof mi;
      mi.fMask = MIIM_STATE;
      GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &mi);
      mi.fState = i == pos ? (mi.fState | MFS_HILITE) : (mi.fState & ~MFS_HILITE);
      SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &mi);
    }
  };
  struct Case {
    char key;
    int highlighted;  // the entry chosen now, -1 for none
    LRESULT answer;
  };
  // Positions count the line and skip the hidden entry.
  const Case cases[] = {
      {'u', -1, MAKELRESULT(2, MNC_EXECUTE)}, {'U', -1, MAKELRESULT(2, MNC_EXECUTE)},
      {'c', -1, MAKELRESULT(0, MNC_SELECT)},  {'c', 0, MAKELRESULT(3, MNC_SELECT)},
      {'c', 3, MAKELRESULT(0, MNC_SELECT)},   {'e', 0, MAKELRESULT(5, MNC_EXECUTE)},
      {'p', -1, 0},                           {'a', -1, 0},
      {'x', -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " at " + std::to_string(c.highlighted));
    highlight(c.highlighted);
    EXPECT_EQ(SendMessageA(form.Handle(), WM_MENUCHAR, MAKEWPARAM(c.key, MF_POPUP),
                           reinterpret_cast<LPARAM>(menu)),
              c.answer);
  }
}

// A context menu shown while a window of no form is active (another
// program's, a system dialog's) still has its entries measured and drawn.
TEST(Menus, APopupOverAWindowOfNoFormDrawsItsEntries) {
  App();
  TForm form(nullptr);
  TPopupMenu* popup = PopupWithImages(form, {"&Refresh", "&Properties"});
  HWND plain = CreateWindowExA(0, "STATIC", "plain", WS_POPUP | WS_VISIBLE | WS_BORDER, 60, 60, 300, 200,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(plain);
  SetForegroundWindow(plain);
  SetActiveWindow(plain);
  wintest::PumpFor(100);
  ASSERT_EQ(GetActiveWindow(), plain);
  int seen = -1;
  EXPECT_TRUE(wintest::WhileMenuOpen([&] { popup->Popup(100, 100, nullptr); }, popup->Handle(), [&](HWND w) {
    seen = ExpectMenuEntriesLookRight(w, popup->Items(), popup->Images());
  }));
  EXPECT_EQ(seen, 2);
  DestroyWindow(plain);
}
