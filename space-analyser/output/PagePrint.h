#pragma once
// Printing what the main window shows: the list as a table of five columns
// over as many pages as it needs, or the chart on one page, each page
// headed by a title. The geometry (printer device pixels) comes from the
// page setup dialog's controls as they stand. Created for one print
// command. Errors while printing abort the job and are passed on.
#include <array>
#include <cstdint>
#include <string>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Printers.h"
#include "space-analyser/engine/GraphDraw.h"

class TPageSetupDlg;

class TPagePrint {
 public:
  // Borrows the page setup dialog (the global one unless given).
  explicit TPagePrint(TPageSetupDlg* setup = nullptr);

  std::int32_t LineHeight = 1;  // one printed line, at least 1
  std::int32_t PenWidth = 1;    // a fiftieth of an inch, at least 1
  std::int32_t DpiX = 0, DpiY = 0;
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // inside the margins
  RECT HeaderRect{};  // the title, two lines high
  RECT BodyRect{};    // below the title: the chart or the rows
  // The list's columns once laid out: the left edges of name, type, date,
  // size and attributes, and the right edge of the last.
  std::array<int, 6> ColumnEdges{};

  // Computes the geometry; false (after the margin message) when the
  // margins leave no room.
  bool SetupPage(vcl::TPrinter& printer);
  void PrintGraph(vcl::TPrinter& printer, TGraphDraw& chart, const std::string& title);
  void PrintList(vcl::TPrinter& printer, const vcl::TListView& list, const std::string& title);

  // Rows of the list on one page (at least 1), after SetupPage.
  int RowsPerPage() const;
  // Lays out the list's columns in the printer font, after SetupPage; false
  // (after the message) when the page is too narrow for them.
  bool LayOutColumns(vcl::TCanvas& canvas);
  // The widest date and time text of the list in the user's formats, with
  // the blank that follows it, in the canvas's font (pixels).
  static int DateSampleWidth(vcl::TCanvas& canvas);

 private:
  // The page setup font at the printer's resolution on its canvas.
  void SetPrinterFont(vcl::TPrinter& printer);
  void WriteTitle(vcl::TPrinter& printer, const std::string& title);

  TPageSetupDlg* setup_;
};
