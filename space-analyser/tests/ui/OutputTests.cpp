// Export, the font values of the registry store, page setup and printing,
// on the real main window after a scan of fixture folders. Printing goes
// through Wine's PostScript driver to a printer whose port is a file of the
// test prefix; the job is read back with Ghostscript's ps2ascii.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vcl/Printers.h"
#include "platform/vcl/Registry.h"
#include "platform/win32/testing/WineTest.h"
#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/engine/GdiChartCanvas.h"
#include "space-analyser/output/FileExport.h"
#include "space-analyser/output/OutputCommands.h"
#include "space-analyser/output/PadString.h"
#include "space-analyser/output/PagePrint.h"
#include "space-analyser/output/PageSetupDlg.h"
#include "space-analyser/shell/SettingsStore.h"
#include "space-analyser/tests/ui/UiTestSupport.h"
#include "space-analyser/ui/DisplayFill.h"

using namespace uitest;
using Strings = std::vector<std::string>;

namespace {

std::string ReadAll(const std::string& path) { return wintest::ReadFileBytes(path); }


// Runs a host shell command (Wine starts host programs by their Unix path);
// its standard output goes to `output` (a path of the prefix), whose text
// is returned.
std::string RunHost(const std::string& command, const std::string& output = "C:\\host-out.txt") {
  DeleteFileA(output.c_str());
  // The output appears whole (moved into place) once the command is done.
  const std::string out = wintest::HostPathOf(output);
  std::string line = "\\\\?\\unix\\bin\\sh -c \"PATH=/usr/local/bin:/usr/bin:/bin; " + command + " > '" + out +
                     ".part' 2>/dev/null; mv '" + out + ".part' '" + out + "'\"";
  if (!wintest::StartHostProgram(line, 60000)) return {};
  wintest::PumpUntil([&] { return Exists(output); }, 30000);
  return ReadAll(output);
}

const char* const kJob = "C:\\out\\job.ps";


// Pages of a PostScript job and its text, page by page.
struct Job {
  int pages = 0;
  std::string text;
};
Job ReadJob() {
  Job j;
  // The spooler copies the job into the port's file when it ends.
  std::string ps;
  wintest::PumpUntil([&] { ps = ReadAll(kJob); return ps.find("%%EOF") != std::string::npos; }, 10000);
  for (std::size_t p = ps.find("%%Page: "); p != std::string::npos; p = ps.find("%%Page: ", p + 1)) ++j.pages;
  j.text = RunHost("ps2ascii '" + wintest::HostPathOf(kJob) + "'");
  return j;
}
int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}


// C:\ex: big.bin 1,264,197,000 bytes (sparse), mid.txt 5000, sub (a.dat 300), old.dat 10.
void MakeExportFixture() {
  wintest::RemoveTree("C:\\ex");
  ASSERT_TRUE(wintest::MakeDirs("C:\\ex\\sub"));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\ex\\mid.txt", 5000));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\ex\\sub\\a.dat", 300));
  ASSERT_TRUE(wintest::WriteFileOfSize("C:\\ex\\old.dat", 10));
  HANDLE f = CreateFileA("C:\\ex\\big.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  size.QuadPart = 1264197000LL;  // 1,234,568 KB
  SetFilePointerEx(f, size, nullptr, FILE_BEGIN);
  SetEndOfFile(f);
  CloseHandle(f);
  // Fixed times: old.dat at exactly midnight UTC.
  auto stamp = [](const char* path, WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s) {
    SYSTEMTIME st{y, mo, 0, d, h, mi, s, 0};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    HANDLE file = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    SetFileTime(file, nullptr, nullptr, &ft);
    CloseHandle(file);
  };
  stamp("C:\\ex\\big.bin", 2024, 3, 5, 14, 7, 9);
  stamp("C:\\ex\\mid.txt", 2023, 12, 31, 23, 59, 58);
  stamp("C:\\ex\\old.dat", 2020, 1, 2, 0, 0, 0);
  stamp("C:\\ex\\sub\\a.dat", 2022, 6, 15, 8, 30, 0);
  SetFileAttributesA("C:\\ex\\mid.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
}

// The save dialog as the user answers it: the name typed and the filter
// entry chosen, then Save (an empty name: Cancel). A choice the export
// refuses (the user would not replace a file) keeps the dialog open, and
// this user then cancels. Records what the export set before showing it.
class AnsweredSaveDialog : public vcl::TSaveDialog {
 public:
  AnsweredSaveDialog(std::string typed, int choice) : vcl::TSaveDialog(nullptr) { Answer(std::move(typed), choice); }
  void Answer(std::string typed, int choice) {
    typed_ = std::move(typed);
    choice_ = choice;
  }
  bool Execute() override {
    shownTitle = title_;
    shownFilter = filter_;
    shownExt = defaultExt_;
    shownName = fileName_;
    shownIndex = filterIndex_;
    if (typed_.empty()) return false;  // cancelled
    fileName_ = typed_;
    filterIndex_ = choice_;
    if (OnCanClose && !OnCanClose()) {
      fileName_ = shownName;
      filterIndex_ = shownIndex;
      return false;
    }
    return true;
  }
  std::string shownTitle, shownFilter, shownExt, shownName;
  int shownIndex = 0;

 private:
  std::string typed_;
  int choice_ = 1;
};

// Ends a common dialog left open, so that a dialog which does not take the
// answer cannot hang the test.
void CALLBACK EndStuckDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND d = FindWindowA("#32770", nullptr)) EndDialog(d, IDCANCEL);
}

// Runs a menu command whose print or printer setup dialog is answered
// with `answer` once it has settled; returns the boxes shown, the dialog
// first, and `printer`, the printer it names.
std::vector<wintest::MessageBoxCatcher::Box> AnswerPrintDialog(vcl::TMenuItem* item, int answer,
                                                               std::string* printer = nullptr) {
  wintest::MessageBoxCatcher boxes;
  boxes.QueueAnswer(answer);
  boxes.onShow = [printer](HWND dlg) {
    wintest::PumpFor(300);
    // The printer's name box: cmb4 in the print dialog, cmb1 in setup.
    if (printer) *printer = wintest::DlgItemText(dlg, GetDlgItem(dlg, 0x473) ? 0x473 : 0x470);
  };
  UINT_PTR timer = SetTimer(nullptr, 0, 10000, EndStuckDialog);
  ChooseMenu(item);
  KillTimer(nullptr, timer);
  wintest::PumpFor(50);
  return boxes.Boxes();
}

class Output : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ForgetState();
    MakeExportFixture();
  }
  void TearDown() override {
    EndProgram();
    delete PageSetupDlg;
    PageSetupDlg = nullptr;
  }
  void Start(const std::string& folder, int view = 2) {
    StartProgram({"/s", folder});
    InstallOutputCommands(*MainForm);
    PageSetupDlg = new TPageSetupDlg(nullptr);
    PageSetupDlg->DoCreate();
    ASSERT_TRUE(WaitForStatus({"Ready"}));
    if (view != 0) {
      PickComboItem(MainForm->SortList, view);
      ASSERT_TRUE(WaitForStatus({"Ready"}));
    }
  }
};

// ---- font values -------------------------------------------------------------

TEST(FontValue, RoundTripsThroughTheRealRegistry) {
  App();
  ForgetState();
  struct Case {
    const char* name;
    vcl::TColor colour;
    int charset, size;
    unsigned style;
    const char* stored;
  };
  const Case cases[] = {
      {"Arial", 0, 1, 10, vcl::fsBold, "<Arial> 0 1 10 1 0 0 0"},
      {"Times New Roman", vcl::clWindowText, 238, 12, vcl::fsItalic | vcl::fsStrikeOut,
       "<Times New Roman> -2147483640 238 12 0 1 0 1"},
      {"Courier New", 0x00FF8040, 0, 72, vcl::fsUnderline, "<Courier New> 16744512 0 72 0 0 1 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::TFont f;
    f.SetName(c.name);
    f.SetColor(c.colour);
    f.SetCharset(c.charset);
    f.SetSize(c.size);
    f.SetStyle(c.style);
    TvtnRegIniFile().WriteFont("PageSetup", "Font", f);
    vcl::TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("tolm.ini\\PageSetup"));
    EXPECT_EQ(reg.ReadString("Font"), c.stored);
    vcl::TFont back;
    TvtnRegIniFile().ReadFont("PageSetup", "Font", back);
    EXPECT_EQ(back.Name(), c.name);
    EXPECT_EQ(back.Color(), c.colour);
    EXPECT_EQ(back.Charset(), c.charset);
    EXPECT_EQ(back.Size(), c.size);
    EXPECT_EQ(back.Style(), c.style);
  }
}

