/*
 * Builds the main window in code, wires menus and buttons to their handlers, and drives a scan
 * from dialog or command line to the filled displays. FormCreate makes the engine objects;
 * FormClose or else the destructor releases them. New work clears StopRequested, calls DiscardView
 * and SetBusy(true), then BuildAndShow, which leaves busy mode and fills tree, list and chart.
 * Messages can run during that work, so handlers test busy_ first. While busy_ is set or
 * modalDepth_ is above zero, a close is put off in closeAfterBusy_ until BusyEnded posts it.
 */
#include "space-analyser/ui/MainForm.h"

#include <cmath>

#include "space-analyser/shell/SettingsStore.h"
#include "space-analyser/ui/DisplayFill.h"
#include "space-analyser/ui/ScanSettingsDlg.h"

TMainForm* MainForm = nullptr;

namespace {
// Lies in the range Windows leaves to applications. FormShow posts it and WndProc answers it by
// running the command line.
constexpr UINT WM_RUN_COMMAND_LINE = WM_APP + 1;

// One row of the menu tables in CreateMenus. The new item is stored through field when that is not
// null; a null name or hint, a shortcut of 0 and an image of -1 leave that property unset.
struct MenuEntry {
  vcl::TMenuItem** field;
  const char* name;
  const char* caption;
  vcl::TShortCut shortCut;
  const char* hint;
  int image;
};
}  // namespace

// Splits a command line at blanks and tabs and drops the first word, the program itself. Quotes
// are removed and keep the blanks between them: "C:\My Tools\a.exe" /s "D:\Old Files" gives the
// two arguments /s and D:\Old Files. An empty pair of quotes gives an empty argument, and an
// unclosed quote runs to the end of the line.
std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> args;
  size_t i = 0, n = commandLine.size();
  bool first = true;
  while (true) {
    while (i < n && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || (commandLine[i] != ' ' && commandLine[i] != '\t'))) {
      // A quote switches the mode wherever it stands, even inside a word, and is never copied.
      // There is no escape for a literal quote.
      if (commandLine[i] == '"')
        quoted = !quoted;
      else
        arg += commandLine[i];
      ++i;
    }
    // The program's name goes through the same quote handling before it is dropped, so a quoted
    // path with blanks counts as one word.
    if (!first) args.push_back(arg);
    first = false;
  }
  return args;
}

// Creates controls and handlers only. The engine objects do not exist until FormCreate, which is
// why many handlers test them for null.
TMainForm::TMainForm(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("MainForm");
  SetCaption("Cindertallow");
  SetFont(vcl::TFont("MS Sans Serif", 10));
  SetBounds(84, 253, 564, 305);
  ImageList = new vcl::TImageList(this);
  ImageList->AddResource("TOOLIMAGES", RGB(255, 0, 255));
  FileImages = new vcl::TImageList(this);
  FileImages->AddResource("FILEIMAGES", RGB(255, 0, 255));
  // Layout is held off while the children are created and done once they are all there.
  DisableAlign();
  CreateMenus();
  CreateToolBar();
  CreatePanes();
  EnableAlign();
  // Must follow CreateMenus and CreatePanes, because it uses the menu items and the list's
  // columns.
  CreateStorage();
  OpenDialog = new vcl::TOpenDialog(this);
  OpenDialog->SetFilter("Cindertallow Files (*.cdl)|*.cdl|All Files (*.*)|*.*");
  OpenDialog->SetDefaultExt("cdl");
  OpenDialog->SetOptions(OFN_HIDEREADONLY | OFN_ENABLESIZING);
  SaveDialog = new vcl::TSaveDialog(this);
  SaveDialog->SetFilter("Cindertallow Files (*.cdl)|*.cdl|All Files (*.*)|*.*");
  SaveDialog->SetDefaultExt("cdl");
  SaveDialog->SetTitle("Save As");
  SaveDialog->SetOptions(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING);
  CreateShellRegistration();
  // The form's own events are hooked up last, when the controls their handlers use exist.
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnClose = [this](vcl::TCloseAction& a) { FormClose(a); };
  OnCloseQuery = [this](bool& can) { FormCloseQuery(can); };
}

TMainForm::~TMainForm() {
  // Released here when the window was never closed (a test, a failed start).
  if (vcl::Application) vcl::Application->OnHint = nullptr;
  // The displays are emptied first because their nodes and rows point into the view. After a
  // normal FormClose the four pointers below are already null and the deletes do nothing.
  if (TreeView) TreeView->Clear();
  if (ListView) ListView->Clear();
  delete FScanDisk;
  delete FSortDisplay;
  delete FJunkList;
  delete FGraphDraw;
  FScanDisk = nullptr;
  FSortDisplay = nullptr;
  FJunkList = nullptr;
  FGraphDraw = nullptr;
  // The global is cleared only when it refers to this window, so destroying a second instance
  // leaves it alone.
  if (MainForm == this) MainForm = nullptr;
}

