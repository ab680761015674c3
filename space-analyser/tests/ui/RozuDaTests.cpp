// Rozu-Da under Wine: Apply Now and the scheduled clean-up on a fixture
// drive, checked against the test HOME's trash (exactly the expected files
// are there, every other file where it was), the start-up question, the
// rule file's error boxes, and both dialogs driven through their windows.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/vcl/tests/MenuLookCheck.h"
#include "platform/win32/testing/ScreenLook.h"
#include "platform/win32/testing/WineTest.h"
#include "space-analyser/engine/DateTime.h"
#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/engine/JunkFileSystem.h"
#include "space-analyser/engine/ListedEntry.h"
#include "space-analyser/tests/engine/FixtureShare.h"
#include "space-analyser/tests/engine/TestTrees.h"
#include "space-analyser/tests/ui/UiTestSupport.h"

using namespace uitest;
using enginetest::AddRule;
using Strings = std::vector<std::string>;

namespace {

// Steps run one after another from the modal loops of the dialogs: each
// waits until its condition holds (a dialog is up), then acts.
class Script {
 public:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  Script() {
    timer_.SetInterval(15);
    // A step may open a modal dialog; the next steps run from its loop.
    timer_.OnTimer = [this] {
      if (steps_.empty() || !steps_.front().ready()) return;
      Step s = steps_.front();
      steps_.pop_front();
      s.act();
    };
  }
  void When(std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({ready, act});
  }
  void OnDialog(vcl::TForm* form, std::function<void()> act) {
    When([form] { return IsWindowVisible(form->Handle()) && IsWindowEnabled(form->Handle()); },
         act);
  }
  bool Done() const { return steps_.empty(); }

 private:
  vcl::TTimer timer_{nullptr};
  std::deque<Step> steps_;
};

void Click(vcl::TButton* b) { SendMessageA(b->Handle(), BM_CLICK, 0, 0); }
void Command(vcl::TForm* form, vcl::TMenuItem* item) {
  SendMessageA(form->Handle(), WM_COMMAND, item->Command(), 0);
}
void ToolClick(vcl::TToolBar* bar, vcl::TToolButton* b) {
  SendMessageA(GetParent(bar->Handle()), WM_COMMAND, MAKEWPARAM(b->Command(), BN_CLICKED),
               reinterpret_cast<LPARAM>(bar->Handle()));
}

// The UTC file time of noon on the day `daysAgo` local days before today.
std::uint64_t DaysAgo(int daysAgo) {
  std::int64_t today = static_cast<std::int64_t>(NowDateTime());
  return static_cast<std::uint64_t>(today - daysAgo + 109205) * 864000000000ULL + 432000000000ULL;
}

const std::string kRoot = "S:\\j";

class RozuDa : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ForgetState();
    ClearTrash();
  }
  void TearDown() override {
    EndProgram();
    ListedEntryTesting::ShellRefusesExtendedPaths = false;
  }

  // The fixture tree; `files` are the paths (below S:\) of every file made.
  void MakeTree() {
    wintest::RemoveTree(kRoot);
    wintest::RemoveTree("S:\\outside");
    for (const char* d :
         {"S:\\j\\sub\\deep", "S:\\j\\size", "S:\\j\\age", "S:\\j\\intl", "S:\\outside"})
      ASSERT_TRUE(wintest::MakeDirs(d));
    auto file = [this](const std::string& path, std::uint64_t size = 100, DWORD attr = 0) {
      ASSERT_TRUE(wintest::WriteFileOfSize(path, size)) << path;
      if (attr) SetFileAttributesA(path.c_str(), attr);
      files.push_back(path);
    };
    file("S:\\j\\a.tmp");
    file("S:\\j\\keep.txt");
    file("S:\\j\\y.htm");
    file("S:\\j\\x.html");  // *.htm matches its short name only
    file("S:\\j\\sub\\b.tmp");
    file("S:\\j\\sub\\deep\\c.tmp");
    file("S:\\j\\h.tmp", 100, FILE_ATTRIBUTE_HIDDEN);
    file("S:\\j\\r.tmp", 100, FILE_ATTRIBUTE_READONLY);
    file("S:\\j\\s.tmp", 100, FILE_ATTRIBUTE_SYSTEM);
    file("S:\\outside\\o.tmp");
    for (int size : {10239, 10240, 10241})
      file("S:\\j\\size\\f" + std::to_string(size) + ".bin", size);
    for (int age : {6, 7, 8}) {
      std::string p = "S:\\j\\age\\a" + std::to_string(age) + ".log";
      file(p);
      ASSERT_TRUE(wintest::SetFileTimes(p, DaysAgo(age), DaysAgo(age)));
    }
    file("S:\\j\\intl\\z\xC5\x82.txt");  // "zł.txt", a name no Western code page holds
    file("S:\\j\\intl\\zl.txt");
    file("S:\\j\\intl\\\xE6\x97\xA5\xE6\x9C\xAC.dat");  // Japanese
    file("S:\\j\\intl\\plain.keep");
    links = wintest::UnixSymlink(kRoot, "out", "../outside");
  }

  // The rules of the fixture, in the rule file beside the program.
  void WriteRules(TJunkSchedule schedule, double lastRun) {
    TJunkList list;
    list.Schedule = schedule;
    list.LastRun = lastRun;
    AddRule(list, kRoot, "*.tmp");
    AddRule(list, kRoot, "*.htm");
    TRozuDaem* size = AddRule(list, "S:\\j\\size", "*.bin");
    size->SizeMode = smLargerOrEqual;
    size->SizeKB = 10;
    TRozuDaem* age = AddRule(list, "S:\\j\\age", "*.log");
    age->AgeMode = amOlder;
    age->Days = 7;
    AddRule(list, "S:\\j\\intl", "z\xC5\x82.txt");
    AddRule(list, "S:\\j\\intl", "*.dat");
    AddRule(list, "j", "*.tmp");  // relative: never applied
    list.SaveToFile(TMainForm::JunkFileName());
  }

  const std::set<std::string> kGone = {
      "a.tmp",      "y.htm",  "b.tmp",  "c.tmp",         "f10240.bin",
      "f10241.bin", "a7.log", "a8.log", "z\xC5\x82.txt", "\xE6\x97\xA5\xE6\x9C\xAC.dat"};

  void ExpectCleanedUp() {
    EXPECT_EQ(TrashFiles(), kGone);
    for (const std::string& f : files) {
      std::string name = f.substr(f.find_last_of('\\') + 1);
      EXPECT_EQ(Exists(f), kGone.count(name) == 0) << f;
    }
    EXPECT_TRUE(Exists("S:\\j\\sub\\deep"));  // folders stay
  }

  Strings files;
  bool links = false;
};

}  // namespace

