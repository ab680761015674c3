#include "space-analyser/ui/RozuDaDlg.h"

#include <algorithm>

#include "space-analyser/engine/JunkFileSystem.h"
#include "space-analyser/ui/JunkEditDlg.h"

TRozuDaDlg* RozuDaDlg = nullptr;

namespace {
constexpr int kSkippedImage = 3;

vcl::TMenuItem* Entry(vcl::TComponent* owner, vcl::TMenuItem* parent, const char* name,
                      const char* caption, const char* hint = nullptr, int image = -1,
                      vcl::TShortCut shortCut = 0) {
  auto* m = new vcl::TMenuItem(owner);
  if (name) m->SetName(name);
  m->SetCaption(caption);
  if (hint) m->SetHint(hint);
  if (image >= 0) m->SetImageIndex(image);
  if (shortCut) m->SetShortCut(shortCut);
  parent->Add(m);
  return m;
}
}  // namespace

TRozuDaDlg::TRozuDaDlg(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("RozuDaDlg");
  SetCaption("Rozu-Da Settings");
  SetMinimizeBox(false);  // system menu and maximise box only
  SetPosition(vcl::TPosition::ScreenCenter);
  SetBounds(0, 0, 500, 399);
  ItemImages = new vcl::TImageList(this);
  ItemImages->AddResource("ROZUDAITEMS", RGB(255, 0, 255));

  MainMenu = new vcl::TMainMenu(this);
  MainMenu->SetImages(ItemImages);
  File1 = Entry(this, MainMenu->Items(), "File1", "&File");
  FileDoneMenuItem = Entry(this, File1, "FileDoneMenuItem", "&Done", "Done");
  Item1 = Entry(this, MainMenu->Items(), "Item1", "&Item");
  NewMenuItem = Entry(this, Item1, "NewMenuItem", "&New...", "Add new item", 0);
  ModifyMenuItem = Entry(this, Item1, "ModifyMenuItem", "&Modify...", "Edit selected item", 1);
  DeleteMenuItem = Entry(this, Item1, "DeleteMenuItem", "&Delete", "Delete selected item", 2);
  Help1 = Entry(this, MainMenu->Items(), "Help1", "&Help");
  HelpMenuItem = Entry(this, Help1, "HelpMenuItem", "Rozu-Da Help", "Help", -1, VK_F1);

  ListPopup = new vcl::TPopupMenu(this);
  ListPopup->SetImages(ItemImages);
  PopupNewMenuItem =
      Entry(this, ListPopup->Items(), "PopupNewMenuItem", "&New...", "Add new item", 0);
  PopupModifyMenuItem =
      Entry(this, ListPopup->Items(), "PopupModifyMenuItem", "&Modify...", "Edit selected item", 1);
  PopupDeleteMenuItem =
      Entry(this, ListPopup->Items(), "PopupDeleteMenuItem", "&Delete", "Delete selected item", 2);
  Entry(this, ListPopup->Items(), nullptr, "-");
  PopupHelpMenuItem =
      Entry(this, ListPopup->Items(), "PopupHelpMenuItem", "Rozu-Da Help", "Help", -1, VK_F1);
  Entry(this, ListPopup->Items(), nullptr, "-");
  PopupDoneMenuItem = Entry(this, ListPopup->Items(), "PopupDoneMenuItem", "&Done", "Done");

  DisableAlign();
  ToolBar = new vcl::TToolBar(this, this);
  ToolBar->SetName("ToolBar");
  ToolBar->SetImages(ItemImages);
  ToolBar->AddSeparator();
  NewItem = ToolBar->AddButton(0, "Add new item");
  EditItem = ToolBar->AddButton(1, "Edit selected item");
  DeleteItem = ToolBar->AddButton(2, "Delete selected item");
  ToolBar->AddSeparator();
  // A pick-only list: typed text could name no schedule.
  Schedule = new vcl::TComboBox(this, ToolBar, vcl::TComboStyle::DropDownList);
  Schedule->SetName("Schedule");
  for (const char* s : {"Not Scheduled", "Daily", "Weekly", "Every 30 days"}) Schedule->AddItem(s);
  ToolBar->AddControl(Schedule, 145);
  ToolBar->AddSeparator();
  OKBtn = new vcl::TButton(this, ToolBar, "&Done");
  OKBtn->SetName("OKBtn");
  OKBtn->SetHeight(22);
  ToolBar->AddControl(OKBtn, 75);
  OKBtn->SetDefault(true);
  OKBtn->SetModalResult(vcl::mrOk);
  ToolBar->SetHeight(std::max(ToolBar->ButtonHeight(), 22) + 4);
  ToolBar->SetAlign(vcl::TAlign::Top);
  ToolBar->SetShowHint(true);

  Status = new vcl::TPanel(this, this);
  Status->SetName("Status");
  Status->SetHeight(19);
  Status->SetAlignment(DT_LEFT);
  Status->SetBevelOuter(vcl::TBevelCut::Lowered);
  Status->SetAlign(vcl::TAlign::Top);

  ListView = new vcl::TListView(this, this);
  ListView->SetName("ListView");
  ListView->SetAlign(vcl::TAlign::Client);
  ListView->SetMultiSelect(false);
  ListView->SetSmallImages(ItemImages);
  ListView->SetPopupMenu(ListPopup);
  ListView->AddColumn("Files", 210);
  ListView->AddColumn("Size", 70);
  ListView->AddColumn("Age", 70);
  ListView->AddColumn("Attributes", 70);
  EnableAlign();
  SetMenu(MainMenu);

  Timer = new vcl::TTimer(this);
  Timer->SetEnabled(false);
  Timer->SetInterval(500);
  Timer->OnTimer = [this] { TimerTimer(); };

  FormPlacement = new vcl::TFormStorage(this, "RozudaPosition", "RozuDaDlg");

  FileDoneMenuItem->OnClick = PopupDoneMenuItem->OnClick = [this] { FileDoneMenuItemClick(); };
  Item1->OnClick = [this] { Item1Click(); };
  NewMenuItem->OnClick = PopupNewMenuItem->OnClick = [this] { NewMenuItemClick(); };
  ModifyMenuItem->OnClick = PopupModifyMenuItem->OnClick = [this] { ModifyMenuItemClick(); };
  DeleteMenuItem->OnClick = PopupDeleteMenuItem->OnClick = [this] { DeleteMenuItemClick(); };
  HelpMenuItem->OnClick = PopupHelpMenuItem->OnClick = [this] { HelpMenuItemClick(); };
  NewItem->OnClick = [this] { NewMenuItemClick(); };
  EditItem->OnClick = [this] { ModifyMenuItemClick(); };
  DeleteItem->OnClick = [this] { DeleteMenuItemClick(); };
  ListView->OnDblClick = [this] { ModifyMenuItemClick(); };
  Schedule->OnChange = [this] { ScheduleChange(); };
  OnShow = [this] { FormShow(); };
  OnClose = [this](vcl::TCloseAction&) { FormClose(); };
}

