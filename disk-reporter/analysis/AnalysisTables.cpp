// The breadth-first volume scan into flat tables, and one folder's usage.
#include "disk-reporter/analysis/AnalysisTables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void* DefaultRealloc(void* block, std::size_t bytes) { return std::realloc(block, bytes); }
void DefaultFree(void* block) { std::free(block); }

bool IsDotName(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

}  // namespace

ScanAllocator DefaultScanAllocator() { return ScanAllocator{&DefaultRealloc, &DefaultFree}; }

std::string FolderDisplayName(const char* name, bool keepUpper) {
  std::string s(name);
  if (keepUpper || s.size() < 2) return s;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i] >= 'a' && s[i] <= 'z') return s;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<char>(s[i] + ('a' - 'A'));
  return s;
}

void AnalysisTables::FreeTables() {
  m_alloc.release(m_pFolders);
  m_alloc.release(m_pFiles);
  m_alloc.release(m_pTotals);
  m_pFolders = nullptr;
  m_pFiles = nullptr;
  m_pTotals = nullptr;
  for (char*& chunk : m_apNameChunks) {
    m_alloc.release(chunk);
    chunk = nullptr;
  }
  m_apNameChunks.clear();
  m_nNameChunks = 0;
  m_nFolders = m_nFiles = m_nScanCursor = 0;
  m_nFolderBytes = m_nFileBytes = 0;
  m_nFolderGrowAt = m_nFileGrowAt = 0;
  m_nSkippedFolders = m_nLinkFolders = 0;
  m_pNameLimit = m_pNameWrite = nullptr;
  m_nNameBytes = 0;
}

bool AnalysisTables::GrowFolders() {
  const std::size_t bytes =
      static_cast<std::size_t>(m_nFolderBytes) + kFolderStep * sizeof(AnalysisFolder);
  void* grown = m_alloc.reallocate(m_pFolders, bytes);
  if (!grown) return false;
  m_pFolders = static_cast<AnalysisFolder*>(grown);
  m_nFolderBytes = static_cast<std::int32_t>(bytes);
  m_nFolderGrowAt += kFolderStep;
  return true;
}

bool AnalysisTables::GrowFiles() {
  const std::size_t bytes =
      static_cast<std::size_t>(m_nFileBytes) + kFileStep * sizeof(AnalysisFile);
  void* grown = m_alloc.reallocate(m_pFiles, bytes);
  if (!grown) return false;
  m_pFiles = static_cast<AnalysisFile*>(grown);
  m_nFileBytes = static_cast<std::int32_t>(bytes);
  m_nFileGrowAt += kFileStep;
  return true;
}

bool AnalysisTables::NewNameChunk() {
  m_apNameChunks.reserve(m_apNameChunks.size() + 1);  // may throw only on a vector of pointers
  char* chunk = static_cast<char*>(m_alloc.reallocate(nullptr, kNameChunkBytes));
  if (!chunk) return false;
  m_apNameChunks.push_back(chunk);
  ++m_nNameChunks;
  m_pNameWrite = chunk;
  m_pNameLimit = chunk + kNameChunkLimit;
  return true;
}

void AnalysisTables::AddFolder(const char* name) {
  const char* parent = m_pFolders[m_nScanCursor].szPath;
  const std::size_t base = std::strlen(parent) - 1;  // without the final '*'
  const std::size_t len = std::strlen(name);
  // base + name + "\*" + terminator must fit; a cut pattern could name another folder.
  if (base + len + 3 > AnalysisFolder::kPathSize) {
    ++m_nSkippedFolders;
    return;
  }
  AnalysisFolder& f = m_pFolders[m_nFolders];
  std::memcpy(f.szPath, parent, base);
  std::memcpy(f.szPath + base, name, len);
  std::memcpy(f.szPath + base + len, "\\*", 3);
  f.nChildEnd = 0;
  ++m_nFolders;
}

bool AnalysisTables::AddFile(const ScanEntry& e) {
  std::size_t len = std::strlen(e.name);
  if (len > kMaxNameCopy) len = kMaxNameCopy;
  AnalysisFile& f = m_pFiles[m_nFiles];
  f.pszName = m_pNameWrite;
  std::memcpy(m_pNameWrite, e.name, len);
  m_pNameWrite[len] = 0;
  m_pNameWrite += len + 1;
  m_nNameBytes += len + 1;
  f.nFolder = m_nScanCursor;
  f.nSizeHigh = e.sizeHigh;
  f.nSizeLow = e.sizeLow;
  ++m_nFiles;
  if (m_pNameWrite > m_pNameLimit && !NewNameChunk()) return false;
  return true;
}