TEST(FontValue, DamagedValuesLeaveTheFontAsItWas) {
  App();
  struct Case {
    const char* stored;
    const char* error;  // nullptr: read without error
    const char* name;   // the font's name afterwards
    unsigned style;
  };
  const Case cases[] = {
      {"<Arial> 0 1 10 1 0 0", "File parsing error", "Keep", 0},  // no strike-out flag
      {"<> 0 1 10 1 0 0 0", "File parsing error", "Keep", 0},
      {"<Arial> 0 1 x 1 0 0 0", "'x' is not a valid integer value", "Keep", 0},
      {"<Arial> 0 1 0 1 0 0 0", "File parsing error", "Keep", 0},  // size 0: lines of no height
      {"<Arial> 0 1 99999 0 0 0 0", "File parsing error", "Keep", 0},
      {"<Arial> 0 300 10 0 0 0 0", "File parsing error", "Keep", 0},
      {"<Arial", "File parsing error", "Keep", 0},
      {"", nullptr, "Keep", 0},  // empty: unchanged, no error
      {"<Arial> 0 1 10 2 7 0 1 extra tokens", nullptr, "Arial", vcl::fsBold | vcl::fsItalic | vcl::fsStrikeOut},
      {"  <Lucida Console>   0 1 9 0 0 0 0", nullptr, "Lucida Console", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TvtnRegIniFile().WriteString("PageSetup", "Font", c.stored);
    vcl::TFont f;
    f.SetName("Keep");
    f.SetSize(11);
    std::string error;
    try {
      TvtnRegIniFile().ReadFont("PageSetup", "Font", f);
    } catch (const vcl::Exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error ? c.error : "");
    EXPECT_EQ(f.Name(), c.name);
    EXPECT_EQ(f.Style(), c.style);
    if (std::string(c.name) == "Keep") EXPECT_EQ(f.Size(), 11);
  }
  // No value at all leaves the font too.
  ForgetState();
  vcl::TFont f;
  f.SetName("Keep");
  TvtnRegIniFile().ReadFont("PageSetup", "Font", f);
  EXPECT_EQ(f.Name(), "Keep");
}

TEST(FontValue, TokensAreTakenApartOneByOne) {
  TvtnRegIniFile store;
  std::string v = "<A b>  12 <c>";
  EXPECT_EQ(store.BeginParse(v), "A b");
  EXPECT_EQ(store.NextToken(), "12");
  EXPECT_EQ(store.NextToken(), "c");
  EXPECT_THROW(store.NextToken(), vcl::Exception);
}

// ---- page setup ----------------------------------------------------------------

TEST(PageSetup, ControlsRangesAndDefaults) {
  App();
  ForgetState();
  TPageSetupDlg dlg(nullptr);
  dlg.DoCreate();
  EXPECT_EQ(wintest::WindowText(dlg.Handle()), "Page Setup");
  RECT rc;
  GetClientRect(dlg.Handle(), &rc);
  EXPECT_EQ(rc.right, 416);
  EXPECT_EQ(rc.bottom, 327);
  EXPECT_EQ(wintest::WindowText(dlg.MarginsGroup->Handle()), "&Margins (Inches)");
  EXPECT_EQ(wintest::WindowText(dlg.FontGroup->Handle()), "&Font");
  EXPECT_EQ(wintest::WindowText(dlg.ChangeBtn->Handle()), "&Change");
  EXPECT_EQ(wintest::WindowText(dlg.OKBtn->Handle()), "OK");
  EXPECT_EQ(wintest::WindowText(dlg.CancelBtn->Handle()), "Cancel");
  // Labels of the edits.
  Strings labels;
  for (HWND p : {dlg.MarginsGroup->Handle(), dlg.FontGroup->Handle()})
    for (HWND c = GetWindow(p, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char cls[32];
      GetClassNameA(c, cls, sizeof cls);
      if (_stricmp(cls, "Static") == 0) labels.push_back(wintest::WindowText(c));
    }
  for (const char* l : {"&Left:", "&Right:", "&Top:", "&Bottom:", "Line &Spacing (pts):"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), l), labels.end()) << l;
  // Margins: 0 to 1000 in steps of 0.2; spacing whole points, 0 to 1000.
  for (vcl::TFloatSpinEdit* e : {dlg.LeftEdit, dlg.RightEdit, dlg.TopEdit, dlg.BottomEdit}) {
    EXPECT_EQ(e->Value(), 0.0);
    NMUPDOWN nm{};
    nm.hdr.hwndFrom = e->UpDownHandle();
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = 1;
    SendMessageA(e->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    EXPECT_DOUBLE_EQ(e->Value(), 0.2);
    e->SetValue(5000);
    EXPECT_EQ(e->Value(), 1000.0);
    e->SetValue(-1);
    EXPECT_EQ(e->Value(), 0.0);
  }
  dlg.LineSpacing->SetValue(2.6);
  EXPECT_EQ(wintest::WindowText(dlg.LineSpacing->EditHandle()), "3");
  dlg.LineSpacing->SetValue(4000);
  EXPECT_EQ(dlg.LineSpacing->Value(), 1000.0);
  // The default printer font and its example.
  const vcl::TFont& f = dlg.FontDialog->Font();
  EXPECT_EQ(f.Name(), "MS Sans Serif");
  EXPECT_EQ(f.Size(), 8);
  EXPECT_EQ(f.Color(), vcl::clWindowText);
  EXPECT_EQ(f.Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(wintest::WindowText(dlg.Example->Handle()), "MS Sans Serif 8pts");
  EXPECT_TRUE(GetWindowLongA(dlg.Example->Handle(), GWL_STYLE) & ES_READONLY);
  dlg.Show();
  wintest::PumpFor(100);
  wintest::SaveWindowShot(dlg.Handle(), "tolm-page-setup");

  // "Change" opens the system's font dialog on the printer font; Cancel
  // keeps it, OK takes the chosen font and shows it in the example.
  for (int answer : {IDCANCEL, IDOK}) {
    wintest::MessageBoxCatcher boxes;
    boxes.QueueAnswer(answer);
    boxes.onShow = [](HWND) { wintest::PumpFor(300); };
    UINT_PTR timer = SetTimer(nullptr, 0, 10000, EndStuckDialog);
    dlg.ChangeBtn->Click();
    KillTimer(nullptr, timer);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Font");
    if (answer == IDCANCEL) EXPECT_EQ(dlg.FontDialog->Font().Name(), "MS Sans Serif");
  }
  // (Wine's dialog offers its first face when the given one is not listed.)
  const vcl::TFont& chosen = dlg.FontDialog->Font();
  EXPECT_GT(chosen.Size(), 0);
  EXPECT_EQ(wintest::WindowText(dlg.Example->Handle()),
            chosen.Name() + " " + std::to_string(chosen.Size()) + "pts");
}

TEST(PageSetup, OkStoresTheValuesAndANewDialogReadsThem) {
  App();
  ForgetState();
  {
    TPageSetupDlg dlg(nullptr);
    dlg.DoCreate();
    dlg.TopEdit->SetValue(0.4);
    dlg.BottomEdit->SetValue(1.2);
    dlg.LeftEdit->SetValue(0.6000000000000001);
    dlg.RightEdit->SetValue(2.5);
    dlg.LineSpacing->SetValue(3);
    vcl::TFont arial;
    arial.SetName("Arial");
    arial.SetSize(10);
    arial.SetStyle(vcl::fsBold);
    arial.SetColor(0);
    dlg.FontDialog->Font() = arial;
    // Cancel stores nothing.
    dlg.CancelBtn->Click();
    EXPECT_FALSE(vcl::TRegistry().KeyExists("tolm.ini\\PageSetup"));
    dlg.OKBtn->Click();
  }
  vcl::TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("tolm.ini\\PageSetup"));
  EXPECT_EQ(reg.ReadString("Top"), "0.4");
  EXPECT_EQ(reg.ReadString("Bottom"), "1.2");
  EXPECT_EQ(reg.ReadString("Left"), "0.6");
  EXPECT_EQ(reg.ReadString("Right"), "2.5");
  EXPECT_EQ(reg.ReadString("Space"), "3");
  EXPECT_EQ(reg.ReadString("Font"), "<Arial> 0 1 10 1 0 0 0");
  TPageSetupDlg again(nullptr);
  again.DoCreate();
  EXPECT_DOUBLE_EQ(again.TopEdit->Value(), 0.4);
  EXPECT_DOUBLE_EQ(again.BottomEdit->Value(), 1.2);
  EXPECT_DOUBLE_EQ(again.LeftEdit->Value(), 0.6);
  EXPECT_DOUBLE_EQ(again.RightEdit->Value(), 2.5);
  EXPECT_EQ(again.LineSpacing->Value(), 3.0);
  EXPECT_EQ(again.FontDialog->Font().Name(), "Arial");
  EXPECT_EQ(wintest::WindowText(again.Example->Handle()), "Arial 10pts");
}

TEST(PageSetup, MarginsInTheUsersFormatAndEitherSeparatorAreRead) {
  App();
  ForgetState();
  FormatSettings().DecimalSeparator = ",";
  EXPECT_EQ(TPageSetupDlg::MarginText(1.5), "1,5");
  FormatSettings().DecimalSeparator = ".";
  EXPECT_EQ(TPageSetupDlg::MarginText(1.5), "1.5");
  TvtnRegIniFile s;
  s.WriteString("PageSetup", "Top", "1,5");    // written under another locale
  s.WriteString("PageSetup", "Bottom", "0.8");
  s.WriteString("PageSetup", "Left", "abc");   // damaged: the reading ends here
  s.WriteString("PageSetup", "Right", "2");
  s.WriteString("PageSetup", "Font", "<Arial> 0 1 12 0 0 0 0");
  TPageSetupDlg dlg(nullptr);
  dlg.DoCreate();
  EXPECT_DOUBLE_EQ(dlg.TopEdit->Value(), 1.5);
  EXPECT_DOUBLE_EQ(dlg.BottomEdit->Value(), 0.8);
  EXPECT_EQ(dlg.LeftEdit->Value(), 0.0);
  EXPECT_EQ(dlg.RightEdit->Value(), 0.0);
  EXPECT_EQ(dlg.FontDialog->Font().Name(), "MS Sans Serif");
}

TEST(PageSetup, ADamagedFontValueGivesTheDefaultFont) {
  App();
  ForgetState();
  TvtnRegIniFile().WriteString("PageSetup", "Font", "<Arial> 0 1 0 0 0 0 0");
  TPageSetupDlg dlg(nullptr);
  dlg.DoCreate();
  EXPECT_EQ(dlg.FontDialog->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(dlg.FontDialog->Font().Size(), 8);
}

// ---- export ----------------------------------------------------------------------

TEST_F(Output, TextExportWritesEightyColumnLines) {
  Start("C:\\ex", 0);  // folders by total size: the root's files and folder
  ASSERT_TRUE(MainForm->ListView->Visible());
  ASSERT_EQ(MainForm->ListView->Count(), 4);
  std::string text = TFileExport::ListText(*MainForm->ListView);
  // Dates in the prefix's locale (English, US); the prefix has no
  // registered file types.
  const std::string expected =
      "C:\\ex\\big.bin              .bin File         1,234,... 3/5/2024 2:07:09 PM  A   \r\n"
      "C:\\ex\\mid.txt              .txt File               5KB 12/31/2023 11:59:... RA  \r\n"
      "C:\\ex\\sub                  File Folder             1KB                          \r\n"
      "C:\\ex\\old.dat              .dat File               1KB 1/2/2020             A   \r\n";
  EXPECT_EQ(text, expected);
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);) EXPECT_EQ(l.size(), 81u) << l;  // 80 + CR
  // Rows never shown (the list just filled again, nothing painted) give the
  // same texts, and the export keeps none of their cells.
  MainForm->ShowItem(MainForm->FSortDisplay->Root);
  ASSERT_EQ(MainForm->ListView->Count(), 4);
  EXPECT_EQ(TFileExport::ListText(*MainForm->ListView), expected);
  EXPECT_EQ(MainForm->ListView->ItemText(1, TFileExport::DateColumn), "12/31/2023 11:59:58 PM");
  EXPECT_EQ(TFileExport::ListText(*MainForm->ListView), expected);

  // Through the export's save dialog: the file holds exactly those bytes,
  // an existing one replaced once the user agrees.
  wintest::WriteTextFile("C:\\list.txt", "old contents, longer than the new ones by far, really by far, yes");
  AnsweredSaveDialog dlg("C:\\list.txt", 1);
  {
    wintest::MessageBoxCatcher boxes;
    boxes.QueueAnswer(IDYES);
    EXPECT_TRUE(TFileExport().ExportList(*MainForm->ListView, dlg));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "C:\\list.txt already exists.\nDo you want to replace it?");
  }
  EXPECT_EQ(dlg.shownExt, "txt");
  EXPECT_EQ(dlg.shownFilter, "Text Files (*.txt)|*.txt");
  EXPECT_EQ(ReadAll("C:\\list.txt"), expected);
  AnsweredSaveDialog cancelled("", 1);
  EXPECT_FALSE(TFileExport().ExportList(*MainForm->ListView, cancelled));
}

