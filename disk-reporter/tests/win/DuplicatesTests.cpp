#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "disk-reporter/analysis/AnalysisDialog.h"
#include "disk-reporter/cleanup/DeleteSelectedFiles.h"
#include "disk-reporter/cleanup/DuplicatesDialog.h"
#include "disk-reporter/resources/AnalysisResource.h"
#include "disk-reporter/resources/CleanupResource.h"
#include "disk-reporter/resources/DuplicatesResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/tests/win/CleanupTestSupport.h"
#include "disk-reporter/tests/win/FixtureDrives.h"
#include "disk-reporter/tests/win/LargeFontsChild.h"
#include "disk-reporter/tests/win/MainWindowFixture.h"

// The duplicate finder on the prefix's C: and the fixture drives (see
// CMakeLists.txt): A: floppy, D: fixed "DATA", E: CD, F: network, G: floppy.
// The picker, the wait box and the progress boxes are the real ones; the
// catcher plays the user in each of them.
using namespace cleantest;
using reportrows::IsLocked;
using reportrows::IsShaded;

namespace {

const char* const kWarning =
    "Warning! You are about to delete file(s) from your system.\r\nUnstability may occur.\r\n\r\n"
    "Are you sure that you want to do this?";
const char* const kConfirmEach =
    "You have selected multiple files.\r\nWould like you to confirm every delete operation?";
const char* const kBaseWarning =
    "Important: BaseSelect cannot make fully educated\r\nguesses on which files to keep.\r\n"
    "You will have to run through the list manually\r\nto correct the potential wrong selections "
    "mistakes!\r\n\r\nAre you sure to use BaseSelect?";
const char* const kFreeingNotice =
    "Press OK to start freeing memory structures.\r\nThis could take several seconds.";

constexpr std::uint32_t kFinderDrives = 0x7D;  // A: C: D: E: F: G:
// Added by two-volume-drives.sh: S: and T: one folder, M: and N: two tmpfs
// mounts (only when it could mount them).
constexpr std::uint32_t kTwinDrives =
    1u << ('M' - 'A') | 1u << ('N' - 'A') | 1u << ('S' - 'A') | 1u << ('T' - 'A');
constexpr std::uint32_t kFinderCfg = CFG_KEEP_SUBST | CFG_DETECT_CD | CFG_NETWORK_ASKED;

// `n` bytes of a pattern chosen by `seed`; `last` replaces the final byte.
std::string Pattern(std::size_t n, int seed, int last = -1) {
  std::string s(n, '\0');
  unsigned x = 2166136261u ^ static_cast<unsigned>(seed);
  for (char& c : s) {
    x = x * 16777619u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  if (last >= 0 && n) s.back() = static_cast<char>(last);
  return s;
}

bool PutBytes(const std::string& path, const std::string& bytes) {
  const size_t slash = path.rfind('\\');
  if (slash > 2) wintest::MakeDirs(path.substr(0, slash));
  return wintest::WriteTextFile(path, bytes);
}

void BuildVolumes(std::uint32_t drives = kFinderDrives) {
  g_dwDrives = drives;
  g_dwCfgVal1 = kFinderCfg;
  g_VolumeList.BuildVolumeList();
  g_VolumeList.RefreshVolumeSizes();
  g_VolumeList.m_dGbLimit = kGbLimit;
  g_VolumeList.m_dMbLimit = kMbLimit;
}

CReportListView* PickerList(HWND picker) {
  return static_cast<CReportListView*>(
      CWnd::FromHandlePermanent(::GetDlgItem(picker, IDC_DUPES_PICK_LIST)));
}

// The finder opened as the user does: the picker leaves exactly `letters`
// checked and is left with `pickerAnswer`; the progress box whose caption is
// `stopCaption` has Stop! pressed; message boxes take the queued answers.
class Finder : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearDrive('D');
    wintest::RemoveTree("C:\\dupfix");
    BuildVolumes();
    g_dwCfgVal1 = kFinderCfg | CFG_DELETE_DIRECT;
    g_deleteCalls = RealDeleteSystemCalls();
    catcher.answerFor = [this](HWND box, const wintest::MessageBoxCatcher::Box& b) {
      return Answer(box, b);
    };
  }
  void TearDown() override {
    if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
    dlg.reset();
    wintest::RemoveTree("C:\\dupfix");
  }