TEST_F(RozuDa, ApplyNowRecyclesExactlyTheMatchingFilesAndSaysWhatItSkipped) {
  MakeTree();
  WriteRules(jsNone, 36526.0);
  StartProgram();
  wintest::PumpFor(100);
  const std::string before = enginetest::ReadAll(TMainForm::JunkFileName());
  {
    wintest::MessageBoxCatcher boxes;
    boxes.QueueAnswer(IDNO);
    ChooseMenu(MainForm->RozuDaApplyNowMenuItem);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "Are you sure you want to delete all the files in your Rozu-Da list?");
    EXPECT_EQ(boxes.Boxes()[0].icon, static_cast<UINT>(MB_ICONQUESTION));
  }
  EXPECT_TRUE(TrashFiles().empty());
  EXPECT_EQ(enginetest::ReadAll(TMainForm::JunkFileName()), before);  // No writes nothing

  wintest::MessageBoxCatcher boxes;
  boxes.QueueAnswer(IDYES);
  double start = NowDateTime();
  ChooseMenu(MainForm->RozuDaApplyNowMenuItem);
  ExpectCleanedUp();
  EXPECT_TRUE(links) << "no folder symlink could be made";
  EXPECT_TRUE(Exists("S:\\outside\\o.tmp"));  // the link out of the folder is not followed
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].text,
            "Rozu-Da did not apply these rules:\r\n    j\\*.tmp: the folder is not a full path");
  // The last clean-up is now, and the file says so.
  TJunkList saved;
  saved.LoadFromFile(TMainForm::JunkFileName());
  EXPECT_GE(saved.LastRun, start - 1e-6);
  EXPECT_NEAR(saved.LastRun, NowDateTime(), 0.01);
}

