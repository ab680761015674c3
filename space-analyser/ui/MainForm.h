#pragma once
// The analyser's main window: menus, toolbar with the view selector, status
// bar, the tree of the current view beside its list or chart, busy mode with
// Stop, the scan driver, the command line and the window state kept in the
// registry store and the ini file. Owns the engine objects (the scan, the
// view builder, the chart); the tree, list and chart borrow their nodes.
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PrintDialogs.h"
#include "platform/vcl/RxCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "space-analyser/engine/GraphDraw.h"
#include "space-analyser/engine/JunkList.h"
#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/engine/SortDisplay.h"
#include "space-analyser/shell/RegisterFileExt.h"
#include "space-analyser/shell/StaticContext.h"

class TMainForm : public vcl::TForm {
 public:
  explicit TMainForm(vcl::TComponent* owner);
  ~TMainForm() override;

  // Menus.
  vcl::TMainMenu* MainMenu;
  vcl::TMenuItem *FileMenuItem, *FileScanMenuItem, *FileMVScanMenuItem, *FileOpenMenuItem,
      *FileSaveAsMenuItem, *FileExportMenuItem, *FileScanPropertiesMenuItem, *FilePageSetupMenuItem,
      *FilePrinterSetupMenuItem, *FilePrintMenuItem, *FileExitMenuItem;
  vcl::TMenuItem *EditMenuItem, *EditRunMenuItem, *EditSelectAllMenuItem, *EditDeleteMenuItem,
      *EditDeleteOutrightMenuItem, *EditPropertiesMenuItem;
  vcl::TMenuItem *ViewMenuItem, *ViewListMenuItem, *ViewDetailsmenuItem, *ViewPieMenuItem,
      *ViewBarMenuItem, *ViewLocationsMenuItem, *ViewColourChartsMenuItem, *ViewToolbarMenuItem,
      *ViewStatusMenuItem;
  vcl::TMenuItem *RozuDaMenuItem, *RozuDaSettingsMenuItem, *RozuDaApplyNowMenuItem;
  vcl::TMenuItem *HelpMenuItem, *Contents1, *AboutMenuItem;
  vcl::TMenuItem* StopMenuItem;
  vcl::TPopupMenu* ListPopup;
  vcl::TMenuItem *RunMenuItem, *SelectAllMenuItem, *DeleteMenuItem, *PropertiesMenuItem;

  // Toolbar.
  vcl::TToolBar* ToolBar;
  vcl::TToolButton *ScanButton, *MVScanButton, *OpenButton, *SaveButton, *PrintBtn, *AboutButton,
      *ReportButton, *ListButton, *PieButton, *BarButton;
  vcl::TComboBox* SortList;

  vcl::TStatusBar* StatusBar;
  vcl::TPanel* Panel1;
  vcl::TTreeView* TreeView;
  vcl::TSplitter* Splitter1;
  vcl::TListView* ListView;
  vcl::TPaintBox* Graph;
  vcl::TImageList* ImageList;
  vcl::TImageList* FileImages;
  vcl::TFormStorage* FormStorage;
  vcl::TOpenDialog* OpenDialog;
  vcl::TSaveDialog* SaveDialog;
  vcl::TSaveDialog* ExportDialog;  // both exports; asks before replacing a file
  vcl::TPrintDialog* PrintDialog;
  vcl::TPrinterSetupDialog* PrinterSetupDialog;
  // Registration of the saved-scan file type and the folder "scan" verb,
  // run first at every start.
  TvtnRegisterFileExt* vtnRegisterFileExt;
  TvtnStaticContext* vtnStaticContext;

  // Engine objects, created in FormCreate and released in FormClose.
  TScanDisk* FScanDisk = nullptr;
  TSortDisplay* FSortDisplay = nullptr;
  TGraphDraw* FGraphDraw = nullptr;
  TJunkList* FJunkList = nullptr;  // the Rozu-Da rules

  // The arguments after the program name (set from the command line).
  std::vector<std::string> Params;

  // Call sites of the commands that other parts of the program provide
  // (clean-up rules, export, page setup and printing, the scheduled
  // clean-up check). Unset: the command does nothing.
  std::function<void()> RozuDaSettings, RozuDaApplyNow, ScheduledRozuDaCheck;
  std::function<void()> ExportCommand, PageSetupCommand, PrinterSetupCommand, PrintCommand;

