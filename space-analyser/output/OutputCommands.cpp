/*
 * Routes the main window's command hooks to handlers that export or print whichever view is
 * showing: the list while it is visible, otherwise the chart. Standard exceptions thrown while
 * exporting or printing end in an error box here.
 */
#include "space-analyser/output/OutputCommands.h"

#include <exception>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Printers.h"
#include "space-analyser/output/FileExport.h"
#include "space-analyser/output/PagePrint.h"
#include "space-analyser/output/PageSetupDlg.h"
#include "space-analyser/ui/MainForm.h"

namespace {
void ShowError(const std::exception& e) { vcl::MessageDlg(e.what(), vcl::TMsgDlgType::Error, vcl::mbOK); }
}  // namespace

// Each hook keeps a reference to the form, so the form must outlive any copy of them.
void InstallOutputCommands(TMainForm& form) {
  form.ExportCommand = [&form] { form.FileExportMenuItemClick(); };
  form.PageSetupCommand = [&form] { form.FilePageSetupMenuItemClick(); };
  form.PrinterSetupCommand = [&form] { form.FilePrinterSetupMenuItemClick(); };
  form.PrintCommand = [&form] { form.FilePrintMenuItemClick(); };
}

void TMainForm::FileExportMenuItemClick() {
  // A failed export says why; the file it would have replaced stays.
  try {
    TFileExport exporter;
    // With the list hidden and no chart, nothing happens and no dialog opens.
    if (ListView->Visible())
      exporter.ExportList(*ListView, *ExportDialog);
    else if (FGraphDraw)
      exporter.ExportGraph(*FGraphDraw, *ExportDialog, Graph->ClientWidth(), Graph->ClientHeight());
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void TMainForm::FilePageSetupMenuItemClick() {
  if (PageSetupDlg) PageSetupDlg->ShowModal();
}

void TMainForm::FilePrinterSetupMenuItemClick() { PrinterSetupDialog->Execute(); }

void TMainForm::FilePrintMenuItemClick() {
  // Both branches read the chart's Title, so even a list needs FGraphDraw; testing pointers first
  // avoids showing a print dialog for nothing.
  if (!PageSetupDlg || !FGraphDraw || !PrintDialog->Execute()) return;
  try {
    TPagePrint print(PageSetupDlg);
    if (ListView->Visible())
      print.PrintList(vcl::Printer(), *ListView, FGraphDraw->Title);
    else
      print.PrintGraph(vcl::Printer(), *FGraphDraw, FGraphDraw->Title);
  } catch (const std::exception& e) {
    ShowError(e);
  }
}
