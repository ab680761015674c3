// The Properties, Scan Properties and About boxes on real windows: what
// each shows for a file, a folder, a drive, a group and for scans, opened
// directly and through the main window's commands, with screenshots.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/win32/testing/WineTest.h"
#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/tests/ui/UiTestSupport.h"

using namespace uitest;
using Strings = std::vector<std::string>;

namespace {

// Runs `show` (which shows `form` modally); once the box is up, `act` runs
// inside its modal loop and then OK is clicked.
void WhileShown(vcl::TForm* form, vcl::TButton* ok, const std::function<void()>& act,
                const std::function<void()>& show) {
  bool done = false;
  vcl::TTimer t(nullptr);
  t.SetInterval(10);
  t.OnTimer = [&] {
    if (done || !IsWindowVisible(form->Handle())) return;
    done = true;
    t.SetEnabled(false);
    wintest::PumpFor(30);
    act();
    SendMessageA(ok->Handle(), BM_CLICK, 0, 0);
  };
  show();
  EXPECT_TRUE(done);
}

Strings Texts(TPropertiesFrm* f) {
  return {f->Caption(),          f->NameText->Text(),    f->TypeText->Text(),     f->LocationText->Text(),
          f->SizeText->Text(),   f->CreatedText->Text(), f->ModifiedText->Text(), f->AccessedText->Text()};
}

std::string Checks(TPropertiesFrm* f) {
  std::string s;
  for (vcl::TCheckBox* b : {f->RCBox, f->HCBox, f->SCBox, f->ACBox}) s += b->Checked() ? "1" : "0";
  return s;
}

Strings Texts(TScanPropsDlg* d) {
  return {d->Caption(),        d->NameText->Text(),  d->TypeText->Text(),  d->LocationText->Text(),
          d->SizeText->Text(), d->CreatedText->Text(), d->FilesText->Text(), d->FoldersText->Text()};
}

// A disk node and the view node that shows it.
struct Node {
  TDiskItem disk;
  TDisplayItem view;
};

std::unique_ptr<Node> MakeNode(TItemKind kind, const std::string& name, const std::string& path,
                               std::int64_t size, std::uint32_t attr, std::uint64_t created,
                               std::uint64_t written, std::uint64_t accessed) {
  auto n = std::make_unique<Node>();
  n->disk.Kind = kind;
  n->disk.Name = name;
  n->disk.Path = path;
  n->disk.Size = n->disk.Total = size;
  n->disk.Attr = attr;
  n->disk.CreationTime = created;
  n->disk.LastWriteTime = written;
  n->disk.LastAccessTime = accessed;
  n->view.Kind = kind;
  n->view.Name = name;
  n->view.Size = size;
  n->view.DiskItem = kind == ikCollection ? nullptr : &n->disk;
  return n;
}

constexpr std::uint64_t kMidnight2026 = 134170560000000000ULL;  // 2026-03-04 00:00:00 UTC
constexpr std::uint64_t kEnd1999 = 125911583990000000ULL;       // 1999-12-31 23:59:59 UTC

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // US English formats, whatever the prefix's locale is.
    saved_ = FormatSettings();
    FormatSettings() = TFormatSettings{};
    wintest::RemoveTree("C:\\px");
    ASSERT_TRUE(wintest::MakeDirs("C:\\px\\sub"));
    ASSERT_TRUE(wintest::WriteFileOfSize("C:\\px\\b.dat", 1536));
    ASSERT_TRUE(wintest::WriteFileOfSize("C:\\px\\sub\\a.bin", 3000));
  }
  void TearDown() override {
    EndProgram();
    FormatSettings() = saved_;
  }
  TFormatSettings saved_;
};

}  // namespace