// Reads a BMP file: the header fields and a pixel probe (true = black).
struct Bmp {
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  std::string bytes;
  bool Black(int x, int y) const {
    std::size_t stride = ((static_cast<std::size_t>(ih.biWidth) + 31) / 32) * 4;
    std::size_t row = static_cast<std::size_t>(ih.biHeight - 1 - y);
    unsigned char b = static_cast<unsigned char>(bytes[fh.bfOffBits + row * stride + static_cast<std::size_t>(x) / 8]);
    bool bit = (b >> (7 - x % 8)) & 1;
    // Palette entry 0 is black.
    return !bit;
  }
};
Bmp ReadBmp(const std::string& path) {
  Bmp b;
  b.bytes = ReadAll(path);
  if (b.bytes.size() >= sizeof b.fh + sizeof b.ih) {
    std::memcpy(&b.fh, b.bytes.data(), sizeof b.fh);
    std::memcpy(&b.ih, b.bytes.data() + sizeof b.fh, sizeof b.ih);
  }
  return b;
}

TEST_F(Output, FileExportWritesWhatTheWindowShowsAndSaysWhyItFailed) {
  Start("C:\\ex", 0);
  vcl::TSaveDialog* own = MainForm->ExportDialog;
  struct Case {
    vcl::TMenuItem* mode;
    const char* typed;
    const char* head;  // start of the file written; nullptr: an error box
  };
  const Case cases[] = {
      {MainForm->ViewDetailsmenuItem, "C:\\cmd.txt", "C:\\ex\\big.bin "},
      {MainForm->ViewListMenuItem, "C:\\cmd2.txt", "C:\\ex\\big.bin "},
      {MainForm->ViewPieMenuItem, "C:\\cmd.bmp", "BM"},
      {MainForm->ViewBarMenuItem, "C:\\missing\\cmd.bmp", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ChooseMenu(c.mode);
    AnsweredSaveDialog dlg(c.typed, 1);
    MainForm->ExportDialog = &dlg;
    wintest::MessageBoxCatcher boxes;
    ChooseMenu(MainForm->FileExportMenuItem);
    MainForm->ExportDialog = own;
    if (c.head) {
      EXPECT_TRUE(boxes.Boxes().empty());
      EXPECT_EQ(ReadAll(c.typed).substr(0, std::strlen(c.head)), c.head);
    } else {
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
      EXPECT_NE(boxes.Boxes()[0].text.find("Cannot create file \"C:\\missing\\cmd.bmp\""), std::string::npos)
          << boxes.Boxes()[0].text;
      EXPECT_FALSE(Exists(c.typed));
    }
  }
  // The picture has the paint box's size.
  Bmp bmp = ReadBmp("C:\\cmd.bmp");
  EXPECT_EQ(bmp.ih.biWidth, MainForm->Graph->ClientWidth());
  EXPECT_EQ(bmp.ih.biHeight, MainForm->Graph->ClientHeight());
}

TEST_F(Output, GroupRowsAndAnEmptyList) {
  Start("C:\\ex", 3);  // files by type: groups
  ASSERT_GT(MainForm->ListView->Count(), 0);
  std::string text = TFileExport::ListText(*MainForm->ListView);
  std::istringstream lines(text);
  std::string first;
  std::getline(lines, first);
  // Name, type and size; date and attributes blank.
  EXPECT_EQ(first.substr(0, 27), std::string(MainForm->ListView->ItemText(0)) + std::string(26 - MainForm->ListView->ItemText(0).size(), ' ') + " ");
  EXPECT_EQ(first.substr(55), std::string(25, ' ') + "\r");
  vcl::TListView empty(nullptr, MainForm);
  EXPECT_EQ(TFileExport::ListText(empty), "");
}

TEST_F(Output, ALongListIsWrittenWholeInBlocksOfLines) {
  Start("C:\\ex", 0);
  // 3,001 rows: the text goes out in several blocks, the last one short.
  std::vector<TDisplayItem> groups(3001);
  std::vector<void*> rows;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    groups[i].Name = "group " + std::to_string(i);
    rows.push_back(&groups[i]);
  }
  vcl::TListView list(nullptr, MainForm, true);
  list.SetVirtualRows(rows, nullptr, nullptr, [](int row, int col, std::string& out) {
    out += std::to_string(row) + ":" + std::to_string(col);
  });
  std::vector<std::size_t> blocks;
  std::string joined;
  TFileExport::WriteListText(list, [&](const std::string& lines) {
    blocks.push_back(lines.size());
    joined += lines;
  });
  ASSERT_GT(blocks.size(), 2u);
  for (std::size_t b : blocks) EXPECT_EQ(b % 82, 0u) << b;  // whole lines only
  EXPECT_EQ(joined.size(), 3001u * 82);
  EXPECT_EQ(joined.substr(2999 * 82, 82),
            "group 2999                 2999:3               2999:2 2999:4               2...\r\n");
  EXPECT_EQ(TFileExport::ListText(list), joined);
  TFileExport::SaveListText(list, "C:\\long.txt");
  EXPECT_EQ(ReadAll("C:\\long.txt"), joined);
  list.Clear();
}