// Builds the main menu and the popup from tables, then attaches the commands. Handlers go on
// afterwards through the member pointers that the tables have filled in.
void TMainForm::CreateMenus() {
  using vcl::scCtrl;
  MainMenu = new vcl::TMainMenu(this);
  MainMenu->SetImages(ImageList);
  // Makes one item and adds it to its parent. It also returns the item, for callers that need it
  // as a parent or want to keep it.
  auto make = [this](vcl::TMenuItem* parent, const MenuEntry& e) {
    auto* m = new vcl::TMenuItem(this);
    if (e.name) m->SetName(e.name);
    m->SetCaption(e.caption);
    if (e.shortCut) m->SetShortCut(e.shortCut);
    if (e.hint) m->SetHint(e.hint);
    if (e.image >= 0) m->SetImageIndex(e.image);
    parent->Add(m);
    // Separators have no field, so this test is what lets them share the table.
    if (e.field) *e.field = m;
    return m;
  };
  // Makes a top-level menu, then its entries in table order. The top item must exist first, since
  // it is the parent of the rest.
  auto group = [&](vcl::TMenuItem** top, const char* name, const char* caption,
                   std::initializer_list<MenuEntry> entries) {
    *top = make(MainMenu->Items(), {top, name, caption, 0, nullptr, -1});
    for (const MenuEntry& e : entries) make(*top, e);
  };
  // A caption of "-" is how a menu item becomes a separator line. The one entry serves for each
  // separator because make creates a new item from it every time.
  const MenuEntry sep{nullptr, nullptr, "-", 0, nullptr, -1};
  group(&FileMenuItem, "FileMenuItem", "&File",
        {{&FileScanMenuItem, "FileScanMenuItem", "Sca&n...", 0, "Scan a single folder or volume", 3},
         {&FileMVScanMenuItem, "FileMVScanMenuItem", "&Multi Volume Scan...", 0, "Scan multiple volumes", 4},
         sep,
         {&FileOpenMenuItem, "FileOpenMenuItem", "&Open...", vcl::ShortCut('O', scCtrl), "Open a previously stored scan", 2},
         {&FileSaveAsMenuItem, "FileSaveAsMenuItem", "&Save As...", vcl::ShortCut('S', scCtrl), "Save current scan", 1},
         {&FileExportMenuItem, "FileExportMenuItem", "&Export...", 0, "Export file", -1},
         sep,
         {&FileScanPropertiesMenuItem, "FileScanPropertiesMenuItem", "S&can Properties...", 0, "Show properties of current scan", -1},
         sep,
         {&FilePageSetupMenuItem, "FilePageSetupMenuItem", "Pa&ge Setup...", 0, "Set up the page options", -1},
         {&FilePrinterSetupMenuItem, "FilePrinterSetupMenuItem", "P&rinter Setup...", 0, "Set up the printer options", -1},
         {&FilePrintMenuItem, "FilePrintMenuItem", "&Print...", vcl::ShortCut('P', scCtrl), "Print the current page", 9},
         sep,
         {&FileExitMenuItem, "FileExitMenuItem", "E&xit", 0, "Exit the application", -1}});
  group(&EditMenuItem, "EditMenuItem", "&Edit",
        {{&EditRunMenuItem, "EditRunMenuItem", "&Open", 0, nullptr, -1},
         {&EditSelectAllMenuItem, "EditSelectAllMenuItem", "Select &All", vcl::ShortCut('A', scCtrl), "Select all the files in the list", -1},
         {&EditDeleteMenuItem, "EditDeleteMenuItem", "&Delete", vcl::ShortCut(VK_DELETE, scCtrl), "Delete selected file", -1},
         {&EditDeleteOutrightMenuItem, "EditDeleteOutrightMenuItem", "Delete &Outright", 0, "Delete selected file without recycling", -1},
         sep,
         {&EditPropertiesMenuItem, "EditPropertiesMenuItem", "P&roperties...", 0, "Show item properties", -1}});
  group(&ViewMenuItem, "ViewMenuItem", "&View",
        {{&ViewListMenuItem, "ViewListMenuItem", "&List", 0, "List small icons", 6},
         {&ViewDetailsmenuItem, "ViewDetailsmenuItem", "&Details", 0, "List details", 5},
         {&ViewPieMenuItem, "ViewPieMenuItem", "&Pie Chart", 0, "Display a pie chart", 7},
         {&ViewBarMenuItem, "ViewBarMenuItem", "&Bar Chart", 0, "Display a bar chart", 8},
         sep,
         {&ViewLocationsMenuItem, "ViewLocationsMenuItem", "&Locations", 0, "Show or hide file location column", -1},
         sep,
         {&ViewColourChartsMenuItem, "ViewColourChartsMenuItem", "&Colour Charts", 0, "Select colour or monochrome charts for display and printing", -1},
         sep,
         {&ViewToolbarMenuItem, "ViewToolbarMenuItem", "&Toolbar", 0, "Show or hide the Toolbar", -1},
         {&ViewStatusMenuItem, "ViewStatusMenuItem", "&Status", 0, "Show or hide the status window", -1}});
  group(&RozuDaMenuItem, "RozuDaMenuItem", "&Rozu-Da",
        {{&RozuDaSettingsMenuItem, "RozuDaSettingsMenuItem", "&Settings...", 0, "Modify Rozu-Da settings", -1},
         {&RozuDaApplyNowMenuItem, "RozuDaApplyNowMenuItem", "&Apply Now", 0, "Apply Rozu-Da now", -1}});
  group(&HelpMenuItem, "HelpMenuItem", "&Help",
        {{&Contents1, "Contents1", "&Contents", VK_F1, "Show Help Contents", -1},
         sep,
         {&AboutMenuItem, "AboutMenuItem", "&About Cindertallow...", 0, "Show version and copyright information", 0}});
  // Stop sits on the menu bar itself, hidden until SetBusy swaps it with the other menus.
  StopMenuItem = make(MainMenu->Items(), {&StopMenuItem, "StopMenuItem", "S&top", 0, nullptr, -1});
  StopMenuItem->SetEnabled(false);
  StopMenuItem->SetVisible(false);

  // A shared group index makes checking one entry uncheck the other three. UpdateViewMode relies
  // on this to find one display mode.
  for (vcl::TMenuItem* r : {ViewListMenuItem, ViewDetailsmenuItem, ViewPieMenuItem, ViewBarMenuItem}) {
    r->SetRadioItem(true);
    r->SetGroupIndex(1);
  }
  ViewDetailsmenuItem->SetChecked(true);
  ViewLocationsMenuItem->SetChecked(true);
  ViewColourChartsMenuItem->SetChecked(true);

  ListPopup = new vcl::TPopupMenu(this);
  const MenuEntry popup[] = {
      {&RunMenuItem, "RunMenuItem", "&Open", 0, nullptr, -1},
      {&SelectAllMenuItem, "SelectAllMenuItem", "Select &All", vcl::ShortCut('A', scCtrl), "Select all the files in the list", -1},
      {&DeleteMenuItem, "DeleteMenuItem", "&Delete", vcl::ShortCut(VK_DELETE, scCtrl), "Delete selected file", -1},
      sep,
      {&PropertiesMenuItem, "PropertiesMenuItem", "P&roperties...", 0, "Show item properties", -1}};
  // The popup has its own items with the same captions and shortcuts as the Edit menu; the
  // handlers below are shared with it.
  for (const MenuEntry& e : popup) make(ListPopup->Items(), e);
  RunMenuItem->SetDefault(true);

  // Commands.
  FileScanMenuItem->OnClick = [this] { FileScanMenuItemClick(); };
  FileMVScanMenuItem->OnClick = [this] { FileMVScanMenuItemClick(); };
  FileOpenMenuItem->OnClick = [this] { FileOpenMenuItemClick(); };
  FileSaveAsMenuItem->OnClick = [this] { FileSaveAsMenuItemClick(); };
  // ExportCommand and the other commands given to RunModal are function members, read at the
  // moment of the click. They can therefore be assigned after the menus are built, as FormCreate
  // does for the Rozu-Da ones, and RunModal ignores one that is still empty.
  FileExportMenuItem->OnClick = [this] { RunModal(ExportCommand); };
  FileScanPropertiesMenuItem->OnClick = [this] { FileScanPropertiesMenuItemClick(); };
  FilePageSetupMenuItem->OnClick = [this] { RunModal(PageSetupCommand); };
  FilePrinterSetupMenuItem->OnClick = [this] { RunModal(PrinterSetupCommand); };
  FilePrintMenuItem->OnClick = [this] { RunModal(PrintCommand); };
  FileExitMenuItem->OnClick = [this] { FileExitMenuItemClick(); };
  EditMenuItem->OnClick = [this] { EditMenuItemClick(); };
  EditRunMenuItem->OnClick = [this] { ListViewDblClick(); };
  EditSelectAllMenuItem->OnClick = [this] { EditSelectAllMenuItemClick(); };
  EditDeleteMenuItem->OnClick = [this] { EditDeleteMenuItemClick(); };
  EditDeleteOutrightMenuItem->OnClick = [this] { EditDeleteOutrightMenuItemClick(); };
  EditPropertiesMenuItem->OnClick = [this] { EditPropertiesMenuItemClick(); };
  ViewListMenuItem->OnClick = [this] { ListButtonClick(); };
  ViewDetailsmenuItem->OnClick = [this] { ReportButtonClick(); };
  ViewPieMenuItem->OnClick = [this] { PieButtonClick(); };
  ViewBarMenuItem->OnClick = [this] { BarButtonClick(); };
  ViewLocationsMenuItem->OnClick = [this] { ViewLocationsMenuItemClick(); };
  ViewColourChartsMenuItem->OnClick = [this] { ViewColourChartsMenuItemClick(); };
  ViewToolbarMenuItem->OnClick = [this] { ViewToolbarMenuItemClick(); };
  ViewStatusMenuItem->OnClick = [this] { ViewStatusMenuItemClick(); };
  RozuDaSettingsMenuItem->OnClick = [this] { RunModal(RozuDaSettings); };
  RozuDaApplyNowMenuItem->OnClick = [this] { RunModal(RozuDaApplyNow); };
  Contents1->OnClick = [this] { Contents1Click(); };
  AboutMenuItem->OnClick = [this] { AboutMenuItemClick(); };
  StopMenuItem->OnClick = [this] { StopMenuItemClick(); };
  ListPopup->OnPopup = [this] { ListPopupPopup(); };
  RunMenuItem->OnClick = [this] { ListViewDblClick(); };
  SelectAllMenuItem->OnClick = [this] { EditSelectAllMenuItemClick(); };
  DeleteMenuItem->OnClick = [this] { EditDeleteMenuItemClick(); };
  PropertiesMenuItem->OnClick = [this] { EditPropertiesMenuItemClick(); };
  SetMenu(MainMenu);
}

