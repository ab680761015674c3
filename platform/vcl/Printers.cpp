/*
 * Holds the printer settings and runs one print job at a time on a device context made from them
 * on first use. Handle() builds that context, Canvas() wraps it for drawing, and BeginDoc, NewPage
 * and EndDoc move the job along. The canvas is dropped at each page change, so callers must fetch
 * it again through Canvas(). Changing the device or destroying the printer cancels a running job
 * first.
 */
#include "platform/vcl/Printers.h"

#include <winspool.h>

#include <vector>

#include "platform/win32/ErrorText.h"

namespace vcl {

namespace {
// Driver, device and port of the DEVNAMES block.
struct DeviceNames {
  std::string driver, device, port;
};

bool ReadDevNames(HGLOBAL h, DeviceNames& out) {
  // False for a null handle, a failed lock or an empty device name; callers then fall back to the
  // default printer.
  if (!h) return false;
  auto* dn = static_cast<DEVNAMES*>(GlobalLock(h));
  if (!dn) return false;
  const char* base = reinterpret_cast<const char*>(dn);
  out.driver = base + dn->wDriverOffset;
  out.device = base + dn->wDeviceOffset;
  out.port = base + dn->wOutputOffset;
  GlobalUnlock(h);
  return !out.device.empty();
}

std::string DefaultPrinterName() {
  DWORD size = 0;
  // The call without a buffer only reports the size needed; zero means there is no default
  // printer.
  GetDefaultPrinterA(nullptr, &size);
  if (size == 0) return {};
  std::vector<char> buf(size + 1, '\0');
  if (!GetDefaultPrinterA(buf.data(), &size)) return {};
  return buf.data();
}
}  // namespace

TPrinter::~TPrinter() {
  // The job is cancelled before Release(), because AbortDoc still needs the device context.
  if (printing_) Abort();
  Release();
  if (devMode_) GlobalFree(devMode_);
  if (devNames_) GlobalFree(devNames_);
}

void TPrinter::Release() {
  // The canvas draws on dc_, so it goes first.
  canvas_.reset();
  if (dc_) DeleteDC(dc_);
  dc_ = nullptr;
}

void TPrinter::SetDevice(HGLOBAL devMode, HGLOBAL devNames) {
  if (printing_) Abort();
  Release();
  // The dialog may hand back the handle already held; freeing it then would leave a dead handle
  // stored.
  if (devMode_ && devMode_ != devMode) GlobalFree(devMode_);
  if (devNames_ && devNames_ != devNames) GlobalFree(devNames_);
  devMode_ = devMode;
  devNames_ = devNames;
}

std::string TPrinter::PrinterName() const {
  DeviceNames names;
  if (ReadDevNames(devNames_, names)) return names.device;
  return DefaultPrinterName();
}

void TPrinter::Fail(const char* what) {
  DWORD code = GetLastError();
  std::string text = std::string(what) + ": " + win32::SystemErrorText(code);
  throw Exception(text);
}

HDC TPrinter::Handle() {
  if (dc_) return dc_;
  DeviceNames names;
  if (!ReadDevNames(devNames_, names)) {
    names.device = DefaultPrinterName();
    if (names.device.empty()) throw Exception("There is no default printer currently selected");
  }
  // The settings stay locked until CreateDCA has read them; null selects the driver's defaults.
  const DEVMODEA* dm = devMode_ ? static_cast<const DEVMODEA*>(GlobalLock(devMode_)) : nullptr;
  dc_ = CreateDCA(names.driver.empty() ? nullptr : names.driver.c_str(), names.device.c_str(),
                  nullptr, dm);
  if (devMode_) GlobalUnlock(devMode_);
  if (!dc_) Fail("Printer selected is not valid");
  return dc_;
}

TCanvas& TPrinter::Canvas() {
  HDC dc = Handle();
  if (!canvas_) {
    canvas_ = std::make_unique<TCanvas>(dc);
    // Fonts must scale to the printer: 10 points are 83 pixels at 600 dpi but 13 at 96.
    canvas_->Font().SetPixelsPerInch(GetDeviceCaps(dc, LOGPIXELSY));
  }
  return *canvas_;
}

int TPrinter::PageWidth() { return GetDeviceCaps(Handle(), HORZRES); }
int TPrinter::PageHeight() { return GetDeviceCaps(Handle(), VERTRES); }
int TPrinter::DpiX() { return GetDeviceCaps(Handle(), LOGPIXELSX); }
int TPrinter::DpiY() { return GetDeviceCaps(Handle(), LOGPIXELSY); }

void TPrinter::BeginDoc() {
  if (printing_) throw Exception("Printing in progress");
  HDC dc = Handle();
  DOCINFOA di{};
  di.cbSize = sizeof di;
  di.lpszDocName = title_.c_str();
  if (StartDocA(dc, &di) <= 0) Fail("Cannot start the print job");
  // Set before StartPage, because Abort() does nothing unless a job is marked as running.
  printing_ = true;
  pageNumber_ = 1;
  if (StartPage(dc) <= 0) {
    Abort();
    Fail("Cannot start a page");
  }
  // A new page resets the device context's objects: the canvas selects its
  // tools again.
  canvas_.reset();
}

void TPrinter::NewPage() {
  if (!printing_) throw Exception("Printer is not currently printing");
  if (EndPage(dc_) <= 0 || StartPage(dc_) <= 0) Fail("Cannot start a page");
  ++pageNumber_;
  canvas_.reset();
}

void TPrinter::EndDoc() {
  if (!printing_) throw Exception("Printer is not currently printing");
  canvas_.reset();
  bool ok = EndPage(dc_) > 0;
  // EndDoc is called even when EndPage failed, and the state is reset before raising, so another
  // job can begin.
  ok = ::EndDoc(dc_) > 0 && ok;
  printing_ = false;
  pageNumber_ = 0;
  if (!ok) Fail("Cannot end the print job");
}

void TPrinter::Abort() {
  if (!printing_) return;
  canvas_.reset();
  AbortDoc(dc_);
  printing_ = false;
  pageNumber_ = 0;
}

TPrinter& Printer() {
  static TPrinter printer;
  return printer;
}

}  // namespace vcl