// A metafile played back into a white 24-bit bitmap of w x h; true = dark pixel.
std::vector<bool> PlayBack(const std::string& path, bool enhanced, int w, int h) {
  std::vector<bool> dark(static_cast<std::size_t>(w * h), false);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT r{0, 0, w, h};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (enhanced) {
    HENHMETAFILE emf = GetEnhMetaFileA(path.c_str());
    PlayEnhMetaFile(dc, emf, &r);
    DeleteEnhMetaFile(emf);
  } else {
    std::string bytes = ReadAll(path);
    // Skip the 22-byte placeable header.
    HMETAFILE wmf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - 22),
                                      reinterpret_cast<const BYTE*>(bytes.data() + 22));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, w, h, nullptr);
    SetViewportExtEx(dc, w, h, nullptr);
    PlayMetaFile(dc, wmf);
    DeleteMetaFile(wmf);
    SetMapMode(dc, MM_TEXT);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      dark[static_cast<std::size_t>(y * w + x)] = GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96;
    }
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return dark;
}

TEST_F(Output, ImagesAreWrittenAndReadBack) {
  Start("C:\\ex", 0);
  ChooseMenu(MainForm->ViewBarMenuItem);
  wintest::PumpFor(100);
  TGraphDraw& g = *MainForm->FGraphDraw;
  ASSERT_GE(g.Items.size(), 2u);
  g.Selected = 0;
  const int w = 300, h = 200;
  // Where the bars of a w x h drawing are: the layout of a drawing into a
  // throw-away bitmap with the same font.
  TGraphDraw probe;
  probe.Bar = true;
  probe.Items = g.Items;
  probe.Max = g.Max;
  probe.Total = g.Total;
  probe.Colour = g.Colour;
  {
    win32::MemoryDC dc(nullptr);
    win32::Bitmap b(CreateCompatibleBitmap(dc, w, h));
    win32::SelectGuard keep(dc, b);
    win32::SelectGuard font(dc, GetStockObject(DEFAULT_GUI_FONT));
    TGdiChartCanvas canvas(dc);
    probe.Draw(canvas, 0, 0, w, h, true, 1);
  }
  const int plotLeft = g.PlotLeft, barWidth = g.BarWidth;
  TFileExport ex;
  ex.SaveBitmap(g, "C:\\chart.bmp", w, h);
  ex.SaveMetafile(g, "C:\\chart.wmf", false, w, h);
  ex.SaveMetafile(g, "C:\\chart.emf", true, w, h);
  // The window's hit-test layout is untouched by the pictures.
  EXPECT_EQ(g.PlotLeft, plotLeft);
  EXPECT_EQ(g.BarWidth, barWidth);

  Bmp bmp = ReadBmp("C:\\chart.bmp");
  EXPECT_EQ(bmp.fh.bfType, 0x4D42);
  EXPECT_EQ(bmp.ih.biBitCount, 1);
  EXPECT_EQ(bmp.ih.biWidth, w);
  EXPECT_EQ(bmp.ih.biHeight, h);
  EXPECT_EQ(bmp.bytes.size(), bmp.fh.bfSize);
  // The first (tallest) bar's outline: its left edge below the plot top is
  // black, its middle is white (white fill in black and white and a light
  // fill reduced to white... or black for a dark one); outside the plot is white.
  const int edgeX = probe.PlotLeft + 2, midY = (probe.PlotTop + probe.PlotBottom) / 2;
  EXPECT_TRUE(bmp.Black(edgeX, probe.PlotBottom - 2) || bmp.Black(edgeX + 1, probe.PlotBottom - 2));
  EXPECT_FALSE(bmp.Black(1, midY));  // left of the plot
  EXPECT_FALSE(bmp.Black(w - 2, 2));

  // Both metafiles show the same bar edge when played back.
  for (bool enhanced : {false, true}) {
    SCOPED_TRACE(enhanced ? "emf" : "wmf");
    std::string bytes = ReadAll(enhanced ? "C:\\chart.emf" : "C:\\chart.wmf");
    if (enhanced) {
      ASSERT_GT(bytes.size(), 44u);
      EXPECT_EQ(bytes.substr(40, 4), " EMF");
    } else {
      ASSERT_GT(bytes.size(), 22u);
      EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xD7);
      EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xCD);
    }
    std::vector<bool> dark = PlayBack(enhanced ? "C:\\chart.emf" : "C:\\chart.wmf", enhanced, w, h);
    auto at = [&](int x, int y) { return dark[static_cast<std::size_t>(y * w + x)]; };
    // The first bar's left edge: dark pixels in its column (within the
    // rounding of the metafile's scaling) over the plot's lower half.
    int edge = 0;
    for (int y = (probe.PlotTop + probe.PlotBottom) / 2; y < probe.PlotBottom; ++y)
      for (int dx = -3; dx <= 3; ++dx) edge += at(probe.PlotLeft + dx, y) ? 1 : 0;
    EXPECT_GT(edge, (probe.PlotBottom - probe.PlotTop) / 2 - 4);
    EXPECT_FALSE(at(1, midY));
  }

  // The export asks with its title and filters; the chosen filter's
  // extension replaces the typed one, and the name is offered next time.
  struct Pick {
    const char* typed;
    int filter;
    const char* written;
  };
  const Pick picks[] = {{"C:\\pic.bmp", 2, "C:\\pic.wmf"},
                        {"C:\\pic.wmf", 3, "C:\\pic.emf"},
                        {"C:\\pic", 1, "C:\\pic.bmp"},
                        {"C:\\my.pics\\chart", 1, "C:\\my.pics\\chart.bmp"}};
  wintest::MakeDirs("C:\\my.pics");
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.typed);
    DeleteFileA(p.written);
    AnsweredSaveDialog dlg(p.typed, p.filter);
    EXPECT_TRUE(TFileExport().ExportGraph(g, dlg, w, h));
    EXPECT_EQ(dlg.shownTitle, "Export Image");
    EXPECT_EQ(dlg.shownExt, "bmp");
    EXPECT_EQ(dlg.shownFilter,
              "Bitmap Files (*.bmp)|*.bmp|Windows Metafiles (*.wmf)|*.wmf|Enhanced Metafiles (*.emf)|*.emf");
    EXPECT_EQ(dlg.FileName(), p.written);
    EXPECT_TRUE(Exists(p.written));
    if (std::string(p.typed) != p.written) EXPECT_FALSE(Exists(std::string(p.typed) + ".tmp"));
  }
  EXPECT_EQ(ReadAll("C:\\pic.bmp").substr(0, 2), "BM");
  EXPECT_EQ(ReadAll("C:\\pic.emf").substr(40, 4), " EMF");
  AnsweredSaveDialog cancelled("", 1);
  EXPECT_FALSE(TFileExport().ExportGraph(g, cancelled, w, h));

}