void TMainForm::CreateToolBar() {
  using Style = vcl::TToolButtonStyle;
  ToolBar = new vcl::TToolBar(this, this);
  ToolBar->SetName("ToolBar");
  ToolBar->SetImages(ImageList);
  ToolBar->AddSeparator();
  ScanButton = ToolBar->AddButton(3, "Scan|Scan a single folder or volume");
  MVScanButton = ToolBar->AddButton(4, "Multi Volume Scan|Scan one or more volumes");
  OpenButton = ToolBar->AddButton(2, "Open a scan file");
  SaveButton = ToolBar->AddButton(1, "Save scan information");
  ToolBar->AddSeparator();
  SortList = new vcl::TComboBox(this, ToolBar, vcl::TComboStyle::DropDown);
  SortList->SetName("SortList");
  // The position in this list is the view's number: SortListChange casts the index to TViewKind,
  // and FormClose stores it.
  for (int i = 0; i < ViewKindCount; ++i) SortList->AddItem(ViewKindText(i));
  ToolBar->AddControl(SortList, 181);
  ToolBar->AddSeparator();
  PrintBtn = ToolBar->AddButton(9, "");
  ToolBar->AddSeparator();
  AboutButton = ToolBar->AddButton(0, "About|Show application version information");
  ToolBar->AddSeparator();
  // These four mirror the radio entries of the View menu. The menu checks hold the mode, and
  // UpdateViewMode presses the matching button.
  ReportButton = ToolBar->AddButton(5, "Show details", Style::Check, true);
  ListButton = ToolBar->AddButton(6, "Show list", Style::Check, true);
  PieButton = ToolBar->AddButton(7, "Display a pie chart", Style::Check, true);
  BarButton = ToolBar->AddButton(8, "Display a bar chart", Style::Check, true);
  // Buttons lower than 22 count as 22, and 4 is added: a button height of 16 gives 26, one of 24
  // gives 28.
  ToolBar->SetHeight(std::max(ToolBar->ButtonHeight(), 22) + 4);
  ToolBar->SetAlign(vcl::TAlign::Top);
  ToolBar->SetShowHint(true);
  // Stays hidden until FormShow applies the check of the Toolbar entry. The status bar is treated
  // the same way.
  ToolBar->SetVisible(false);

  ScanButton->OnClick = [this] { FileScanMenuItemClick(); };
  MVScanButton->OnClick = [this] { FileMVScanMenuItemClick(); };
  OpenButton->OnClick = [this] { FileOpenMenuItemClick(); };
  SaveButton->OnClick = [this] { FileSaveAsMenuItemClick(); };
  PrintBtn->OnClick = [this] { RunModal(PrintCommand); };
  AboutButton->OnClick = [this] { AboutMenuItemClick(); };
  ReportButton->OnClick = [this] { ReportButtonClick(); };
  ListButton->OnClick = [this] { ListButtonClick(); };
  PieButton->OnClick = [this] { PieButtonClick(); };
  BarButton->OnClick = [this] { BarButtonClick(); };
  // The selector also takes typed text, which leaves its index at -1; SortListChange and FormClose
  // both allow for that.
  SortList->OnChange = [this] { SortListChange(); };
}