ScanOutcome AnalysisTables::Scan(IScanFileSystem& fs, const ScanOptions& opts,
                                 IScanProgress* progress, const char** failedTable) {
  FreeTables();
  const char* failed = nullptr;
  auto outOfMemory = [&](const char* table) {
    failed = table;
    FreeTables();
    if (failedTable) *failedTable = failed;
    return ScanOutcome::kOutOfMemory;
  };
  if (!NewNameChunk()) return outOfMemory("fnames");
  m_nFolderGrowAt = -1;  // the first growth makes it 999, one below the capacity
  m_nFileGrowAt = -1;
  if (!GrowFolders()) return outOfMemory("dirbuf");
  if (!GrowFiles()) return outOfMemory("filebuf");
  m_nFolders = 1;
  m_bKeepUpperNames = opts.keepUpperNames;
  std::snprintf(m_pFolders[0].szPath, AnalysisFolder::kPathSize, "%c:\\*", opts.chLetter);
  m_pFolders[0].nChildEnd = 0;

  double amount = 0;
  unsigned entries = 0;
  ScanOutcome result = ScanOutcome::kOk;
  for (m_nScanCursor = 0; m_nScanCursor < m_nFolders;) {
    ScanEntry e{};
    const ListResult listed = fs.FindFirst(m_pFolders[m_nScanCursor].szPath, &e);
    if (listed == ListResult::kOk) {
      bool more = true;
      while (more) {
        if (e.attributes & kScanAttrDirectory) {
          if (m_nFolders == m_nFolderGrowAt && !GrowFolders()) {
            fs.FindClose();
            return outOfMemory("dirbuf");
          }
          if (!IsDotName(e.name)) {
            if (e.attributes & kScanAttrReparsePoint)
              ++m_nLinkFolders;
            else
              AddFolder(e.name);
          }
          amount += 4096;
        } else {
          if (m_nFiles == m_nFileGrowAt && !GrowFiles()) {
            fs.FindClose();
            return outOfMemory("filebuf");
          }
          if (!AddFile(e)) {
            fs.FindClose();
            return outOfMemory("fnames");
          }
          const double size = static_cast<double>(m_pFiles[m_nFiles - 1].Size());
          amount += size < 4096 ? 4096 : size;
        }
        if (++entries % kProgressEvery == 0 && progress) {
          int percent = 0;
          if (opts.expectedBytes > 0) {
            const double p = amount * 100.0 / opts.expectedBytes;
            percent = p >= 100.0 ? 100 : static_cast<int>(p);
          }
          if (!progress->SetProgress(percent)) {
            fs.FindClose();
            FreeTables();
            return ScanOutcome::kStopped;
          }
        }
        more = fs.FindNext(&e);
      }
      fs.FindClose();
    } else if (listed == ListResult::kOtherError && opts.volumeTotal == 0) {
      result = ScanOutcome::kUnreadable;
      m_nFiles = 0;
      break;
    }
    m_pFolders[m_nScanCursor].nChildEnd = m_nFolders;
    ++m_nScanCursor;
  }
  if (progress) progress->SetProgress(100);
  return result;
}

std::int32_t AnalysisTables::FindFolder(const char* pattern) const {
  for (std::int32_t i = 0; i < m_nFolders; ++i)
    if (std::strcmp(m_pFolders[i].szPath, pattern) == 0) return i;
  return -1;
}

std::size_t AnalysisTables::HeldBytes() const {
  return static_cast<std::size_t>(m_nFolderBytes) + static_cast<std::size_t>(m_nFileBytes) +
         m_apNameChunks.size() * kNameChunkBytes;
}

std::size_t AnalysisTables::NeededBytes() const {
  return static_cast<std::size_t>(m_nFolders) * sizeof(AnalysisFolder) +
         static_cast<std::size_t>(m_nFiles) * sizeof(AnalysisFile) + m_nNameBytes;
}

