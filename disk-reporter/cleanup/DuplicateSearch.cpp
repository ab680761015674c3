#include "disk-reporter/cleanup/DuplicateSearch.h"

#include <cstring>
#include <new>
#include <unordered_map>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#include <winternl.h>

#include "platform/win32/ExactPath.h"
#else
#include <sys/stat.h>
#endif

const char kDupPhase1Caption[] = "Filtering out files with different file sizes (1/2)";
const char kDupPhase2Caption[] = "Inspecting files using 128-bit MD5 signatures (2/2)";

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool StartsWithNoCase(const std::string& s, std::size_t at, const char* prefix, std::size_t n) {
  if (s.size() < at + n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (Lower(s[at + i]) != Lower(prefix[i])) return false;
  return true;
}

bool EqualsNoCase(const std::string& s, std::size_t at, const char* text) {
  const std::size_t n = std::strlen(text);
  return s.size() - at == n && StartsWithNoCase(s, at, text, n);
}

}  // namespace

int DupProgressPercent(std::uint64_t done, std::uint64_t total) {
  return total == 0 ? 0 : static_cast<int>(done * 100 / total);
}

bool StdioDupReader::Open(const char* path) {
  Close();
#ifdef _WIN32
  // The "\\?\" form reaches "f.txt." itself, not its sibling "f.txt".
  m_file = std::fopen(win32::ExtendedPath(path).c_str(), "rb");
#else
  m_file = std::fopen(path, "rb");
#endif
  if (m_file) std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
  return m_file != nullptr;
}

long StdioDupReader::Read(void* buffer, std::size_t bytes) {
  const std::size_t n = std::fread(buffer, 1, bytes, m_file);
  if (n == 0 && std::ferror(m_file)) return -1;
  return static_cast<long>(n);
}

#ifdef _WIN32
namespace {

HANDLE OsHandle(std::FILE* file) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))); }

// The file index alone, from the native call: GetFileInformationByHandle
// also asks for the volume, which under Wine costs about 0.2 ms a file.
using QueryInformationFileFn = NTSTATUS(WINAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
constexpr int kFileInternalInformation = 6;

QueryInformationFileFn QueryInformationFile() {
  static const QueryInformationFileFn fn = [] {
    const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");  // absent on Windows 9x
    return ntdll ? reinterpret_cast<QueryInformationFileFn>(
                       ::GetProcAddress(ntdll, "NtQueryInformationFile"))
                 : nullptr;
  }();
  return fn;
}

}  // namespace
#endif

#ifdef _WIN32
std::uint64_t HandleFileIndex(void* handle) {
  const HANDLE h = static_cast<HANDLE>(handle);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return 0;
  if (const QueryInformationFileFn query = QueryInformationFile()) {
    IO_STATUS_BLOCK io{};
    LARGE_INTEGER index{};
    if (query(h, &io, &index, sizeof index, kFileInternalInformation) >= 0)
      return static_cast<std::uint64_t>(index.QuadPart);
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info)) return 0;
  return (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}
#endif