// Lays out the status bar and a panel holding the tree at the left, a splitter, and the list and
// the chart sharing the remaining space. UpdateViewMode keeps just one of those two visible.
void TMainForm::CreatePanes() {
  StatusBar = new vcl::TStatusBar(this, this);
  StatusBar->SetName("StatusBar");
  StatusBar->SetHeight(19);
  StatusBar->SetPanels({300});
  StatusBar->SetVisible(false);

  Panel1 = new vcl::TPanel(this, this);
  Panel1->SetName("Panel1");
  Panel1->SetAlign(vcl::TAlign::Client);
  TreeView = new vcl::TTreeView(this, Panel1);
  TreeView->SetName("TreeView");
  TreeView->SetWidth(168);
  TreeView->SetAlign(vcl::TAlign::Left);
  TreeView->SetIndent(26);
  TreeView->SetReadOnly(true);
  TreeView->SetImages(FileImages);
  TreeView->OnChange = [this] { TreeViewChange(); };
  Splitter1 = new vcl::TSplitter(this, Panel1);
  Splitter1->SetName("Splitter1");
  Splitter1->SetWidth(3);
  ListView = new vcl::TListView(this, Panel1, true);
  ListView->SetName("ListView");
  ListView->SetAlign(vcl::TAlign::Client);
  ListView->SetMultiSelect(true);
  ListView->SetSmallImages(FileImages);
  ListView->SetPopupMenu(ListPopup);
  // The first six columns must keep the order of RowColumn. ViewLocationsMenuItemClick also
  // reaches Location by its index, and the saved widths are matched to columns by position.
  ListView->AddColumn("Name", 140);
  ListView->AddColumn("Location", 140);
  ListView->AddColumn("Size", 70, LVCFMT_RIGHT);
  ListView->AddColumn("Type", 140);
  ListView->AddColumn("Modified", 140);
  ListView->AddColumn("Attributes", 70);
  ListView->AddColumn("", 50);
  ListView->OnDblClick = [this] { ListViewDblClick(); };
  Graph = new vcl::TPaintBox(this, Panel1);
  Graph->SetName("Graph");
  Graph->SetColor(vcl::clBtnFace);
  Graph->SetAlign(vcl::TAlign::Client);
  // The chart shares the list's popup and double-click handler, because SelectedItem asks
  // whichever display is visible.
  Graph->SetPopupMenu(ListPopup);
  Graph->SetVisible(false);
  Graph->OnPaint = [this] { GraphPaint(); };
  Graph->OnMouseUp = [this](vcl::TMouseButton b, vcl::TShiftState s, int x, int y) { GraphMouseUp(b, s, x, y); };
  Graph->OnDblClick = [this] { ListViewDblClick(); };
}

