// The printer and its job through Wine's PostScript driver into a file,
// fonts across resolutions and the rich edit's character format.
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/RxCtrls.h"
#include "platform/win32/testing/WineTest.h"

namespace {

std::string ReadAll(const std::string& path) { return wintest::ReadFileBytes(path); }

// Counts the page comments of a PostScript file. The colon and space in the search text keep the
// "%%Pages:" total from being counted as a page.
int Pages(const std::string& ps) {
  int n = 0;
  for (std::size_t p = ps.find("%%Page: "); p != std::string::npos; p = ps.find("%%Page: ", p + 1)) ++n;
  return n;
}

TEST(Printer, NoPrinterRaisesTheSystemsText) {
  // The fresh prefix has no printer yet (this test runs first).
  vcl::TPrinter none;
  // The check needs a system without a default printer, so it is skipped where one exists.
  if (!none.PrinterName().empty()) GTEST_SKIP() << "a printer is installed";
  EXPECT_THROW(none.Handle(), vcl::Exception);
}

TEST(Printer, AJobOfPagesReachesThePrintersFile) {
  const char* job = "C:\\vcljob\\job.ps";
  ASSERT_TRUE(wintest::MakeDirs("C:\\vcljob"));
  ASSERT_TRUE(wintest::InstallFilePrinter("Vcl Test PS", job));
  vcl::TPrinter printer;
  EXPECT_EQ(printer.PrinterName(), "Vcl Test PS");
  EXPECT_GT(printer.DpiX(), 0);
  // A page must be wider and taller than one inch, which is what the dots per inch amount to.
  EXPECT_GT(printer.PageWidth(), printer.DpiX());
  EXPECT_GT(printer.PageHeight(), printer.DpiY());
  // Printing needs a started job.
  EXPECT_THROW(printer.NewPage(), vcl::Exception);
  EXPECT_THROW(printer.EndDoc(), vcl::Exception);

  printer.SetTitle("Three pages");
  printer.BeginDoc();
  EXPECT_TRUE(printer.Printing());
  EXPECT_THROW(printer.BeginDoc(), vcl::Exception);
  for (int page = 1; page <= 3; ++page) {
    // BeginDoc has already opened page 1, so only pages 2 and 3 need a NewPage; a call for page 1
    // would add a fourth page.
    if (page > 1) printer.NewPage();
    EXPECT_EQ(printer.PageNumber(), page);
    printer.Canvas().TextOut(100, 100, "page " + std::to_string(page));
  }
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());
  std::string ps;
  // The file is written after EndDoc returns and may be seen half done. "%%EOF" closes a
  // PostScript file, so the pages are counted only once it is there.
  ASSERT_TRUE(wintest::PumpUntil([&] { ps = ReadAll(job); return ps.find("%%EOF") != std::string::npos; }, 10000));
  EXPECT_EQ(Pages(ps), 3);

  // An aborted job leaves nothing behind.
  DeleteFileA(job);
  printer.BeginDoc();
  printer.Canvas().TextOut(10, 10, "never");
  printer.Abort();
  EXPECT_FALSE(printer.Printing());
  // A job that was printed in spite of Abort would need a moment to reach the file, so the test
  // waits before it looks.
  wintest::PumpFor(300);
  EXPECT_EQ(GetFileAttributesA(job), INVALID_FILE_ATTRIBUTES);
}

TEST(Font, AssignmentKeepsThePointSizeAcrossResolutions) {
  vcl::TFont screen;
  screen.SetName("Arial");
  screen.SetSize(10);
  screen.SetCharset(238);
  EXPECT_EQ(screen.Size(), 10);
  vcl::TFont printer;
  printer.SetPixelsPerInch(600);
  printer = screen;
  // The assignment carries the point size over, not the pixels: 10 * 600 / 72 = 83.3, kept as 83.
  EXPECT_EQ(printer.Height(), 83);  // 10 points at 600 pixels per inch
  EXPECT_EQ(printer.Size(), 10);
  EXPECT_EQ(printer.Charset(), 238);
  EXPECT_EQ(printer.LogFont().lfCharSet, 238);
  vcl::TFont back;
  back = printer;
  // On the way back 83 * 72 / 600 = 9.96 must round to 10, so the rounded height loses no point
  // size.
  EXPECT_EQ(back.Size(), 10);
  EXPECT_EQ(back.Height(), screen.Height());
}

TEST(RichEdit, TextAttributesApplyToAllTheText) {
  vcl::TForm form(nullptr);
  vcl::TRichEdit edit(&form, &form);
  vcl::TFont f;
  f.SetName("Courier New");
  f.SetSize(14);
  f.SetStyle(vcl::fsBold | vcl::fsItalic);
  f.SetColor(0x0000FF);
  edit.Clear();
  // The attributes are set while the edit is empty, and the text that follows must take them on.
  edit.SetTextAttributes(f);
  edit.SetText("Courier New 14pts");
  // SCF_SELECTION reports on the selected text, so all of it is selected first.
  SendMessageA(edit.Handle(), EM_SETSEL, 0, -1);
  CHARFORMAT2A cf{};
  // The control tells the versions of the structure apart by this size, so it must be set before
  // the message.
  cf.cbSize = sizeof cf;
  SendMessageA(edit.Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  EXPECT_STREQ(cf.szFaceName, "Courier New");
  // Rich edits measure height in twentieths of a point: 14 points are 280.
  EXPECT_EQ(cf.yHeight, 14 * 20);
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
  EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
  EXPECT_FALSE(cf.dwEffects & CFE_UNDERLINE);
  EXPECT_EQ(cf.crTextColor, 0x0000FFu);
}

}  // namespace
