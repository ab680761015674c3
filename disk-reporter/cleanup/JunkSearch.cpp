/*
 * Decides which files count as junk by testing a file's name, size and folder path against a fixed
 * sequence of rules. FindJunkFiles first marks the folders for which IsMarker is true, then calls
 * MatchingRule for the files of the others. The name tests read the shared buffer m_szScratch, so
 * LowerCaseName must run before them for each new name.
 */
#include "disk-reporter/cleanup/JunkSearch.h"

#include <cstring>
#include <utility>

namespace {

// The position sets the rule number, 5 + index: ".dmp" at 2 is rule 7. MatchingRule also refers to
// ".---" by its index 8, so reordering changes both.
constexpr const char* kJunkExtensions[] = {".tmp", ".old", ".dmp", ".$db", ".db$",
                                           ".sdi", ".fts", ".ftg", ".---", ".$$$"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

CJunkSearch::CJunkSearch(std::string tempText, std::string recentText, bool eager)
    : m_strTemp(std::move(tempText)), m_strRecent(std::move(recentText)), m_bEager(eager) {}

std::string CJunkSearch::JunkSearchText(const std::string& path) {
  if (path.size() <= 3) return {};
  std::string s = path.substr(3);
  for (char& c : s) c = Lower(c);
  return s;
}

void CJunkSearch::LowerFolderPath(const char* pattern, std::string& out) {
  out.assign(pattern ? pattern : "");
  if (!out.empty() && out.back() == '*') out.pop_back();
  for (char& c : out) c = Lower(c);
}

void CJunkSearch::LowerCaseName(const char* name) {
  std::size_t n = 0;
  // A name longer than 999 characters is cut, and the extension tests then see the end of the cut
  // text.
  for (; name[n] && n < kScratchSize - 1; ++n) m_szScratch[n] = Lower(name[n]);
  m_szScratch[n] = '\0';
  m_nScratchLen = n;
}

bool CJunkSearch::IsNamed(const char* lowerName) const {
  return std::strcmp(m_szScratch, lowerName) == 0;
}

// `extension` must be four characters long with its dot, since just the last four are compared.
bool CJunkSearch::HasJunkExtension(const char* extension) const {
  return m_nScratchLen >= 4 && m_szScratch[m_nScratchLen - 4] == '.' &&
         std::strcmp(m_szScratch + m_nScratchLen - 4, extension) == 0;
}

bool CJunkSearch::HasPrefixAndExtension(const char* prefix, const char* extension) const {
  return std::strncmp(m_szScratch, prefix, std::strlen(prefix)) == 0 && HasJunkExtension(extension);
}

bool CJunkSearch::FolderPathContains(std::string_view folderLower, std::string_view text) {
  // find() reports an empty text at position 0 of any string, so without the first test an unknown
  // folder would match every file.
  return !text.empty() && folderLower.find(text) != std::string_view::npos;
}

bool CJunkSearch::IsMarker(const char* name, std::uint32_t sizeHigh, std::uint32_t sizeLow) {
  if (sizeHigh == 0 && sizeLow == 0) return false;  // listed by rule 1 instead
  LowerCaseName(name);
  return IsNamed(kMarkerName);
}

// The first rule that fits wins. An exception only skips its own rule: "msdos.bak" passes rule 4
// but is still listed by rule 16 in a "temporary" folder.
int CJunkSearch::MatchingRule(const char* name, std::uint32_t sizeHigh, std::uint32_t sizeLow,
                              std::string_view folderLower) {
  if (!name || !name[0]) return 0;
  if (sizeHigh == 0 && sizeLow == 0) return 1;
  LowerCaseName(name);
  if (HasPrefixAndExtension("file", ".chk")) return 2;
  if (IsNamed("scandisk.log")) return 3;
  if (HasJunkExtension(".bak") && !IsNamed("msdos.bak") && !IsNamed("suhdlog.bak")) return 4;
  for (std::size_t i = 0; i < std::size(kJunkExtensions); ++i) {
    if (!HasJunkExtension(kJunkExtensions[i])) continue;
    // The marker itself is never listed (its folder is left out anyway).
    if (i == 8 && IsNamed(kMarkerName)) continue;
    return 5 + static_cast<int>(i);
  }
  if (name[0] == '~') return 15;
  if (FolderPathContains(folderLower, "temporary")) return 16;
  if (FolderPathContains(folderLower, m_strTemp)) return 17;
  if (FolderPathContains(folderLower, ".tmp")) return 18;
  if (m_bEager && HasJunkExtension(".gid")) return 19;
  if (m_bEager && FolderPathContains(folderLower, m_strRecent)) return 20;
  return 0;
}