void TRozuDaDlg::FillListView() {
  ListView->Clear();
  if (!FJunkList) return;
  TWin32JunkFileSystem fs;
  for (const TJunkRowTexts& t : FJunkList->ListTexts(&fs)) {
    int row =
        ListView->AddItem(t.Files, t.Skipped ? kSkippedImage : 0, const_cast<TRozuDaem*>(t.Rule));
    ListView->SetSubItem(row, 1, t.Size);
    ListView->SetSubItem(row, 2, t.Age);
    ListView->SetSubItem(row, 3, t.Attributes);
  }
}

TRozuDaem* TRozuDaDlg::SelectedRule() const {
  int row = ListView->NextSelected();
  return row < 0 ? nullptr : static_cast<TRozuDaem*>(ListView->Data(row));
}

TJunkSchedule TRozuDaDlg::ChosenSchedule() const {
  int i = Schedule->ItemIndex();
  return i >= jsNone && i <= jsEvery30Days ? static_cast<TJunkSchedule>(i) : jsNone;
}

void TRozuDaDlg::NewMenuItemClick() {
  if (!FJunkList || !JunkEditDlg) return;
  auto* rule = new TRozuDaem;
  JunkEditDlg->FillFrom(*rule);
  if (JunkEditDlg->ShowModal() != vcl::mrOk) {
    delete rule;
    return;
  }
  JunkEditDlg->CopyTo(*rule);
  // The newest rule is listed and applied first.
  rule->Next = FJunkList->First;
  FJunkList->First = rule;
  FillListView();
}

void TRozuDaDlg::ModifyMenuItemClick() {
  TRozuDaem* rule = SelectedRule();
  if (!rule || !JunkEditDlg) return;
  JunkEditDlg->FillFrom(*rule);
  if (JunkEditDlg->ShowModal() != vcl::mrOk) return;
  JunkEditDlg->CopyTo(*rule);
  FillListView();
}

void TRozuDaDlg::DeleteMenuItemClick() {
  TRozuDaem* rule = SelectedRule();
  if (!rule || !FJunkList) return;
  FJunkList->Remove(rule);
  FillListView();
}

void TRozuDaDlg::HelpMenuItemClick() {
  vcl::Application->SetHelpFile("TOLM.HLP");
  vcl::Application->HelpContext(801);
}

void TRozuDaDlg::ShowNextDue() {
  std::string text;
  if (FJunkList) FJunkList->GetNextDue(text);
  Status->SetCaption(text);
}

void TRozuDaDlg::FormShow() {
  Timer->SetEnabled(true);
  TimerTimer();
  ShowNextDue();
}

void TRozuDaDlg::FormClose() { Timer->SetEnabled(false); }

void TRozuDaDlg::TimerTimer() {
  bool selected = ListView->NextSelected() >= 0;
  EditItem->SetEnabled(selected);
  DeleteItem->SetEnabled(selected);
}

void TRozuDaDlg::Item1Click() {
  bool selected = ListView->NextSelected() >= 0;
  for (vcl::TMenuItem* m :
       {ModifyMenuItem, DeleteMenuItem, PopupModifyMenuItem, PopupDeleteMenuItem})
    m->SetEnabled(selected);
}

void TRozuDaDlg::ScheduleChange() {
  if (FJunkList) FJunkList->Schedule = ChosenSchedule();
  ShowNextDue();
}