std::uint64_t StdioDupReader::FileIndex() {
  if (!m_file) return 0;
#ifdef _WIN32
  return HandleFileIndex(OsHandle(m_file));
#else
  struct stat st;
  return ::fstat(fileno(m_file), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
#endif
}

bool StdioDupReader::VolumeSerial(std::uint64_t* serial) {
  if (!m_file) return false;
#ifdef _WIN32
  BY_HANDLE_FILE_INFORMATION info;
  const HANDLE h = OsHandle(m_file);
  if (h == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(h, &info)) return false;
  *serial = info.dwVolumeSerialNumber;
#else
  struct stat st;
  if (::fstat(fileno(m_file), &st) != 0) return false;
  *serial = static_cast<std::uint64_t>(st.st_dev);
#endif
  return true;
}

void StdioDupReader::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

bool IsSystemFilePath(const std::string& path, const std::string& windowsDirLower) {
  if (!windowsDirLower.empty() &&
      StartsWithNoCase(path, 0, windowsDirLower.data(), windowsDirLower.size()))
    return true;
  if (path.size() >= 3) {
    for (const char* boot :
         {"command.com", "dblspace.bin", "drvspace.bin", "autoexec.bat", "config.sys"})
      if (EqualsNoCase(path, 3, boot)) return true;
    if (StartsWithNoCase(path, 3, "WINDOWS", 7)) return true;
  }
  if (path.size() >= 4 && path[path.size() - 4] == '.') {
    for (const char* ext : {".dll", ".sys", ".vxd", ".386", ".drv"})
      if (EqualsNoCase(path, path.size() - 4, ext)) return true;
  }
  return false;
}

bool DuplicateSearch::ScanSelectedVolumes(const bool (&flags)[kVolumeFlags], IScanFileSystem& fs,
                                          bool keepUpperNames, IDupProgress& progress,
                                          const char** failedTable) {
  m_volumes.clear();
  m_rows.clear();
  try {
    for (int i = 0; i < kVolumeFlags; ++i) {
      if (!flags[i]) continue;
      m_volumes.push_back(std::make_unique<DupVolume>(static_cast<char>('A' + i), m_alloc));
    }
  } catch (const std::bad_alloc&) {
    m_volumes.clear();
    if (failedTable) *failedTable = "dirbuf";
    return false;
  }
  const std::size_t n = m_volumes.size();
  for (std::size_t i = 0; i < n; ++i) {
    progress.SetScanProgress(static_cast<int>(i * 100 / n));
    DupVolume& v = *m_volumes[i];
    ScanOptions opts;
    opts.chLetter = v.chLetter;
    opts.keepUpperNames = keepUpperNames;
    opts.volumeTotal = 1;  // a folder that cannot be listed is passed over
    const char* failed = nullptr;
    if (v.tables.Scan(fs, opts, nullptr, &failed) == ScanOutcome::kOutOfMemory) {
      m_volumes.clear();
      if (failedTable) *failedTable = failed;
      return false;
    }
    try {
      v.fileStates.assign(static_cast<std::size_t>(v.tables.m_nFiles), 0);
    } catch (const std::bad_alloc&) {
      m_volumes.clear();
      if (failedTable) *failedTable = "filebuf";
      return false;
    }
  }
  return true;
}

std::string DuplicateSearch::FilePath(const DupFileRef& f) const {
  const AnalysisTables& t = m_volumes[f.nVolume]->tables;
  const AnalysisFile& file = t.m_pFiles[f.nFile];
  const char* pattern = t.m_pFolders[file.nFolder].szPath;
  std::string path(pattern, std::strlen(pattern) - 1);  // without the final '*'
  path.append(file.pszName, strnlen(file.pszName, 511));
  return path;
}

std::uint64_t DuplicateSearch::FileSize(const DupFileRef& f) const {
  return m_volumes[f.nVolume]->tables.m_pFiles[f.nFile].Size();
}

std::int32_t DuplicateSearch::VolumeOfLetter(char letter) const {
  for (std::size_t i = 0; i < m_volumes.size(); ++i)
    if (Lower(m_volumes[i]->chLetter) == Lower(letter)) return static_cast<std::int32_t>(i);
  return -1;
}

bool DuplicateSearch::TakeFile(const DupFileRef& f, const std::string& windowsDirLower,
                               bool includeWindows) {
  std::uint8_t& state = m_volumes[f.nVolume]->fileStates[f.nFile];
  if (state == 1) return false;
  if (m_volumes[f.nVolume]->tables.m_pFiles[f.nFile].pszName[0] == 0) return false;  // deleted
  if (!includeWindows && IsSystemFilePath(FilePath(f), windowsDirLower)) return false;
  state = 1;
  return true;
}

namespace {

// MD5 of the file open in `reader`, read from where it stands to its end;
// false on a read error or when the bytes read differ from `expectedSize`.
bool DigestOpenFile(IDupReader& reader, std::uint64_t expectedSize,
                    std::uint8_t digest[kMd5DigestSize]) {
  Md5Context ctx;
  Md5Init(ctx);
  std::uint8_t block[4096];
  std::uint64_t total = 0;
  bool ok = true;
  for (;;) {
    const long n = reader.Read(block, sizeof block);
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    Md5Update(ctx, block, static_cast<std::size_t>(n));
    total += static_cast<std::uint64_t>(n);
    if (total > expectedSize) {
      ok = false;
      break;
    }
  }
  Md5Final(digest, ctx);
  return ok && total == expectedSize;
}

}  // namespace

bool DuplicateSearch::DigestFile(IDupReader& reader, const char* path, std::uint64_t expectedSize,
                                 std::uint8_t digest[kMd5DigestSize]) {
  if (!reader.Open(path)) return false;
  const bool ok = DigestOpenFile(reader, expectedSize, digest);
  reader.Close();
  return ok;
}

void DuplicateSearch::JoinGroup(DupGroup& group, const DupFileRef& f, IDupReader& reader) {
  // A member met again through another path or drive (a hard link, a
  // substituted or mapped drive) is no copy of itself: deleting either would
  // delete both. It has a member's index on that member's volume; an equal
  // index on another volume is a copy. The volume is asked only then.
  DupFileIdentity id;
  id.nIndex = reader.FileIndex();
  bool indexMet = false;
  for (const DupFileIdentity& known : group.identities)
    indexMet |= id.nIndex != 0 && known.nIndex == id.nIndex;
  if (indexMet)
    id.serialState =
        reader.VolumeSerial(&id.nSerial) ? DupFileIdentity::kKnown : DupFileIdentity::kUnknown;
  reader.Close();
  for (std::size_t m = 0; indexMet && m < group.members.size(); ++m) {
    DupFileIdentity& known = group.identities[m];
    if (known.nIndex != id.nIndex) continue;
    if (known.serialState == DupFileIdentity::kNotAsked) {
      known.serialState = DupFileIdentity::kUnknown;
      if (reader.Open(FilePath(group.members[m]).c_str())) {
        if (reader.VolumeSerial(&known.nSerial)) known.serialState = DupFileIdentity::kKnown;
        reader.Close();
      }
    }
    // Without both volumes known, an equal index counts as the same file.
    if (known.serialState != DupFileIdentity::kKnown || id.serialState != DupFileIdentity::kKnown ||
        known.nSerial == id.nSerial)
      return;
  }
  group.members.push_back(f);
  group.identities.push_back(id);
}

DupOutcome DuplicateSearch::MatchDuplicates(IDupReader& reader, IDupProgress& progress,
                                            const std::string& windowsDirLower,
                                            bool includeWindows) {
  m_rows.clear();
  std::vector<DupSizeEntry> sizes;
  std::vector<DupGroup> groups;
  bool shaded = false;
  std::int32_t groupNumber = 0;
  bool phaseOpen = false;
  auto closePhase = [&] {
    if (phaseOpen) progress.ClosePhase();
    phaseOpen = false;
  };
  try {
    // Phase 1: sizes that occur more than once. A hash index on the full
    // 64-bit size keeps the table in the order the sizes were first met.
    progress.OpenPhase(kDupPhase1Caption);
    phaseOpen = true;
    std::uint64_t total = 0;
    for (const auto& v : m_volumes) total += static_cast<std::uint64_t>(v->tables.m_nFiles);
    std::unordered_map<std::uint64_t, std::size_t> index;
    index.reserve(static_cast<std::size_t>(total / 2));
    std::uint64_t visited = 0;
    for (std::size_t vi = 0; vi < m_volumes.size(); ++vi) {
      const AnalysisTables& t = m_volumes[vi]->tables;
      for (std::int32_t fi = 0; fi < t.m_nFiles; ++fi) {
        ++visited;
        const std::uint64_t size = t.m_pFiles[fi].Size();
        if (size == 0) continue;  // empty files start no entry and join none
        const DupFileRef ref{static_cast<std::int32_t>(vi), fi};
        auto found = index.find(size);
        if (found != index.end()) {
          DupSizeEntry& e = sizes[found->second];
          e.nState = 2;
          e.members.push_back(ref);
          continue;
        }
        if (sizes.size() >= m_nSizeEntryLimit) throw std::bad_alloc();
        index.emplace(size, sizes.size());
        sizes.push_back(DupSizeEntry{size, 1, {ref}});
        if (sizes.size() % 5 == 0) {
          if (progress.SetPhasePos(DupProgressPercent(visited, total))) {
            closePhase();
            return DupOutcome::kStopped;
          }
        }
      }
    }
    progress.SetPhasePos(100);
    closePhase();

    // Phase 2: digests of the files of each repeated size; groups of two or
    // more become rows, one shade per group, alternating.
    progress.OpenPhase(kDupPhase2Caption);
    phaseOpen = true;
    const std::size_t e = sizes.size();
    for (std::size_t i = 0; i < e; ++i) {
      if (i % 10 == 0 && progress.SetPhasePos(DupProgressPercent(i, e))) {
        closePhase();
        return DupOutcome::kStopped;
      }
      DupSizeEntry& entry = sizes[i];
      if (entry.nState != 2) continue;
      groups.clear();
      for (const DupFileRef& f : entry.members) {
        if (!TakeFile(f, windowsDirLower, includeWindows)) continue;
        std::uint8_t digest[kMd5DigestSize];
        if (!reader.Open(FilePath(f).c_str())) continue;
        if (!DigestOpenFile(reader, entry.nSize, digest)) {
          reader.Close();
          continue;
        }
        DupGroup* group = nullptr;
        for (DupGroup& g : groups)
          if (std::memcmp(g.digest, digest, kMd5DigestSize) == 0) {
            group = &g;
            break;
          }
        if (!group) {
          groups.emplace_back();
          group = &groups.back();
          std::memcpy(group->digest, digest, kMd5DigestSize);
        }
        JoinGroup(*group, f, reader);
      }
      for (const DupGroup& g : groups) {
        if (g.members.size() < 2) continue;
        for (std::size_t m = 0; m < g.members.size(); ++m)
          m_rows.push_back(DupRow{g.members[m], groupNumber, shaded, g.identities[m].nIndex});
        shaded = !shaded;
        ++groupNumber;
      }
      std::vector<DupFileRef>().swap(entry.members);
    }
    progress.SetPhasePos(100);
    closePhase();
  } catch (const std::bad_alloc&) {
    reader.Close();
    closePhase();
    m_rows.clear();
    return DupOutcome::kOutOfMemory;
  }
  return DupOutcome::kDone;
}
