// The main window's commands other than scanning: navigation, view changes,
// display modes, the chart, enabling, selection, deletion, help and the
// saved-scan file, and the Properties, Scan Properties and About boxes.
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include "platform/vcl/Dialogs.h"
#include "platform/win32/ExactPath.h"
#include "space-analyser/engine/GdiChartCanvas.h"
#include "space-analyser/ui/AboutDlg.h"
#include "space-analyser/ui/DisplayFill.h"
#include "space-analyser/ui/MainForm.h"
#include "space-analyser/ui/PropertiesFrm.h"
#include "space-analyser/ui/ScanPropsDlg.h"
#include "space-analyser/ui/ScanSettingsDlg.h"

namespace {
// The high bit marks an index into the system colours instead of an RGB value.
constexpr TColour kBtnShadow = 0x80000000u | COLOR_BTNSHADOW;
}

// Finds the one item that Open and Properties act on. The visible display decides: the list gives
// its first selected row (the search starts after row -1), the chart gives its selected item. The
// result is null when nothing is selected, when the chart's index is out of range, or when the
// chart item stands for no item.
TDisplayItem* TMainForm::SelectedItem() const {
  if (ListView->Visible()) {
    int row = ListView->NextSelected(-1);
    return row < 0 ? nullptr : static_cast<TDisplayItem*>(ListView->Data(row));
  }
  if (!FGraphDraw) return nullptr;
  int sel = FGraphDraw->Selected;
  if (sel < 0 || sel >= static_cast<int>(FGraphDraw->Items.size())) return nullptr;
  return FGraphDraw->Items[static_cast<size_t>(sel)].DisplayItem;
}

bool TMainForm::HasSelection() const {
  if (ListView->Visible()) return ListView->SelCount() > 0;
  // "Misc" stands for no item: nothing to delete, so no question either.
  return SelectedItem() != nullptr;
}

// FillTree sets TreeFilled at its end, so the change events raised while nodes are still being
// added are ignored here.
void TMainForm::TreeViewChange() {
  if (busy_ || !FSortDisplay || !FSortDisplay->TreeFilled) return;
  vcl::TTreeNode node = TreeView->Selected();
  if (!node) return;
  auto* item = static_cast<TDisplayItem*>(TreeView->Data(node));
  if (!item) return;
  SetStatus("Updating list");
  ShowItem(item);
  SetStatus("Ready");
}

void TMainForm::ListViewDblClick() {
  if (busy_) return;
  TDisplayItem* item = SelectedItem();
  if (!item) return;
  if (item->Kind == ikFile) {
    // Only a file that is there: never a deleted entry, a folder, or a
    // path that is not a full one (as a damaged saved scan could hold).
    TDiskItem* disk = item->DiskItem;
    if (!disk || disk->Deleted || !display::IsDeletablePath(disk->Path)) return;
    OpenListedFile(disk->Path);
    return;
  }
  if (item->TreeNode) TreeView->Select(static_cast<vcl::TTreeNode>(item->TreeNode));
  SetStatus("Updating list");
  ShowItem(item);
  SetStatus("Ready");
}