TEST_F(Output, AFailedExportSaysWhyAndLeavesNoFile) {
  Start("C:\\ex", 0);
  ChooseMenu(MainForm->ViewPieMenuItem);
  TFileExport ex;
  for (const char* target : {"C:\\missing\\chart.bmp", "C:\\missing\\chart.emf"}) {
    std::string error;
    try {
      if (std::string(target).find(".bmp") != std::string::npos)
        ex.SaveBitmap(*MainForm->FGraphDraw, target, 100, 100);
      else
        ex.SaveMetafile(*MainForm->FGraphDraw, target, true, 100, 100);
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_NE(error.find("Cannot create file \"" + std::string(target) + "\""), std::string::npos) << error;
    EXPECT_FALSE(Exists(target));
  }
  // A file in the way stays whole when the export cannot take its place
  // (here it is open in another program without sharing), and no
  // temporary file is left beside it.
  wintest::RemoveTree("C:\\keep");
  wintest::MakeDirs("C:\\keep");
  wintest::WriteTextFile("C:\\keep\\chart.bmp", "keep me");
  HANDLE busy = CreateFileA("C:\\keep\\chart.bmp", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_THROW(ex.SaveBitmap(*MainForm->FGraphDraw, "C:\\keep\\chart.bmp", 50, 50), std::exception);
  CloseHandle(busy);
  EXPECT_EQ(ReadAll("C:\\keep\\chart.bmp"), "keep me");
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA("C:\\keep\\*.tmp", &fd);
  EXPECT_EQ(find, INVALID_HANDLE_VALUE);
  if (find != INVALID_HANDLE_VALUE) FindClose(find);
}

TEST_F(Output, TheRealExportDialogAsksBeforeReplacingAFile) {
  wintest::RemoveTree("C:\\exports");
  ASSERT_TRUE(wintest::MakeDirs("C:\\exports"));
  const std::string picture = "C:\\exports\\pitfall.emf";
  Start("C:\\ex", 0);
  // The save dialog is the system's, answered as a user does.
  auto exportAs = [&](vcl::TMenuItem* view, wintest::FileDialogUser& user) {
    ChooseMenu(view);
    user.watch = picture;
    user.Run([] { ChooseMenu(MainForm->FileExportMenuItem); });
  };

  // The chart as an enhanced metafile: a new file, no question.
  wintest::FileDialogUser chart;
  chart.presses = {{picture, 3}};
  exportAs(MainForm->ViewPieMenuItem, chart);
  EXPECT_TRUE(chart.boxes.empty());
  const std::string emf = ReadAll(picture);
  ASSERT_GT(emf.size(), 44u);
  ASSERT_EQ(emf.substr(40, 4), " EMF");

  // The list's export offers that name as a text file. Typing the
  // picture's name asks; No returns to the dialog with the picture whole,
  // and Cancel there writes nothing.
  wintest::FileDialogUser refuses;
  refuses.presses = {{picture, 0}};
  refuses.answers = {IDNO};
  refuses.shot = "tolm-export-replace-question";
  exportAs(MainForm->ViewDetailsmenuItem, refuses);
  ASSERT_EQ(refuses.shown.size(), 2u);
  EXPECT_EQ(refuses.shown[0].folder, "C:\\exports");
  EXPECT_EQ(refuses.shown[0].name, "pitfall.txt");
  EXPECT_EQ(refuses.shown[0].type, "Text Files (*.txt)");
  EXPECT_EQ(refuses.shown[1].name, picture);  // back in the dialog, the name still typed
  EXPECT_EQ(refuses.shown[1].watched, emf);
  ASSERT_EQ(refuses.boxes.size(), 1u);
  EXPECT_EQ(refuses.boxes[0].caption, "Export List");
  EXPECT_EQ(refuses.boxes[0].text, picture + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(refuses.boxes[0].icon, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(ReadAll(picture), emf);
  EXPECT_FALSE(Exists("C:\\exports\\pitfall.txt"));

  // Yes replaces it with the text.
  wintest::FileDialogUser agrees;
  agrees.presses = {{picture, 0}};
  agrees.answers = {IDYES};
  exportAs(MainForm->ViewDetailsmenuItem, agrees);
  ASSERT_EQ(agrees.boxes.size(), 1u);
  EXPECT_EQ(ReadAll(picture), TFileExport::ListText(*MainForm->ListView));

  // A picture is asked about under the name it is written to: the typed
  // extension gives way to the chosen format's, and a file of the typed
  // name is no one's business.
  wintest::FileDialogUser image;
  image.presses = {{"C:\\exports\\pitfall.txt", 3}, {"C:\\exports\\pitfall.txt", 1}};
  image.answers = {IDNO};
  wintest::WriteTextFile("C:\\exports\\pitfall.txt", "typed name");
  exportAs(MainForm->ViewBarMenuItem, image);
  EXPECT_EQ(image.shown[0].name, "pitfall.bmp");
  EXPECT_EQ(image.shown[0].type, "Bitmap Files (*.bmp)");
  ASSERT_EQ(image.boxes.size(), 1u);
  EXPECT_EQ(image.boxes[0].caption, "Export Image");
  EXPECT_EQ(image.boxes[0].text, picture + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(ReadAll(picture), TFileExport::ListText(*MainForm->ListView));
  EXPECT_EQ(ReadAll("C:\\exports\\pitfall.txt"), "typed name");
  EXPECT_EQ(ReadAll("C:\\exports\\pitfall.bmp").substr(0, 2), "BM");
  EXPECT_EQ(MainForm->ExportDialog->FileName(), "C:\\exports\\pitfall.bmp");
}

TEST_F(Output, EachExportOffersTheLastNameInItsOwnKind) {
  Start("C:\\ex", 0);
  wintest::RemoveTree("C:\\kinds");
  ASSERT_TRUE(wintest::MakeDirs("C:\\kinds\\my.pics"));
  TGraphDraw& chart = *MainForm->FGraphDraw;
  // One dialog for every export, as the window has.
  AnsweredSaveDialog dlg("", 1);
  struct Step {
    bool list;           // the list's export, else the chart's
    const char* offered;
    int offeredEntry;
    const char* typed;   // then Save
    int entry;
    const char* written;
  };
  const Step steps[] = {
      {false, "", 1, "C:\\kinds\\pitfall.emf", 3, "C:\\kinds\\pitfall.emf"},
      {true, "C:\\kinds\\pitfall.txt", 1, "C:\\kinds\\pitfall.txt", 1, "C:\\kinds\\pitfall.txt"},
      {false, "C:\\kinds\\pitfall.bmp", 1, "C:\\kinds\\notes.log", 2, "C:\\kinds\\notes.wmf"},
      {false, "C:\\kinds\\notes.wmf", 2, "C:\\kinds\\notes.wmf", 2, nullptr},  // cancelled
      {true, "C:\\kinds\\notes.txt", 1, "C:\\kinds\\notes.log", 1, "C:\\kinds\\notes.log"},
      {false, "C:\\kinds\\notes.bmp", 1, "C:\\kinds\\my.pics\\chart", 1, "C:\\kinds\\my.pics\\chart.bmp"},
      {true, "C:\\kinds\\my.pics\\chart.txt", 1, "C:\\kinds\\my.pics\\chart", 1, "C:\\kinds\\my.pics\\chart"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    dlg.Answer(s.written ? s.typed : "", s.entry);
    const bool done = s.list ? TFileExport().ExportList(*MainForm->ListView, dlg)
                             : TFileExport().ExportGraph(chart, dlg, 120, 90);
    EXPECT_EQ(done, s.written != nullptr);
    EXPECT_EQ(dlg.shownName, s.offered);
    EXPECT_EQ(dlg.shownIndex, s.offeredEntry);
    if (s.written) EXPECT_TRUE(Exists(s.written));
  }
  EXPECT_EQ(ReadAll("C:\\kinds\\pitfall.emf").substr(40, 4), " EMF");
  EXPECT_EQ(ReadAll("C:\\kinds\\pitfall.txt"), TFileExport::ListText(*MainForm->ListView));
}

// ---- printing ---------------------------------------------------------------------

// The printer font's cell (ascent and descent, device pixels): the least
// height of a printed line that keeps descenders.
int PrinterFontCell(const vcl::TFont& font) {
  vcl::TCanvas& canvas = vcl::Printer().Canvas();
  canvas.Font().SetPixelsPerInch(vcl::Printer().DpiX());
  canvas.Font() = font;
  canvas.TextHeight("g");  // selects it
  TEXTMETRICA tm{};
  GetTextMetricsA(vcl::Printer().Handle(), &tm);
  return tm.tmHeight;
}

class Printing : public Output {
 protected:
  void SetUp() override {
    Output::SetUp();
    wintest::MakeDirs("C:\\out");
    DeleteFileA(kJob);
    printerName_ = "Tolm Test PS";
    ASSERT_TRUE(wintest::InstallFilePrinter(printerName_, kJob));
    ASSERT_EQ(vcl::Printer().PrinterName(), printerName_);
  }
  std::string printerName_;
};

TEST_F(Printing, AListOfSeveralPagesHasTheTitleOnEachPage) {
  wintest::RemoveTree("C:\\many");
  ASSERT_TRUE(wintest::MakeDirs("C:\\many"));
  for (int i = 0; i < 45; ++i)
    ASSERT_TRUE(wintest::WriteFileOfSize("C:\\many\\file" + std::to_string(100 + i) + ".txt", 1000 + i));
  Start("C:\\many", 0);
  ASSERT_EQ(MainForm->ListView->Count(), 45);
  // Lines of 8 + 40 points: few rows a page.
  PageSetupDlg->LineSpacing->SetValue(40);
  TPagePrint geometry(PageSetupDlg);
  vcl::Printer().Canvas().Font().SetPixelsPerInch(vcl::Printer().DpiX());
  vcl::Printer().Canvas().Font() = PageSetupDlg->FontDialog->Font();
  ASSERT_TRUE(geometry.SetupPage(vcl::Printer()));
  // The font's cell and the spacing (more than the 48 points alone).
  EXPECT_EQ(geometry.LineHeight, PrinterFontCell(PageSetupDlg->FontDialog->Font()) + 40 * geometry.DpiY / 72);
  EXPECT_GT(geometry.LineHeight, 48 * geometry.DpiY / 72);
  EXPECT_EQ(geometry.HeaderRect.bottom - geometry.HeaderRect.top, 2 * geometry.LineHeight);
  EXPECT_EQ(geometry.PenWidth, geometry.DpiX / 50);
  const int perPage = geometry.RowsPerPage();
  const int pages = (45 + perPage - 1) / perPage;
  ASSERT_GE(pages, 2);

  {
    wintest::MessageBoxCatcher boxes;
    TPagePrint(PageSetupDlg).PrintList(vcl::Printer(), *MainForm->ListView, MainForm->FGraphDraw->Title);
    EXPECT_TRUE(boxes.Boxes().empty());
  }
  ASSERT_TRUE(wintest::PumpUntil([] { return Exists(kJob); }, 10000));
  Job job = ReadJob();
  EXPECT_EQ(job.pages, pages);
  // The title is the shown folder's caption, "C:\\many (45 KBytes)".
  const std::string& title = MainForm->FGraphDraw->Title;
  // (ps2ascii places words, not the blanks between them.)
  EXPECT_EQ(Occurrences(job.text, "KBytes)"), pages) << title << job.text;
  for (int i = 0; i < 45; ++i)
    EXPECT_NE(job.text.find("C:\\many\\file" + std::to_string(100 + i) + ".txt"), std::string::npos) << i;
  EXPECT_NE(job.text.find("File"), std::string::npos);
}

TEST_F(Printing, TheChartPrintsOnOnePageAndKeepsTheWindowsHitTest) {
  Start("C:\\ex", 0);
  ChooseMenu(MainForm->ViewBarMenuItem);
  wintest::PumpFor(100);
  TGraphDraw& g = *MainForm->FGraphDraw;
  const int left = g.PlotLeft, top = g.PlotTop, bottom = g.PlotBottom, bw = g.BarWidth;
  TPagePrint(PageSetupDlg).PrintGraph(vcl::Printer(), g, g.Title);
  ASSERT_TRUE(wintest::PumpUntil([] { return Exists(kJob); }, 10000));
  Job job = ReadJob();
  EXPECT_EQ(job.pages, 1);
  EXPECT_EQ(Occurrences(job.text, "KBytes)"), 1) << g.Title << " in " << job.text;
  EXPECT_NE(job.text.find("big.bin"), std::string::npos) << job.text;
  // A click on the window's first bar still selects it.
  EXPECT_EQ(g.PlotLeft, left);
  EXPECT_EQ(g.PlotTop, top);
  EXPECT_EQ(g.PlotBottom, bottom);
  EXPECT_EQ(g.BarWidth, bw);
  SendMessageA(MainForm->Graph->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(left + bw / 2, bottom - 3));
  EXPECT_EQ(g.Selected, 0);
}

TEST_F(Printing, FilePrintAndPrinterSetupShowTheSystemsDialogs) {
  Start("C:\\ex", 0);
  std::string printer;
  auto setup = AnswerPrintDialog(MainForm->FilePrinterSetupMenuItem, IDCANCEL, &printer);
  ASSERT_EQ(setup.size(), 1u);
  EXPECT_EQ(printer, printerName_);
  // Cancelled: nothing printed.
  auto cancelled = AnswerPrintDialog(MainForm->FilePrintMenuItem, IDCANCEL);
  ASSERT_EQ(cancelled.size(), 1u);
  wintest::PumpFor(200);
  EXPECT_FALSE(Exists(kJob));
  // Print (Ctrl+P's entry): the list of the shown folder, one page.
  auto printed = AnswerPrintDialog(MainForm->FilePrintMenuItem, IDOK, &printer);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printer, printerName_);
  Job job = ReadJob();
  EXPECT_EQ(job.pages, 1);
  EXPECT_NE(job.text.find("C:\\ex\\big.bin"), std::string::npos) << job.text;
  EXPECT_EQ(Occurrences(job.text, "KBytes)"), 1);
  EXPECT_EQ(MainForm->FilePrintMenuItem->ShortCut(), vcl::ShortCut('P', vcl::scCtrl));
}

TEST_F(Printing, MarginsEmptyListsAndNarrowPagesPrintNothing) {
  Start("C:\\ex", 0);
  ASSERT_TRUE(MainForm->ListView->Visible());
  struct Case {
    double left, right;
    int spacing;
    const char* message;
  };
  const Case cases[] = {
      {5.0, 5.0, 0, "The margins defined in Page Setup are too big for the page"},
      {3.5, 3.5, 0,
       "The page is too narrow for the list to fit, try using smaller left and right margins (or a smaller "
       "font) in Page Setup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    PageSetupDlg->LeftEdit->SetValue(c.left);
    PageSetupDlg->RightEdit->SetValue(c.right);
    wintest::MessageBoxCatcher catcher;
    // File > Print once its dialog is confirmed.
    MainForm->PrintCommand = [] { TPagePrint(PageSetupDlg).PrintList(vcl::Printer(), *MainForm->ListView, "Title"); };
    ChooseMenu(MainForm->FilePrintMenuItem);
    wintest::PumpFor(50);
    auto boxes = catcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].caption, "Error");
    wintest::PumpFor(200);
    EXPECT_FALSE(Exists(kJob));
  }
  // A body shorter than one line still takes one row a page: lines of
  // two fifths of the page leave a body of one fifth below the title.
  PageSetupDlg->LeftEdit->SetValue(0);
  PageSetupDlg->RightEdit->SetValue(0);
  PageSetupDlg->TopEdit->SetValue(0);
  PageSetupDlg->BottomEdit->SetValue(0);
  vcl::TPrinter& printer = vcl::Printer();
  const int line = printer.PageHeight() * 2 / 5;
  PageSetupDlg->LineSpacing->SetValue(line * 72.0 / printer.DpiY() - 8 + 1);
  TPagePrint tall(PageSetupDlg);
  ASSERT_TRUE(tall.SetupPage(printer));
  EXPECT_LT(tall.BodyRect.bottom - tall.BodyRect.top, tall.LineHeight);
  EXPECT_EQ(tall.RowsPerPage(), 1);
  // With all margins 0 the body is the printable area below the title.
  PageSetupDlg->LineSpacing->SetValue(2);
  TPagePrint zero(PageSetupDlg);
  ASSERT_TRUE(zero.SetupPage(printer));
  EXPECT_EQ(zero.LineHeight, PrinterFontCell(PageSetupDlg->FontDialog->Font()) + 2 * zero.DpiY / 72);
  EXPECT_EQ(zero.HeaderRect.left, 0);
  EXPECT_EQ(zero.HeaderRect.top, 0);
  EXPECT_EQ(zero.BodyRect.top, 2 * zero.LineHeight);
  EXPECT_EQ(zero.BodyRect.right, printer.PageWidth());
  EXPECT_EQ(zero.BodyRect.bottom, printer.PageHeight());
  // An empty list: the information box, no job.
  PageSetupDlg->LineSpacing->SetValue(0);
  ChooseMenu(MainForm->ViewPieMenuItem);
  MainForm->FGraphDraw->Items.clear();
  wintest::MessageBoxCatcher catcher;
  vcl::TListView empty(nullptr, MainForm);
  MainForm->PrintCommand = [&] {
    TPagePrint(PageSetupDlg).PrintGraph(vcl::Printer(), *MainForm->FGraphDraw, "Title");
    TPagePrint(PageSetupDlg).PrintList(vcl::Printer(), empty, "Title");
  };
  ChooseMenu(MainForm->FilePrintMenuItem);
  wintest::PumpFor(50);
  auto boxes = catcher.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& b : boxes) {
    EXPECT_EQ(b.text, "There are no items to print");
    EXPECT_EQ(b.caption, "Information");
  }
  EXPECT_FALSE(Exists(kJob));
}

// A printed page rendered by Ghostscript at the printer's resolution:
// one byte a pixel, 0 black.
struct Page {
  int width = 0, height = 0;
  std::string pixels;
  bool Dark(int x, int y) const {
    return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * width + x]) < 128;
  }
};
Page RenderPage(const std::string& psFile, int dpi) {
  Page page;
  std::string pgm = RunHost("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r" + std::to_string(dpi) +
                            " -sOutputFile=- '" + wintest::HostPathOf(psFile) + "'");
  // "P5 width height 255" (comment lines between) and the pixels.
  std::istringstream head(pgm);
  std::vector<std::string> fields;
  for (std::string line; fields.size() < 4 && std::getline(head, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    for (std::string w; words >> w;) fields.push_back(w);
  }
  if (fields.size() < 4 || fields[0] != "P5") return {};
  page.width = std::stoi(fields[1]);
  page.height = std::stoi(fields[2]);
  const std::size_t size = static_cast<std::size_t>(page.width) * page.height;
  if (size == 0 || pgm.size() < size) return {};
  page.pixels = pgm.substr(pgm.size() - size);
  return page;
}

// Prints `texts` at the given places without any clipping: what the cells
// of a list row show when nothing of them is cut away.
void PrintUnclipped(TPageSetupDlg* setup, const std::vector<std::pair<POINT, std::string>>& texts) {
  vcl::TPrinter& printer = vcl::Printer();
  printer.SetTitle("Unclipped");
  printer.BeginDoc();
  vcl::TCanvas& canvas = printer.Canvas();
  canvas.Font().SetPixelsPerInch(GetDeviceCaps(printer.Handle(), LOGPIXELSX));
  canvas.Font() = setup->FontDialog->Font();
  for (const auto& t : texts) canvas.TextOut(t.first.x, t.first.y, t.second);
  printer.EndDoc();
}

// Dots of `texts`, printed alone without clipping, that are missing from
// the job in kJob (which is kept as C:\out\list.ps); -1 when the two
// pages differ in size. `ink` counts the dots, `lowest` is the lowest row.
int DotsMissingFromThePrintedJob(const std::vector<std::pair<POINT, std::string>>& texts, int* ink,
                                 int* lowest) {
  EXPECT_TRUE(CopyFileA(kJob, "C:\\out\\list.ps", FALSE));
  DeleteFileA(kJob);
  PrintUnclipped(PageSetupDlg, texts);
  ReadJob();
  const int dpi = vcl::Printer().DpiY();
  Page printed = RenderPage("C:\\out\\list.ps", dpi), alone = RenderPage(kJob, dpi);
  EXPECT_GT(printed.width, 0);
  EXPECT_EQ(printed.width, alone.width);
  EXPECT_EQ(printed.height, alone.height);
  if (printed.width == 0 || printed.width != alone.width || printed.height != alone.height) return -1;
  int missing = 0;
  *ink = 0;
  for (int y = 0; y < alone.height; ++y)
    for (int x = 0; x < alone.width; ++x)
      if (alone.Dark(x, y)) {
        ++*ink;
        *lowest = y;
        if (!printed.Dark(x, y)) ++missing;
      }
  return missing;
}

TEST_F(Printing, CellsPrintWholeWithTheirDescendersAndTheUsersDates) {
  // One row: descenders in its name and type, the longest date and time
  // of the US format, a size of five figures.
  wintest::RemoveTree("C:\\gj");
  ASSERT_TRUE(wintest::MakeDirs("C:\\gj"));
  const std::string file = "C:\\gj\\gjpqy.jpg";
  HANDLE f = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  size.QuadPart = 23020LL * 1024;
  SetFilePointerEx(f, size, nullptr, FILE_BEGIN);
  SetEndOfFile(f);
  SYSTEMTIME st{2023, 12, 0, 31, 23, 59, 58, 0};
  FILETIME ft;
  SystemTimeToFileTime(&st, &ft);
  SetFileTime(f, nullptr, nullptr, &ft);
  CloseHandle(f);
  Start("C:\\gj", 0);
  ASSERT_EQ(MainForm->ListView->Count(), 1);
  ASSERT_EQ(TFileExport::RowCell(*MainForm->ListView, 0, TFileExport::DateColumn), "12/31/2023 11:59:58 PM");

  struct Case {
    const char* font;
    int size;
    unsigned style;
  };
  const Case cases[] = {{"Arial", 10, 0}, {"Times New Roman", 12, vcl::fsBold}, {"MS Sans Serif", 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    vcl::TFont font;
    font.SetName(c.font);
    font.SetSize(c.size);
    font.SetStyle(c.style);
    PageSetupDlg->FontDialog->Font() = font;
    PageSetupDlg->LineSpacing->SetValue(0);
    DeleteFileA(kJob);
    TPagePrint print(PageSetupDlg);
    print.PrintList(vcl::Printer(), *MainForm->ListView, "Title");
    Job job = ReadJob();
    ASSERT_EQ(job.pages, 1);
    // (ps2ascii gives the words, not the blanks between them.)
    for (const char* word : {"C:\\gj\\gjpqy.jpg", "12/31/2023", "11:59:58", "PM", "23,020KB"})
      EXPECT_NE(job.text.find(word), std::string::npos) << word << " in " << job.text;
    // A row is at least the font's cell high.
    EXPECT_GE(print.LineHeight, PrinterFontCell(font));
    // Each cell's text drawn alone, without clipping, at the cell's place.
    const std::string cells[5] = {TFileExport::RowName(*MainForm->ListView, 0),
                                  TFileExport::RowCell(*MainForm->ListView, 0, TFileExport::TypeColumn),
                                  TFileExport::RowCell(*MainForm->ListView, 0, TFileExport::DateColumn),
                                  TFileExport::RowCell(*MainForm->ListView, 0, TFileExport::SizeColumn),
                                  TFileExport::RowCell(*MainForm->ListView, 0, TFileExport::AttrColumn)};
    std::vector<std::pair<POINT, std::string>> texts;
    for (int i = 0; i < 5; ++i) texts.push_back({{print.ColumnEdges[i], print.BodyRect.top}, cells[i]});
    // Every dot of the texts drawn alone is on the printed page.
    int ink = 0, lowest = 0;
    EXPECT_EQ(DotsMissingFromThePrintedJob(texts, &ink, &lowest), 0) << "of " << ink << " dots; lowest at " << lowest;
    EXPECT_GT(ink, 200);
  }
}

// The user's short date and long time formats and day-half designators
// (HKCU\Control Panel\International: sShortDate, sTimeFormat, s1159,
// s2359), set for one test and put back after it.
class UserDateFormats {
 public:
  UserDateFormats() {
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
      char buf[128] = {};
      GetLocaleInfoA(LOCALE_USER_DEFAULT, kTypes[i], buf, sizeof buf);
      saved_[i] = buf;
    }
  }
  ~UserDateFormats() {
    for (std::size_t i = 0; i < kTypes.size(); ++i)
      SetLocaleInfoA(LOCALE_USER_DEFAULT, kTypes[i], saved_[i].c_str());
  }
  // Empty designators keep the saved ones.
  bool Set(const std::string& date, const std::string& time, const std::string& am = "",
           const std::string& pm = "") {
    const std::string values[4] = {date, time, am.empty() ? saved_[2] : am, pm.empty() ? saved_[3] : pm};
    for (std::size_t i = 0; i < kTypes.size(); ++i)
      if (!SetLocaleInfoA(LOCALE_USER_DEFAULT, kTypes[i], values[i].c_str())) return false;
    return true;
  }

 private:
  static constexpr std::array<LCTYPE, 4> kTypes = {LOCALE_SSHORTDATE, LOCALE_STIMEFORMAT, LOCALE_S1159,
                                                   LOCALE_S2359};
  std::string saved_[4];
};

// A file of `bytes` bytes written last at `when` (UTC, as the list shows it).
void MakeFileAt(const std::string& path, const SYSTEMTIME& when, LONGLONG bytes = 23020LL * 1024) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE) << path;
  LARGE_INTEGER size;
  size.QuadPart = bytes;
  SetFilePointerEx(f, size, nullptr, FILE_BEGIN);
  SetEndOfFile(f);
  FILETIME ft;
  SystemTimeToFileTime(&when, &ft);
  SetFileTime(f, nullptr, nullptr, &ft);
  CloseHandle(f);
}