  int Answer(HWND box, const wintest::MessageBoxCatcher::Box& b) {
    if (::GetDlgItem(box, IDC_MEM_USAGE)) return -1;  // the main window
    if (HWND list = ::GetDlgItem(box, IDC_DUPES_LIST)) {  // the result window itself
      resultRows = ListView_GetItemCount(list);
      return closeResult ? IDOK : -1;
    }
    if (CReportListView* list = PickerList(box)) {
      ++pickers;
      if (onPicker) onPicker(box);
      for (int row = 0; row < list->GetItemCount(); ++row) {
        const char letter = static_cast<char>(list->GetItemData(row));
        if (list->IsChecked(row) != (letters.find(letter) != std::string::npos))
          list->ToggleCheck(row);
      }
      if (pickerAnswer == VK_RETURN) {
        ::PostMessageA(list->m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
        return -1;
      }
      return pickerAnswer;
    }
    if (::GetDlgItem(box, IDC_WAIT_ANIMATION)) {
      ++waitBoxes;
      return -1;
    }
    if (::GetDlgItem(box, IDC_PROGRESS_STOP)) {
      phases.push_back(b.caption);
      return b.caption == stopCaption ? IDC_PROGRESS_STOP : -1;
    }
    messages.push_back(b);
    return 0;
  }

  // Opens the finder; false when it closed itself during its opening.
  bool Open(const std::string& volumes, IScanFileSystem* fs = nullptr, IDupReader* reader = nullptr,
            std::size_t sizeEntryLimit = static_cast<std::size_t>(-1)) {
    letters = volumes;
    messages.clear();
    phases.clear();
    pickers = waitBoxes = 0;
    if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
    dlg = std::make_unique<CDuplicatesDialog>();
    dlg->m_pFileSystem = fs;
    dlg->m_pReader = reader;
    dlg->Search().m_nSizeEntryLimit = sizeEntryLimit;
    EXPECT_TRUE(dlg->Create(IDD_DUPLICATES));
    catcher.Ignore(dlg->m_hWnd);
    wintest::PumpFor(60);
    if (!::IsWindow(dlg->m_hWnd) || !dlg->SearchRan() || dlg->RowCount() == 0) return false;
    dlg->ShowWindow(SW_SHOW);
    wintest::PumpFor(60);
    return true;
  }

  CReportListView& List() { return dlg->List(); }
  std::vector<std::string> Paths() { return Column(List(), 0); }
  std::vector<bool> Checks() {
    std::vector<bool> v;
    for (int i = 0; i < List().GetItemCount(); ++i) v.push_back(List().IsChecked(i));
    return v;
  }
  std::vector<std::string> MessageTexts() {
    std::vector<std::string> t;
    for (const auto& b : messages) t.push_back(b.text);
    return t;
  }
  std::string Status() {
    wintest::PumpFor(120);
    return wintest::DlgItemText(dlg->m_hWnd, IDC_DUPES_STATUS);
  }
  void BaseSelect(int first, int second = 0) {
    messages.clear();
    catcher.QueueAnswer(first);
    if (first == IDYES) catcher.QueueAnswer(second);
    Click(*dlg, IDC_BASE_SELECT);
  }
  void CheckOnly(const std::vector<int>& rows) {
    Click(*dlg, IDC_SELECT_NONE);
    for (int r : rows) List().ToggleCheck(r);
  }
  // The rows' paths in sorted order.
  std::vector<std::string> SortedPaths() {
    auto paths = Paths();
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  // Checks only the row of `path` and presses Delete, answering Yes to the
  // warning; returns the row.
  int DeleteOnly(const std::string& path) {
    const int row = RowOf(List(), path);
    CheckOnly({row});
    messages.clear();
    catcher.QueueAnswer(IDYES);
    Click(*dlg, IDC_DELETE);
    return row;
  }

  wintest::MessageBoxCatcher catcher;
  std::string letters;
  int pickerAnswer = IDOK;
  std::string stopCaption;
  int pickers = 0, waitBoxes = 0;
  std::function<void(HWND)> onPicker;  // runs while the picker is open
  bool closeResult = false;  // a result window run modally is closed with "&Close"
  int resultRows = -1;
  std::vector<std::string> phases;
  std::vector<wintest::MessageBoxCatcher::Box> messages;
  std::unique_ptr<CDuplicatesDialog> dlg;
};

// A drive of one folder held in memory: file i has size sizes[i] and the
// bytes Content(i); opening a file takes `openDelayMs`.
class MemoryDrive : public IScanFileSystem, public IDupReader {
 public:
  std::vector<std::uint32_t> sizes;
  std::vector<int> seeds;  // content pattern of each file
  DWORD openDelayMs = 0;

  ListResult FindFirst(const char* pattern, ScanEntry* first) override {
    if (std::string(pattern) != "D:\\*" || sizes.empty()) return ListResult::kAccessDenied;
    pos_ = 0;
    Fill(first);
    return ListResult::kOk;
  }
  bool FindNext(ScanEntry* next) override {
    if (++pos_ >= sizes.size()) return false;
    Fill(next);
    return true;
  }
  void FindClose() override {}
  bool VolumeInformation(const char*, std::string*, std::string*) override { return true; }

  bool Open(const char* path) override {
    if (openDelayMs) ::Sleep(openDelayMs);
    unsigned i = 0;
    if (std::sscanf(path, "D:\\f%u", &i) != 1 || i >= sizes.size()) return false;
    bytes_ = Pattern(sizes[i], seeds[i]);
    read_ = 0;
    return true;
  }
  long Read(void* buffer, std::size_t n) override {
    n = std::min(n, bytes_.size() - read_);
    std::memcpy(buffer, bytes_.data() + read_, n);
    read_ += n;
    return static_cast<long>(n);
  }
  void Close() override {}

 private:
  void Fill(ScanEntry* e) {
    std::snprintf(name_, sizeof name_, "f%06u", static_cast<unsigned>(pos_));
    e->name = name_;
    e->attributes = 0;
    e->sizeHigh = 0;
    e->sizeLow = sizes[pos_];
  }
  std::size_t pos_ = 0;
  char name_[16] = {};
  std::string bytes_;
  std::size_t read_ = 0;
};

// Control `id` of `dlg` in the dialog's client pixels.
RECT ControlRect(HWND dlg, int id) {
  RECT r = {};
  HWND c = ::GetDlgItem(dlg, id);
  ::GetWindowRect(c, &r);
  ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string Rect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

}  // namespace

TEST(DuplicatesPicker, ListsVolumesOfEachTypeWithTheirChecksAndFlags) {
  BuildVolumes();
  // A RAM disk and a volume without size are left out.
  VolumeEntry ram;
  ram.chLetter = 'R';
  ram.nType = DRIVE_RAMDISK;
  ram.dTotal = 1e9;
  VolumeEntry empty;
  empty.chLetter = 'S';
  empty.nType = DRIVE_FIXED;
  g_VolumeList.m_pEntries.push_back(ram);
  g_VolumeList.m_pEntries.push_back(empty);
  CDuplicatesStartDialog picker;
  ASSERT_TRUE(picker.Create(IDD_DUPLICATES_START));
  picker.ShowWindow(SW_SHOW);
  CReportListView& list = picker.List();
  const struct {
    const char* volume;
    const char* label;
    bool checked;
  } rows[] = {{"A:\\", "     Afloppy", false}, {"C:\\", nullptr, true},
              {"D:\\", "     Data", true},      {"E:\\", "     Disc", false},
              {"F:\\", "     Share", true},     {"G:\\", "     Floppy", false}};
  ASSERT_EQ(list.GetItemCount(), 6);
  EXPECT_EQ(picker.RowCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(list.GetItemText(i, 0).str(), rows[i].volume);
    if (rows[i].label) {
      EXPECT_EQ(list.GetItemText(i, 1).str(), rows[i].label);
    }
    EXPECT_EQ(list.IsChecked(i), rows[i].checked) << rows[i].volume;
    EXPECT_EQ(static_cast<char>(list.GetItemData(i)), rows[i].volume[0]);
  }
  EXPECT_EQ(list.m_nCheckedCount, 3);
  EXPECT_EQ(wintest::WindowText(picker.m_hWnd), "Find Duplicates - Corvanite");
  EXPECT_EQ(wintest::DlgItemText(picker.m_hWnd, IDOK), "&Next");
  EXPECT_EQ(wintest::DlgItemText(picker.m_hWnd, IDC_DUPES_CANCEL), "&Cancel");
  EXPECT_NE(wintest::DlgItemText(picker.m_hWnd, IDC_DUPES_TEXT)
                .find("128-bit MD5 technology to be sure"),
            std::string::npos);
  wintest::SaveWindowShot(picker.m_hWnd, "duplicates-picker");

  // The flags follow the checks on the timer, which looks only at the
  // checked count: C: D: F:; A: checked; D: unchecked; then F: and G:
  // swapped, the count unchanged, are read when the picker closes.
  auto flags = [&] {
    std::string s;
    for (int i = 0; i < DuplicateSearch::kVolumeFlags; ++i)
      if (picker.m_abSelected[i]) s += static_cast<char>('A' + i);
    return s;
  };
  wintest::PumpFor(150);
  EXPECT_EQ(flags(), "CDF");
  list.ToggleCheck(0);
  wintest::PumpFor(150);
  EXPECT_EQ(flags(), "ACDF");
  list.ToggleCheck(2);
  wintest::PumpFor(150);
  EXPECT_EQ(flags(), "ACF");
  list.ToggleCheck(4);
  list.ToggleCheck(5);
  wintest::PumpFor(150);
  EXPECT_EQ(flags(), "ACF");
  EXPECT_EQ(picker.m_bProceed, 1);
  // "&Cancel" clears the proceed flag and closes.
  Click(picker, IDC_DUPES_CANCEL);
  wintest::PumpFor(30);
  EXPECT_EQ(picker.m_bProceed, 0);
  EXPECT_FALSE(::IsWindowVisible(picker.m_hWnd));
  picker.DestroyWindow();
  EXPECT_EQ(flags(), "ACG");
  g_VolumeList.m_pEntries.resize(g_VolumeList.m_pEntries.size() - 2);
}

TEST_F(Finder, CancelOrNothingCheckedClosesWithoutAMessage) {
  ASSERT_TRUE(PutBytes("D:\\a.dat", Pattern(3000, 1)));
  ASSERT_TRUE(PutBytes("D:\\b.dat", Pattern(3000, 1)));
  pickerAnswer = IDC_DUPES_CANCEL;
  EXPECT_FALSE(Open("D"));
  EXPECT_EQ(pickers, 1);
  EXPECT_FALSE(dlg->SearchRan());
  EXPECT_EQ(waitBoxes, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(::IsWindowVisible(dlg->m_hWnd));

  pickerAnswer = IDOK;
  EXPECT_FALSE(Open(""));
  EXPECT_EQ(pickers, 1);
  EXPECT_FALSE(dlg->SearchRan());
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(::IsWindowVisible(dlg->m_hWnd));
}

TEST_F(Finder, TheVolumesCheckedWhenThePickerClosesAtOnceAreSearched) {
  // Checks changed and the picker left before its timer saw them, by
  // "&Next" and by Enter: exactly D: is searched, A: alone gives A: alone.
  ASSERT_TRUE(PutBytes("D:\\a.dat", Pattern(3000, 1)));
  ASSERT_TRUE(PutBytes("D:\\b.dat", Pattern(3000, 1)));
  for (int how : {IDOK, static_cast<int>(VK_RETURN)}) {
    pickerAnswer = how;
    ASSERT_TRUE(Open("D")) << how;
    EXPECT_EQ(Paths(), (std::vector<std::string>{"D:\\a.dat", "D:\\b.dat"})) << how;
    ASSERT_EQ(dlg->Search().m_volumes.size(), 1u);
    EXPECT_EQ(dlg->Search().m_volumes[0]->chLetter, 'D');
  }
  pickerAnswer = IDOK;
  EXPECT_FALSE(Open("A"));
  ASSERT_EQ(dlg->Search().m_volumes.size(), 1u);
  EXPECT_EQ(dlg->Search().m_volumes[0]->chLetter, 'A');
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"No duplicate files found."}));
  EXPECT_EQ(messages[0].icon, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(Finder, SearchesCAndDAndListsEachGroupOfIdenticalFilesInOneShade) {
  const std::string a = Pattern(100003, 7), b = Pattern(50021, 9);
  // Group A: C: first, then D: breadth first.
  ASSERT_TRUE(PutBytes("C:\\dupfix\\alpha.dat", a));
  ASSERT_TRUE(PutBytes("D:\\alpha.dat", a));
  ASSERT_TRUE(PutBytes("D:\\b\\alpha copy.dat", a));
  // Group B; its copy named as a boot file is refused in the root only.
  ASSERT_TRUE(PutBytes("C:\\dupfix\\sub\\two.txt", b));
  ASSERT_TRUE(PutBytes("D:\\pair\\one.txt", b));
  ASSERT_TRUE(PutBytes("D:\\sub\\deeper\\AUTOEXEC.BAT", b));
  ASSERT_TRUE(PutBytes("D:\\AUTOEXEC.BAT", b));
  // Same size as A, other content; empty files; copies the filter refuses.
  ASSERT_TRUE(PutBytes("D:\\other.dat", Pattern(100003, 7, 0x55 ^ static_cast<unsigned char>(a.back()))));
  for (const char* e : {"C:\\dupfix\\empty.txt", "D:\\empty.txt", "D:\\b\\empty.txt"})
    ASSERT_TRUE(PutBytes(e, ""));
  ASSERT_TRUE(PutBytes("D:\\Windows98\\alpha.dat", a));
  ASSERT_TRUE(PutBytes("D:\\alpha.dll", a));
  char windir[MAX_PATH];
  GetWindowsDirectoryA(windir, MAX_PATH);
  const std::string inWindows = std::string(windir) + "\\dupfix-alpha.dat";
  ASSERT_TRUE(PutBytes(inWindows, a));
  // A 4 GiB file (sparse) beside the empty ones: its low size word is 0.
  HANDLE huge = CreateFileA("D:\\huge.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(huge, INVALID_HANDLE_VALUE);
  LARGE_INTEGER at;
  at.QuadPart = 4294967296LL;
  ASSERT_TRUE(SetFilePointerEx(huge, at, nullptr, FILE_BEGIN) && SetEndOfFile(huge));
  CloseHandle(huge);
  // A copy that another program holds open without sharing.
  ASSERT_TRUE(PutBytes("D:\\locked.dat", a));
  HANDLE held = CreateFileA("D:\\locked.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  ASSERT_TRUE(Open("CD"));
  CloseHandle(held);
  EXPECT_EQ(waitBoxes, 1);
  EXPECT_EQ(phases, (std::vector<std::string>{"Filtering out files with different file sizes (1/2)",
                                              "Inspecting files using 128-bit MD5 signatures (2/2)"}));
  EXPECT_TRUE(messages.empty());
  // The fixture's rows, in order; the prefix's own copies outside the
  // Windows folder may form groups of their own.
  const std::vector<std::string> all = Paths();
  std::vector<int> mine;
  for (int i = 0; i < static_cast<int>(all.size()); ++i)
    if (all[i].rfind("C:\\dupfix\\", 0) == 0 || all[i].rfind("D:\\", 0) == 0) mine.push_back(i);
  std::vector<std::string> got;
  for (int i : mine) got.push_back(all[i]);
  EXPECT_EQ(got, (std::vector<std::string>{"C:\\dupfix\\alpha.dat", "D:\\alpha.dat",
                                           "D:\\b\\alpha copy.dat", "C:\\dupfix\\sub\\two.txt",
                                           "D:\\pair\\one.txt", "D:\\sub\\deeper\\AUTOEXEC.BAT"}));
  for (const std::string& p : all) {
    std::string lower = p;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(lower.rfind("c:\\windows", 0), 0u) << p;
  }
  ASSERT_EQ(mine.size(), 6u);
  EXPECT_EQ(mine[2] - mine[0], 2) << "a group's rows follow each other";
  // One shade per group, the next group the other: rows of A share a shade,
  // and every change of group in the whole list flips it.
  const std::vector<DupRow>& rows = dlg->Search().m_rows;
  ASSERT_EQ(rows.size(), all.size());
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    EXPECT_EQ(IsShaded(static_cast<std::uint32_t>(List().GetItemData(i))), rows[i].bShaded);
    if (i > 0) {
      EXPECT_EQ(rows[i].bShaded != rows[i - 1].bShaded, rows[i].nGroup != rows[i - 1].nGroup) << i;
    }
    EXPECT_EQ(static_cast<std::uint32_t>(List().GetItemData(i)) & 0x7FFFFFFFu,
              static_cast<std::uint32_t>(rows[i].file.nFile));
  }
  EXPECT_EQ(rows[mine[0]].nGroup, rows[mine[2]].nGroup);
  EXPECT_NE(rows[mine[2]].nGroup, rows[mine[3]].nGroup);
  EXPECT_EQ(rows[mine[3]].nGroup, rows[mine[5]].nGroup);
  EXPECT_EQ(List().GetItemText(mine[0], 1).str(), "97.66 kB");
  EXPECT_EQ(List().GetItemText(mine[3], 1).str(), "48.85 kB");
  for (int i = 0; i < List().GetItemCount(); ++i) EXPECT_FALSE(List().IsChecked(i));
  EXPECT_EQ(Status(), " 0.00 kB, 0 files selected. Safe mode option (good).");
  List().ToggleCheck(mine[1]);
  List().ToggleCheck(mine[4]);
  EXPECT_EQ(Status(), "146.51 kB, 2 files selected. Safe mode option (good).");
  wintest::SaveWindowShot(dlg->m_hWnd, "duplicates-result");
  // On screen: the rows of one group share a background, the next group's
  // rows have the other one.
  auto background = [&](int row) {
    RECT r;
    List().GetItemRect(row, &r, LVIR_BOUNDS);
    HDC dc = GetDC(List().m_hWnd);
    const COLORREF c = GetPixel(dc, r.right - 100, r.top + 2);
    ReleaseDC(List().m_hWnd, dc);
    return c;
  };
  EXPECT_EQ(background(mine[0]), background(mine[2]));
  EXPECT_EQ(background(mine[3]), background(mine[5]));
  EXPECT_NE(background(mine[0]), background(mine[3]));

  // With the Windows folder allowed the refused copies on D: come in.
  g_dwCfgVal1 |= CFG_DUPES_INCLUDE_WINDOWS;
  ASSERT_TRUE(Open("D"));
  std::vector<std::string> allowed = Paths();
  std::sort(allowed.begin(), allowed.end());
  EXPECT_EQ(allowed, (std::vector<std::string>{"D:\\AUTOEXEC.BAT", "D:\\Windows98\\alpha.dat",
                                               "D:\\alpha.dat", "D:\\alpha.dll",
                                               "D:\\b\\alpha copy.dat", "D:\\locked.dat",
                                               "D:\\pair\\one.txt", "D:\\sub\\deeper\\AUTOEXEC.BAT"}));
  EXPECT_EQ(Status(), " 0.00 kB, 0 files selected. Unsafe mode option (danger).");
  DeleteFileA(inWindows.c_str());
}

// One file reached through two paths is no copy of itself: offering it
// would let Base Select and Delete remove the only copy. Here a hard link on
// one drive, and one folder reached through two drives (S: and T:, as a
// substituted or mapped drive shows it).
TEST_F(Finder, AFileReachedThroughTwoDrivesIsNoCopyOfItself) {
  BuildVolumes(kFinderDrives | kTwinDrives);
  const struct {
    const char* volumes;
    const char* file;
    const char* again;  // the same file through another path
    const char* copy;   // a real copy, met after both
  } cases[] = {
      {"D", "D:\\linked.dat", "D:\\sub\\linked.dat", "D:\\sub\\deeper\\copy.dat"},
      {"ST", "S:\\shared.dat", "T:\\shared.dat", "S:\\sub\\copy.dat"},
  };
  const std::string data = Pattern(7777, 41);
  for (const auto& c : cases) {
    ClearDrive(c.file[0]);
    ASSERT_TRUE(PutBytes(c.file, data));
    if (c.again[0] == c.file[0]) {
      wintest::MakeDirs(std::string(c.again).substr(0, std::string(c.again).rfind('\\')));
      ASSERT_TRUE(CreateHardLinkA(c.again, c.file, nullptr));
    }
    ASSERT_NE(GetFileAttributesA(c.again), INVALID_FILE_ATTRIBUTES) << c.again;
    EXPECT_FALSE(Open(c.volumes)) << c.file;
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"No duplicate files found."})) << c.file;

    // With a real copy beside it, the copy and the file are listed, once each.
    ASSERT_TRUE(PutBytes(c.copy, data));
    ASSERT_TRUE(Open(c.volumes)) << c.file;
    EXPECT_EQ(Paths(), (std::vector<std::string>{c.file, c.copy}));
    ClearDrive(c.file[0]);
  }
}