TEST_F(RozuDa, NamesThePathRulesWouldShortenGoThemselvesOrStayAndTheirNamesakesStay) {
  // "a.log." and "b.log " (made through "\\?\", or on the host) read as
  // "a.log" and "b.log" in every other path: recycling them so would take
  // the excluded hidden and read-only files of those names. Wine's shell
  // takes the "\\?\" form, which reaches them; Windows' shell does not,
  // and there they stay and are named.
  for (const bool shellRefuses : {false, true}) {
    SCOPED_TRACE(shellRefuses ? "a shell that refuses \\?\ paths" : "Wine's shell");
    ListedEntryTesting::ShellRefusesExtendedPaths = shellRefuses;
    ClearTrash();
    wintest::UnixShell("S:\\", "rm -rf j/ends");
    ASSERT_TRUE(wintest::MakeDirs("S:\\j\\ends"));
    ASSERT_TRUE(wintest::WriteFileOfSize("S:\\j\\ends\\a.log", 10));
    SetFileAttributesA("S:\\j\\ends\\a.log", FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(wintest::WriteFileOfSize("S:\\j\\ends\\b.log", 10));
    SetFileAttributesA("S:\\j\\ends\\b.log", FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(wintest::UnixShell("S:\\j\\ends", "printf 1 > a.log. && printf 2 > 'b.log '"));
    TJunkList list;
    AddRule(list, "S:\\j\\ends", "*");
    list.SaveToFile(TMainForm::JunkFileName());
    StartProgram();
    wintest::MessageBoxCatcher boxes;
    boxes.QueueAnswer(IDYES);
    ChooseMenu(MainForm->RozuDaApplyNowMenuItem);
    EndProgram();
    EXPECT_TRUE(ExistsExactly("S:\\j\\ends\\a.log"));
    EXPECT_TRUE(ExistsExactly("S:\\j\\ends\\b.log"));
    const std::set<std::string> recycled = {"a.log.", "b.log "};
    EXPECT_EQ(TrashFiles(), shellRefuses ? std::set<std::string>() : recycled);
    for (const char* odd : {"S:\\j\\ends\\a.log.", "S:\\j\\ends\\b.log "})
      EXPECT_EQ(ExistsExactly(odd), shellRefuses) << odd;
    if (!shellRefuses) {
      EXPECT_EQ(boxes.Boxes().size(), 1u);  // the question alone
    } else {
      ASSERT_EQ(boxes.Boxes().size(), 2u);
      EXPECT_EQ(boxes.Boxes()[1].text,
                "These files could not be sent to the Recycle Bin and were left where they "
                "are:\r\n    S:\\j\\ends\\a.log.\r\n    S:\\j\\ends\\b.log ");
    }
  }
  wintest::UnixShell("S:\\", "rm -rf j/ends");
}

TEST_F(RozuDa, ADriveRootAsLetterAndColonWalksTheWholeDrive) {
  MakeTree();
  ASSERT_TRUE(wintest::WriteFileOfSize("S:\\top.zzz", 10));
  ASSERT_TRUE(wintest::WriteFileOfSize("S:\\j\\sub\\deep\\d.zzz", 10));
  for (const char* root : {"S:", "S:\\"}) {
    ClearTrash();
    TJunkList list;
    AddRule(list, root, "*.zzz");
    TWin32JunkFileSystem fs;
    TJunkReport report = list.RunAll(fs);
    EXPECT_EQ(TrashFiles(), (std::set<std::string>{"top.zzz", "d.zzz"})) << root;
    EXPECT_EQ(report.RecycledFiles, 2) << root;
    EXPECT_TRUE(report.SkippedRules.empty() && report.StayedFiles.empty()) << root;
    for (const std::string& f : files) EXPECT_TRUE(Exists(f)) << f;
    ASSERT_TRUE(wintest::WriteFileOfSize("S:\\top.zzz", 10));
    ASSERT_TRUE(wintest::WriteFileOfSize("S:\\j\\sub\\deep\\d.zzz", 10));
  }
  DeleteFileA("S:\\top.zzz");
}

TEST_F(RozuDa, AWholeDriveRuleLeavesEveryFileInTheRootsRecycleBinFolders) {
  // What the user recycled before lies in these folders under its own
  // extension; recycling it again could destroy it for good.
  MakeTree();
  const Strings binFiles = {"S:\\$Recycle.Bin\\S-1-5-21-1\\$RAB12CD.tmp",
                            "S:\\$Recycle.Bin\\S-1-5-21-1\\$IAB12CD.tmp",
                            "S:\\RECYCLER\\S-1-5-21-1\\Dc1.tmp", "S:\\recycled\\Dc2.tmp"};
  for (const std::string& f : binFiles) {
    ASSERT_TRUE(wintest::MakeDirs(f.substr(0, f.find_last_of('\\'))));
    ASSERT_TRUE(wintest::WriteFileOfSize(f, 10)) << f;
  }
  // The same name below the root is an ordinary folder.
  ASSERT_TRUE(wintest::MakeDirs("S:\\j\\RECYCLER"));
  ASSERT_TRUE(wintest::WriteFileOfSize("S:\\j\\RECYCLER\\w.tmp", 10));
  TJunkList list;
  for (const char* root : {"S:", "S:\\"}) AddRule(list, root, "*.tmp");
  // A rule inside one is not applied, however the system would read its folder.
  for (const char* bin : {"S:\\$Recycle.Bin\\S-1-5-21-1", "S:\\\\$Recycle.Bin.\\S-1-5-21-1"})
    AddRule(list, bin, "*");
  list.SaveToFile(TMainForm::JunkFileName());
  StartProgram();
  wintest::MessageBoxCatcher boxes;
  boxes.QueueAnswer(IDYES);
  ChooseMenu(MainForm->RozuDaApplyNowMenuItem);
  EXPECT_EQ(TrashFiles(), (std::set<std::string>{"a.tmp", "b.tmp", "c.tmp", "o.tmp", "w.tmp"}));
  for (const std::string& f : binFiles) EXPECT_TRUE(Exists(f)) << f;
  for (const char* kept : {"S:\\j\\h.tmp", "S:\\j\\r.tmp", "S:\\j\\s.tmp"})
    EXPECT_TRUE(Exists(kept)) << kept;
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  // The folders in the order the drive lists them, each once.
  const std::string head =
      "Rozu-Da did not apply these rules:\r\n"
      "    S:\\$Recycle.Bin\\S-1-5-21-1\\*: the folder is in a Recycle Bin\r\n"
      "    S:\\\\$Recycle.Bin.\\S-1-5-21-1\\*: the folder is in a Recycle Bin\r\n\r\n"
      "These Recycle Bin folders were left as they are, with every file in them:";
  const std::string& text = boxes.Boxes()[1].text;
  EXPECT_EQ(text.substr(0, head.size()), head);
  std::string lines = text.substr(std::min(head.size(), text.size()));
  for (const char* bin : {"\r\n    S:\\$Recycle.Bin", "\r\n    S:\\RECYCLER", "\r\n    S:\\recycled"}) {
    std::size_t at = lines.find(bin);
    ASSERT_NE(at, std::string::npos) << bin << " in " << text;
    lines.erase(at, std::strlen(bin));
  }
  EXPECT_EQ(lines, "");
  EndProgram();
  // No volume is mounted below the fixture drive's root: every path of it
  // has that root.
  TWin32JunkFileSystem fs;
  for (const char16_t* p : {u"S:", u"S:\\j\\RECYCLER", u"S:\\$Recycle.Bin\\S-1-5-21-1"})
    EXPECT_EQ(fs.VolumeRootLength(p), 2u) << NarrowPath(p);
  for (const char* bin : {"S:\\$Recycle.Bin", "S:\\RECYCLER", "S:\\recycled"})
    wintest::RemoveTree(bin);
}

TEST_F(RozuDa, AFileRemovedAfterTheListingIsReportedGoneNotLeftInPlace) {
  MakeTree();
  // Another program removes a.tmp between the walk's listing and its turn.
  class RacedFs : public TWin32JunkFileSystem {
   public:
    bool List(const std::u16string& folder, const std::u16string& pattern,
              std::vector<TJunkEntry>& entries) override {
      bool ok = TWin32JunkFileSystem::List(folder, pattern, entries);
      if (folder == u"S:\\j" && pattern == u"*.tmp") DeleteFileA("S:\\j\\a.tmp");
      return ok;
    }
  } fs;
  TJunkList list;
  AddRule(list, kRoot, "*.tmp");
  TJunkReport report = list.RunAll(fs);
  EXPECT_EQ(report.GoneFiles, Strings{"S:\\j\\a.tmp"});
  EXPECT_TRUE(report.StayedFiles.empty());
  EXPECT_EQ(report.RecycledFiles, 2);
  EXPECT_EQ(TrashFiles(), (std::set<std::string>{"b.tmp", "c.tmp"}));
  // A path that names nothing, or lies in a missing folder, is gone too.
  EXPECT_EQ(fs.Recycle(u"S:\\j\\never.tmp", 4), TJunkFileSystem::TRecycleResult::Gone);
  EXPECT_EQ(fs.Recycle(u"S:\\j\\nofolder\\x.tmp", 4), TJunkFileSystem::TRecycleResult::Gone);
  EXPECT_EQ(fs.Recycle(u"S:\\j\\sub", 4), TJunkFileSystem::TRecycleResult::Stayed);
}

TEST_F(RozuDa, AWholeDriveRuleWalksDottedFoldersThemselvesAndLeavesOnlyTheRootsBin) {
  // Made from the Linux side: "jobs." beside "jobs", and an ordinary folder
  // "$Recycle.Bin." beside the root's Recycle Bin; on the drive and through
  // a share of it ("\\?\UNC\" paths).
  wintest::RemoveTree(kRoot);
  ASSERT_TRUE(enginetest::MapShare("tolmsrv", "share", "S:\\"));
  for (const std::string root : {"S:", "\\\\tolmsrv\\share"}) {
    SCOPED_TRACE(root);
    ClearTrash();
    ASSERT_TRUE(wintest::UnixShell(
        "S:\\",
        "rm -rf jobs jobs. '$Recycle.Bin' '$Recycle.Bin.' && mkdir -p jobs jobs. "
        "'$Recycle.Bin/S-1' '$Recycle.Bin.' && printf 1 > jobs/a.old && printf 22 > jobs./b.old && "
        "printf 333 > '$Recycle.Bin/S-1/old.old' && printf 4444 > '$Recycle.Bin./c.old'"));
    TJunkList list;
    AddRule(list, root, "*.old");
    TWin32JunkFileSystem fs;
    TJunkReport report = list.RunAll(fs);
    EXPECT_EQ(TrashFiles(), (std::set<std::string>{"a.old", "b.old", "c.old"}));
    EXPECT_EQ(report.RecycledFiles, 3);
    EXPECT_TRUE(report.StayedFiles.empty() && report.GoneFiles.empty());
    EXPECT_TRUE(ExistsExactly(root + "\\$Recycle.Bin\\S-1\\old.old"));
    EXPECT_EQ(report.RecycleBinFolders, Strings{root + "\\$Recycle.Bin"});
    for (const char* folder : {"\\jobs", "\\jobs.", "\\$Recycle.Bin."})
      EXPECT_TRUE(ExistsExactly(root + folder)) << folder;  // folders stay
  }
  wintest::UnixShell("S:\\", "rm -rf jobs jobs. '$Recycle.Bin' '$Recycle.Bin.'");
}

TEST_F(RozuDa, AnEntryRenamedToACaseNamesakeAfterTheListingIsGoneAndNothingIsTouched) {
  // Another program renames a listed file, or the folder it lies in, between
  // the listing and the file's turn; a lookup of the missing name would take
  // the namesake.
  struct Case {
    const char* renameAfter;  // the listing (folder and pattern) after which it is renamed
    const char16_t* pattern;
    const char* rename;
    const char* gone;   // the listed path
    const char* moved;  // where the file is now
  } const cases[] = {
      {"S:\\cs\\sub", u"*.old", "mv sub/notes.old sub/NOTES.old", "S:\\cs\\sub\\notes.old",
       "S:\\cs\\sub\\NOTES.old"},
      {"S:\\cs", u"*.*", "mv sub SUB", "S:\\cs\\sub\\notes.old", "S:\\cs\\SUB\\notes.old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rename);
    ClearTrash();
    wintest::UnixShell("S:\\", "rm -rf cs");
    ASSERT_TRUE(wintest::UnixShell("S:\\", "mkdir -p cs/sub && printf 1 > cs/sub/notes.old"));
    class RacedFs : public TWin32JunkFileSystem {
     public:
      explicit RacedFs(const Case& c) : c_(c) {}
      bool List(const std::u16string& folder, const std::u16string& pattern,
                std::vector<TJunkEntry>& entries) override {
        bool ok = TWin32JunkFileSystem::List(folder, pattern, entries);
        if (!done_ && NarrowPath(folder) == c_.renameAfter && pattern == c_.pattern) {
          done_ = true;
          wintest::UnixShell("S:\\cs", c_.rename);
        }
        return ok;
      }

     private:
      const Case& c_;
      bool done_ = false;
    } fs(c);
    TJunkList list;
    AddRule(list, "S:\\cs", "*.old");
    TJunkReport report = list.RunAll(fs);
    EXPECT_EQ(report.GoneFiles, Strings{c.gone});
    EXPECT_EQ(report.RecycledFiles, 0);
    EXPECT_TRUE(TrashFiles().empty());
    EXPECT_TRUE(ExistsExactly(c.moved));
  }
  wintest::UnixShell("S:\\", "rm -rf cs");
}

TEST_F(RozuDa, AFolderWithDotStepsIsSkippedNotWalkedWhereItLeads) {
  MakeTree();
  for (const char* folder : {"S:\\j\\sub\\..", "S:\\j\\sub\\deep\\..\\..", "S:\\j\\."}) {
    TJunkList list;
    AddRule(list, folder, "a.tmp");
    TWin32JunkFileSystem fs;
    TJunkReport report = list.RunAll(fs);
    EXPECT_EQ(report.SkippedRules,
              Strings{std::string(folder) + "\\a.tmp: the folder is not a full path"});
    EXPECT_TRUE(Exists("S:\\j\\a.tmp")) << folder;
  }
  EXPECT_TRUE(TrashFiles().empty());
}

TEST_F(RozuDa, ScheduledCheckAsksAtStartUpUntilTheCleanUpIsMade) {
  MakeTree();
  const double lastRun = std::floor(NowDateTime()) - 2 + 0.5;  // two days ago, noon
  WriteRules(jsDaily, lastRun);
  const std::string before = enginetest::ReadAll(TMainForm::JunkFileName());
  const char* question =
      "It is time for Rozu-Da to perform a scheduled purge of your unwanted files. Do you wish to "
      "do this now?";
  {
    wintest::MessageBoxCatcher boxes;
    bool help = false;
    boxes.onShow = [&](HWND box) { help = GetDlgItem(box, IDHELP) != nullptr; };
    boxes.QueueAnswer(IDNO);
    StartProgram();
    ASSERT_TRUE(wintest::PumpUntil([&] { return !boxes.Boxes().empty(); }));
    wintest::PumpFor(100);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, question);
    EXPECT_TRUE(help) << "the question has a Help button";
  }
  EXPECT_TRUE(TrashFiles().empty());
  EXPECT_EQ(enginetest::ReadAll(TMainForm::JunkFileName()), before);
  EndProgram();

  // A command line (a scan) asks nothing.
  {
    wintest::MessageBoxCatcher boxes;
    StartProgram({"/s", "S:\\j\\sub"});
    ASSERT_TRUE(WaitForStatus({"Ready"}));
    EXPECT_TRUE(boxes.Boxes().empty());
    EndProgram();
  }

  // The next start asks again; Yes cleans up and moves the due date on.
  {
    wintest::MessageBoxCatcher boxes;
    boxes.QueueAnswer(IDYES);
    StartProgram();
    ASSERT_TRUE(wintest::PumpUntil([&] { return boxes.Boxes().size() >= 2; }, 20000));
    EXPECT_EQ(boxes.Boxes()[0].text, question);
    ExpectCleanedUp();
    EndProgram();
  }
  TJunkList saved;
  saved.LoadFromFile(TMainForm::JunkFileName());
  std::string due;
  EXPECT_FALSE(saved.GetNextDue(due));
  {
    wintest::MessageBoxCatcher boxes;
    StartProgram();
    wintest::PumpFor(300);
    EXPECT_TRUE(boxes.Boxes().empty()) << "not due again until tomorrow";
  }
}

TEST_F(RozuDa, WithoutARuleFileNothingIsAskedOrWritten) {
  wintest::MessageBoxCatcher boxes;
  StartProgram();
  wintest::PumpFor(200);
  ChooseMenu(MainForm->RozuDaApplyNowMenuItem);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_FALSE(Exists(TMainForm::JunkFileName()));
}

TEST_F(RozuDa, ADamagedFileIsOfferedForDeletionALockedOneIsNot) {
  StartProgram();
  const std::string file = TMainForm::JunkFileName();
  const std::string offer =
      "Due to the previous error, it is possible that your Rozu-Da settings file, " + file +
      ", may be corrupt. If the problem persists you should delete that file. Would you "
      "like to delete " +
      file + " now (all previous Rozu-Da settings will be lost)?";
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
    int answer;
    bool kept;
  };
  const Case cases[] = {
      {"unknown mark, kept", std::string("\x02\x07", 2), "Bad file format", IDNO, true},
      {"cut, deleted", std::string("\x02\x01\x00\x00", 4), "Stream read error", IDYES, false},
      {"wrong kind", std::string("\x06\x00", 2), "Invalid property value", IDYES, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(wintest::WriteTextFile(file, c.bytes));
    for (vcl::TMenuItem* command :
         {MainForm->RozuDaSettingsMenuItem, MainForm->RozuDaApplyNowMenuItem}) {
      if (!Exists(file)) {
        ASSERT_TRUE(wintest::WriteTextFile(file, c.bytes));
      }
      wintest::MessageBoxCatcher boxes;
      boxes.QueueAnswer(IDOK);
      boxes.QueueAnswer(c.answer);
      ChooseMenu(command);
      ASSERT_EQ(boxes.Boxes().size(), 2u) << c.name;
      EXPECT_EQ(boxes.Boxes()[0].text, c.error) << c.name;
      EXPECT_EQ(boxes.Boxes()[0].icon, static_cast<UINT>(MB_ICONSTOP)) << c.name;
      EXPECT_EQ(boxes.Boxes()[1].text, offer) << c.name;
      EXPECT_EQ(Exists(file), c.kept) << c.name;
      EXPECT_FALSE(IsWindowVisible(RozuDaDlg->Handle()));
    }
  }
  // Held open by another program: the error alone, the file left.
  TJunkList good;
  good.SaveToFile(file);
  HANDLE lock = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  {
    wintest::MessageBoxCatcher boxes;
    ChooseMenu(MainForm->RozuDaSettingsMenuItem);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Cannot open file " + file);
  }
  CloseHandle(lock);
  EXPECT_TRUE(Exists(file));
}

TEST_F(RozuDa, SettingsEditTheListAndAlwaysWriteTheFile) {
  ASSERT_TRUE(wintest::MakeDirs("S:\\j\\sub"));
  StartProgram();
  TRozuDaDlg* dlg = RozuDaDlg;
  TJunkEditDlg* ed = JunkEditDlg;
  const std::string file = TMainForm::JunkFileName();
  Script script;
  Strings refusals;
  bool modifyOpened = false;
  // First use: an empty list, not scheduled. A new rule with only a folder
  // (a drive root with its backslash) is stored with the defaults.
  script.OnDialog(dlg, [&] {
    EXPECT_EQ(dlg->ListView->Count(), 0);
    EXPECT_EQ(dlg->Status->Caption(), "Not scheduled");
    EXPECT_EQ(dlg->Schedule->ItemIndex(), 0);
    EXPECT_FALSE(dlg->EditItem->Enabled());
    EXPECT_FALSE(dlg->DeleteItem->Enabled());
    ToolClick(dlg->ToolBar, dlg->NewItem);
  });
  script.OnDialog(ed, [&] {
    EXPECT_EQ(ed->SizeType->ItemIndex(), 0);
    EXPECT_EQ(ed->SizeEdit->IntValue(), 10);
    EXPECT_EQ(ed->AgeEdit->IntValue(), 1);  // a new rule's 0 days at the lower bound
    EXPECT_FALSE(IsWindowEnabled(ed->SizeEdit->EditHandle()));
    EXPECT_TRUE(ed->SystemCB->Checked() && ed->HiddenCB->Checked() && ed->ReadonlyCB->Checked());
    ed->DirectoryEdit->SetText("S:\\");
    ed->FileTypeEdit->SetText("");
    Click(ed->OKBtn);
  });
  // A second rule: refused while the folder or the file type cannot be used.
  script.OnDialog(dlg, [&] {
    ASSERT_EQ(dlg->ListView->Count(), 1);
    EXPECT_EQ(dlg->ListView->ItemText(0, 0), "S:\\*.*");
    EXPECT_EQ(dlg->ListView->ItemText(0, 1), "");
    EXPECT_EQ(dlg->ListView->ItemText(0, 2), "");
    EXPECT_EQ(dlg->ListView->ItemText(0, 3), "Not RSH");
    Command(dlg, dlg->NewMenuItem);
  });
  script.OnDialog(ed, [&] {
    wintest::MessageBoxCatcher boxes;
    for (auto [folder, mask] : {std::pair{"", "*.tmp"},
                                {"temp", "*.tmp"},
                                {"S:\\nope", "*.tmp"},
                                {"S:\\j", "sub\\*.tmp"},
                                {"S:\\j", "a:b"}}) {
      ed->DirectoryEdit->SetText(folder);
      ed->FileTypeEdit->SetText(mask);
      Click(ed->OKBtn);
      wintest::PumpFor(30);
      EXPECT_TRUE(IsWindowVisible(ed->Handle())) << folder << " " << mask;
    }
    for (const auto& b : boxes.Boxes()) refusals.push_back(b.text);
    ed->DirectoryEdit->SetText("S:\\j\\sub");
    ed->FileTypeEdit->SetText("*.tmp");
    PickComboItem(ed->SizeType, 1);
    EXPECT_TRUE(IsWindowEnabled(ed->SizeEdit->EditHandle()));
    SetWindowTextA(ed->SizeEdit->EditHandle(), "2500");
    PickComboItem(ed->AgeType, 2);
    SetWindowTextA(ed->AgeEdit->EditHandle(), "200000");  // beyond the range: the upper bound
    SendMessageA(ed->HiddenCB->Handle(), BM_CLICK, 0, 0);
    Click(ed->OKBtn);
  });
  // Newest first; Modify opens with the rule's choices; Cancel changes nothing.
  script.OnDialog(dlg, [&] {
    ASSERT_EQ(dlg->ListView->Count(), 2);
    EXPECT_EQ(dlg->ListView->ItemText(0, 0), "S:\\j\\sub\\*.tmp");
    EXPECT_EQ(dlg->ListView->ItemText(0, 1), "< " + FormatThousands(2500) + "KB");
    EXPECT_EQ(dlg->ListView->ItemText(0, 2), "> 100000 days");
    EXPECT_EQ(dlg->ListView->ItemText(0, 3), "Not RS");
    dlg->ListView->SetSelected(0, true);
    dlg->TimerTimer();
    EXPECT_TRUE(dlg->EditItem->Enabled());
    // A double click on the row, as the list view reports it.
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = dlg->ListView->Handle();
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(dlg->ListView->Handle()));
    nm.hdr.code = NM_DBLCLK;
    nm.iItem = 0;
    SendMessageA(dlg->Handle(), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    EXPECT_TRUE(modifyOpened);
  });
  script.OnDialog(ed, [&] {
    modifyOpened = true;
    EXPECT_EQ(ed->SizeType->ItemIndex(), 1);
    EXPECT_TRUE(IsWindowEnabled(ed->SizeEdit->EditHandle()));
    EXPECT_EQ(ed->SizeEdit->IntValue(), 2500);
    EXPECT_FALSE(ed->HiddenCB->Checked());
    ed->FileTypeEdit->SetText("*.changed");
    Click(ed->CancelBtn);
  });
  // The schedule shows its due date at once; Delete removes the selected
  // rule; the close box closes.
  script.OnDialog(dlg, [&] {
    EXPECT_EQ(dlg->ListView->ItemText(0, 0), "S:\\j\\sub\\*.tmp");
    PickComboItem(dlg->Schedule, 1);
    EXPECT_EQ(MainForm->FJunkList->Schedule, jsDaily);
    std::string due;
    MainForm->FJunkList->GetNextDue(due);
    EXPECT_EQ(dlg->Status->Caption(), due);
    EXPECT_EQ(due.rfind("Next due ", 0), 0u);
    dlg->ListView->SetSelected(1, true);
    dlg->ListView->SetSelected(0, false);
    ToolClick(dlg->ToolBar, dlg->DeleteItem);
    ASSERT_EQ(dlg->ListView->Count(), 1);
    EXPECT_EQ(dlg->ListView->ItemText(0, 0), "S:\\j\\sub\\*.tmp");
    dlg->ListView->SetSelected(0, false);
    dlg->Item1Click();
    EXPECT_FALSE(dlg->ModifyMenuItem->Enabled());
    EXPECT_FALSE(dlg->PopupDeleteMenuItem->Enabled());
    Command(dlg, dlg->ModifyMenuItem);  // nothing selected: nothing happens
    SendMessageA(dlg->Handle(), WM_CLOSE, 0, 0);
  });
  ChooseMenu(MainForm->RozuDaSettingsMenuItem);
  EXPECT_TRUE(script.Done());
  ASSERT_EQ(refusals.size(), 5u);
  EXPECT_EQ(refusals[0],
            "This rule cannot be used: no folder is given.\r\n\r\nChoose an existing folder with "
            "its full path, "
            "such as C:\\Temp.");
  EXPECT_NE(refusals[1].find("the folder is not a full path"), std::string::npos);
  EXPECT_NE(refusals[2].find("the folder does not exist"), std::string::npos);
  EXPECT_EQ(refusals[3],
            "This rule cannot be used: the file type holds \\, / or :.\r\n\r\nGive a file name "
            "pattern such as *.tmp.");
  TJunkList saved;
  saved.LoadFromFile(file);
  ASSERT_NE(saved.First, nullptr);
  EXPECT_EQ(saved.First->Next, nullptr);
  EXPECT_EQ(saved.First->Folder, "S:\\j\\sub");
  EXPECT_EQ(saved.First->SizeKB, 2500);
  EXPECT_EQ(saved.First->Days, 100000);
  EXPECT_EQ(saved.Schedule, jsDaily);
}

TEST_F(RozuDa, DialogsLookRightAndKeepTheirPlacement) {
  ASSERT_TRUE(wintest::MakeDirs("C:\\Temp"));
  TJunkList list;
  AddRule(list, "C:\\Temp", "*.tmp");
  TRozuDaem* r = AddRule(list, "C:\\Windows\\Temp", "*.*");
  r->SizeMode = smLargerOrEqual;
  r->SizeKB = 1024;
  r->AgeMode = amOlder;
  r->Days = 30;
  r->ExclReadOnly = false;
  AddRule(list, "X:\\gone", "*.bak");
  list.Schedule = jsWeekly;
  list.SaveToFile(TMainForm::JunkFileName());
  StartProgram();
  TRozuDaDlg* dlg = RozuDaDlg;
  Script script;
  script.OnDialog(dlg, [&] {
    EXPECT_EQ(dlg->ListView->ImageIndex(2), 3);  // the missing folder's rule is marked
    EXPECT_EQ(dlg->ListView->ItemText(2, 0),
              "X:\\gone\\*.bak (not applied: the folder does not exist)");
    dlg->ListView->SetSelected(0, true);
    dlg->TimerTimer();
    wintest::PumpFor(100);
    EXPECT_TRUE(wintest::SaveWindowShot(dlg->Handle(), "tolm-rozuda-settings"));
    // The list's context menu, opened as a right click opens it.
    RECT row;
    ListView_GetItemRect(dlg->ListView->Handle(), 0, &row, LVIR_LABEL);
    POINT at{row.left + 20, row.top + 4};
    ClientToScreen(dlg->ListView->Handle(), &at);
    SendMessageA(dlg->ListView->Handle(), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(dlg->ListView->Handle()), MAKELPARAM(at.x, at.y));
  });
  script.When(
      [] {
        HWND menu = FindWindowA("#32768", nullptr);
        return menu && IsWindowVisible(menu);
      },
      [&] {
        wintest::PumpFor(100);
        HWND menu = FindWindowA("#32768", nullptr);
        EXPECT_TRUE(wintest::SaveWindowShot(menu, "tolm-rozuda-list-menu"));
        EndMenu();
      });
  script.OnDialog(dlg, [&] {
    dlg->SetBounds(60, 70, 620, 330);
    Command(dlg, dlg->ModifyMenuItem);
  });
  script.OnDialog(JunkEditDlg, [&] {
    wintest::PumpFor(100);
    EXPECT_TRUE(wintest::SaveWindowShot(JunkEditDlg->Handle(), "tolm-rozuda-selection"));
    Click(JunkEditDlg->CancelBtn);
  });
  script.OnDialog(dlg, [&] { Command(dlg, dlg->FileDoneMenuItem); });
  ChooseMenu(MainForm->RozuDaSettingsMenuItem);
  EXPECT_TRUE(script.Done());
  EndProgram();
  StartProgram();
  Script again;
  RECT got{};
  again.OnDialog(RozuDaDlg, [&] {
    GetWindowRect(RozuDaDlg->Handle(), &got);
    Click(RozuDaDlg->OKBtn);
  });
  ChooseMenu(MainForm->RozuDaSettingsMenuItem);
  EXPECT_EQ(got.left, 60);
  EXPECT_EQ(got.top, 70);
  EXPECT_EQ(got.right - got.left, 620);
  EXPECT_EQ(got.bottom - got.top, 330);
}

// The dialog's Item menu (Alt+I) and the list's context menu (the
// context-menu key on the list), as the user opens them: New, Modify and
// Delete show their images beside their whole captions, at 96 and 120 dpi.
TEST_F(RozuDa, MenuImagesStandBesideWholeCaptions) {
  wintest::AtBothResolutions([](bool large) {
    ASSERT_TRUE(wintest::MakeDirs("C:\\Temp"));
    TJunkList list;
    AddRule(list, "C:\\Temp", "*.tmp");
    list.SaveToFile(TMainForm::JunkFileName());
    StartProgram();
    TRozuDaDlg* dlg = RozuDaDlg;
    const std::string dpi = large ? "-120" : "-96";
    Script script;
    script.OnDialog(dlg, [&] {
      dlg->ListView->SetSelected(0, true);
      dlg->TimerTimer();
      wintest::PumpFor(100);
      struct Open {
        std::function<void()> open;
        vcl::TMenuItem* menu;
        std::string shot;
      };
      const Open opens[] = {
          {[&] {
             SetForegroundWindow(dlg->Handle());
             wintest::PressKey('I', {VK_MENU});
           },
           dlg->Item1, "tolm-rozuda-item-menu" + dpi},
          {[&] {
             SetForegroundWindow(dlg->Handle());
             SetFocus(dlg->ListView->Handle());
             wintest::PressKey(VK_APPS);
           },
           dlg->ListPopup->Items(), "tolm-rozuda-list-popup" + dpi},
      };
      for (const Open& o : opens) {
        SCOPED_TRACE(o.shot);
        int seen = -1;
        EXPECT_TRUE(wintest::WhileMenuOpen(o.open, o.menu->Handle(), [&](HWND w) {
          seen = ExpectMenuEntriesLookRight(w, o.menu, dlg->ItemImages);
          EXPECT_TRUE(wintest::SaveWindowShot(w, o.shot, false));
        }));
        EXPECT_EQ(seen, 3);
      }
      Command(dlg, dlg->FileDoneMenuItem);
    });
    ChooseMenu(MainForm->RozuDaSettingsMenuItem);
    EXPECT_TRUE(script.Done());
    EndProgram();
  });
}

TEST_F(RozuDa, DialogTextsControlsAndDefaultsAreThoseOfTheForms) {
  StartProgram();
  TRozuDaDlg* dlg = RozuDaDlg;
  TJunkEditDlg* ed = JunkEditDlg;
  EXPECT_EQ(dlg->Caption(), "Rozu-Da Settings");
  EXPECT_EQ(dlg->Width(), 500);
  EXPECT_EQ(dlg->Height(), 399);
  EXPECT_TRUE(GetWindowLongA(dlg->Handle(), GWL_STYLE) & WS_MAXIMIZEBOX);
  EXPECT_FALSE(GetWindowLongA(dlg->Handle(), GWL_STYLE) & WS_MINIMIZEBOX);
  EXPECT_TRUE(GetWindowLongA(dlg->Handle(), GWL_STYLE) & WS_SYSMENU);
  EXPECT_TRUE(GetWindowLongA(dlg->Handle(), GWL_STYLE) & WS_THICKFRAME);
  const Strings columns = {"Files", "Size", "Age", "Attributes"};
  const int widths[] = {210, 70, 70, 70};
  ASSERT_EQ(dlg->ListView->ColumnCount(), 4);
  for (int i = 0; i < 4; ++i) {
    char text[32] = {};
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT;
    col.pszText = text;
    col.cchTextMax = sizeof text;
    SendMessageA(dlg->ListView->Handle(), LVM_GETCOLUMNA, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(&col));
    EXPECT_EQ(text, columns[static_cast<size_t>(i)]);
    EXPECT_EQ(dlg->ListView->ColumnWidth(i), widths[i]);
  }
  Strings schedules;
  for (int i = 0; i < dlg->Schedule->Count(); ++i) schedules.push_back(dlg->Schedule->Item(i));
  EXPECT_EQ(schedules, (Strings{"Not Scheduled", "Daily", "Weekly", "Every 30 days"}));
  EXPECT_EQ(dlg->Schedule->Width(), 145);
  EXPECT_EQ(dlg->OKBtn->Caption(), "&Done");
  struct Menu {
    vcl::TMenuItem* item;
    const char* caption;
    const char* hint;
  };
  const Menu menus[] = {
      {dlg->File1, "&File", ""},
      {dlg->FileDoneMenuItem, "&Done", "Done"},
      {dlg->Item1, "&Item", ""},
      {dlg->NewMenuItem, "&New...", "Add new item"},
      {dlg->ModifyMenuItem, "&Modify...", "Edit selected item"},
      {dlg->DeleteMenuItem, "&Delete", "Delete selected item"},
      {dlg->Help1, "&Help", ""},
      {dlg->HelpMenuItem, "Rozu-Da Help", "Help"},
  };
  for (const Menu& m : menus) {
    EXPECT_EQ(m.item->Caption(), m.caption);
    EXPECT_EQ(m.item->Hint(), m.hint) << m.caption;
  }
  EXPECT_EQ(dlg->HelpMenuItem->ShortCut(), static_cast<vcl::TShortCut>(VK_F1));
  Strings popup;
  for (int i = 0; i < dlg->ListPopup->Items()->Count(); ++i)
    popup.push_back(dlg->ListPopup->Items()->Items(i)->Caption());
  EXPECT_EQ(popup,
            (Strings{"&New...", "&Modify...", "&Delete", "-", "Rozu-Da Help", "-", "&Done"}));
  EXPECT_EQ(dlg->NewItem->Hint(), "Add new item");
  EXPECT_EQ(dlg->EditItem->Hint(), "Edit selected item");
  EXPECT_EQ(dlg->DeleteItem->Hint(), "Delete selected item");
  EXPECT_EQ(dlg->Timer->Interval(), 500u);
  EXPECT_FALSE(dlg->Timer->Enabled());
  EXPECT_EQ(MainForm->RozuDaSettingsMenuItem->Hint(), "Modify Rozu-Da settings");
  EXPECT_EQ(MainForm->RozuDaApplyNowMenuItem->Hint(), "Apply Rozu-Da now");

  EXPECT_EQ(ed->Caption(), "Rozu-Da Selection");
  EXPECT_EQ(ed->ClientWidth(), 296);
  EXPECT_EQ(ed->ClientHeight(), 412);
  struct Text {
    vcl::TWinControl* c;
    const char* text;
  };
  const Text texts[] = {
      {ed->FolderGroup, "Fo&lder"},
      {ed->FileTypeGroup, "File &Type"},
      {ed->SizeGroup, "Si&ze"},
      {ed->AgeGroup, "&Age"},
      {ed->AttributesGroup, "Attributes"},
      {ed->SystemCB, "Exclude &System Files"},
      {ed->HiddenCB, "Exclude &Hidden Files"},
      {ed->ReadonlyCB, "Exclude &Read Only Files"},
      {ed->OKBtn, "OK"},
      {ed->CancelBtn, "Cancel"},
      {ed->FileTypeEdit, "*.*"},
  };
  for (const Text& t : texts) EXPECT_EQ(t.c->Text(), t.text);
  Strings labels;
  for (vcl::TWinControl* g : {ed->SizeGroup, ed->AgeGroup})
    for (HWND c = GetWindow(g->Handle(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char cls[16] = {};
      GetClassNameA(c, cls, sizeof cls);
      if (!_stricmp(cls, "Static")) labels.push_back(wintest::WindowText(c));
    }
  EXPECT_EQ(labels, (Strings{"(KBytes)", "(Days)"}));
  Strings sizes, ages;
  for (int i = 0; i < 3; ++i)
    sizes.push_back(ed->SizeType->Item(i)), ages.push_back(ed->AgeType->Item(i));
  EXPECT_EQ(sizes, (Strings{"All files", "Files smaller than", "Files larger than or equal to"}));
  EXPECT_EQ(ages, (Strings{"All files", "Files not older than", "Files older than"}));
  // Initial choices: "All files", the value edits off at 10 and 7, the
  // folder the current directory, every exclusion on.
  EXPECT_EQ(ed->SizeType->ItemIndex(), 0);
  EXPECT_EQ(ed->AgeType->ItemIndex(), 0);
  EXPECT_EQ(ed->SizeEdit->IntValue(), 10);
  EXPECT_EQ(ed->AgeEdit->IntValue(), 7);
  EXPECT_FALSE(IsWindowEnabled(ed->AgeEdit->EditHandle()));
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  EXPECT_EQ(ed->DirectoryEdit->Text(), cwd);
  EXPECT_TRUE(ed->SystemCB->Checked() && ed->HiddenCB->Checked() && ed->ReadonlyCB->Checked());
  // The spin edits hold whole numbers within 1 to 100000.
  struct Spin {
    const char* typed;
    int value;
  };
  const Spin spins[] = {{"0", 1}, {"100001", 100000}, {"12.6", 13}, {"42", 42}, {"x", 42}};
  for (const Spin& s : spins) {
    SetWindowTextA(ed->SizeEdit->EditHandle(), s.typed);
    EXPECT_EQ(ed->SizeEdit->IntValue(), s.value) << s.typed;
  }
  TRozuDaem big;
  big.SizeKB = 5000000;
  ed->FillFrom(big);
  EXPECT_EQ(wintest::WindowText(ed->SizeEdit->EditHandle()), "100000");
}