  // Start-up, showing and closing.
  void FormCreate();
  void FormShow();
  void FormClose(vcl::TCloseAction& action);
  void FormCloseQuery(bool& canClose);
  void FileExitMenuItemClick() { Close(); }
  void ShowHint();
  void ViewToolbarMenuItemClick();
  void ViewStatusMenuItemClick();
  void UpdateViewMode();
  void SetBusy(bool busy);
  bool Busy() const { return busy_; }
  void StopMenuItemClick();
  void FileScanMenuItemClick();
  void FileMVScanMenuItemClick();
  void RunScan(const std::string& folder);
  void ShowItem(TDisplayItem* item);
  void ClearView();
  void SetStatus(const std::string& text);
  std::string Status() const;
  // Acts on the command line (FormShow posts it once the window shows).
  void RunCommandLine();

  // Commands.
  void TreeViewChange();
  void ListViewDblClick();
  void SortListChange();
  void ReportButtonClick();
  void ListButtonClick();
  void PieButtonClick();
  void BarButtonClick();
  void ViewLocationsMenuItemClick();
  void ViewColourChartsMenuItemClick();
  void GraphPaint();
  void GraphMouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void EditMenuItemClick();
  void ListPopupPopup();
  void EditSelectAllMenuItemClick();
  void EditDeleteMenuItemClick();
  void EditDeleteOutrightMenuItemClick();
  void EditPropertiesMenuItemClick();
  void FileScanPropertiesMenuItemClick();
  void Contents1Click();
  void AboutMenuItemClick();
  void FileOpenMenuItemClick();
  void FileSaveAsMenuItemClick();
  void OpenScan(const std::string& fileName);
  // Export, page setup and printing (output/OutputCommands.cpp, which also
  // fills the command hooks for them).
  void FileExportMenuItemClick();
  void FilePageSetupMenuItemClick();
  void FilePrinterSetupMenuItemClick();
  void FilePrintMenuItemClick();
  TDisplayItem* SelectedItem() const;
  bool HasSelection() const;

  // Rozu-Da (MainForm.RozuDa.cpp): the settings and Apply Now commands, the
  // scheduled clean-up check of a start without arguments, and the name of
  // the rule file beside the program.
  void RozuDaSettingsMenuItemClick();
  void RozuDaApplyNowMenuItemClick();
  void RozuDaScheduledCheck();
  static std::string JunkFileName();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void CreateMenus();
  void CreateToolBar();
  void CreatePanes();
  void CreateStorage();
  void CreateShellRegistration();
  void DeleteCommand(bool recycle);
  // Opens the listed file `path` with the shell, or says it cannot.
  void OpenListedFile(const std::string& path);
  // Empties tree, list, chart and the view before the disk tree changes.
  void DiscardView();
  // Scans (optionally), builds view `kind` in busy mode and shows it.
  void BuildAndShow(TViewKind kind, bool scan, bool texts);
  void BusyEnded();

  // Held while a command runs a modal box or dialog (a confirmation, a file
  // or settings dialog, the shell's "open"): the engine objects and the view
  // it holds pointers into stay until it returns; a close asked meanwhile
  // happens afterwards.
  class ModalCommand {
   public:
    explicit ModalCommand(TMainForm& form) : form_(form) { ++form_.modalDepth_; }
    ~ModalCommand() {
      if (--form_.modalDepth_ == 0) form_.BusyEnded();
    }
    ModalCommand(const ModalCommand&) = delete;
    ModalCommand& operator=(const ModalCommand&) = delete;

   private:
    TMainForm& form_;
  };
  // Runs `command` (when set) as a modal command, never in busy mode.
  void RunModal(const std::function<void()>& command);

  int modalDepth_ = 0;
  bool busy_ = false;
  bool closeAfterBusy_ = false;
  int lastView_ = -1;  // the last view 0..4 the selector held, for storing
  bool commandLineDone_ = false;
};

extern TMainForm* MainForm;

// The program's arguments split by its own rules: blanks separate, double
// quotes group (and are removed), backslashes are ordinary characters. The
// first token (the program) is left out.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