bool AnalysisTables::ComputeUsage(std::int32_t s, const UsageOptions& opts, FolderUsage* out) {
  *out = FolderUsage{};
  if (!m_pFolders || s < 0 || s >= m_nFolders) return true;
  const char* pattern = m_pFolders[s].szPath;
  out->currentPath.assign(pattern, std::strlen(pattern) - 1);

  m_alloc.release(m_pTotals);
  const std::size_t records = static_cast<std::size_t>(m_nFolders) + 2;
  m_pTotals = static_cast<FolderTotal*>(m_alloc.reallocate(nullptr, records * sizeof(FolderTotal)));
  // Subtree bytes of every folder, and each record's parent, for one bottom-up pass.
  auto* subtree = static_cast<double*>(m_alloc.reallocate(nullptr, records * sizeof(double)));
  auto* parent =
      static_cast<std::int32_t*>(m_alloc.reallocate(nullptr, records * sizeof(std::int32_t)));
  if (!m_pTotals || !subtree || !parent) {
    m_alloc.release(m_pTotals);
    m_alloc.release(subtree);
    m_alloc.release(parent);
    m_pTotals = nullptr;
    return false;
  }
  std::memset(m_pTotals, 0, records * sizeof(FolderTotal));
  for (std::int32_t i = 0; i < m_nFiles; ++i)
    m_pTotals[m_pFiles[i].nFolder].dBytes += static_cast<double>(m_pFiles[i].Size());
  parent[0] = -1;
  for (std::int32_t k = 0; k < m_nFolders; ++k) {
    subtree[k] = m_pTotals[k].dBytes;
    const std::int32_t end = std::min(m_pFolders[k].nChildEnd, m_nFolders);
    for (std::int32_t c = FirstChild(k); c < end; ++c) parent[c] = k;
  }
  for (std::int32_t j = m_nFolders - 1; j > 0; --j) subtree[parent[j]] += subtree[j];

  const std::int32_t first = FirstChild(s);
  const std::int32_t end = std::max(first, std::min(m_pFolders[s].nChildEnd, m_nFolders));
  std::vector<std::int32_t> candidates;
  candidates.reserve(static_cast<std::size_t>(end - first) + 1);
  candidates.push_back(s);
  for (std::int32_t c = first; c < end; ++c) {
    m_pTotals[c].dBytes = subtree[c];
    m_pTotals[c].nState = 1;
    candidates.push_back(c);
  }
  m_alloc.release(subtree);
  m_alloc.release(parent);
  // Largest first; of equal sizes the higher index, so the own files come last.
  const std::size_t take = std::min<std::size_t>(candidates.size(), FolderUsage::kMaxLines);
  auto larger = [this](std::int32_t a, std::int32_t b) {
    if (m_pTotals[a].dBytes != m_pTotals[b].dBytes)
      return m_pTotals[a].dBytes > m_pTotals[b].dBytes;
    return a > b;
  };
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(take),
                    candidates.end(), larger);
  for (std::size_t i = 0; i < take; ++i) {
    const std::int32_t r = candidates[i];
    const double bytes = m_pTotals[r].dBytes;
    m_pTotals[r].nState = 2;
    const int line = out->nSlices;
    out->folders[line] = r;
    if (r == s) {
      out->names[line] = "*.*";
      out->nDotStarLine = line;
    } else {
      const char* p = m_pFolders[r].szPath;
      const std::string name(p + out->currentPath.size(),
                             std::strlen(p) - out->currentPath.size() - 2);  // without "\*"
      out->names[line] = FolderDisplayName(name.c_str(), m_bKeepUpperNames) + '\\';
    }
    out->sizes[line] = AnalysisSizeText(bytes, opts.gbLimit, opts.mbLimit);
    out->adFractions[line] = bytes;
    out->dSliceSum += bytes;
    out->dFolderTotal += bytes;
    ++out->nSlices;
  }
  if (opts.pieFreeSlice) {
    const double free = opts.volumeFree > 0 ? opts.volumeFree : 0;
    out->adFractions[out->nSlices] = free;
    out->dSliceSum += free;
  }
  if (out->dSliceSum > 0)
    for (double& f : out->adFractions) f /= out->dSliceSum;
  // No pie for nothing to share out: an empty folder (its one line of 0
  // bytes, whether or not a free-space slice follows), or nothing at all.
  out->bPieValid = out->dSliceSum > 0 && !(out->nSlices == 1 && out->adFractions[0] == 0);
  out->inFolderText =
      AnalysisSizeText(out->dFolderTotal, opts.gbLimit, opts.mbLimit, "In folder: ");
  return true;
}

std::string AnalysisSizeText(double bytes, double gbLimit, double mbLimit, const char* prefix) {
  char text[96];
  if (bytes > gbLimit)
    std::snprintf(text, sizeof text, "%s%5.2f GB", prefix, bytes / 1073741824.0);
  else if (bytes > mbLimit)
    std::snprintf(text, sizeof text, "%s%5.2f MB", prefix, bytes / 1048576.0);
  else
    std::snprintf(text, sizeof text, "%s%5.2f kB", prefix, bytes / 1024.0);
  return text;
}

std::string FoldersFoundText(std::int32_t nFolders) {
  if (nFolders == 2) return "1 folder found.";
  const std::int32_t shown = nFolders > 0 ? nFolders - 1 : 0;
  return std::to_string(shown) + " folders found.";
}

std::string FilesFoundText(std::int32_t nFiles) {
  if (nFiles == 1) return "1 file found.";
  return std::to_string(nFiles) + " files found.";
}

std::string VolumeTitle(const std::string& label, char letter) {
  return "Volume " + label + " (" + letter + ":\\) - Disk Analysis - Corvanite";
}

std::string UnreadableTitle(char letter) {
  return std::string("Unable to read from volume - (") + letter +
         ":\\) - Disk Analysis - Corvanite";
}