// Copies on two volumes may have equal file indexes (two tmpfs mounts here;
// cloned volumes on Windows): told apart by their volumes, both are listed.
TEST_F(Finder, CopiesOnTwoVolumesWithEqualFileIndexesAreBothListed) {
  if (GetFileAttributesA("M:\\") == INVALID_FILE_ATTRIBUTES ||
      GetFileAttributesA("N:\\") == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "M: and N: are two tmpfs mounts that two-volume-drives.sh makes as root";
  BuildVolumes(kFinderDrives | kTwinDrives);
  const std::string data = Pattern(5555, 43);
  ASSERT_TRUE(PutBytes("M:\\twin.dat", data));
  ASSERT_TRUE(PutBytes("N:\\twin.dat", data));
  auto info = [](const char* path) {
    BY_HANDLE_FILE_INFORMATION i = {};
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << path;
    EXPECT_TRUE(GetFileInformationByHandle(h, &i)) << path;
    CloseHandle(h);
    return i;
  };
  const BY_HANDLE_FILE_INFORMATION m = info("M:\\twin.dat"), n = info("N:\\twin.dat");
  ASSERT_EQ(m.nFileIndexLow, n.nFileIndexLow) << "the fixture needs equal indexes";
  ASSERT_EQ(m.nFileIndexHigh, n.nFileIndexHigh);
  ASSERT_NE(m.dwVolumeSerialNumber, n.dwVolumeSerialNumber);

  ASSERT_TRUE(Open("MN"));
  EXPECT_EQ(Paths(), (std::vector<std::string>{"M:\\twin.dat", "N:\\twin.dat"}));
  DeleteFileA("M:\\twin.dat");
  DeleteFileA("N:\\twin.dat");
}

// D: is a case-sensitive (Linux) folder: copies in "DUP" and "Dup" (made
// from the host side) are two files, each read, listed and deleted through
// its own path.
TEST_F(Finder, CopiesInFoldersThatDifferOnlyInCaseAreTwoFiles) {
  ASSERT_TRUE(wintest::UnixMakeFolder("D:\\", "DUP"));
  ASSERT_TRUE(wintest::UnixMakeFolder("D:\\", "Dup"));
  const std::string data = Pattern(5555, 9);
  ASSERT_TRUE(PutBytes("D:\\DUP\\same.dat", data));
  ASSERT_TRUE(PutBytes("D:\\Dup\\same.dat", data));
  ASSERT_TRUE(Open("D"));
  auto paths = Paths();
  std::sort(paths.begin(), paths.end());
  ASSERT_EQ(paths, (std::vector<std::string>{"D:\\DUP\\same.dat", "D:\\Dup\\same.dat"}));
  const int upper = RowOf(List(), "D:\\DUP\\same.dat");
  CheckOnly({upper});
  messages.clear();
  catcher.QueueAnswer(IDYES);
  Click(*dlg, IDC_DELETE);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kWarning}));
  EXPECT_FALSE(Exists("D:\\DUP\\same.dat"));
  EXPECT_EQ(wintest::ReadFileBytes("D:\\Dup\\same.dat"), data);
  EXPECT_TRUE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(upper))));
  EXPECT_FALSE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(1 - upper))));
}