TEST_F(Boxes, PropertiesOfEachKindOfNode) {
  StartProgram();
  TPropertiesFrm* f = PropertiesFrm;
  const std::string longFolder = "C:\\" + std::string(150, 'd') + "\\" + std::string(140, 'e') + "\\";
  struct Case {
    const char* shot;
    std::unique_ptr<Node> node;
    Strings texts;
    std::string checks;  // read-only, hidden, system, archive
    const char* picture;  // bitmap name, or "icon"
  };
  Case cases[] = {
      {"tolm-properties-file",
       MakeNode(ikFile, "b.dat", "C:\\px\\b.dat", 1536, 3, kMidnight2026, kEnd1999, 0),
       {"b.dat Properties", "b.dat", ".dat File", "C:\\px\\", "1.50KB, (1,536 bytes)",
        "Wednesday, March 4, 2026 12:00:00 AM", "Friday, December 31, 1999 11:59:59 PM", ""},
       "1100", "File"},
      // A group after a file: nothing of the file stays.
      {"tolm-properties-group", MakeNode(ikCollection, ".txt", "", 1048576, 0, 0, 0, 0),
       {".txt Properties", ".txt", "File Collection", "", "1,024.00KB, (1,048,576 bytes)", "", "", ""}, "0000", "Item"},
      {"tolm-properties-folder", MakeNode(ikFolder, "sub", "C:\\px\\sub", 3000, 16, kEnd1999, kMidnight2026, kMidnight2026),
       {"sub Properties", "sub", "File Folder", "C:\\px\\", "2.93KB, (3,000 bytes)",
        "Friday, December 31, 1999 11:59:59 PM", "", ""},
       "0000", "Folder"},
      // A drive of a multi-drive scan: no times of its own, so none shown.
      {"tolm-properties-drive", MakeNode(ikFolder, "c:", "c:", 5000000000LL, 0, 0, 0, 0),
       {"c: Properties", "c:", "File Folder", "c:", "4,882,812.50KB, (5,000,000,000 bytes)", "", "", ""},
       "0000", "Folder"},
      // A path too long for the icon lookup's buffer: the "File" picture.
      {nullptr, MakeNode(ikFile, "x.zzq", longFolder + "x.zzq", 0, 36, kMidnight2026, kMidnight2026, kMidnight2026),
       {"x.zzq Properties", "x.zzq", ".zzq File", longFolder, "0.00KB, (0 bytes)",
        "Wednesday, March 4, 2026 12:00:00 AM", "Wednesday, March 4, 2026 12:00:00 AM", "Wednesday, March 4, 2026"},
       "0011", "File"},
      // A file gone since the scan shows what the scan knew.
      {nullptr, MakeNode(ikFile, "gone.dat", "C:\\px\\gone.dat", 1023, 1, kEnd1999, kEnd1999, kEnd1999),
       {"gone.dat Properties", "gone.dat", ".dat File", "C:\\px\\", "1.00KB, (1,023 bytes)",
        "Friday, December 31, 1999 11:59:59 PM", "Friday, December 31, 1999 11:59:59 PM", "Friday, December 31, 1999"},
       "1000", nullptr},
      // Times the file system does not keep (0) show empty fields.
      {nullptr, MakeNode(ikFile, "k.dat", "C:\\px\\k.dat", 1025, 0, 0, 0, 0),
       {"k.dat Properties", "k.dat", ".dat File", "C:\\px\\", "1.00KB, (1,025 bytes)", "", "", ""},
       "0000", nullptr},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.texts[0]);
    const std::string path = c.node->disk.Path;
    f->Item = &c.node->view;
    WhileShown(f, f->OKBtn, [&] {
      EXPECT_EQ(Texts(f), c.texts);
      EXPECT_EQ(Checks(f), c.checks);
      if (c.picture && std::string(c.picture) == "icon")
        EXPECT_NE(f->FileImage->IconHandle(), nullptr);
      else if (c.picture)
        EXPECT_EQ(f->FileImage->BitmapName(), c.picture);
      for (vcl::TCheckBox* b : {f->RCBox, f->HCBox, f->SCBox, f->ACBox}) EXPECT_FALSE(IsWindowEnabled(b->Handle()));
      if (c.shot) EXPECT_TRUE(wintest::SaveWindowShot(f->Handle(), c.shot));
    }, [&] { f->ShowModal(); });
    // The lookup worked on a copy; the icon is released with the box.
    EXPECT_EQ(c.node->disk.Path, path);
    EXPECT_EQ(f->FileImage->IconHandle(), nullptr);
  }
  f->Item = nullptr;
  RECT r;
  GetClientRect(f->Handle(), &r);
  EXPECT_EQ(r.right, 358);
  EXPECT_EQ(r.bottom, 395);
  EXPECT_EQ(f->PageControl->PageCount(), 1);
  EXPECT_EQ(f->PageControl->Pages(0)->TabCaption(), "General");
}