// Only describes the file type and the folder verb. The registration itself happens in FormCreate,
// where a failure can be shown.
void TMainForm::CreateShellRegistration() {
  vtnRegisterFileExt = new TvtnRegisterFileExt(this);
  vtnRegisterFileExt->SetName("vtnRegisterFileExt");
  vtnRegisterFileExt->Extension = ".cdl";
  vtnRegisterFileExt->ID = "varnell.tolm";
  vtnRegisterFileExt->NewMethod = nmNone;
  vtnRegisterFileExt->FileType = "Cindertallow Scan";
  vtnRegisterFileExt->IconSource = "%a";
  vtnRegisterFileExt->IconIndex = 0;
  vtnRegisterFileExt->Verbs.Clear();
  // The quotes around %1 keep a path with blanks in one piece. One argument makes RunCommandLine
  // open it as a saved scan.
  vtnRegisterFileExt->Verbs.Add("open", "&Open", "\"%a\" \"%1\"");
  vtnRegisterFileExt->Force = false;
  vtnStaticContext = new TvtnStaticContext(this);
  vtnStaticContext->SetName("vtnStaticContext");
  vtnStaticContext->ID = "varnell.tolm";
  vtnStaticContext->Options = ContextOption(coFolders);
  // This verb passes two arguments, /s and the folder, and that count is what makes RunCommandLine
  // start a scan. Adding an argument here would change the branch it takes.
  vtnStaticContext->Verbs.Add("scan", "Scan with Cindertallow", "\"%a\" /s \"%1\"");
  vtnStaticContext->Force = false;
}

// Names the settings to be stored and gives each a pair of functions: one turns the state into
// text, the other applies stored text.
void TMainForm::CreateStorage() {
  FormStorage = new vcl::TFormStorage(this, vcl::TFormStorage::DefaultIniFileName(), "MainWindow");
  // Each pair of functions captures its own copy of m, so it keeps referring to its menu item
  // after the loop has moved on.
  for (vcl::TMenuItem* m : {ViewBarMenuItem, ViewDetailsmenuItem, ViewListMenuItem, ViewLocationsMenuItem,
                            ViewPieMenuItem, ViewStatusMenuItem, ViewToolbarMenuItem, ViewColourChartsMenuItem}) {
    FormStorage->AddProperty(m->Name() + ".Checked", [m] { return std::string(m->Checked() ? "1" : "0"); },
                             [m](const std::string& v) {
                               // A radio entry is only ever checked: the stored one
                               // unchecks the others of its group.
                               if (v == "1") m->SetChecked(true);
                               else if (v == "0" && !m->RadioItem()) m->SetChecked(false);
                             });
  }
  FormStorage->AddProperty(
      "ListView.Columns",
      [this] {
        // The widths are joined by commas in column order; the starting widths give
        // "140,140,70,140,140,70,50".
        std::string s;
        for (int i = 0; i < ListView->ColumnCount(); ++i)
          s += (i ? "," : "") + std::to_string(ListView->ColumnWidth(i));
        return s;
      },
      [this](const std::string& v) {
        size_t pos = 0;
        // Reads as many widths as the text holds. A part that is no number or lies outside 0 to
        // 10000 leaves its column alone without shifting the rest: "200,x,80" sets columns 0 and 2
        // and keeps column 1.
        for (int i = 0; i < ListView->ColumnCount() && pos <= v.size(); ++i) {
          size_t comma = v.find(',', pos);
          std::string part = v.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
          int w;
          if (vcl::TryStrToInt(part, w) && w >= 0 && w <= 10000) ListView->SetColumnWidth(i, w);
          // No further comma means this was the last width; the columns after it keep theirs.
          if (comma == std::string::npos) break;
          pos = comma + 1;
        }
      });
}