// D:\lib. beside D:\lib, made from the Linux side: the plain path rules
// read "D:\lib.\a.bin" as "D:\lib\a.bin". The copy in lib. is listed with its
// own size, found by its own bytes and deleted or recycled itself; lib's
// file of that name, another size and other bytes, stays.
TEST_F(Finder, ACopyInAFolderEndingInADotIsReadAndDeletedItself) {
  const std::string data = Pattern(3000, 21), sibling = Pattern(2000, 22);
  for (const bool direct : {true, false}) {
    SCOPED_TRACE(direct ? "direct" : "Recycle Bin");
    ASSERT_TRUE(wintest::UnixShell("D:\\", "mkdir lib lib. copy"));
    ASSERT_TRUE(PutBytes(HostFolder('D') + "\\lib.\\a.bin", data));
    ASSERT_TRUE(PutBytes("D:\\copy\\a.bin", data));
    ASSERT_TRUE(PutBytes("D:\\lib\\a.bin", sibling));
    g_dwCfgVal1 = kFinderCfg | DeleteMode(direct);
    ASSERT_TRUE(Open("D"));
    ASSERT_EQ(SortedPaths(), (std::vector<std::string>{"D:\\copy\\a.bin", "D:\\lib.\\a.bin"}));
    const auto trashBefore = TrashEntries();
    const int row = DeleteOnly("D:\\lib.\\a.bin");
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kWarning}));
    EXPECT_TRUE(wintest::UnixShell("D:\\", "test ! -e lib./a.bin"));
    EXPECT_EQ(wintest::ReadFileBytes("D:\\lib\\a.bin"), sibling);
    EXPECT_EQ(wintest::ReadFileBytes("D:\\copy\\a.bin"), data);
    EXPECT_EQ(NewTrashPaths(trashBefore, TrashEntries()),
              direct ? std::vector<std::string>{} : std::vector<std::string>{"d:/lib./a.bin"});
    EXPECT_TRUE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(row))));
    EXPECT_FALSE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(1 - row))));
    dlg->DestroyWindow();
    ASSERT_TRUE(wintest::UnixShell("D:\\", "rm -rf lib lib. copy"));
  }
}

