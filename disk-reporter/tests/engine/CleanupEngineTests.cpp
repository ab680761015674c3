#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "disk-reporter/analysis/AnalysisTables.h"
#include "disk-reporter/cleanup/JunkSearch.h"
#include "disk-reporter/cleanup/ListSizeText.h"
#include "disk-reporter/controls/ReportRows.h"
#include "disk-reporter/volumes/SizeText.h"

// DiskClean's junk rules over tables like the Disk Analysis scan's, the size
// and status texts of its list, and the report list's "..." fitting and sort.
namespace {

// Folder and file tables built by hand, files of one folder together.
struct Tables {
  std::vector<AnalysisFolder> folders;
  std::vector<AnalysisFile> files;
  std::deque<std::string> names;

  int Folder(const std::string& path) {  // "D:\A\" (ending in a backslash)
    AnalysisFolder f = {};
    std::snprintf(f.szPath, sizeof f.szPath, "%s*", path.c_str());
    folders.push_back(f);
    return static_cast<int>(folders.size()) - 1;
  }
  void File(int folder, const std::string& name, std::uint64_t size = 100) {
    names.push_back(name);
    files.push_back({names.back().data(), static_cast<std::uint32_t>(size >> 32),
                     static_cast<std::uint32_t>(size), folder});
  }
  // Full paths of what the search lists, in table order.
  std::vector<std::string> Listed(CJunkSearch& search) {
    std::vector<std::string> out;
    for (int i : search.FindJunkFiles(folders.data(), static_cast<int>(folders.size()),
                                      files.data(), static_cast<int>(files.size()))) {
      std::string p = folders[files[i].nFolder].szPath;
      p.pop_back();
      out.push_back(p + files[i].pszName);
    }
    return out;
  }
};

CJunkSearch Search(const std::string& temp = "C:\\WINDOWS\\TEMP\\",
                   const std::string& recent = "C:\\WINDOWS\\Recent", bool eager = false) {
  return CJunkSearch(CJunkSearch::JunkSearchText(temp), CJunkSearch::JunkSearchText(recent), eager);
}

}  // namespace

TEST(JunkRules, EachNameRuleAndItsNearMisses) {
  struct Case {
    const char* name;
    std::uint64_t size;
    int rule;  // 0: not listed
  };
  const Case cases[] = {
      {"empty.txt", 0, 1},       {"FILE0000.CHK", 5, 2},   {"file.chk", 5, 2},
      {"file0000.txt", 5, 0},    {"fil.chk", 5, 0},         {"SCANDISK.LOG", 5, 3},
      {"scandisk.log.txt", 5, 0}, {"x.bak", 5, 4},          {"MSDOS.BAK", 5, 0},
      {"suhdlog.bak", 5, 0},     {"a.tmp", 5, 5},           {".tmp", 5, 5},
      {"tmp", 5, 0},             {"a.b", 5, 0},             {"A.OLD", 5, 6},
      {"core.dmp", 5, 7},        {"x.$db", 5, 8},           {"x.db$", 5, 9},
      {"x.sdi", 5, 10},          {"x.fts", 5, 11},          {"x.ftg", 5, 12},
      {"x.---", 5, 13},          {"x.$$$", 5, 14},          {"~WRL0001.doc", 5, 15},
      {"a~b.doc", 5, 0},         {"notes.gid", 5, 0},       {"report.tmp.txt", 5, 0},
      {"big.tmp", 5ull << 32, 5}, {"big.txt", 5ull << 32, 0}, {"", 0, 0},
  };
  CJunkSearch search = Search();
  for (const Case& c : cases)
    EXPECT_EQ(search.MatchingRule(c.name, static_cast<std::uint32_t>(c.size >> 32),
                                  static_cast<std::uint32_t>(c.size), "d:\\data\\"),
              c.rule)
        << c.name;
}

TEST(JunkRules, FolderRulesCompareWithoutTheDriveAndOnlyWhenTheirTextIsKnown) {
  struct Case {
    const char* temp;
    const char* recent;
    bool eager;
    const char* folder;
    const char* name;
    int rule;
  };
  const Case cases[] = {
      {"C:\\WINDOWS\\TEMP\\", "", false, "c:\\windows\\temp\\", "a.txt", 17},
      {"C:\\WINDOWS\\TEMP\\", "", false, "d:\\windows\\temp\\sub\\", "b.txt", 17},
      {"C:\\WINDOWS\\TEMP\\", "", false, "c:\\windows\\templates\\", "c.txt", 0},
      {"C:\\WINDOWS\\TEMP\\", "", false, "d:\\my temporary stuff\\", "d.txt", 16},
      {"C:\\WINDOWS\\TEMP\\", "", false, "d:\\setup.tmp\\", "e.txt", 18},
      {"C:\\WINDOWS\\TEMP\\", "", false, "d:\\temporary\\", "MSDOS.BAK", 16},
      // A drive root or an unknown folder as TEMP or Recent lists nothing by it.
      {"C:\\", "", false, "d:\\data\\", "f.txt", 0},
      {"", "", true, "d:\\data\\", "f.txt", 0},
      {"", "D:\\", true, "d:\\data\\", "f.txt", 0},
      {"", "C:\\Users\\Me\\Recent", false, "d:\\users\\me\\recent\\", "g.lnk", 0},
      {"", "C:\\Users\\Me\\Recent", true, "d:\\users\\me\\recent\\", "g.lnk", 20},
      {"", "", false, "d:\\help\\", "x.gid", 0},
      {"", "", true, "d:\\help\\", "X.GID", 19},
  };
  for (const Case& c : cases) {
    CJunkSearch search = Search(c.temp, c.recent, c.eager);
    EXPECT_EQ(search.MatchingRule(c.name, 0, 7, c.folder), c.rule) << c.folder << c.name;
  }
}