// The printer canvas in `font` at the printer's resolution, as printing sets it.
vcl::TCanvas& PrinterCanvasIn(const vcl::TFont& font) {
  vcl::TCanvas& canvas = vcl::Printer().Canvas();
  canvas.Font().SetPixelsPerInch(vcl::Printer().DpiX());
  canvas.Font() = font;
  return canvas;
}

// The widest text a file's "Modified" cell can hold in the user's formats,
// measured in `canvas`'s font by trying them all: the date of every day of
// 2000 to 2027 (each month's days on each weekday, leap years included)
// and the time of every hour of the day; and a moment that has it.
struct WidestDate {
  std::string text;
  SYSTEMTIME when{};
};
WidestDate WidestModifiedText(vcl::TCanvas& canvas) {
  WidestDate widest;
  int dateWidth = -1, timeWidth = -1;
  std::string date, time;
  SYSTEMTIME st{2000, 1, 0, 1, 0, 0, 0, 0};
  FILETIME ft;
  SystemTimeToFileTime(&st, &ft);
  ULARGE_INTEGER t{{ft.dwLowDateTime, ft.dwHighDateTime}};
  for (;; t.QuadPart += 864000000000ULL) {
    FILETIME day{t.LowPart, t.HighPart};
    FileTimeToSystemTime(&day, &st);
    if (st.wYear == 2028) break;
    char buf[128];
    if (GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, sizeof buf) <= 0) continue;
    const int w = canvas.TextWidth(buf);
    if (w > dateWidth) {
      dateWidth = w;
      date = buf;
      widest.when = st;
    }
  }
  WORD hour = 0;
  for (WORD h = 0; h < 24; ++h) {
    SYSTEMTIME at = widest.when;
    at.wHour = h;
    at.wMinute = at.wSecond = 58;
    char buf[128];
    if (GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &at, nullptr, buf, sizeof buf) <= 0) continue;
    const int w = canvas.TextWidth(buf);
    if (w > timeWidth) {
      timeWidth = w;
      time = buf;
      hour = h;
    }
  }
  widest.when.wHour = hour;
  widest.when.wMinute = widest.when.wSecond = 58;
  widest.text = date + " " + time;
  return widest;
}