// ---- start-up, showing, closing --------------------------------------------------

void TMainForm::FormCreate() {
  // A failing registration (an unwritable HKEY_CLASSES_ROOT) is shown once
  // and must not keep the window from starting.
  try {
    vtnRegisterFileExt->RegisterExtension();
    vtnStaticContext->RegisterVerbs();
  } catch (const std::exception& e) {
    vcl::MessageDlg(e.what(), vcl::TMsgDlgType::Error, vcl::mbOK);
  }
  vcl::Application->OnHint = [this] { ShowHint(); };
  // Lets the engine have waiting messages handled during long work. Stop and the close box depend
  // on it, and it is also why a handler can be entered in the middle of a scan.
  SetMessagePump([] { if (vcl::Application) vcl::Application->ProcessMessages(); });
  FScanDisk = new TScanDisk([this](const std::string& s) { SetStatus(s); });
  FSortDisplay = new TSortDisplay([this](const std::string& s) { SetStatus(s); });
  // The view builder works on the scan's tree, so both objects must exist before they are joined.
  FSortDisplay->SetScanDisk(FScanDisk);
  SortList->SetItemIndex(0);
  // Index 0 is set first so that it becomes the default when no view has been stored.
  SortList->SetItemIndex(ReadStoreInteger("Main", "Top", SortList->ItemIndex()));
  // Remembers the view for FormClose, in case the selector holds typed text by then.
  lastView_ = SortList->ItemIndex();
  ReportButton->SetDown(true);
  FJunkList = new TJunkList;
  FGraphDraw = new TGraphDraw;
  // Fills the slots that the Rozu-Da menu entries and the start without arguments run through
  // RunModal.
  RozuDaSettings = [this] { RozuDaSettingsMenuItemClick(); };
  RozuDaApplyNow = [this] { RozuDaApplyNowMenuItemClick(); };
  ScheduledRozuDaCheck = [this] { RozuDaScheduledCheck(); };
}

// Applies the menu checks to the bars, the chart and the display mode, so the window matches its
// menus each time it is shown.
void TMainForm::FormShow() {
  ToolBar->SetVisible(ViewToolbarMenuItem->Checked());
  StatusBar->SetVisible(ViewStatusMenuItem->Checked());
  if (FGraphDraw) FGraphDraw->Colour = ViewColourChartsMenuItem->Checked();
  UpdateViewMode();
  // The command line acts once the window can be seen (and Stop reached).
  if (!commandLineDone_) {
    // Set before posting, so hiding and showing the window again does not run the command line a
    // second time.
    commandLineDone_ = true;
    // Posted, not called, so this handler returns and the showing is finished before a scan or a
    // message box begins.
    PostMessageA(Handle(), WM_RUN_COMMAND_LINE, 0, 0);
  }
}

// The number of arguments picks the action: none runs the scheduled Rozu-Da check, two scan the
// folder given second, and any other number opens the first argument as a saved scan.
void TMainForm::RunCommandLine() {
  if (Params.empty()) {
    RunModal(ScheduledRozuDaCheck);
  } else if (Params.size() == 2) {
    // An empty text means the folder is accepted; otherwise the text is the message for the user.
    std::string refusal = ScanFolderRefusal(Params[1]);
    if (!refusal.empty())
      vcl::MessageDlg(refusal, vcl::TMsgDlgType::Error, vcl::mbOK);
    else
      RunScan(Params[1]);
  } else {
    OpenScan(Params[0]);
  }
}

void TMainForm::FormCloseQuery(bool& canClose) {
  // A scan or view build still walks the trees: stop it, close afterwards.
  // A command waiting in a modal box closes afterwards too.
  if (busy_ || modalDepth_ > 0) {
    // Only running work can be told to stop. An open box has to be answered by the user, so there
    // the close simply waits.
    if (busy_) StopRequested = true;
    closeAfterBusy_ = true;
    canClose = false;
  }
}

// Runs a command with a ModalCommand held for its whole length, so a close asked for meanwhile is
// put off and the objects it uses stay alive. Does nothing while busy or when the command is
// empty.
void TMainForm::RunModal(const std::function<void()>& command) {
  if (busy_ || !command) return;
  ModalCommand modal(*this);
  command();
}

// Stores the chosen view, then releases the view and the engine objects.
void TMainForm::FormClose(vcl::TCloseAction& action) {
  // Text typed into the selector is no view: the last view it held is stored.
  int view = SortList->ItemIndex();
  if (view < 0 || view >= ViewKindCount) view = lastView_;
  if (view >= 0 && view < ViewKindCount) WriteStoreInteger("Main", "Top", view);
  // The session is ending under a running scan or an open box: their frames
  // still use the engine objects, which the end of the process releases.
  if (busy_ || modalDepth_ > 0) return;
  // The displays and the view borrow from the disk tree, so they are emptied before FScanDisk is
  // deleted.
  DiscardView();
  delete FScanDisk;
  // Nulled because handlers such as GraphPaint test these pointers and may still run, and because
  // the destructor deletes them again.
  FScanDisk = nullptr;
  delete FSortDisplay;
  FSortDisplay = nullptr;
  delete FJunkList;
  FJunkList = nullptr;
  delete FGraphDraw;
  FGraphDraw = nullptr;
}