TEST_F(Boxes, ManyShowingsOfAFileKeepNoHandles) {
  StartProgram();
  TPropertiesFrm* f = PropertiesFrm;
  // A file the shell has an icon for (a program with its own icon): each
  // showing extracts one.
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  ASSERT_TRUE(CopyFileA(self, "C:\\px\\prog.exe", FALSE));
  auto node = MakeNode(ikFile, "prog.exe", "C:\\px\\prog.exe", 4, 0, 0, 0, 0);
  f->Item = &node->view;
  bool shot = true;
  auto showOnce = [&] {
    WhileShown(f, f->OKBtn, [&] {
      EXPECT_NE(f->FileImage->IconHandle(), nullptr);
      EXPECT_EQ(f->FileImage->BitmapName(), "");
      if (shot) EXPECT_TRUE(wintest::SaveWindowShot(f->Handle(), "tolm-properties-icon"));
      shot = false;
    }, [&] { f->ShowModal(); });
  };
  showOnce();
  std::string before = wintest::LiveGdiObjects();
  for (int i = 0; i < 25; ++i) showOnce();
  EXPECT_EQ(wintest::LiveGdiObjects(), before);
  f->Item = nullptr;
}

TEST_F(Boxes, ScanPropertiesOfScans) {
  StartProgram();
  TScanPropsDlg* d = ScanPropsDlg;
  struct Case {
    const char* shot;
    std::function<void(TScanDisk&)> set;
    Strings texts;
  };
  const Case cases[] = {
      {"tolm-scan-properties-empty", [](TScanDisk&) {},
       {"Scan Properties", "Cindertallow Scan", "All files", "", "0.00KB, (0 bytes)",
        "Saturday, December 30, 1899 12:00:00 AM", "0", "0"}},
      {"tolm-scan-properties",
       [](TScanDisk& s) {
         s.FileMask = "*.txt";
         s.SizeMode = smSmaller;
         s.SizeLimit = 10240;
         s.RootPath = "C:\\Data";
         s.ScanTime = 46085.5;
         s.TotalBytes = 1536;
         s.FileCount = 1234;
         s.FolderCount = 56;
       },
       {"Scan Properties", "Cindertallow Scan", "All *.txt files less than 10KB", "C:\\Data",
        "1.50KB, (1,536 bytes)", "Wednesday, March 4, 2026 12:00:00 PM", "1,234", "56"}},
      {nullptr,
       [](TScanDisk& s) {
         s.FileMask = "*.*";
         s.SizeMode = smLargerOrEqual;
         s.SizeLimit = 2048;
         s.MultiDrive = true;
         s.Drives = (1u << 2) | (1u << 3);
         s.ScanTime = -200000.25;  // a damaged or very old saved scan
         s.TotalBytes = 5000000000LL;
         s.FileCount = 1234567;
       },
       {"Scan Properties", "Cindertallow Scan", "All files greater than or equal to 2KB", "c:\\ d:\\ ",
        "4,882,812.50KB, (5,000,000,000 bytes)", "Wednesday, May 31, 1352 6:00:00 AM", "1,234,567", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[2]);
    TScanDisk scan;
    c.set(scan);
    d->FScanDisk = &scan;
    WhileShown(d, d->OKBtn, [&] {
      EXPECT_EQ(Texts(d), c.texts);
      if (c.shot) EXPECT_TRUE(wintest::SaveWindowShot(d->Handle(), c.shot));
    }, [&] { d->ShowModal(); });
  }
  d->FScanDisk = nullptr;
  RECT r;
  GetClientRect(d->Handle(), &r);
  EXPECT_EQ(r.right, 358);
  EXPECT_EQ(r.bottom, 343);
}

TEST_F(Boxes, TheMainWindowsCommandsOpenTheBoxes) {
  StartProgram({"/s", "C:\\px"});
  ASSERT_TRUE(WaitForStatus({"Ready"}));
  // Edit > Properties of the selected row (the list shows sub, b.dat).
  int row = -1;
  for (int i = 0; i < MainForm->ListView->Count(); ++i)
    if (MainForm->ListView->ItemText(i) == "sub") row = i;
  ASSERT_GE(row, 0);
  MainForm->ListView->SetFocus();
  MainForm->ListView->SetSelected(row, true);
  Strings shown;
  WhileShown(PropertiesFrm, PropertiesFrm->OKBtn, [&] { shown = Texts(PropertiesFrm); },
             [] { ChooseMenu(MainForm->EditPropertiesMenuItem); });
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[0], "sub Properties");
  EXPECT_EQ(shown[3], "C:\\px\\");
  EXPECT_EQ(shown[4], "2.93KB, (3,000 bytes)");
  // The popup's entry does the same.
  shown.clear();
  ASSERT_NE(MainForm->SelectedItem(), nullptr);
  WhileShown(PropertiesFrm, PropertiesFrm->OKBtn, [&] { shown = Texts(PropertiesFrm); },
             [] { MainForm->PropertiesMenuItem->Click(); });
  EXPECT_EQ(shown.size(), 8u);
  // File > Scan Properties.
  WhileShown(ScanPropsDlg, ScanPropsDlg->OKBtn, [&] { shown = Texts(ScanPropsDlg); },
             [] { ChooseMenu(MainForm->FileScanPropertiesMenuItem); });
  EXPECT_EQ(shown[2], "All files");
  EXPECT_EQ(shown[3], "C:\\px");
  EXPECT_EQ(shown[4], "4.43KB, (4,536 bytes)");
  EXPECT_EQ(shown[6], "2");
  EXPECT_EQ(shown[7], "1");
  // Help > About, and the toolbar's About button.
  for (int i = 0; i < 2; ++i) {
    Strings about;
    WhileShown(AboutDlg, AboutDlg->OKBtn, [&] {
      about = {AboutDlg->Caption(), AboutDlg->Title->Caption(), AboutDlg->Version->Caption(),
               AboutDlg->Email->Caption(), AboutDlg->URL->Caption()};
      if (i == 0) EXPECT_TRUE(wintest::SaveWindowShot(AboutDlg->Handle(), "tolm-about"));
    }, [i] {
      if (i == 0)
        ChooseMenu(MainForm->AboutMenuItem);
      else
        MainForm->AboutButton->Click();
    });
    EXPECT_EQ(about, (Strings{"About", "Disk Suite Cindertallow", "V3.0", "tolm@example.org",
                              "http://www.example.org/tolm/"}));
  }
  RECT r;
  GetClientRect(AboutDlg->Handle(), &r);
  EXPECT_EQ(r.right, 295);
  EXPECT_EQ(r.bottom, 198);
  EXPECT_FALSE(GetWindowLongA(AboutDlg->Handle(), GWL_STYLE) & WS_SYSMENU);
  // Nothing selected: Properties does nothing.
  MainForm->ListView->SetSelected(row, false);
  ChooseMenu(MainForm->EditPropertiesMenuItem);
  EXPECT_FALSE(IsWindowVisible(PropertiesFrm->Handle()));
}
