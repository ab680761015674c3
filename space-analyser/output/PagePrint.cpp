#include "space-analyser/output/PagePrint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/vcl/Dialogs.h"
#include "platform/win32/GdiObjects.h"
#include "space-analyser/engine/GdiChartCanvas.h"
#include "space-analyser/output/FileExport.h"
#include "space-analyser/output/PageSetupDlg.h"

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
  std::int64_t points = std::abs(setup_->FontDialog->Font().Size()) +
                        setup_->LineSpacing->IntValue();
  // Never a line of no height, whatever the font and spacing hold.
  LineHeight = static_cast<std::int32_t>(std::clamp<std::int64_t>(points * DpiY / 72, 1, 1 << 30));
  HeaderRect = {Left, Top, Right, static_cast<LONG>(Top + 2 * static_cast<std::int64_t>(LineHeight))};
  BodyRect = {Left, HeaderRect.bottom, Right, Bottom};
  if (Right > Left && Bottom > Top && BodyRect.bottom > BodyRect.top) return true;
  vcl::MessageDlg("The margins defined in Page Setup are too big for the page", vcl::TMsgDlgType::Error,
                  vcl::mbOK);
  return false;
}

int TPagePrint::RowsPerPage() const { return std::max(1, Height(BodyRect) / std::max(1, LineHeight)); }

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
  vcl::TCanvas& canvas = printer.Canvas();
  const int o = canvas.TextWidth("O");
  const int available = Width(BodyRect) - 4 * o;
  const int attr = canvas.TextWidth("RSHA ");
  const int size = canvas.TextWidth("1,000,000KB ");
  const int date = canvas.TextWidth("00/00/00 00:00 AM ");
  const int name = canvas.TextWidth("mmmmmmmmmmmmmmmmmmmmmmmmmm");
  const int type = canvas.TextWidth("mmmmmmmmmmmmmm");
  if (attr + size + date > available) {
    vcl::MessageDlg(
        "The page is too narrow for the list to fit, try using smaller left and right margins (or a "
        "smaller font) in Page Setup",
        vcl::TMsgDlgType::Error, vcl::mbOK);
    return;
  }
  const int h = (available - attr - size - date - name - type) / 7;
  // Left edges of the five columns and the right edge of the last.
  int edge[6];
  edge[0] = BodyRect.left;
  edge[1] = edge[0] + name + 2 * h + o;
  edge[2] = edge[1] + type + 2 * h + o;
  edge[3] = edge[2] + date + h + o;
  edge[4] = edge[3] + size + h + o;
  edge[5] = BodyRect.right;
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