TEST(JunkRules, TheMarkerLeavesOutItsWholeFolderInAnyOrderButNotItsSubFolders) {
  Tables t;
  const int root = t.Folder("D:\\");
  const int lx = t.Folder("D:\\LX\\");
  const int sub = t.Folder("D:\\LX\\SUB\\");
  const int zero = t.Folder("D:\\ZERO\\");
  t.File(root, "top.tmp");
  // Before the marker in table order as well as after it: this is a change
  // from a search that only left out what followed the marker.
  t.File(lx, "before.tmp");
  t.File(lx, "--LINUX-.---", 10);
  t.File(lx, "after.bak");
  t.File(lx, "empty.txt", 0);
  t.File(sub, "inner.tmp");
  // A marker of size 0 protects nothing and is listed as an empty file.
  t.File(zero, "--linux-.---", 0);
  t.File(zero, "z.tmp");
  t.File(root, "plain.txt");
  CJunkSearch search = Search();
  EXPECT_EQ(t.Listed(search), (std::vector<std::string>{"D:\\top.tmp", "D:\\LX\\SUB\\inner.tmp",
                                                         "D:\\ZERO\\--linux-.---", "D:\\ZERO\\z.tmp"}));
}

TEST(JunkRules, DeletedFilesAndLongNamesAreHandledSafely) {
  Tables t;
  const int f = t.Folder("D:\\TEMPORARY\\");
  t.File(f, "kept.txt");
  t.File(f, "gone.tmp");
  t.files.back().pszName[0] = '\0';  // blanked by a deletion
  t.File(f, std::string(1500, 'a') + ".tmp");
  CJunkSearch search = Search();
  std::vector<std::string> listed = t.Listed(search);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], "D:\\TEMPORARY\\kept.txt");
  EXPECT_EQ(listed[1].size(), std::string("D:\\TEMPORARY\\").size() + 1504);
}

TEST(ListSizeText, RowsAndStatusLine) {
  struct Case {
    double bytes;
    bool exact;
    const char* row;
  };
  const Case cases[] = {
      {0, false, "    0 B"},           {1023, false, " 1023 B"},
      {1024, false, " 1.00 kB"},       {848576, false, "828.69 kB"},
      {848577, false, " 0.81 MB"},     {873741824, false, "833.27 MB"},
      {873741825, false, " 0.81 GB"},  {1048576, true, "1024.00 kB"},
      {6.0 * 1073741824.0, false, " 6.00 GB"},
  };
  for (const Case& c : cases) {
    const double gb = c.exact ? kExactGbLimit : kGbLimit, mb = c.exact ? kExactMbLimit : kMbLimit;
    EXPECT_EQ(RowSizeText(c.bytes, gb, mb), c.row) << c.bytes;
  }
  EXPECT_EQ(SelectionStatusText(0, 0, kGbLimit, kMbLimit), " 0.00 kB, 0 files selected.");
  EXPECT_EQ(SelectionStatusText(3.0 * 1048576, 2, kGbLimit, kMbLimit), " 3.00 MB, 2 files selected.");
  EXPECT_DOUBLE_EQ(FileBytes(1, 5), 4294967301.0);
}

namespace {

// Six pixels a byte; "..." is 18.
int Width6(std::string_view s) { return static_cast<int>(s.size()) * 6; }

}  // namespace

TEST(ReportRows, EllipsisCutAtTheWidthLimit) {
  using reportrows::EllipsisCut;
  using reportrows::kFits;
  // "abcdef" is 36 px: with margin 4 it fits 40 exactly, not 39.
  EXPECT_EQ(EllipsisCut("abcdef", 40, 4, 18, Width6), kFits);
  EXPECT_EQ(EllipsisCut("", 0, 4, 18, Width6), kFits);
  // 39: keep n with 6n + 4 + 18 <= 39, so 2.
  EXPECT_EQ(EllipsisCut("abcdef", 39, 4, 18, Width6), 2u);
  // Too narrow for anything: the first character stays.
  EXPECT_EQ(EllipsisCut("abcdef", 5, 4, 18, Width6), 1u);
  // Never inside a UTF-8 character: "é" is two bytes.
  const std::string s = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  EXPECT_EQ(EllipsisCut(s, 5, 4, 18, Width6), 2u);
  EXPECT_EQ(EllipsisCut(s, 4 + 18 + 24, 4, 18, Width6), 4u);
}