// D:\pics holds "photo.jpg", a copy of D:\other\photo.jpg, beside
// "PHOTO.JPG" (another size, never listed). Under Wine a lookup of a name
// that is gone finds its sibling in another case. The listed copy alone is
// recycled or deleted; one removed by another program after the listing, or
// replaced by another file of its name, is gone: nothing is touched and its
// row is locked as for a deleted file.
TEST_F(Finder, ACaseSiblingIsNeverTakenForAListedCopy) {
  const std::string data = Pattern(3000, 31);
  const char* const kReplace =
      "cp other/photo.jpg pics/new && rm pics/photo.jpg && mv pics/new pics/photo.jpg";
  struct Case {
    const char* what;
    bool direct;
    const char* afterListing;  // host commands in D: after the listing
    bool photoRemains;         // D:\pics\photo.jpg exists afterwards
    std::vector<std::string> recycled;
  } cases[] = {
      {"recycled", false, ":", false, {"d:/pics/photo.jpg"}},
      {"deleted", true, ":", false, {}},
      {"gone before the recycle", false, "rm pics/photo.jpg", false, {}},
      {"gone before the delete", true, "rm pics/photo.jpg", false, {}},
      {"replaced before the recycle", false, kReplace, true, {}},
      {"replaced before the delete", true, kReplace, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_dwCfgVal1 = kFinderCfg | DeleteMode(c.direct);
    ASSERT_TRUE(wintest::UnixShell("D:\\", "mkdir pics other"));
    ASSERT_TRUE(PutBytes("D:\\pics\\photo.jpg", data));
    ASSERT_TRUE(PutBytes("D:\\other\\photo.jpg", data));
    ASSERT_TRUE(wintest::UnixShell("D:\\", "head -c 4000 /dev/zero > pics/PHOTO.JPG"));
    ASSERT_TRUE(Open("D"));
    ASSERT_EQ(SortedPaths(),
              (std::vector<std::string>{"D:\\other\\photo.jpg", "D:\\pics\\photo.jpg"}));
    ASSERT_TRUE(wintest::UnixShell("D:\\", c.afterListing));
    const auto trashBefore = TrashEntries();
    const int row = DeleteOnly("D:\\pics\\photo.jpg");
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kWarning}));
    EXPECT_TRUE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(row))));
    EXPECT_FALSE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(1 - row))));
    EXPECT_EQ(List().m_nCheckedCount, 0);
    EXPECT_EQ(NewTrashPaths(trashBefore, TrashEntries()), c.recycled);
    EXPECT_TRUE(wintest::UnixShell("D:\\", "test $(wc -c < pics/PHOTO.JPG) = 4000"));
    EXPECT_TRUE(wintest::UnixShell(
        "D:\\", std::string("test ") + (c.photoRemains ? "" : "! ") + "-e pics/photo.jpg"));
    EXPECT_EQ(wintest::ReadFileBytes("D:\\other\\photo.jpg"), data);
    // A locked row cannot be checked again: a second press does nothing.
    List().ToggleCheck(row);
    messages.clear();
    Click(*dlg, IDC_DELETE);
    EXPECT_TRUE(MessageTexts().empty());
    dlg->DestroyWindow();
    ASSERT_TRUE(wintest::UnixShell("D:\\", "rm -rf pics other"));
  }
}

