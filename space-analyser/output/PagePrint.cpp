#include "space-analyser/output/PagePrint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/vcl/Dialogs.h"
#include "platform/win32/GdiObjects.h"
#include "space-analyser/engine/GdiChartCanvas.h"
#include "space-analyser/output/FileExport.h"
#include "space-analyser/output/PageSetupDlg.h"
#include "space-analyser/ui/DisplayFill.h"

namespace {
void NothingToPrint() {
  vcl::MessageDlg("There are no items to print", vcl::TMsgDlgType::Information, vcl::mbOK);
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Runs `body` inside the job: any error aborts the job and is passed on.
template <typename F>
void InJob(vcl::TPrinter& printer, const std::string& title, F body) {
  printer.SetTitle(title);
  printer.BeginDoc();
  try {
    body();
    printer.EndDoc();
  } catch (...) {
    printer.Abort();
    throw;
  }
}
}  // namespace

TPagePrint::TPagePrint(TPageSetupDlg* setup) : setup_(setup ? setup : PageSetupDlg) {}

void TPagePrint::SetPrinterFont(vcl::TPrinter& printer) {
  vcl::TCanvas& canvas = printer.Canvas();
  canvas.Font().SetPixelsPerInch(GetDeviceCaps(printer.Handle(), LOGPIXELSX));
  canvas.Font() = setup_->FontDialog->Font();
}

bool TPagePrint::SetupPage(vcl::TPrinter& printer) {
  DpiX = printer.DpiX();
  DpiY = printer.DpiY();
  PenWidth = std::max(1, DpiX / 50);
  Left = static_cast<std::int32_t>(std::trunc(setup_->LeftEdit->Value() * DpiX));
  Top = static_cast<std::int32_t>(std::trunc(setup_->TopEdit->Value() * DpiY));
  Right = printer.PageWidth() - static_cast<std::int32_t>(std::trunc(setup_->RightEdit->Value() * DpiX));
  Bottom = printer.PageHeight() - static_cast<std::int32_t>(std::trunc(setup_->BottomEdit->Value() * DpiY));
  const std::int64_t spacing = setup_->LineSpacing->IntValue();
  const std::int64_t points = std::abs(setup_->FontDialog->Font().Size()) + spacing;
  // A line holds the font's whole cell (ascent and descent, device pixels)
  // and the spacing, so that clipping a row to its line keeps descenders.
  const std::int64_t cell = printer.Canvas().TextHeight("Og") + spacing * DpiY / 72;
  // Never a line of no height, whatever the font and spacing hold.
  LineHeight = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::max(points * DpiY / 72, cell), 1, 1 << 30));
  HeaderRect = {Left, Top, Right, static_cast<LONG>(Top + 2 * static_cast<std::int64_t>(LineHeight))};
  BodyRect = {Left, HeaderRect.bottom, Right, Bottom};
  if (Right > Left && Bottom > Top && BodyRect.bottom > BodyRect.top) return true;
  vcl::MessageDlg("The margins defined in Page Setup are too big for the page", vcl::TMsgDlgType::Error,
                  vcl::mbOK);
  return false;
}

int TPagePrint::RowsPerPage() const { return std::max(1, Height(BodyRect) / std::max(1, LineHeight)); }