namespace {

struct Row {
  std::string text;
  int tag;
};
struct VectorRows {
  std::vector<Row> rows;
  int swaps = 0;
  int Count() const { return static_cast<int>(rows.size()); }
  std::string Text(int i) const { return rows[static_cast<size_t>(i)].text; }
  int Compare(int i, const std::string& p) const { return rows[static_cast<size_t>(i)].text.compare(p); }
  bool SameText(int a, int b) const { return rows[static_cast<size_t>(a)].text == rows[static_cast<size_t>(b)].text; }
  void Swap(int a, int b) {
    ++swaps;
    std::swap(rows[static_cast<size_t>(a)], rows[static_cast<size_t>(b)]);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const Row& r : rows) t.push_back(r.text);
    return t;
  }
};

}  // namespace

TEST(ReportRows, SortsByUnsignedBytesBothWaysAndRefusesWhatItCannotSort) {
  VectorRows v;
  for (const char* t : {"b", "\xC3\xA9", "B", "a", "ab", "A"}) v.rows.push_back({t, 0});
  EXPECT_TRUE(reportrows::SortRows(v, 0, 2, true, 0, -1));
  EXPECT_EQ(v.Texts(), (std::vector<std::string>{"A", "B", "a", "ab", "b", "\xC3\xA9"}));
  EXPECT_TRUE(reportrows::SortRows(v, 0, 2, false, 0, -1));
  EXPECT_EQ(v.Texts(), (std::vector<std::string>{"\xC3\xA9", "b", "ab", "a", "B", "A"}));
  // A part of the list only.
  EXPECT_TRUE(reportrows::SortRows(v, 0, 2, true, 1, 3));
  EXPECT_EQ(v.Texts(), (std::vector<std::string>{"\xC3\xA9", "a", "ab", "b", "B", "A"}));
  EXPECT_FALSE(reportrows::SortRows(v, 2, 2, true, 0, -1));  // no such column
  EXPECT_FALSE(reportrows::SortRows(v, 0, 2, true, 3, 3));   // one row
  VectorRows one;
  one.rows.push_back({"x", 0});
  EXPECT_FALSE(reportrows::SortRows(one, 0, 1, true, 0, -1));
}

TEST(ReportRows, EqualTextsNeverMoveAndLargeListsSortWithShallowRecursion) {
  VectorRows same;
  for (int i = 0; i < 1000; ++i) same.rows.push_back({"same", i});
  EXPECT_TRUE(reportrows::SortRows(same, 0, 1, true, 0, -1));
  EXPECT_EQ(same.swaps, 0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(same.rows[static_cast<size_t>(i)].tag, i);

  // Many rows in every starting order: sorted, every row kept.
  std::mt19937 rng(7);
  for (int order = 0; order < 4; ++order) {
    VectorRows v;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
      char buf[16];
      int key = order == 0 ? i : order == 1 ? n - i : order == 2 ? i % 7 : static_cast<int>(rng() % 50000);
      std::snprintf(buf, sizeof buf, "%08d", key);
      v.rows.push_back({buf, i});
    }
    std::vector<std::string> expect = v.Texts();
    std::sort(expect.begin(), expect.end());
    ASSERT_TRUE(reportrows::SortRows(v, 0, 1, true, 0, -1));
    EXPECT_EQ(v.Texts(), expect) << order;
  }
}

TEST(ReportRows, TheOrderWorkedOutInMemoryIsTheInPlaceSortsTiesIncluded) {
  std::mt19937 rng(3);
  for (int n : {0, 1, 2, 7, 1000}) {
    for (bool ascending : {true, false}) {
      VectorRows v;
      std::vector<std::string> texts;
      for (int i = 0; i < n; ++i) {
        const std::string t(1, static_cast<char>('a' + rng() % 4));
        v.rows.push_back({t, i});
        texts.push_back(t);
      }
      const std::vector<std::string> given = texts;
      if (n > 1) reportrows::SortRange(v, ascending, 0, n - 1);
      const std::vector<int> from = reportrows::SortedOrder(texts, ascending);
      ASSERT_EQ(from.size(), static_cast<size_t>(n));
      EXPECT_EQ(texts, v.Texts()) << n;
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(from[static_cast<size_t>(i)], v.rows[static_cast<size_t>(i)].tag) << n << " " << i;
        EXPECT_EQ(given[static_cast<size_t>(from[static_cast<size_t>(i)])], texts[static_cast<size_t>(i)]);
      }
    }
  }
}