TEST_F(Finder, BaseSelectAskedTwiceKeepsOneCopyOfEveryGroupBeforeAndAfterADelete) {
  // Two groups of three; the first size is met first (in the root).
  for (const char* p : {"D:\\g1.dat", "D:\\x\\g1.dat", "D:\\x\\y\\g1.dat"})
    ASSERT_TRUE(PutBytes(p, Pattern(3001, 1)));
  for (const char* p : {"D:\\x\\g2.dat", "D:\\x\\y\\g2.dat", "D:\\x\\y\\z\\g2.dat"})
    ASSERT_TRUE(PutBytes(p, Pattern(4001, 2)));
  ASSERT_TRUE(Open("D"));
  const std::vector<std::string> paths = {"D:\\g1.dat",   "D:\\x\\g1.dat",   "D:\\x\\y\\g1.dat",
                                          "D:\\x\\g2.dat", "D:\\x\\y\\g2.dat", "D:\\x\\y\\z\\g2.dat"};
  ASSERT_EQ(Paths(), paths);

  BaseSelect(IDNO);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kBaseWarning}));
  EXPECT_EQ(messages[0].icon, static_cast<UINT>(MB_ICONQUESTION));
  BaseSelect(IDYES, IDNO);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kBaseWarning, "Really sure?"}));
  EXPECT_EQ(messages[1].icon, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(Checks(), std::vector<bool>(6, false));
  BaseSelect(IDYES, IDYES);
  EXPECT_EQ(Checks(), (std::vector<bool>{0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(List().m_nCheckedCount, 4);
  EXPECT_EQ(Status(), "13.68 kB, 4 files selected. Safe mode option (good).");

  // Delete the first two copies of the first group: its rows lock.
  CheckOnly({0, 1});
  messages.clear();
  catcher.QueueAnswer(IDYES);
  Click(*dlg, IDC_DELETE);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kWarning}));
  EXPECT_EQ(messages[0].icon, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_FALSE(Exists(paths[0]));
  EXPECT_FALSE(Exists(paths[1]));
  EXPECT_TRUE(Exists(paths[2]));
  ASSERT_EQ(List().GetItemCount(), 6);
  EXPECT_TRUE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(0))));
  EXPECT_TRUE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(1))));
  // The last copy of the first group stays unchecked, however its locked
  // neighbours' shade bits read.
  BaseSelect(IDYES, IDYES);
  EXPECT_EQ(Checks(), (std::vector<bool>{0, 0, 0, 0, 1, 1}));
  // The first row of the shaded group deleted too: its next copy is kept.
  CheckOnly({3});
  catcher.QueueAnswer(IDYES);
  Click(*dlg, IDC_DELETE);
  EXPECT_FALSE(Exists(paths[3]));
  BaseSelect(IDYES, IDYES);
  EXPECT_EQ(Checks(), (std::vector<bool>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Status(), " 3.91 kB, 1 files selected. Safe mode option (good).");
  // Select All leaves the locked rows unchecked and counts the rest.
  Click(*dlg, IDC_SELECT_ALL);
  EXPECT_EQ(Checks(), (std::vector<bool>{0, 0, 1, 0, 1, 1}));
  EXPECT_EQ(List().m_nCheckedCount, 3);
  Click(*dlg, IDC_SELECT_NONE);
  EXPECT_EQ(List().m_nCheckedCount, 0);
  wintest::SaveWindowShot(dlg->m_hWnd, "duplicates-after-delete");
}

TEST_F(Finder, CheckedCopiesGoToTheRecycleBinOrAreDeletedDirectly) {
  const std::vector<std::string> paths = {"D:\\r\\one.dat", "D:\\r\\s\\two.dat",
                                          "D:\\r\\s\\t\\three.dat", "D:\\r\\s\\t\\u\\four.dat"};
  for (const std::string& p : paths) ASSERT_TRUE(PutBytes(p, Pattern(2222, 5)));
  g_dwCfgVal1 = kFinderCfg;  // the Recycle Bin
  ASSERT_TRUE(Open("D"));
  ASSERT_EQ(Paths(), paths);
  CheckOnly({1, 2});
  catcher.QueueAnswer(IDYES);
  catcher.QueueAnswer(IDNO);
  Click(*dlg, IDC_DELETE);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kWarning, kConfirmEach}));
  for (int row : {1, 2}) {
    EXPECT_FALSE(Exists(paths[row]));
    EXPECT_TRUE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(row))));
  }
  EXPECT_TRUE(Exists(TrashFiles() + "\\two.dat"));
  EXPECT_TRUE(Exists(TrashFiles() + "\\three.dat"));
  // Declined: nothing goes.
  CheckOnly({3});
  messages.clear();
  catcher.QueueAnswer(IDNO);
  Click(*dlg, IDC_DELETE);
  EXPECT_TRUE(Exists(paths[3]));
  EXPECT_FALSE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(3))));

  g_dwCfgVal1 = kFinderCfg | CFG_DELETE_DIRECT;
  messages.clear();
  catcher.QueueAnswer(IDYES);
  Click(*dlg, IDC_DELETE);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kWarning}));
  EXPECT_FALSE(Exists(paths[3]));
  EXPECT_FALSE(Exists(TrashFiles() + "\\four.dat"));
  EXPECT_TRUE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(3))));
  EXPECT_TRUE(Exists(paths[0]));
  EXPECT_FALSE(IsLocked(static_cast<std::uint32_t>(List().GetItemData(0))));
}

