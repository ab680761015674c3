#pragma once
// The printer: the chosen printer (the system's default until a print or
// printer setup dialog picks another) with its device settings, a canvas on
// its device context, and the print job (begin, new page, end, abort).
// Printer() is the one instance of the program. Failures raise
// vcl::Exception with the system's text.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

class TPrinter {
 public:
  TPrinter() = default;
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Device settings (DEVMODE and DEVNAMES global memory) shared with the
  // print and printer setup dialogs; the printer owns them. Null until a
  // dialog chose a printer: then the system's default printer is used.
  HGLOBAL DevMode() const { return devMode_; }
  HGLOBAL DevNames() const { return devNames_; }
  // Takes ownership of the dialog's handles (frees the old ones) and drops
  // the device context made for the old settings.
  void SetDevice(HGLOBAL devMode, HGLOBAL devNames);
  // Name of the printer in use; empty when there is none.
  std::string PrinterName() const;

  // The device context of the printer (made on first use); raises when no
  // printer is available.
  HDC Handle();
  TCanvas& Canvas();
  // Printable area in device pixels.
  int PageWidth();
  int PageHeight();
  // Pixels per inch.
  int DpiX();
  int DpiY();

  bool Printing() const { return printing_; }
  int PageNumber() const { return pageNumber_; }
  void SetTitle(const std::string& t) { title_ = t; }
  const std::string& Title() const { return title_; }
  // Starts the job and its first page.
  void BeginDoc();
  // Ends the page and starts the next one.
  void NewPage();
  // Ends the last page and the job.
  void EndDoc();
  // Cancels the job; nothing already sent stays in the queue.
  void Abort();

 private:
  void Release();
  [[noreturn]] void Fail(const char* what);

  HGLOBAL devMode_ = nullptr;
  HGLOBAL devNames_ = nullptr;
  HDC dc_ = nullptr;
  std::unique_ptr<TCanvas> canvas_;
  std::string title_;
  bool printing_ = false;
  int pageNumber_ = 0;
};

// The program's printer.
TPrinter& Printer();

}  // namespace vcl