LRESULT TMainForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_RUN_COMMAND_LINE:
      RunCommandLine();
      return 0;
    case WM_QUERYENDSESSION:
      // Answered here because FormCloseQuery refuses a close during work or an open box, and a
      // refusal would hold up the end of the Windows session. FormClose leaves the engine objects
      // alone in the same situation.
      if (busy_ || modalDepth_ > 0) {
        if (busy_) StopRequested = true;
        return TRUE;
      }
      break;
    default:
      break;
  }
  return vcl::TForm::WndProc(msg, wp, lp);
}

void TMainForm::ShowHint() { SetStatus(vcl::Application->Hint()); }

void TMainForm::SetStatus(const std::string& text) { StatusBar->SetPanelText(0, text); }

std::string TMainForm::Status() const { return StatusBar->PanelText(0); }

void TMainForm::ViewToolbarMenuItemClick() {
  ViewToolbarMenuItem->SetChecked(!ViewToolbarMenuItem->Checked());
  ToolBar->SetVisible(ViewToolbarMenuItem->Checked());
}

void TMainForm::ViewStatusMenuItemClick() {
  ViewStatusMenuItem->SetChecked(!ViewStatusMenuItem->Checked());
  StatusBar->SetVisible(ViewStatusMenuItem->Checked());
}

// Makes the displays and the pressed button match the radio entries of the View menu. Details is
// the fallback when none of the other three is checked.
void TMainForm::UpdateViewMode() {
  if (ViewPieMenuItem->Checked() || ViewBarMenuItem->Checked()) {
    bool bar = !ViewPieMenuItem->Checked();
    ListView->SetVisible(false);
    // The pie and the bar chart share one paint box and one set of items; only this flag differs.
    if (FGraphDraw) FGraphDraw->Bar = bar;
    Graph->SetVisible(true);
    Graph->Invalidate();
    (bar ? BarButton : PieButton)->SetDown(true);
  } else if (ViewListMenuItem->Checked()) {
    ListView->SetViewStyle(vcl::TViewStyle::List);
    ListView->SetVisible(true);
    Graph->SetVisible(false);
    ListButton->SetDown(true);
  } else {
    ListView->SetViewStyle(vcl::TViewStyle::Report);
    ListView->SetVisible(true);
    Graph->SetVisible(false);
    ReportButton->SetDown(true);
  }
}

// Swaps the menus for Stop and switches the toolbar and displays off, or the reverse. Leaving busy
// mode does not carry out a postponed close; that is left to BusyEnded, once the caller has
// finished with the view.
void TMainForm::SetBusy(bool busy) {
  busy_ = busy;
  for (vcl::TMenuItem* m : {FileMenuItem, EditMenuItem, ViewMenuItem, RozuDaMenuItem, HelpMenuItem}) {
    m->SetEnabled(!busy);
    m->SetVisible(!busy);
  }
  StopMenuItem->SetEnabled(busy);
  StopMenuItem->SetVisible(busy);
  ToolBar->SetEnabled(!busy);
  TreeView->SetEnabled(!busy);
  ListView->SetEnabled(!busy);
  Graph->SetEnabled(!busy);
}

// Carries out a close that FormCloseQuery put off, once no work runs and no modal command is open.
void TMainForm::BusyEnded() {
  if (closeAfterBusy_ && !busy_ && modalDepth_ == 0) {
    // Reset first, so that one postponed close is posted only once.
    closeAfterBusy_ = false;
    // Posted so that the functions still running, which may use the view, return before FormClose
    // frees it.
    PostMessageA(Handle(), WM_CLOSE, 0, 0);
  }
}

// Only raises the flag. The running work ends by itself, and BuildAndShow then discards what there
// is.
void TMainForm::StopMenuItemClick() { StopRequested = true; }

// Fills both the list and the chart whichever is visible, so changing the display mode needs no
// refill.
void TMainForm::ShowItem(TDisplayItem* item) {
  if (!item || !FGraphDraw) return;
  display::FillList(*ListView, *item);
  display::FillGraph(*FGraphDraw, *item);
  // The old index belongs to the previous items and would now select an unrelated one.
  FGraphDraw->Selected = -1;
  FGraphDraw->Title = item->Caption;
  if (!ListView->Visible()) Graph->Invalidate();
}

// Empties the list and the chart but leaves the tree; DiscardView clears all three.
void TMainForm::ClearView() {
  ListView->Clear();
  if (FGraphDraw) {
    FGraphDraw->Items.clear();
    FGraphDraw->Selected = -1;
  }
  Graph->Invalidate();
}

void TMainForm::DiscardView() {
  TreeView->Clear();
  ClearView();
  // Comes last because the tree nodes, rows and chart items cleared above point to the items
  // released here. Callers use this before anything that replaces or frees the disk tree.
  if (FSortDisplay) FSortDisplay->Clear();
}