// The main window's list, printed in `font`: its one row's date `date`
// (and a blank) fits the date column, its gap after it aside, and every
// dot of it is printed.
void ExpectTheDatePrintsWhole(const vcl::TFont& font, const std::string& date) {
  SCOPED_TRACE(date);
  PageSetupDlg->FontDialog->Font() = font;
  DeleteFileA(kJob);
  TPagePrint print(PageSetupDlg);
  {
    wintest::MessageBoxCatcher boxes;
    print.PrintList(vcl::Printer(), *MainForm->ListView, "Title");
    ASSERT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
  }
  vcl::TCanvas& canvas = PrinterCanvasIn(font);
  EXPECT_GE(print.ColumnEdges[3] - print.ColumnEdges[2] - canvas.TextWidth("O"), canvas.TextWidth(date + " "));
  EXPECT_EQ(ReadJob().pages, 1);
  int ink = 0, lowest = 0;
  EXPECT_EQ(DotsMissingFromThePrintedJob({{{print.ColumnEdges[2], print.BodyRect.top}, date}}, &ink, &lowest), 0)
      << "of " << ink;
  EXPECT_GT(ink, 100);
}

// The widest names of the user's format fall in no set month or day: a
// Wednesday in September, 23:58:58, prints whole with "dddd dd MMMM yyyy"
// and "HH:mm:ss", in the page setup's own font and in one whose name and
// type columns take what is left (the date column gets no spare width).
TEST_F(Printing, TheDateColumnHoldsTheWidestDateOfTheUsersFormat) {
  UserDateFormats formats;
  ASSERT_TRUE(formats.Set("dddd dd MMMM yyyy", "HH:mm:ss"));
  wintest::RemoveTree("C:\\wd");
  ASSERT_TRUE(wintest::MakeDirs("C:\\wd"));
  MakeFileAt("C:\\wd\\week.txt", SYSTEMTIME{2023, 9, 0, 27, 23, 58, 58, 0});
  Start("C:\\wd", 0);
  ASSERT_EQ(MainForm->ListView->Count(), 1);
  const std::string date = TFileExport::RowCell(*MainForm->ListView, 0, TFileExport::DateColumn);
  ASSERT_EQ(date, "Wednesday 27 September 2023 23:58:58");

  vcl::TFont large;
  large.SetName("Arial");
  large.SetSize(14);
  for (const vcl::TFont& font : {PageSetupDlg->FontDialog->Font(), large}) {
    SCOPED_TRACE(font.Name() + " " + std::to_string(font.Size()));
    ExpectTheDatePrintsWhole(font, date);
  }
  // In the large font the name column got less than its sample: no spare.
  vcl::TCanvas& canvas = PrinterCanvasIn(large);
  TPagePrint print(PageSetupDlg);
  ASSERT_TRUE(print.SetupPage(vcl::Printer()));
  ASSERT_TRUE(print.LayOutColumns(canvas));
  EXPECT_LT(print.ColumnEdges[1] - print.ColumnEdges[0] - canvas.TextWidth("O"),
            canvas.TextWidth("mmmmmmmmmmmmmmmmmmmmmmmmmm"));
}