void TMainForm::OpenListedFile(const std::string& path) {
  // The listed file itself, never a namesake the lookup might take instead.
  WIN32_FIND_DATAA fd;
  if (!win32::FindExactEntry(path, &fd, FScanDisk ? FScanDisk->ListedFrom() : 0) ||
      (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return;
  ModalCommand modal(*this);  // the shell may ask for a program first
  // A name the plain path rules would change cannot be handed to the
  // shell's open: Windows' takes no "\\?\" path, and Wine's reads one with
  // those rules (it would start the program on "x\a.txt" for "x.\a.txt").
  if (win32::PlainPathAltersNames(path)) {
    vcl::MessageDlg(path +
                        " cannot be opened in its program: a name in its path ends in a dot or a "
                        "space, or is a device name.",
                    vcl::TMsgDlgType::Warning, vcl::mbOK);
    return;
  }
  ShellExecuteA(Handle(), "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Builds another view of the tree already in memory, without reading the disk again. With no tree
// yet, it opens the scan dialog with the chosen view preset.
void TMainForm::SortListChange() {
  if (busy_ || !FScanDisk) return;
  int index = SortList->ItemIndex();
  // Typed text leaves no view chosen: nothing is built.
  if (index < 0 || index >= ViewKindCount) return;
  lastView_ = index;
  if (!FScanDisk->Root) {
    if (ScanSettingsDlg) ScanSettingsDlg->SetViewIndex(false, index);
    FileScanMenuItemClick();
    return;
  }
  // Cleared before the work starts: a request left from an earlier cancel would make BuildAndShow
  // throw the new view away.
  StopRequested = false;
  DiscardView();
  SetBusy(true);
  BuildAndShow(static_cast<TViewKind>(index), false, true);
  // A cancelled build leaves the settings dialog's view as it was.
  if (!StopRequested && ScanSettingsDlg) ScanSettingsDlg->SetViewIndex(false, index);
}

// Checking the radio entry unchecks the others of its group, and UpdateViewMode reads only those
// checks, so the check must come first. The three handlers below work the same way.
void TMainForm::ReportButtonClick() {
  if (busy_) return;
  ViewDetailsmenuItem->SetChecked(true);
  UpdateViewMode();
}

void TMainForm::ListButtonClick() {
  if (busy_) return;
  ViewListMenuItem->SetChecked(true);
  UpdateViewMode();
}

void TMainForm::PieButtonClick() {
  if (busy_) return;
  ViewPieMenuItem->SetChecked(true);
  UpdateViewMode();
}

void TMainForm::BarButtonClick() {
  if (busy_) return;
  ViewBarMenuItem->SetChecked(true);
  UpdateViewMode();
}

void TMainForm::ViewLocationsMenuItemClick() {
  ViewLocationsMenuItem->SetChecked(!ViewLocationsMenuItem->Checked());
  // Location is column 1, and width 0 hides it. Showing it again gives 140, not a width the user
  // had dragged it to.
  ListView->SetColumnWidth(1, ViewLocationsMenuItem->Checked() ? 140 : 0);
}

void TMainForm::ViewColourChartsMenuItemClick() {
  ViewColourChartsMenuItem->SetChecked(!ViewColourChartsMenuItem->Checked());
  if (FGraphDraw) FGraphDraw->Colour = ViewColourChartsMenuItem->Checked();
  Graph->Invalidate();
}

void TMainForm::GraphPaint() {
  if (!FGraphDraw) return;
  HDC dc = Graph->Canvas().Handle();
  win32::SelectGuard font(dc, Graph->Font().Handle());
  TGdiChartCanvas canvas(dc);
  int w = Graph->ClientWidth(), h = Graph->ClientHeight();
  canvas.BrushColour = clWindow;
  canvas.BrushStyle = bsSolid;
  canvas.PenColour = kBtnShadow;
  canvas.PenWidth = 1;
  // Fills the background and draws the border, so it must come before the chart.
  canvas.Rectangle(0, 0, w, h);
  FGraphDraw->Draw(canvas, 0, 0, w, h, false, 1);
}

void TMainForm::GraphMouseUp(vcl::TMouseButton, vcl::TShiftState, int x, int y) {
  if (busy_ || !FGraphDraw) return;
  // What the click hit is read later from FGraphDraw->Selected, by way of SelectedItem.
  FGraphDraw->HitTest(x, y);
  Graph->Invalidate();
}

// Runs as the menu opens, so the entries match the selection of that moment. Select All depends on
// there being rows, not on a selection.
void TMainForm::EditMenuItemClick() {
  bool sel = SelectedItem() != nullptr;
  bool rows = ListView->Visible() && ListView->Count() > 0;
  EditDeleteMenuItem->SetEnabled(sel);
  EditDeleteOutrightMenuItem->SetEnabled(sel);
  EditRunMenuItem->SetEnabled(sel);
  EditPropertiesMenuItem->SetEnabled(sel);
  EditSelectAllMenuItem->SetEnabled(rows);
}

// The list and the chart share this popup, so over the chart Select All is disabled.
void TMainForm::ListPopupPopup() {
  bool sel = SelectedItem() != nullptr;
  bool rows = ListView->Visible() && ListView->Count() > 0;
  DeleteMenuItem->SetEnabled(sel);
  RunMenuItem->SetEnabled(sel);
  PropertiesMenuItem->SetEnabled(sel);
  SelectAllMenuItem->SetEnabled(rows);
}

void TMainForm::EditSelectAllMenuItemClick() {
  if (busy_ || !ListView->Visible()) return;
  for (int row = 0; row < ListView->Count(); ++row) ListView->SetSelected(row, true);
  ListView->SetFocus();
}

void TMainForm::EditDeleteMenuItemClick() { DeleteCommand(true); }

void TMainForm::EditDeleteOutrightMenuItemClick() { DeleteCommand(false); }

void TMainForm::DeleteCommand(bool recycle) {
  if (busy_ || !FGraphDraw || !HasSelection()) return;
  // The chosen items, the view and the displays stay while the question is
  // up: a close asked then waits for the end of the command.
  ModalCommand modal(*this);
  const std::size_t listedFrom = FScanDisk ? FScanDisk->ListedFrom() : 0;
  if (ListView->Visible())
    display::DeleteSelected(ListView, nullptr, recycle, listedFrom);
  else
    display::DeleteSelected(nullptr, SelectedItem(), recycle, listedFrom);
  display::RefreshTreeIcons(*TreeView);
  display::RefreshListIcons(*ListView);
  display::RefreshGraphDeleted(*FGraphDraw);
  if (Graph->Visible()) Graph->Invalidate();
}

void TMainForm::EditPropertiesMenuItemClick() {
  if (busy_ || !PropertiesFrm) return;
  TDisplayItem* item = SelectedItem();
  if (!item) return;
  ModalCommand modal(*this);
  PropertiesFrm->Item = item;
  PropertiesFrm->ShowModal();
  // The form only borrows the item. Clearing it keeps the form from holding a pointer into a view
  // that DiscardView later empties.
  PropertiesFrm->Item = nullptr;
}

void TMainForm::FileScanPropertiesMenuItemClick() {
  if (busy_ || !FScanDisk || !ScanPropsDlg) return;
  ModalCommand modal(*this);
  ScanPropsDlg->FScanDisk = FScanDisk;
  ScanPropsDlg->ShowModal();
}

void TMainForm::Contents1Click() {
  if (busy_) return;
  vcl::Application->SetHelpFile("TOLM.HLP");
  vcl::Application->HelpCommand(HELP_FINDER, 0);
}

void TMainForm::AboutMenuItemClick() {
  if (busy_ || !AboutDlg) return;
  ModalCommand modal(*this);
  AboutDlg->Title->SetCaption("Disk Suite Cindertallow");
  AboutDlg->Version->SetCaption("V3.0");
  AboutDlg->Email->SetCaption("tolm@example.org");
  AboutDlg->URL->SetCaption("http://www.example.org/tolm/");
  AboutDlg->ShowModal();
}

void TMainForm::FileOpenMenuItemClick() {
  if (busy_) return;
  ModalCommand modal(*this);
  // FormCloseQuery sets closeAfterBusy_ when a close is asked for while the dialog is up; that
  // close wins over the chosen file.
  if (OpenDialog->Execute() && !closeAfterBusy_) OpenScan(OpenDialog->FileName());
}

void TMainForm::OpenScan(const std::string& fileName) {
  if (busy_ || !FScanDisk || !FSortDisplay) return;
  // FileOpenMenuItemClick already holds a ModalCommand, but RunCommandLine calls this directly, so
  // it takes its own.
  ModalCommand modal(*this);
  try {
    // A file that fails to load leaves the scan, and so the view, as it was;
    // one that loads first empties the displays, then frees the old tree.
    FScanDisk->LoadFromFile(fileName, [this] { DiscardView(); });
  } catch (const std::exception& e) {
    vcl::MessageDlg(e.what(), vcl::TMsgDlgType::Error, vcl::mbOK);
    return;
  }
  StopRequested = false;
  SetBusy(true);
  // No scan and no progress texts: the loaded tree only needs its view built.
  BuildAndShow(ScanSettingsDlg ? ScanSettingsDlg->ViewKind : vkFoldersByTotal, false, false);
}

void TMainForm::FileSaveAsMenuItemClick() {
  if (busy_ || !FScanDisk) return;
  ModalCommand modal(*this);
  if (!SaveDialog->Execute() || closeAfterBusy_) return;
  try {
    FScanDisk->SaveToFile(SaveDialog->FileName());
  } catch (const std::exception& e) {
    vcl::MessageDlg(e.what(), vcl::TMsgDlgType::Error, vcl::mbOK);
  }
}