TEST_F(Finder, AGroupOfThousandsOfCopiesAndTheNoticeBeforeFreeingALongList) {
  const std::string bytes = Pattern(17, 3);
  for (int i = 0; i < 3000; ++i)
    ASSERT_TRUE(PutBytes("D:\\many\\copy" + std::to_string(i) + ".dat", bytes)) << i;
  ASSERT_TRUE(Open("D"));
  ASSERT_EQ(List().GetItemCount(), 3000);
  const std::uint32_t shade = IsShaded(static_cast<std::uint32_t>(List().GetItemData(0)));
  for (int i = 0; i < 3000; ++i)
    ASSERT_EQ(IsShaded(static_cast<std::uint32_t>(List().GetItemData(i))), shade != 0) << i;
  BaseSelect(IDYES, IDYES);
  EXPECT_EQ(List().m_nCheckedCount, 2999);
  EXPECT_FALSE(List().IsChecked(0));
  // Escape closes a long list without the notice; "&Close" shows it.
  dlg->SendMessage(WM_COMMAND, IDCANCEL);
  wintest::PumpFor(30);
  EXPECT_TRUE(messages.size() == 2);  // only Base Select's questions
  ASSERT_TRUE(Open("D"));
  Click(*dlg, IDOK);
  wintest::PumpFor(30);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kFreeingNotice}));
  EXPECT_EQ(messages[0].icon, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_FALSE(::IsWindowVisible(dlg->m_hWnd));

  // 2001 rows show it, 2000 do not.
  for (int i = 2001; i < 3000; ++i) DeleteFileA(("D:\\many\\copy" + std::to_string(i) + ".dat").c_str());
  ASSERT_TRUE(Open("D"));
  ASSERT_EQ(List().GetItemCount(), 2001);
  Click(*dlg, IDOK);
  wintest::PumpFor(30);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kFreeingNotice}));
  DeleteFileA("D:\\many\\copy2000.dat");
  ASSERT_TRUE(Open("D"));
  ASSERT_EQ(List().GetItemCount(), 2000);
  Click(*dlg, IDOK);
  wintest::PumpFor(30);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(::IsWindowVisible(dlg->m_hWnd));
}

TEST_F(Finder, StopInTheSizePhaseListsNothing) {
  // Many sizes, each once: the size phase runs long enough to be stopped.
  MemoryDrive drive;
  for (std::uint32_t i = 0; i < 150000; ++i) {
    drive.sizes.push_back(i % 149999 + 1);  // the last file repeats the first size
    drive.seeds.push_back(0);
  }
  stopCaption = kDupPhase1Caption;
  EXPECT_FALSE(Open("D", &drive, &drive));
  EXPECT_EQ(phases, (std::vector<std::string>{kDupPhase1Caption}));
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"No duplicate files found."}));
  EXPECT_TRUE(dlg->Search().m_rows.empty());
}

TEST_F(Finder, StopInTheDigestPhaseKeepsTheSizesFinished) {
  // 300 sizes, two identical files each; each open takes a millisecond.
  MemoryDrive drive;
  for (int copy = 0; copy < 2; ++copy)
    for (std::uint32_t i = 0; i < 300; ++i) {
      drive.sizes.push_back(i + 1);
      drive.seeds.push_back(static_cast<int>(i));
    }
  drive.openDelayMs = 1;
  stopCaption = kDupPhase2Caption;
  Open("D", &drive, &drive);
  EXPECT_EQ(phases, (std::vector<std::string>{kDupPhase1Caption, kDupPhase2Caption}));
  const int rows = static_cast<int>(dlg->Search().m_rows.size());
  EXPECT_LT(rows, 600);
  EXPECT_EQ(rows % 20, 0) << "Stop! is seen before every tenth size";
  for (int i = 0; i < rows; ++i) {
    const int size = i / 2 + 1;
    char want[16];
    std::snprintf(want, sizeof want, "D:\\f%06d", (i % 2) * 300 + size - 1);
    EXPECT_EQ(List().GetItemText(i, 0).str(), want);
  }
}

TEST_F(Finder, OpensOnceAtATimeFromTheMainWindowAndFromTheDiskAnalysisWindow) {
  StoreSettings(kFinderDrives, kFinderCfg);
  auto main = OpenMainWindow();
  catcher.Ignore(main->m_hWnd);
  pickerAnswer = IDC_DUPES_CANCEL;
  // "Find duplicates..." (menus and tray menu): the hover tracking pauses
  // while the finder runs, and the command is ignored meanwhile.
  bool paused = false;
  onPicker = [&](HWND) {
    paused = main->HoverPaused();
    main->SendMessage(WM_COMMAND, ID_FIND_DUPLICATES);
  };
  main->SendMessage(WM_COMMAND, ID_FIND_DUPLICATES);
  EXPECT_EQ(pickers, 1);
  EXPECT_TRUE(paused);
  EXPECT_FALSE(main->HoverPaused());
  EXPECT_TRUE(::IsWindowEnabled(main->m_hWnd));
  onPicker = nullptr;
  main->SendMessage(WM_COMMAND, ID_FIND_DUPLICATES);
  EXPECT_EQ(pickers, 2);
  // A whole run: D:'s two copies listed, the window closed, the main window
  // enabled and tracking again.
  ASSERT_TRUE(PutBytes("D:\\a.dat", Pattern(3000, 1)));
  ASSERT_TRUE(PutBytes("D:\\b.dat", Pattern(3000, 1)));
  letters = "D";
  pickerAnswer = IDOK;
  closeResult = true;
  main->SendMessage(WM_COMMAND, ID_FIND_DUPLICATES);
  EXPECT_EQ(pickers, 3);
  EXPECT_EQ(resultRows, 2);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(::IsWindowEnabled(main->m_hWnd));
  EXPECT_FALSE(main->HoverPaused());
  closeResult = false;
  pickerAnswer = IDC_DUPES_CANCEL;
  main->DestroyWindow();

  // "Du&plicates" of the Disk Analysis window: ignored while the finder
  // runs; the next tool rescans first.
  CAnalysisDialog analysis("D:\\");
  ASSERT_TRUE(analysis.Create(CAnalysisDialog::kTemplate));
  catcher.Ignore(analysis.m_hWnd);
  analysis.ShowWindow(SW_SHOW);
  wintest::PumpFor(50);
  const int scans = analysis.Scans();
  pickers = 0;
  onPicker = [&](HWND) { Click(analysis, IDC_DUPLICATES); };
  Click(analysis, IDC_DUPLICATES);
  EXPECT_EQ(pickers, 1);
  EXPECT_TRUE(analysis.ChildRan());
  EXPECT_EQ(analysis.Scans(), scans);
  onPicker = nullptr;
  Click(analysis, IDC_DUPLICATES);
  EXPECT_EQ(pickers, 2);
  EXPECT_EQ(analysis.Scans(), scans + 1);
  analysis.DestroyWindow();
}

