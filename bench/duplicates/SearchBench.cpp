// reporter_dup_search [--quick]
// The whole duplicate search (reading the volume's folders, the size phase,
// the digest phase and the grouping) over a fixture tree on D:, against a
// bare loop that reads and digests with the reporter's MD5 exactly the files
// the search must digest: every file whose size another non-empty file
// shares. The tree: 10,000 files of about 1 GB, sizes from 0 to 8 MB, about
// 3,000 copies in groups of 2 to 5, files that share a size and differ
// (1,000 files with --quick). Best of three, in turns, files cached.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "disk-reporter/analysis/Win32ScanFileSystem.h"
#include "disk-reporter/cleanup/DuplicateSearch.h"

namespace {

struct Rng {
  std::uint32_t x;
  std::uint32_t Next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
  std::uint32_t Below(std::uint32_t n) { return Next() % n; }
};

bool WriteBytes(const std::string& path, std::uint64_t size, std::uint32_t seed) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::vector<std::uint32_t> block(1 << 14);
  Rng r{seed | 1};
  for (std::uint64_t done = 0; done < size;) {
    for (std::uint32_t& w : block) w = r.Next();
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, block.size() * 4));
    if (std::fwrite(block.data(), 1, n, f) != n) {
      std::fclose(f);
      return false;
    }
    done += n;
  }
  return std::fclose(f) == 0;
}

struct FixtureFile {
  std::string path;
  std::uint64_t size;
  std::uint32_t seed;  // content; copies share it
};

// The tree, with its files in the order they are written.
std::vector<FixtureFile> PlanTree(int files, int big, int copies) {
  Rng r{20261227};
  std::vector<FixtureFile> plan;
  auto folder = [&](int i) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "D:\\tree\\d%02d\\s%d\\", i % 50, (i / 50) % 3);
    return std::string(buf);
  };
  int n = 0;
  auto add = [&](std::uint64_t size, std::uint32_t seed) {
    char name[24];
    std::snprintf(name, sizeof name, "f%05d.bin", n);
    plan.push_back({folder(n) + name, size, seed});
    ++n;
  };
  // Originals: small files up to 100 KB (their sizes collide now and then),
  // a few large ones up to 8 MB, some empty files.
  const int originals = files - copies;
  for (int i = 0; i < originals; ++i) {
    std::uint64_t size;
    if (i % 200 == 0) size = 0;
    else if (i < big) size = (1u << 20) + r.Below(7u << 20);
    else size = r.Below(100 * 1024);
    add(size, r.Next());
  }
  // Copies in groups of 2 to 5 (one to four copies of an original), and
  // for every fourth group a file of the same size with other content.
  int made = 0;
  for (int g = 0; made < copies; ++g) {
    const FixtureFile src = plan[static_cast<std::size_t>(1 + (g * 7919) % (originals - 1))];
    if (src.size == 0) continue;
    const int extra = 1 + g % 4;
    for (int c = 0; c < extra && made < copies; ++c, ++made) add(src.size, src.seed);
    if (g % 4 == 0 && made < copies) {
      add(src.size, r.Next());
      ++made;
    }
  }
  return plan;
}

class QuietProgress : public IDupProgress {
 public:
  void SetScanProgress(int) override {}
  void OpenPhase(const char*) override {}
  bool SetPhasePos(int) override { return false; }
  void ClosePhase() override {}
};

// The search as the result window runs it, on D:.
double RunSearch(std::size_t* rows, std::size_t* files) {
  const double t0 = bench::Now();
  DuplicateSearch search;
  Win32ScanFileSystem fs;
  StdioDupReader reader;
  QuietProgress progress;
  bool flags[DuplicateSearch::kVolumeFlags] = {};
  flags['D' - 'A'] = true;
  const char* failed = nullptr;
  if (!search.ScanSelectedVolumes(flags, fs, false, progress, &failed)) return -1;
  if (search.MatchDuplicates(reader, progress, "c:\\windows", false) != DupOutcome::kDone) return -1;
  *rows = search.m_rows.size();
  *files = static_cast<std::size_t>(search.m_volumes[0]->tables.m_nFiles);
  return bench::Now() - t0;
}

// The bare loop: the same reads and digests, nothing else.
double RunBare(const std::vector<const FixtureFile*>& digested, std::uint64_t* bytes) {
  const double t0 = bench::Now();
  StdioDupReader reader;
  *bytes = 0;
  for (const FixtureFile* f : digested) {
    std::uint8_t digest[kMd5DigestSize];
    if (!DuplicateSearch::DigestFile(reader, f->path.c_str(), f->size, digest)) return -1;
    *bytes += f->size;
  }
  return bench::Now() - t0;
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  for (int i = 1; i < argc; ++i) quick |= std::strcmp(argv[i], "--quick") == 0;
  const int files = quick ? 1000 : 10000;
  const std::vector<FixtureFile> plan = PlanTree(files, quick ? 4 : 90, quick ? 300 : 3000);
  std::uint64_t total = 0;
  for (const FixtureFile& f : plan) {
    const std::size_t slash = f.path.rfind('\\');
    for (std::size_t p = 3; p < slash; ++p)
      if (f.path[p] == '\\') CreateDirectoryA(f.path.substr(0, p).c_str(), nullptr);
    CreateDirectoryA(f.path.substr(0, slash).c_str(), nullptr);
    if (!WriteBytes(f.path, f.size, f.seed)) {
      std::printf("cannot write %s\n", f.path.c_str());
      return 1;
    }
    total += f.size;
  }
  // What the search must digest, and the rows it must give.
  std::map<std::uint64_t, int> bySize;
  std::map<std::pair<std::uint64_t, std::uint32_t>, int> byContent;
  for (const FixtureFile& f : plan)
    if (f.size) {
      ++bySize[f.size];
      ++byContent[{f.size, f.seed}];
    }
  std::vector<const FixtureFile*> digested;
  std::size_t expectRows = 0;
  for (const FixtureFile& f : plan) {
    if (f.size && bySize[f.size] > 1) digested.push_back(&f);
    if (f.size && byContent[{f.size, f.seed}] > 1) ++expectRows;
  }
  std::uint64_t bytes = 0;
  RunBare(digested, &bytes);  // bring the files into the cache
  double search = 1e30, bare = 1e30;
  std::size_t rows = 0, listed = 0;
  for (int round = 0; round < 3; ++round) {
    const double b = RunBare(digested, &bytes);
    const double s = RunSearch(&rows, &listed);
    if (b < 0 || s < 0) {
      std::printf("a run failed\n");
      return 1;
    }
    bare = std::min(bare, b);
    search = std::min(search, s);
  }
  // The drive's label file is listed too.
  const std::size_t expectListed =
      plan.size() + (GetFileAttributesA("D:\\.windows-label") != INVALID_FILE_ATTRIBUTES ? 1 : 0);
  if (rows != expectRows || listed != expectListed) {
    std::printf("search listed %zu files and %zu rows; expected %zu and %zu\n", listed, rows,
                expectListed, expectRows);
    return 1;
  }
  std::printf("%zu files, %.0f MB%s; %zu digested (%.0f MB), %zu rows\n", plan.size(),
              static_cast<double>(total) / 1e6, quick ? " [quick]" : "", digested.size(),
              static_cast<double>(bytes) / 1e6, rows);
  std::printf("whole search %.3f s, bare read and digest loop %.3f s\n", search, bare);
  std::printf("search / bare loop: %.2f (target at most 1.2 on the full tree)\n", search / bare);
  for (const FixtureFile& f : plan) DeleteFileA(f.path.c_str());
  return 0;
}