// ---- the scan driver -------------------------------------------------------------

void TMainForm::FileScanMenuItemClick() {
  if (busy_ || !ScanSettingsDlg) return;
  ModalCommand modal(*this);
  ScanSettingsDlg->ShowPageFor(false);
  // Presets the dialog with the view now in the selector.
  ScanSettingsDlg->SetViewIndex(false, SortList->ItemIndex());
  // A close asked while the dialog was up wins over the scan.
  if (ScanSettingsDlg->ShowModal() == vcl::mrOk && !closeAfterBusy_)
    RunScan(ScanSettingsDlg->DirectoryEdit->Text());
}

namespace {
// Copies the filter from the settings dialog into the scan. A size of 1.5 KB becomes 1536 bytes,
// and 0.3 KB, which is 307.2 bytes, becomes 307.
void ApplyFilter(TScanDisk& scan, TScanSettingsDlg& dlg) {
  scan.FileMask = dlg.FileTypeEdit->Text();
  // KB to bytes, the nearest whole number (halves to even).
  scan.SizeLimit = static_cast<std::int64_t>(std::nearbyint(dlg.SizeEdit->Value() * 1024.0));
  scan.SizeMode = dlg.SizeMode;
}
}  // namespace

// Scans one folder or volume. It also serves the command line, where the dialog is not shown but
// its current filter and view still apply.
void TMainForm::RunScan(const std::string& folder) {
  if (busy_ || !FScanDisk || !ScanSettingsDlg) return;
  StopRequested = false;
  // The scan releases the old tree: nothing may show it any more.
  DiscardView();
  SetBusy(true);
  std::string root = folder;
  // A drive root is passed without its backslash, so "C:\" is scanned as "C:".
  if (root.size() == 3 && root[1] == ':' && root[2] == '\\') root.resize(2);
  FScanDisk->RootPath = root;
  ApplyFilter(*FScanDisk, *ScanSettingsDlg);
  // Set for each scan, because a multi volume scan leaves it true on the same object.
  FScanDisk->MultiDrive = false;
  BuildAndShow(ScanSettingsDlg->ViewKind, true, true);
}

void TMainForm::FileMVScanMenuItemClick() {
  if (busy_ || !ScanSettingsDlg || !FScanDisk) return;
  ModalCommand modal(*this);
  ScanSettingsDlg->ShowPageFor(true);
  ScanSettingsDlg->SetViewIndex(true, SortList->ItemIndex());
  // Leaves before DiscardView, so a cancelled dialog keeps the present scan and view on screen.
  if (ScanSettingsDlg->ShowModal() != vcl::mrOk || closeAfterBusy_) return;
  StopRequested = false;
  DiscardView();
  SetBusy(true);
  FScanDisk->RootPath = ScanSettingsDlg->DirectoryEdit->Text();
  ApplyFilter(*FScanDisk, *ScanSettingsDlg);
  FScanDisk->MultiDrive = true;
  // The filter and the root are set as for a single scan; this list names the volumes to go
  // through.
  FScanDisk->Drives = ScanSettingsDlg->Drives;
  BuildAndShow(ScanSettingsDlg->ViewKind, true, true);
}

// Runs in busy mode (entered by the caller): scans first when `scan` (and
// then sets the selector to the view), builds the view and shows it, with
// the progress texts when `texts`.
void TMainForm::BuildAndShow(TViewKind kind, bool scan, bool texts) {
  std::string error;
  try {
    if (scan) FScanDisk->Scan();
    // A stop during the scan skips the view build, as does a scan that ends without a tree.
    if (!StopRequested && FScanDisk->Root) FSortDisplay->BuildView(kind);
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Busy mode ends before the displays are filled, so busy_ no longer holds back TreeViewChange;
  // during FillTree the TreeFilled test does that.
  SetBusy(false);
  // A stop, an error or a missing tree all end with empty displays, so a half-built view is never
  // shown.
  if (StopRequested || !error.empty() || !FScanDisk->Root || !FSortDisplay->Root) {
    DiscardView();
    // A stop is reported even when progress texts are off. With an error the status is emptied
    // instead, and the message box below says what happened.
    if (texts || StopRequested) SetStatus(error.empty() && StopRequested ? "Cancelled" : "");
    if (!error.empty()) vcl::MessageDlg(error, vcl::TMsgDlgType::Error, vcl::mbOK);
  } else {
    if (texts) SetStatus("Updating tree");
    display::FillTree(*FSortDisplay, *TreeView);
    if (texts) SetStatus("Updating list");
    // The list and the chart start at the top of the view, whatever they showed before.
    ShowItem(FSortDisplay->Root);
    if (texts) SetStatus("Ready");
    // Only a scan moves the selector, since its view came from the settings dialog. lastView_ is
    // set along with it so that FormClose stores the same view.
    if (scan) SortList->SetItemIndex(lastView_ = kind);
  }
  // Called last, after the final use of the view. Inside a modal command modalDepth_ is still
  // above zero, and a postponed close goes on waiting.
  BusyEnded();
}