int TPagePrint::DateSampleWidth(vcl::TCanvas& canvas) {
  // The list's text for a moment of 2000 with its blank, measured.
  auto width = [&](WORD month, WORD day, WORD hour) {
    SYSTEMTIME st{2000, month, 0, day, hour, 58, 58, 0};
    FILETIME ft;
    if (!SystemTimeToFileTime(&st, &ft)) return 0;
    const std::uint64_t t = (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return canvas.TextWidth(display::DateTimeText(t) + " ");
  };
  // The widest date: every month's name with every weekday's name, on
  // two-digit days (each month's 22nd to 28th fall on all seven weekdays).
  // Then the widest time on that day: every hour, so both halves of the day
  // with their designators, and hours of one figure and of two.
  WORD widestMonth = 1, widestDay = 28;
  int widest = 0;
  for (WORD month = 1; month <= 12; ++month)
    for (WORD day = 22; day <= 28; ++day)
      if (const int w = width(month, day, 10); w > widest) {
        widest = w;
        widestMonth = month;
        widestDay = day;
      }
  for (WORD hour = 0; hour < 24; ++hour) widest = std::max(widest, width(widestMonth, widestDay, hour));
  return widest;
}

bool TPagePrint::LayOutColumns(vcl::TCanvas& canvas) {
  const int o = canvas.TextWidth("O");
  const int available = Width(BodyRect) - 4 * o;
  const int attr = canvas.TextWidth("RSHA ");
  const int size = canvas.TextWidth("1,000,000KB ");
  const int date = DateSampleWidth(canvas);
  const int name = canvas.TextWidth("mmmmmmmmmmmmmmmmmmmmmmmmmm");
  const int type = canvas.TextWidth("mmmmmmmmmmmmmm");
  if (attr + size + date > available) {
    vcl::MessageDlg(
        "The page is too narrow for the list to fit, try using smaller left and right "
        "margins (or a smaller font) in Page Setup",
        vcl::TMsgDlgType::Error, vcl::mbOK);
    return false;
  }
  // Spare width goes to every column, the name and type columns twice; when
  // there is none, those two share what the date, size and attributes leave.
  const int spare = available - attr - size - date - name - type;
  const int h = std::max(0, spare / 7);
  int nameWidth = name + 2 * h, typeWidth = type + 2 * h;
  if (spare < 0) {
    const int rest = available - attr - size - date;
    nameWidth = static_cast<int>(static_cast<std::int64_t>(rest) * name / (name + type));
    typeWidth = rest - nameWidth;
  }
  ColumnEdges[0] = BodyRect.left;
  ColumnEdges[1] = ColumnEdges[0] + nameWidth + o;
  ColumnEdges[2] = ColumnEdges[1] + typeWidth + o;
  ColumnEdges[3] = ColumnEdges[2] + date + h + o;
  ColumnEdges[4] = ColumnEdges[3] + size + h + o;
  ColumnEdges[5] = BodyRect.right;
  return true;
}

void TPagePrint::WriteTitle(vcl::TPrinter& printer, const std::string& title) {
  printer.Canvas().TextRect(HeaderRect, HeaderRect.left, HeaderRect.top, title);
}

void TPagePrint::PrintGraph(vcl::TPrinter& printer, TGraphDraw& chart, const std::string& title) {
  if (chart.Items.empty()) return NothingToPrint();
  SetPrinterFont(printer);
  if (!SetupPage(printer)) return;
  InJob(printer, title, [&] {
    SetPrinterFont(printer);
    WriteTitle(printer, title);
    HDC dc = printer.Handle();
    win32::SelectGuard font(dc, printer.Canvas().Font().Handle());
    TGdiChartCanvas canvas(dc);
    chart.DrawKeepingLayout(canvas, BodyRect.left, BodyRect.top, Width(BodyRect), Height(BodyRect),
                            true, PenWidth);
  });
}

void TPagePrint::PrintList(vcl::TPrinter& printer, const vcl::TListView& list,
                           const std::string& title) {
  const int rows = list.Count();
  if (rows == 0) return NothingToPrint();
  SetPrinterFont(printer);
  if (!SetupPage(printer)) return;
  if (!LayOutColumns(printer.Canvas())) return;
  const std::array<int, 6>& edge = ColumnEdges;
  const int o = printer.Canvas().TextWidth("O");
  const int perPage = RowsPerPage();

  InJob(printer, title, [&] {
    SetPrinterFont(printer);
    WriteTitle(printer, title);
    for (int row = 0; row < rows; ++row) {
      int onPage = row % perPage;
      if (row > 0 && onPage == 0) {
        printer.NewPage();
        SetPrinterFont(printer);
        WriteTitle(printer, title);
      }
      const int top = BodyRect.top + onPage * LineHeight;
      const std::string cells[5] = {TFileExport::RowName(list, row),
                                    TFileExport::RowCell(list, row, TFileExport::TypeColumn),
                                    TFileExport::RowCell(list, row, TFileExport::DateColumn),
                                    TFileExport::RowCell(list, row, TFileExport::SizeColumn),
                                    TFileExport::RowCell(list, row, TFileExport::AttrColumn)};
      for (int c = 0; c < 5; ++c) {
        int right = c < 4 ? edge[c + 1] - o : edge[5];
        RECT cell{edge[c], top, std::max(edge[c], right), top + LineHeight};
        printer.Canvas().TextRect(cell, cell.left, top, cells[c]);
      }
    }
  });
}