// For formats whose widest weekday, month and day half lie elsewhere, the
// widest text any day of the calendar gets (found by trying every day)
// fits its column and prints whole.
TEST_F(Printing, EveryFormatsWidestDatePrintsWhole) {
  struct Case {
    const char* date;
    const char* time;
    const char* am;
    const char* pm;
  };
  const Case cases[] = {
      {"ddd d MMM yyyy", "h:mm:ss tt", "AM", "PM"},
      {"d MMMM yyyy, dddd", "hh:mm tt", "in the morning", "pm"},
      {"MMMM dd yyyy (ddd)", "H:mm:ss", "", ""},
      {"dd.MM.yy", "HH:mm:ss tt", "am", "in the afternoon"},
  };
  UserDateFormats formats;
  vcl::TFont font;
  font.SetName("Arial");
  font.SetSize(14);
  int folder = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " | " + c.time);
    if (MainForm) {
      EndProgram();
      delete PageSetupDlg;
      PageSetupDlg = nullptr;
    }
    ASSERT_TRUE(formats.Set(c.date, c.time, c.am, c.pm));
    const WidestDate widest = WidestModifiedText(PrinterCanvasIn(font));
    const std::string dir = "C:\\wf" + std::to_string(folder++);
    wintest::RemoveTree(dir);
    ASSERT_TRUE(wintest::MakeDirs(dir));
    MakeFileAt(dir + "\\f.txt", widest.when);
    // The list keeps the text of the last day it showed: another day first.
    display::DateTimeText(1);
    Start(dir, 0);
    ASSERT_EQ(MainForm->ListView->Count(), 1);
    const std::string date = TFileExport::RowCell(*MainForm->ListView, 0, TFileExport::DateColumn);
    ASSERT_EQ(date, widest.text);
    ExpectTheDatePrintsWhole(font, date);
  }
}

// Runs after the printing tests: under Wine 8, once these host checks have
// run in the process, a printer added later does not become the default
// (seen here, cause not known).
class ImageFiles : public Output {};

TEST_F(ImageFiles, ImageMagickSeesEachExportAsWhatItIs) {
  Start("C:\\ex", 0);
  ChooseMenu(MainForm->ViewBarMenuItem);
  wintest::PumpFor(100);
  TFileExport ex;
  ex.SaveBitmap(*MainForm->FGraphDraw, "C:\\chart.bmp", 300, 200);
  ex.SaveMetafile(*MainForm->FGraphDraw, "C:\\chart.wmf", false, 300, 200);
  ex.SaveMetafile(*MainForm->FGraphDraw, "C:\\chart.emf", true, 300, 200);
  // ImageMagick sees each file as what it is, at the chart's size.
  std::string bmpId = RunHost("identify -format '%m %w %h %z' '" + wintest::HostPathOf("C:\\chart.bmp") + "'");
  EXPECT_EQ(bmpId, "BMP3 300 200 1") << bmpId;
  std::string wmfId = RunHost("identify -format '%m' '" + wintest::HostPathOf("C:\\chart.wmf") + "'");
  EXPECT_EQ(wmfId, "WMF") << wmfId;
  std::string emfId = RunHost("file -b '" + wintest::HostPathOf("C:\\chart.emf") + "'");
  EXPECT_NE(emfId.find("Windows Enhanced Metafile"), std::string::npos) << emfId;
}

}  // namespace
