#pragma once
// DiskClean's junk rules over the Disk Analysis tables in memory
// (platform-free). FindJunkFiles visits the file table once, in table order,
// and returns the indices of the files some rule lists:
//    1  size 0 and a name
//    2  "file*.chk"            3  "scandisk.log"
//    4  ".bak", but not "msdos.bak" or "suhdlog.bak"
//  5-14 ".tmp" ".old" ".dmp" ".$db" ".db$" ".sdi" ".fts" ".ftg" ".---" ".$$$"
//   15  a name beginning with "~"
//   16  folder path containing "temporary"
//   17  folder path containing the TEMP folder (from its fourth character on)
//   18  folder path containing ".tmp"
//   19  ".gid"                       } only with the eager search
//   20  folder path containing the Recent folder (from its fourth character on)
// Names and folder paths are compared lower-cased (A-Z only); rule 15 looks at
// the name as stored. A folder holding a non-empty marker file "--linux-.---"
// is left out whole, whichever order its files lie in; its sub-folders are
// searched as usual. A TEMP or Recent search text that is empty (the folder is
// unknown or a drive root) skips its rule. Names blanked by a deletion are
// files that are gone and are never listed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CJunkSearch {
 public:
  static constexpr std::size_t kScratchSize = 1000;
  static constexpr const char* kMarkerName = "--linux-.---";

  // `tempText` and `recentText` come from JunkSearchText.
  CJunkSearch(std::string tempText, std::string recentText, bool eager);

  // The search text of a folder path: lower-cased, from its fourth
  // character on ("C:\WINDOWS\TEMP\" gives "windows\temp\"); empty for a path
  // of three characters or fewer.
  static std::string JunkSearchText(const std::string& path);

  // The rule (1-20) that lists a file of a folder that is not left out, or 0.
  // `folderLower` is its folder's path, lower-cased, ending in a backslash.
  int MatchingRule(const char* name, std::uint32_t sizeHigh, std::uint32_t sizeLow,
                   std::string_view folderLower);

  // The file indices to list, in table order. Folder records need `szPath`
  // (the search pattern ending in "*"); file records `pszName`, `nSizeHigh`,
  // `nSizeLow` and `nFolder`.
  template <class Folder, class File>
  std::vector<int> FindJunkFiles(const Folder* folders, int nFolders, const File* files,
                                 int nFiles);

  // Name tests on the lower-cased name of the last LowerCaseName.
  void LowerCaseName(const char* name);
  bool IsNamed(const char* lowerName) const;
  bool HasPrefixAndExtension(const char* prefix, const char* extension) const;
  bool HasJunkExtension(const char* extension) const;
  bool IsMarker(const char* name, std::uint32_t sizeHigh, std::uint32_t sizeLow);
  static bool FolderPathContains(std::string_view folderLower, std::string_view text);

  // Lower-cases A-Z only; the folder path of a "...\*" pattern (without "*").
  static void LowerFolderPath(const char* pattern, std::string& out);

 private:
  std::string m_strTemp;
  std::string m_strRecent;
  bool m_bEager;
  char m_szScratch[kScratchSize] = {};  // the lower-cased name being tested
  std::size_t m_nScratchLen = 0;
};

template <class Folder, class File>
std::vector<int> CJunkSearch::FindJunkFiles(const Folder* folders, int nFolders, const File* files,
                                            int nFiles) {
  std::vector<int> found;
  if (!folders || !files || nFiles <= 0 || nFolders <= 0) return found;
  // The folders a marker protects, found before any of their files is listed.
  std::vector<std::uint8_t> leftOut(static_cast<std::size_t>(nFolders), 0);
  for (int i = 0; i < nFiles; ++i) {
    const File& f = files[i];
    if (f.nFolder >= 0 && f.nFolder < nFolders && f.pszName &&
        IsMarker(f.pszName, f.nSizeHigh, f.nSizeLow))
      leftOut[static_cast<std::size_t>(f.nFolder)] = 1;
  }
  std::string folder;
  int folderIndex = -1;
  for (int i = 0; i < nFiles; ++i) {
    const File& f = files[i];
    if (f.nFolder < 0 || f.nFolder >= nFolders || !f.pszName || !f.pszName[0]) continue;
    if (leftOut[static_cast<std::size_t>(f.nFolder)]) continue;
    if (f.nFolder != folderIndex) {
      folderIndex = f.nFolder;
      LowerFolderPath(folders[folderIndex].szPath, folder);
    }
    if (MatchingRule(f.pszName, f.nSizeHigh, f.nSizeLow, folder) != 0) found.push_back(i);
  }
  return found;
}