// "Find duplicates...": while the volume picker is up the main window takes
// no input, so a click on its own close button leaves it (and the picker) as
// they are; once the finder is done the main window is enabled and active.
TEST_F(Finder, ThePickerKeepsTheMainWindowDisabledUntilTheFinderIsDone) {
  // Top left: the picker, centred on the screen, leaves its caption free.
  StoreSettings(kFinderDrives, kFinderCfg, 0, 0);
  auto main = OpenMainWindow();
  HWND wnd = main->m_hWnd;
  catcher.Ignore(wnd);
  ::SetForegroundWindow(wnd);
  wintest::PumpFor(100);
  pickerAnswer = IDC_DUPES_CANCEL;
  bool enabledUnderPicker = true, mainShown = false, pickerShown = false;
  onPicker = [&](HWND picker) {
    enabledUnderPicker = ::IsWindowEnabled(wnd) != FALSE;
    RECT w;
    ::GetWindowRect(wnd, &w);
    const RECT close = main->CloseButtonRect();
    ::SetCursorPos(w.left + ::GetSystemMetrics(SM_CXDLGFRAME) + (close.left + close.right) / 2,
                   w.top + ::GetSystemMetrics(SM_CYDLGFRAME) + (close.top + close.bottom) / 2);
    wintest::PumpFor(300);  // the pointer rests before it clicks
    for (DWORD flags : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
      INPUT in = {};
      in.type = INPUT_MOUSE;
      in.mi.dwFlags = flags;
      ::SendInput(1, &in, sizeof in);
      wintest::PumpFor(80);
    }
    wintest::PumpFor(150);
    mainShown = ::IsWindowVisible(wnd) != FALSE;
    pickerShown = ::IsWindowVisible(picker) != FALSE;
  };
  main->SendMessage(WM_COMMAND, ID_FIND_DUPLICATES);
  EXPECT_EQ(pickers, 1);
  EXPECT_FALSE(enabledUnderPicker);
  EXPECT_TRUE(mainShown);
  EXPECT_TRUE(pickerShown);
  wintest::PumpFor(50);
  EXPECT_TRUE(::IsWindowVisible(wnd));
  EXPECT_TRUE(::IsWindowEnabled(wnd));
  EXPECT_EQ(::GetActiveWindow(), wnd);
  onPicker = nullptr;
  main->DestroyWindow();
}

TEST_F(Finder, RunningOutOfMemorySaysSoAndClosesTheFinderOnly) {
  ASSERT_TRUE(PutBytes("D:\\a.dat", Pattern(3000, 1)));
  ASSERT_TRUE(PutBytes("D:\\b.dat", Pattern(3000, 1)));
  ASSERT_TRUE(PutBytes("D:\\c.dat", Pattern(3001, 1)));
  EXPECT_FALSE(Open("D", nullptr, nullptr, 1));  // the size table cannot grow past one entry
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Ran out of memory (Duplicates). Aborting!"}));
  EXPECT_EQ(messages[0].icon, 0u);
  EXPECT_TRUE(dlg->Search().m_rows.empty());
  EXPECT_FALSE(::IsWindowVisible(dlg->m_hWnd));
  // The program goes on: the next search works.
  ASSERT_TRUE(Open("D"));
  EXPECT_EQ(Paths(), (std::vector<std::string>{"D:\\a.dat", "D:\\b.dat"}));
}

TEST_F(Finder, LargeFontsPlaceTheButtonsAndColumnsOfBothWindows) {
  if (!IsLargeFontsChild()) {
    RunAsLargeFontsChild("Finder.LargeFontsPlaceTheButtonsAndColumnsOfBothWindows");
    return;
  }
  ASSERT_TRUE(AfxIsLargeFontScreen());
  ASSERT_TRUE(PutBytes("D:\\a.dat", Pattern(3000, 1)));
  ASSERT_TRUE(PutBytes("D:\\b.dat", Pattern(3000, 1)));
  std::string next, cancel;
  int labelWidth = 0;
  onPicker = [&](HWND picker) {
    next = Rect(ControlRect(picker, IDOK));
    cancel = Rect(ControlRect(picker, IDC_DUPES_CANCEL));
    labelWidth = ListView_GetColumnWidth(::GetDlgItem(picker, IDC_DUPES_PICK_LIST), 1);
    wintest::SaveWindowShot(picker, "duplicates-picker-large");
  };
  ASSERT_TRUE(Open("D"));
  EXPECT_EQ(next, "353,333,433,360");
  EXPECT_EQ(cancel, "263,333,343,360");
  EXPECT_EQ(labelWidth, 283);
  const struct {
    int id;
    const char* place;
  } buttons[] = {{IDC_SELECT_ALL, "690,15,790,42"},   {IDC_BASE_SELECT, "690,48,790,75"},
                 {IDC_SELECT_NONE, "690,75,790,112"}, {IDC_DELETE, "690,175,790,233"},
                 {IDOK, "690,385,790,412"}};
  for (const auto& b : buttons) EXPECT_EQ(Rect(ControlRect(dlg->m_hWnd, b.id)), b.place) << b.id;
  EXPECT_EQ(ListView_GetColumnWidth(List().m_hWnd, 0), 550);
  EXPECT_EQ(ListView_GetColumnWidth(List().m_hWnd, 1), 78);
  wintest::SaveWindowShot(dlg->m_hWnd, "duplicates-result-large");
}
