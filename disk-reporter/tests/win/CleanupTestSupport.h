#pragma once
// DiskClean driven in-process on a fixture drive: the drive is scanned with
// the Disk Analysis scan, the window is created modeless over the tables and
// driven with messages; its boxes are answered by a MessageBoxCatcher.
#include <windows.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "disk-reporter/analysis/AnalysisTables.h"
#include "disk-reporter/analysis/Win32ScanFileSystem.h"
#include "disk-reporter/cleanup/DiskCleanDialog.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "disk-reporter/volumes/SizeText.h"
#include "disk-reporter/volumes/VolumeList.h"
#include "platform/win32/testing/WineTest.h"

namespace cleantest {

// The run's Recycle Bin: the trash folder of the test's HOME.
inline std::string TrashFiles() { return wintest::HostFolder("XDG_DATA_HOME") + "\\Trash\\files"; }

// The Recycle Bin's entries: by the name of each entry's info file, the
// path it was recycled from, below the prefix's drive links ("d:/docs/notes":
// the Linux side spells names exactly as the directory does).
inline std::map<std::string, std::string> TrashEntries() {
  std::map<std::string, std::string> entries;
  const std::string info = wintest::HostFolder("XDG_DATA_HOME") + "\\Trash\\info\\";
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((info + "*.trashinfo").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::string text = wintest::ReadFileBytes(info + fd.cFileName);
    const std::size_t path = text.find("\nPath=");
    const std::size_t from = text.find("/dosdevices/", path);
    if (path == std::string::npos || from == std::string::npos) continue;
    const std::size_t start = from + std::strlen("/dosdevices/");
    entries[fd.cFileName] = text.substr(start, text.find('\n', start) - start);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return entries;
}

// The paths of the entries of `now` that `before` did not hold.
inline std::vector<std::string> NewTrashPaths(const std::map<std::string, std::string>& before,
                                              const std::map<std::string, std::string>& now) {
  std::vector<std::string> added;
  for (const auto& [name, path] : now)
    if (!before.count(name)) added.push_back(path);
  return added;
}

// The option bit of a delete run: direct, or to the Recycle Bin.
inline std::uint32_t DeleteMode(bool direct) {
  return direct ? static_cast<std::uint32_t>(CFG_DELETE_DIRECT) : 0;
}

inline bool Exists(const std::string& p) {
  return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Empties drive `letter` (its label file stays).
inline void ClearDrive(char letter) {
  const std::string root = std::string(1, letter) + ":\\";
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((root + "*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> names;
  do {
    if (std::string(fd.cFileName) != "." && std::string(fd.cFileName) != ".." &&
        std::string(fd.cFileName) != ".windows-label")
      names.push_back(fd.cFileName);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  for (const std::string& n : names) wintest::RemoveTree(root + n);
}

inline bool Put(const std::string& path, std::uint64_t size = 100) {
  const size_t slash = path.rfind('\\');
  if (slash > 2) wintest::MakeDirs(path.substr(0, slash));
  return wintest::WriteFileOfSize(path, size);
}

inline void ScanDrive(AnalysisTables& tables, char letter) {
  Win32ScanFileSystem fs;
  ScanOptions opts;
  opts.chLetter = letter;
  opts.volumeTotal = 1;
  const char* failed = nullptr;
  tables.Scan(fs, opts, nullptr, &failed);
}

// Opens DiskClean over `tables`; the catcher answers the explanation box.
inline std::unique_ptr<CDiskCleanDialog> OpenDiskClean(AnalysisTables& tables,
                                                       wintest::MessageBoxCatcher& catcher,
                                                       const std::string& temp = "C:\\WINDOWS\\TEMP\\",
                                                       const std::string& recent = "",
                                                       std::vector<wintest::MessageBoxCatcher::Box>* shown = nullptr,
                                                       bool closes = false) {
  g_VolumeList.m_dGbLimit = kGbLimit;
  g_VolumeList.m_dMbLimit = kMbLimit;
  auto dlg = std::make_unique<CDiskCleanDialog>(tables, nullptr);
  dlg->m_strTempPath = temp;
  dlg->m_strRecentPath = recent;
  dlg->m_bPathsGiven = true;
  if (!dlg->Create(IDD_DISKCLEAN)) return nullptr;
  catcher.Ignore(dlg->m_hWnd);
  wintest::PumpFor(60);
  // The window activates (hidden) when its explanation box gives the
  // activation back; the catcher takes it for a box and ends it. What the
  // opening showed is kept in *shown, without the window itself.
  std::vector<wintest::MessageBoxCatcher::Box> boxes;
  for (const auto& b : catcher.Boxes())
    if (!(b.caption == "DiskClean - Corvanite" && b.text.empty())) boxes.push_back(b);
  catcher.Clear();
  if (shown) *shown = boxes;
  if (!closes) dlg->ShowWindow(SW_SHOW);
  wintest::PumpFor(60);
  return dlg;
}

inline std::vector<std::string> Column(CListCtrl& list, int col) {
  std::vector<std::string> v;
  for (int i = 0; i < list.GetItemCount(); ++i) v.push_back(list.GetItemText(i, col).str());
  return v;
}

inline int RowOf(CListCtrl& list, const std::string& text) {
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (list.GetItemText(i, 0).str() == text) return i;
  return -1;
}

// A press and release on a point of the list, as the mouse gives them.
inline void ClickAt(HWND list, POINT p, bool dbl = false) {
  const LPARAM at = MAKELPARAM(p.x, p.y);
  // The list may follow a press in a loop of its own until the release.
  PostMessageA(list, WM_LBUTTONUP, 0, at);
  SendMessageA(list, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
  wintest::PumpMessages();
}

inline POINT RowPoint(CListCtrl& list, int row, int dx = 30) {
  RECT r;
  list.GetItemRect(row, &r, LVIR_LABEL);
  return {r.left + dx, (r.top + r.bottom) / 2};
}

inline void Click(CWnd& dlg, int id) {
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dlg.m_hWnd, id)));
}

}  // namespace cleantest
