// Rozu-Da rules: the rule file as exact bytes and round trips, damaged
// files (each refused with its text, the list loaded before kept), the due
// test across schedules and month ends, the list texts, the mask matcher,
// and the clean-up walk over a file system in memory (sizes, ages and
// attributes on each side of the limits, short-name look-alikes, links,
// rules that may not run, files the Recycle Bin does not take).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "space-analyser/engine/DateTime.h"
#include "space-analyser/engine/DateTimeText.h"
#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/engine/JunkList.h"
#include "space-analyser/tests/engine/TestTrees.h"

#ifdef _WIN32
#include <windows.h>
#endif

using enginetest::AddRule;
using enginetest::ReadAll;
using enginetest::TempPath;

namespace {

std::string Hex(const std::string& bytes) {
  std::string s;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    s += b;
  }
  if (!s.empty()) s.pop_back();
  return s;
}

std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int c : v) s += static_cast<char>(c);
  return s;
}

std::string Saved(const TJunkList& list) {
  TJunkWriter w;
  list.WriteData(w);
  return w.Bytes();
}

double Date(int y, int m, int d, double fraction = 0) {
  return static_cast<double>(DaysFromCivil(y, m, d)) + fraction;
}

std::vector<std::string> Folders(const TJunkList& list) {
  std::vector<std::string> v;
  for (const TRozuDaem* r = list.First; r; r = r->Next) v.push_back(r->Folder + "|" + r->Mask);
  return v;
}

}  // namespace

TEST(RuleFile, EmptyListAndTenKilobytesAreTheDocumentedBytes) {
  TJunkList list;
  list.LastRun = Date(2000, 1, 1);
  EXPECT_EQ(Hex(Saved(list)), "02 01 00 00 00 00 C0 D5 E1 40 02 00 02 00");
  TJunkWriter w;
  w.WriteFloat(10);
  EXPECT_EQ(Hex(w.Bytes()), "05 00 00 00 00 00 00 00 A0 02 40");
}

TEST(RuleFile, IntegersTakeTheirSmallestFormAndLongStringsTheLongTag) {
  struct Case {
    std::int32_t v;
    const char* hex;
  };
  const Case cases[] = {{0, "02 00"},
                        {-128, "02 80"},
                        {127, "02 7F"},
                        {128, "03 80 00"},
                        {-129, "03 7F FF"},
                        {32767, "03 FF 7F"},
                        {-32768, "03 00 80"},
                        {32768, "04 00 80 00 00"},
                        {-32769, "04 FF 7F FF FF"},
                        {2147483647, "04 FF FF FF 7F"}};
  for (const Case& c : cases) {
    TJunkWriter w;
    w.WriteInteger(c.v);
    EXPECT_EQ(Hex(w.Bytes()), c.hex) << c.v;
    TJunkReader r(w.Bytes());
    EXPECT_EQ(r.ReadInteger(), c.v);
  }
  TJunkWriter w;
  w.WriteString(std::string(255, 'a'));
  w.WriteString(std::string(300, 'b'));
  EXPECT_EQ(Hex(w.Bytes().substr(0, 2)), "06 FF");
  EXPECT_EQ(Hex(w.Bytes().substr(257, 5)), "0C 2C 01 00 00");
  TJunkReader r(w.Bytes());
  EXPECT_EQ(r.ReadString(), std::string(255, 'a'));
  EXPECT_EQ(r.ReadString(), std::string(300, 'b'));
  // Floats: exact for whole numbers, the nearest integer (halves to even)
  // when read; an integer is taken in a float's place.
  for (std::int64_t v : {std::int64_t{0}, std::int64_t{1}, std::int64_t{100000},
                         std::int64_t{1} << 43, std::int64_t{123456789012345}}) {
    TJunkWriter f;
    f.WriteFloat(v);
    TJunkReader fr(f.Bytes());
    EXPECT_EQ(fr.ReadFloat(), v);
  }
  struct Ext {
    const char* name;
    std::string bytes;
    std::int64_t v;
  };
  const Ext ext[] = {
      {"2.5", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0x40}), 2},
      {"3.5", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x00, 0x40}), 4},
      {"0.5", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}), 0},
      {"0.75", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFE, 0x3F}), 1},
      {"int 7", Bytes({2, 7}), 7},
  };
  for (const Ext& e : ext) {
    TJunkReader er(e.bytes);
    EXPECT_EQ(er.ReadFloat(), e.v) << e.name;
  }
}

TEST(RuleFile, EveryFieldOfEveryRuleComesBackInOrder) {
  TJunkList list;
  list.LastRun = Date(2024, 3, 10, 0.75);
  list.Schedule = jsWeekly;
  TRozuDaem* a = AddRule(list, "C:\\Temp", "*.tmp");
  a->SizeMode = smLargerOrEqual;
  a->AgeMode = amOlder;
  a->SizeKB = 8796093022208;  // the largest limit
  a->Days = 2147483647;
  a->ExclSystem = false;
  a->ExclHidden = true;
  a->ExclReadOnly = false;
  TRozuDaem* b = AddRule(list, "D:", std::string(300, 'x'));
  b->SizeMode = smSmaller;
  b->AgeMode = amNotOlder;
  b->SizeKB = 0;
  b->Days = 0;
  b->ExclSystem = true;
  b->ExclHidden = false;
  b->ExclReadOnly = true;
  AddRule(list, "\\\\server\\share\\z\xC5\x82oty", "*.*");

  const std::string path = TempPath("rules-roundtrip.jnk");
  list.SaveToFile(path);
  EXPECT_EQ(ReadAll(path), Saved(list));
  TJunkList back;
  back.LoadFromFile(path);
  EXPECT_EQ(Saved(back), Saved(list));
  EXPECT_EQ(back.LastRun, list.LastRun);
  EXPECT_EQ(back.Schedule, jsWeekly);
  EXPECT_EQ(Folders(back), Folders(list));
  const TRozuDaem* ra = back.First;
  EXPECT_EQ(ra->SizeMode, smLargerOrEqual);
  EXPECT_EQ(ra->AgeMode, amOlder);
  EXPECT_EQ(ra->SizeKB, 8796093022208);
  EXPECT_EQ(ra->Days, 2147483647);
  EXPECT_FALSE(ra->ExclSystem);
  EXPECT_TRUE(ra->ExclHidden);
  EXPECT_FALSE(ra->ExclReadOnly);
  const TRozuDaem* rb = ra->Next;
  EXPECT_EQ(rb->SizeMode, smSmaller);
  EXPECT_EQ(rb->AgeMode, amNotOlder);
  EXPECT_EQ(rb->SizeKB, 0);
  EXPECT_TRUE(rb->ExclSystem);
  EXPECT_FALSE(rb->ExclHidden);
  EXPECT_TRUE(rb->ExclReadOnly);
  std::remove(path.c_str());
}

TEST(RuleFile, ADamagedFileIsRefusedWithItsTextAndTheListKept) {
  // A good rule record after the rule mark: 02 01, "C:\T", "*.*", 0, 0, 10 KB, 0, T T T, 02 00.
  const std::string rule =
      Bytes({2, 1, 6, 4, 'C', ':', '\\', 'T', 6, 3, '*', '.', '*', 2, 0, 2, 0}) +
      Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xA0, 2, 0x40}) + Bytes({2, 0, 9, 9, 9, 2, 0});
  const std::string head = Bytes({2, 1, 0, 0, 0, 0, 0xC0, 0xD5, 0xE1, 0x40, 2, 1});
  auto withRule = [&](std::size_t at, const std::string& value, std::size_t len) {
    std::string r = rule;
    return head + Bytes({2, 2}) + r.replace(at, len, value) + Bytes({2, 0});
  };
  ASSERT_NO_THROW({
    TJunkList ok;
    ok.LoadFromMemory(head + Bytes({2, 2}) + rule + Bytes({2, 0}));
    EXPECT_EQ(Folders(ok), std::vector<std::string>{"C:\\T|*.*"});
  });
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"empty file", "", kJunkReadError},
      {"list mark 3", head + Bytes({2, 3}), kJunkBadFormat},
      {"rule record mark 2", head + Bytes({2, 2, 2, 2}), kJunkBadFormat},
      {"string where an integer is due", Bytes({6, 0}), kJunkInvalidValue},
      {"integer where a string is due", head + Bytes({2, 2, 2, 1, 2, 0}), kJunkInvalidValue},
      {"cut in the header", head.substr(0, 6), kJunkReadError},
      {"cut in the middle of a rule", head + Bytes({2, 2}) + rule.substr(0, 20), kJunkReadError},
      {"no end mark", head + Bytes({2, 2}) + rule, kJunkReadError},
      {"string longer than the file", head + Bytes({2, 2, 2, 1, 0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}),
       kJunkReadError},
      {"NaN size limit", withRule(17, Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}), 11),
       kJunkBadFormat},
      {"infinite size limit", withRule(17, Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}), 11),
       kJunkBadFormat},
      {"size limit 1e4000",
       withRule(17, Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F - 0x0C}), 11), kJunkBadFormat},
      {"size limit beyond exact bytes",
       withRule(17, Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x2B, 0x40}), 11), kJunkBadFormat},
      {"negative size limit", withRule(17, Bytes({2, 0xFF}), 11), kJunkBadFormat},
      {"unnormal size limit", withRule(17, Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x02, 0x40}), 11),
       kJunkBadFormat},
      {"size rule 3", withRule(13, Bytes({2, 3}), 2), kJunkBadFormat},
      {"size rule 258", withRule(13, Bytes({3, 2, 1}), 2), kJunkBadFormat},
      {"age rule -1", withRule(15, Bytes({2, 0xFF}), 2), kJunkBadFormat},
      {"negative days", withRule(28, Bytes({2, 0xFE}), 2), kJunkBadFormat},
      // An exclusion read as off would widen the rule.
      {"exclusion byte 00", withRule(30, Bytes({0}), 1), kJunkInvalidValue},
      {"exclusion byte 01", withRule(31, Bytes({1}), 1), kJunkInvalidValue},
      {"NaN last run", Bytes({2, 1, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F, 2, 0, 2, 0}), kJunkBadFormat},
      {"last run after 9999", Bytes({2, 1, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F - 0x3B, 2, 0, 2, 0}),
       kJunkBadFormat},
      {"second rule damaged", head + Bytes({2, 2}) + rule + Bytes({2, 2, 2, 1, 6, 2, 'D', ':', 6}),
       kJunkReadError},
  };
  for (const Case& c : cases) {
    TJunkList list;
    list.LastRun = Date(2020, 5, 6, 0.5);
    list.Schedule = jsDaily;
    TRozuDaem* kept = AddRule(list, "E:\\Keep", "*.old");
    kept->SizeMode = smSmaller;
    const std::string before = Saved(list);
    try {
      list.LoadFromMemory(c.bytes);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const EEngineError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.name;
      EXPECT_TRUE(IsJunkFormatError(e.what())) << c.name;
    }
    EXPECT_EQ(Saved(list), before) << c.name << ": the list loaded before is kept";
  }
}

TEST(RuleFile, OddButValidFilesLoadAsTheyMean) {
  // The end mark first: an empty list, last run and schedule as they were.
  TJunkList list;
  list.LastRun = 1000.5;
  list.Schedule = jsWeekly;
  AddRule(list, "C:\\x", "*.*");
  list.LoadFromMemory(Bytes({2, 0}));
  EXPECT_EQ(list.First, nullptr);
  EXPECT_EQ(list.LastRun, 1000.5);
  EXPECT_EQ(list.Schedule, jsWeekly);
  // A schedule other than the four known reads as none.
  for (int schedule : {4, 255, -1, 257}) {
    TJunkWriter w;
    w.WriteInteger(1);
    double when = Date(2001, 2, 3);
    w.WriteRaw(&when, 8);
    w.WriteInteger(schedule);
    w.WriteInteger(0);
    list.Schedule = jsDaily;
    list.LoadFromMemory(w.Bytes());
    EXPECT_EQ(list.Schedule, jsNone) << schedule;
    EXPECT_EQ(list.LastRun, when);
  }
  // A rule with two records keeps the second; a size limit may be an integer.
  TJunkWriter w;
  w.WriteInteger(2);
  w.WriteInteger(1);
  w.WriteString("C:\\a");
  w.WriteString("*.a");
  for (int i = 0; i < 2; ++i) w.WriteInteger(0);
  w.WriteFloat(5);
  w.WriteInteger(3);
  for (int i = 0; i < 3; ++i) w.WriteBoolean(true);
  w.WriteInteger(1);
  w.WriteString("C:\\b");
  w.WriteString("*.b");
  w.WriteInteger(1);
  w.WriteInteger(2);
  w.WriteInteger(64);
  w.WriteInteger(9);
  w.WriteRaw("\x09\x08\x08", 3);
  w.WriteInteger(0);
  w.WriteInteger(0);
  list.LoadFromMemory(w.Bytes());
  ASSERT_NE(list.First, nullptr);
  EXPECT_EQ(list.First->Next, nullptr);
  EXPECT_EQ(list.First->Folder, "C:\\b");
  EXPECT_EQ(list.First->SizeKB, 64);
  EXPECT_EQ(list.First->Days, 9);
  EXPECT_EQ(list.First->AgeMode, amOlder);
  EXPECT_TRUE(list.First->ExclSystem);
  EXPECT_FALSE(list.First->ExclHidden);
  EXPECT_FALSE(list.First->ExclReadOnly);
}

TEST(RuleFile, AFailedSaveLeavesTheOldFile) {
  TJunkList list;
  AddRule(list, "C:\\one", "*.1");
  const std::string path = TempPath("rules-kept.jnk");
  list.SaveToFile(path);
  const std::string old = ReadAll(path);
  // A target that cannot be replaced (a folder of that name) and one in a
  // folder that does not exist.
  const std::string folderTarget = TempPath("rules-folder.jnk");
#ifdef _WIN32
  CreateDirectoryA(folderTarget.c_str(), nullptr);
#else
  std::string mk = "mkdir -p '" + folderTarget + "'";
  ASSERT_EQ(std::system(mk.c_str()), 0);
#endif
  AddRule(list, "C:\\two", "*.2");
  for (const std::string& target : {folderTarget, TempPath("no-such-folder/x/rules.jnk")}) {
    try {
      list.SaveToFile(target);
      ADD_FAILURE() << target;
    } catch (const EEngineError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file " + target);
    }
  }
  EXPECT_EQ(ReadAll(path), old);
  try {
    TJunkList missing;
    missing.LoadFromFile(TempPath("no-such-rules.jnk"));
    ADD_FAILURE();
  } catch (const EEngineError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + TempPath("no-such-rules.jnk"));
    EXPECT_FALSE(IsJunkFormatError(e.what()));
  }
  std::remove(path.c_str());
}

TEST(DueTest, EachScheduleAcrossDaysAndMonthEnds) {
  struct Case {
    TJunkSchedule schedule;
    double lastRun, now;
    bool due;
    int dy, dm, dd;
  };
  const Case cases[] = {
      {jsDaily, Date(2024, 3, 9, 0.9993), Date(2024, 3, 10, 0.0), true, 2024, 3,
       10},  // 23:59 yesterday
      {jsDaily, Date(2024, 3, 10, 0.01), Date(2024, 3, 10, 0.99), false, 2024, 3, 11},
      {jsDaily, Date(2024, 2, 29, 0.5), Date(2024, 3, 1, 0.0), true, 2024, 3, 1},
      {jsDaily, Date(2023, 12, 31, 0.5), Date(2023, 12, 31, 0.9), false, 2024, 1, 1},
      {jsWeekly, Date(2024, 3, 4, 0.5), Date(2024, 3, 10, 0.99), false, 2024, 3,
       11},  // six days ago
      {jsWeekly, Date(2024, 3, 3, 0.99), Date(2024, 3, 10, 0.0), true, 2024, 3,
       10},  // seven days ago
      {jsWeekly, Date(2024, 1, 28, 0.5), Date(2024, 2, 4, 0.1), true, 2024, 2, 4},
      {jsEvery30Days, Date(2024, 1, 31, 0.5), Date(2024, 2, 29, 0.9), false, 2024, 3, 1},
      {jsEvery30Days, Date(2024, 1, 31, 0.5), Date(2024, 3, 1, 0.0), true, 2024, 3, 1},
      {jsEvery30Days, Date(2023, 2, 1, 0.5), Date(2023, 3, 3, 0.0), true, 2023, 3, 3},
      {jsEvery30Days, Date(2020, 1, 1), Date(2024, 1, 1), true, 2020, 1, 31},  // declined for years
  };
  for (const Case& c : cases) {
    TJunkList list;
    list.Schedule = c.schedule;
    list.LastRun = c.lastRun;
    std::string text;
    EXPECT_EQ(list.GetNextDue(text, c.now), c.due) << c.schedule << " " << c.lastRun;
    EXPECT_EQ(text, "Next due " + FormatDateTime("ddddd", Date(c.dy, c.dm, c.dd)))
        << c.schedule << " " << c.lastRun;
  }
  // No schedule, or one the program does not know: never due.
  for (int s : {0, 4, 255}) {
    TJunkList list;
    list.Schedule = static_cast<TJunkSchedule>(s);
    list.LastRun = Date(1990, 1, 1);
    std::string text;
    EXPECT_FALSE(list.GetNextDue(text, Date(2024, 1, 1))) << s;
    EXPECT_EQ(text, "Not scheduled") << s;
  }
  // In the user's short date format ("M/d/yyyy" here).
  const std::string userFormat = FormatSettings().ShortDateFormat;
  FormatSettings().ShortDateFormat = "M/d/yyyy";
  TJunkList list;
  list.Schedule = jsDaily;
  list.LastRun = Date(2024, 3, 10, 0.5);
  std::string text;
  list.GetNextDue(text, Date(2024, 3, 10));
  EXPECT_EQ(text, "Next due 3/11/2024");
  FormatSettings().ShortDateFormat = userFormat;
}

TEST(RuleTexts, EachRuleListsItsFolderSizeAgeAndExclusions) {
  FormatSettings().ThousandSeparator = ",";
  TJunkList list;
  TRozuDaem* a = AddRule(list, "C:\\Temp", "*.tmp");  // defaults: Not RSH
  TRozuDaem* b = AddRule(list, "D:", "*.*");
  b->SizeMode = smSmaller;
  b->SizeKB = 1234567;
  b->AgeMode = amOlder;
  b->Days = 30;
  b->ExclReadOnly = b->ExclHidden = false;
  TRozuDaem* c = AddRule(list, "E:\\x", "a?.b");
  c->SizeMode = smLargerOrEqual;
  c->AgeMode = amNotOlder;
  c->Days = 7;
  c->ExclSystem = c->ExclReadOnly = c->ExclHidden = false;
  std::vector<TJunkRowTexts> rows = list.ListTexts(nullptr);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Files, "C:\\Temp\\*.tmp");
  EXPECT_EQ(rows[0].Size, "");
  EXPECT_EQ(rows[0].Age, "");
  EXPECT_EQ(rows[0].Attributes, "Not RSH");
  EXPECT_EQ(rows[0].Rule, a);
  EXPECT_EQ(rows[1].Files, "D:\\*.*");
  EXPECT_EQ(rows[1].Size, "< 1,234,567KB");
  EXPECT_EQ(rows[1].Age, "> 30 days");
  EXPECT_EQ(rows[1].Attributes, "Not S");
  EXPECT_EQ(rows[2].Size, "> 10KB");
  EXPECT_EQ(rows[2].Age, "< 7 days");
  EXPECT_EQ(rows[2].Attributes, "");
  EXPECT_EQ(rows[2].Rule, c);
}

TEST(RuleChain, RemovingTheFirstMiddleOrLastKeepsTheOthersInOrder) {
  for (int victim = 0; victim < 3; ++victim) {
    TJunkList list;
    TRozuDaem* rules[3];
    for (int i = 0; i < 3; ++i) rules[i] = AddRule(list, "C:\\" + std::to_string(i), "*.*");
    list.Remove(rules[victim]);
    std::vector<std::string> want;
    for (int i = 0; i < 3; ++i)
      if (i != victim) want.push_back("C:\\" + std::to_string(i) + "|*.*");
    EXPECT_EQ(Folders(list), want) << victim;
  }
  // A long chain is freed without recursion.
  TJunkList big;
  TRozuDaem* last = nullptr;
  for (int i = 0; i < 200000; ++i) {
    auto* r = new TRozuDaem;
    (last ? last->Next : big.First) = r;
    last = r;
  }
}

TEST(FileMask, LongNamesMatchAsTheFindFunctionsMatchThem) {
  struct Case {
    const char16_t* name;
    const char16_t* mask;
    bool match;
  };
  const Case cases[] = {
      {u"x.htm", u"*.htm", true},
      {u"x.html", u"*.htm", false},
      {u"report.tmpl", u"*.tmp", false},
      {u"REPORT.TMP", u"*.tmp", true},
      {u"a.b.tmp", u"*.tmp", true},
      {u"x.tmp.bak", u"*.tmp", false},
      {u"noext", u"*.*", true},
      {u"a.b", u"*.*", true},
      {u"noext", u"*.", true},
      {u"a.b", u"*.", false},
      {u"ab.txt", u"a?.txt", true},
      {u"a.txt", u"a?.txt", true},
      {u"abc.txt", u"a?.txt", false},
      {u"a..txt", u"a?.txt", false},
      {u"~wrl0001.tmp", u"~*", true},
      {u"x~", u"~*", false},
      {u"file", u"file.*", true},
      {u"file.c", u"file.*", true},
      {u"file.cpp", u"file.?", false},
      {u"file", u"file.?", true},
      {u"anything", u"*", true},
      {u"z\u0142oty.txt", u"Z\u0141OTY.TXT", true},
      {u"zloty.txt", u"z\u0142oty.txt", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match)
        << NarrowPath(c.name) << " / " << NarrowPath(c.mask);
}

namespace {

// A file system in memory: folders with entries, each with an optional
// short name the listing also matches (as the find functions do), and a
// record of what went to the Recycle Bin.
class MemoryFs : public TJunkFileSystem {
 public:
  struct Item {
    TJunkEntry entry;
    std::u16string shortName;
  };
  std::map<std::u16string, std::vector<Item>> folders;
  std::vector<std::string> recycled;
  std::set<std::string> refused;  // paths the Recycle Bin does not take
  std::set<std::string> removed;  // paths another program removed after the listing
  std::vector<std::string> listings;
  std::set<std::u16string> mounts;  // folders other volumes are mounted on

  void AddFolder(const std::u16string& path) { folders[path]; }
  void Add(const std::u16string& folder, const std::u16string& name, std::uint32_t attr = 0,
           std::uint64_t size = 0, std::uint64_t writeTime = 0,
           const std::u16string& shortName = u"") {
    folders[folder].push_back({{name, attr, size, writeTime}, shortName});
    if (attr & 0x10) folders[folder + u"\\" + name];
  }
  bool List(const std::u16string& folder, const std::u16string& pattern,
            std::vector<TJunkEntry>& entries) override {
    listings.push_back(NarrowPath(folder + u"\\" + pattern));
    auto it = folders.find(folder);
    if (it == folders.end()) return false;
    for (const Item& i : it->second)
      if (MatchesFileMask(i.entry.Name, pattern) ||
          (!i.shortName.empty() && MatchesFileMask(i.shortName, pattern)))
        entries.push_back(i.entry);
    return true;
  }
  bool IsFolder(const std::u16string& path) override { return folders.count(path) != 0; }
  std::size_t VolumeRootLength(const std::u16string& path) override {
    std::size_t root = TJunkFileSystem::VolumeRootLength(path);
    for (const std::u16string& m : mounts)
      if (path.rfind(m, 0) == 0 && (path.size() == m.size() || path[m.size()] == u'\\'))
        root = std::max(root, m.size());
    return root;
  }
  TRecycleResult Recycle(const std::u16string& path, std::size_t) override {
    std::string p = NarrowPath(path);
    if (refused.count(p)) return TRecycleResult::Stayed;
    if (removed.count(p)) return TRecycleResult::Gone;
    recycled.push_back(p);
    return TRecycleResult::Recycled;
  }
};

constexpr std::uint64_t kTicksPerDay = 864000000000ULL;
// The UTC file time of noon on the day `daysAgo` days before 2024-03-10.
std::uint64_t DaysAgo(int daysAgo) {
  return static_cast<std::uint64_t>(DaysFromCivil(2024, 3, 10) - daysAgo + 109205) * kTicksPerDay +
         kTicksPerDay / 2;
}
const double kNow = Date(2024, 3, 10, 0.01);  // 00:14 local time

}  // namespace

TEST(CleanUp, ExactlyTheFilesOnTheRightSideOfEachLimitGo) {
  MemoryFs fs;
  fs.AddFolder(u"C:\\j");
  const std::uint64_t fiveGB = 5ULL << 30;
  struct File {
    const char16_t* name;
    std::uint64_t size;
    int age;
    std::uint32_t attr;
  };
  const File files[] = {
      {u"s10239.tmp", 10239, 0, 0}, {u"s10240.tmp", 10240, 0, 0}, {u"s10241.tmp", 10241, 0, 0},
      {u"big.tmp", fiveGB, 0, 0},   {u"a6.tmp", 1, 6, 0},         {u"a7.tmp", 1, 7, 0},
      {u"a8.tmp", 1, 8, 0},         {u"h.tmp", 1, 0, 0x2},        {u"s.tmp", 1, 0, 0x4},
      {u"r.tmp", 1, 0, 0x1},        {u"plain.tmp", 1, 0, 0x20},
  };
  for (const File& f : files) fs.Add(u"C:\\j", f.name, f.attr, f.size, DaysAgo(f.age));

  struct Case {
    const char* name;
    TSizeMode size;
    std::int64_t kb;
    TAgeMode age;
    int days;
    bool excl;
    std::vector<std::string> gone;
  };
  auto in = [](std::initializer_list<const char*> names) {
    std::vector<std::string> v;
    for (const char* n : names) v.push_back(std::string("C:\\j\\") + n);
    return v;
  };
  const Case cases[] = {
      {"larger or equal 10 KB", smLargerOrEqual, 10, amAll, 0, true,
       in({"s10240.tmp", "s10241.tmp", "big.tmp"})},
      {"smaller than 10 KB", smSmaller, 10, amAll, 0, true,
       in({"s10239.tmp", "a6.tmp", "a7.tmp", "a8.tmp", "plain.tmp"})},
      {"over 4 GB counts its high half", smLargerOrEqual, 4 * 1024 * 1024 + 1, amAll, 0, true,
       in({"big.tmp"})},
      {"seven days or older", smAll, 10, amOlder, 7, true, in({"a7.tmp", "a8.tmp"})},
      {"younger than seven days", smSmaller, 1, amNotOlder, 7, true, in({"a6.tmp", "plain.tmp"})},
      {"no exclusions", smSmaller, 1, amAll, 0, false,
       in({"a6.tmp", "a7.tmp", "a8.tmp", "h.tmp", "s.tmp", "r.tmp", "plain.tmp"})},
  };
  for (const Case& c : cases) {
    fs.recycled.clear();
    TJunkList list;
    TRozuDaem* r = AddRule(list, "C:\\j", "*.tmp");
    r->SizeMode = c.size;
    r->SizeKB = c.kb;
    r->AgeMode = c.age;
    r->Days = c.days;
    r->ExclSystem = r->ExclHidden = r->ExclReadOnly = c.excl;
    TJunkReport report = list.RunAll(fs, kNow);
    std::multiset<std::string> got(fs.recycled.begin(), fs.recycled.end());
    std::multiset<std::string> want(c.gone.begin(), c.gone.end());
    EXPECT_EQ(got, want) << c.name;
    EXPECT_EQ(report.RecycledFiles, static_cast<std::int64_t>(c.gone.size())) << c.name;
    EXPECT_EQ(list.LastRun, kNow);
  }
}

TEST(CleanUp, SubfoldersGoFirstLinksAreNotEnteredAndTheLongNameDecides) {
  MemoryFs fs;
  fs.AddFolder(u"D:");
  fs.Add(u"D:", u"top.htm");
  fs.Add(u"D:", u"look.html", 0, 0, 0, u"LOOK~1.HTM");  // the find functions' short name
  fs.Add(u"D:", u"a", 0x10);
  fs.Add(u"D:", u"link", 0x10 | 0x400);  // a junction to somewhere else
  fs.Add(u"D:", u"hidden", 0x10 | 0x2 | 0x4);
  fs.Add(u"D:\\a", u"b", 0x10);
  fs.Add(u"D:\\a", u"a.htm");
  fs.Add(u"D:\\a\\b", u"deep.htm");
  fs.Add(u"D:\\link", u"elsewhere.htm");
  fs.Add(u"D:\\hidden", u"h.htm");
  fs.Add(u"D:", u"x_files", 0x10);  // a folder named like a file's connected folder
  fs.Add(u"D:\\x_files", u"keep.txt");
  TJunkList list;
  AddRule(list, "D:\\", "*.htm");  // a drive root as stored with its backslash still works
  list.RunAll(fs, kNow);
  EXPECT_EQ(fs.recycled, (std::vector<std::string>{"D:\\a\\b\\deep.htm", "D:\\a\\a.htm",
                                                   "D:\\hidden\\h.htm", "D:\\top.htm"}));
  for (const std::string& l : fs.listings) EXPECT_EQ(l.find("D:\\link"), std::string::npos) << l;
}

TEST(CleanUp, RulesThatMayNotRunAreSkippedAndReportedAndStayingFilesNamed) {
  MemoryFs fs;
  fs.AddFolder(u"C:\\t");
  fs.Add(u"C:\\t", u"sub", 0x10);
  fs.Add(u"C:\\t", u"x.tmp");
  fs.Add(u"C:\\t", u"locked.tmp");
  fs.Add(u"C:\\t\\sub", u"x.tmp");
  fs.AddFolder(u"C:\\t\\sub");
  fs.refused.insert("C:\\t\\locked.tmp");
  fs.Add(u"C:\\t", u"vanished.tmp");
  fs.removed.insert("C:\\t\\vanished.tmp");
  TJunkList list;
  struct Bad {
    const char* folder;
    const char* mask;
    const char* reason;
  };
  const Bad bad[] = {
      {"", "*.tmp", "no folder is given"},
      {"t", "*.tmp", "the folder is not a full path"},
      {"C:t", "*.tmp", "the folder is not a full path"},
      {"\\t", "*.tmp", "the folder is not a full path"},
      {"\\\\?\\C:\\t", "*.tmp", "the folder is not a full path"},
      {"C:\\t\\*", "*.tmp", "the folder is not a full path"},
      {"C:\\t\\sub\\..", "*.tmp", "the folder is not a full path"},
      {"C:\\t\\..\\t", "*.tmp", "the folder is not a full path"},
      {"C:\\t\\.", "*.tmp", "the folder is not a full path"},
      {"C:\\nope", "*.tmp", "the folder does not exist"},
      {"C:\\t", "sub\\*.tmp", "the file type holds \\, / or :"},
      {"C:\\t", "..\\*", "the file type holds \\, / or :"},
      {"C:\\t", "c:*", "the file type holds \\, / or :"},
      {"C:\\t", "", "no file type is given"},
      {"C:\\$Recycle.Bin", "*.tmp", "the folder is in a Recycle Bin"},
      {"C:\\$RECYCLE.BIN\\S-1-5-21\\", "*", "the folder is in a Recycle Bin"},
      {"c:/recycler/S-1-5", "*.tmp", "the folder is in a Recycle Bin"},
      {"C:\\Recycled\\", "*.tmp", "the folder is in a Recycle Bin"},
      {"\\\\srv\\share\\$Recycle.Bin", "*.tmp", "the folder is in a Recycle Bin"},
      // Spellings the system reads as those folders.
      {"C:\\\\$Recycle.Bin", "*.tmp", "the folder is in a Recycle Bin"},
      {"C:\\$Recycle.Bin.\\S-1-5-21", "*.tmp", "the folder is in a Recycle Bin"},
      {"C:/\\RECYCLER. .", "*.tmp", "the folder is in a Recycle Bin"},
      {"\\\\srv\\share\\\\recycled", "*.tmp", "the folder is in a Recycle Bin"},
  };
  for (const Bad& b : bad) AddRule(list, b.folder, b.mask);
  AddRule(list, "C:\\t", "*.tmp");
  AddRule(list, "C:/t/", "x.tmp");  // forward slashes: the same folder, named for the shell
  std::vector<TJunkRowTexts> rows = list.ListTexts(&fs);
  TJunkReport report = list.RunAll(fs, kNow);
  ASSERT_EQ(report.SkippedRules.size(), std::size(bad));
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    EXPECT_EQ(report.SkippedRules[i],
              std::string(bad[i].folder) + "\\" + bad[i].mask + ": " + bad[i].reason);
    EXPECT_TRUE(rows[i].Skipped) << i;
    EXPECT_EQ(rows[i].Files, std::string(bad[i].folder) + "\\" + bad[i].mask +
                                 " (not applied: " + bad[i].reason + ")");
  }
  EXPECT_FALSE(rows[std::size(bad)].Skipped);
  EXPECT_FALSE(rows.back().Skipped);
  EXPECT_EQ(fs.recycled, (std::vector<std::string>{"C:\\t\\sub\\x.tmp", "C:\\t\\x.tmp",
                                                   "C:\\t\\sub\\x.tmp", "C:\\t\\x.tmp"}));
  EXPECT_EQ(report.StayedFiles, std::vector<std::string>{"C:\\t\\locked.tmp"});
  // Removed by another program after the listing: gone, not left in place.
  EXPECT_EQ(report.GoneFiles, std::vector<std::string>{"C:\\t\\vanished.tmp"});
  for (const std::string& l : fs.listings) EXPECT_EQ(l.rfind("C:\\t\\", 0), 0u) << l;
}

TEST(CleanUp, TheRecycleBinFoldersOfAVolumeRootAreLeftOutOnlyThere) {
  MemoryFs fs;
  fs.AddFolder(u"C:");
  fs.AddFolder(u"\\\\srv\\share");
  for (const char16_t* root : {u"C:", u"\\\\srv\\share"}) {
    const std::u16string r = root;
    fs.Add(r, u"top.tmp");
    for (const char16_t* bin : {u"$Recycle.Bin", u"RECYCLER", u"recycled"}) {
      fs.Add(r, bin, 0x10 | 0x2 | 0x4);
      fs.Add(r + u"\\" + bin, u"S-1-5-21", 0x10);
      fs.Add(r + u"\\" + bin + u"\\S-1-5-21", u"$RAB12.tmp");
      fs.Add(r + u"\\" + bin, u"Dc1.tmp");
    }
    // Below the root the same names are ordinary folders.
    fs.Add(r, u"work", 0x10);
    fs.Add(r + u"\\work", u"RECYCLER", 0x10);
    fs.Add(r + u"\\work\\RECYCLER", u"w.tmp");
    fs.Add(r, u"$Recycle.Bin.old", 0x10);
    fs.Add(r + u"\\$Recycle.Bin.old", u"o.tmp");
  }
  // Another volume mounted on a folder: its root, with a bin of its own,
  // is that folder (a walk from above does not enter the mount point).
  fs.Add(u"C:", u"vol", 0x10 | 0x400);
  fs.mounts.insert(u"C:\\vol");
  fs.Add(u"C:\\vol", u"v.tmp");
  fs.Add(u"C:\\vol", u"$RECYCLE.BIN", 0x10 | 0x2 | 0x4);
  fs.Add(u"C:\\vol\\$RECYCLE.BIN", u"$RCD34.tmp");
  struct Case {
    const char* folder;
    std::vector<std::string> recycled, bins;
  };
  const Case cases[] = {
      {"C:",
       {"C:\\work\\RECYCLER\\w.tmp", "C:\\$Recycle.Bin.old\\o.tmp", "C:\\top.tmp"},
       {"C:\\$Recycle.Bin", "C:\\RECYCLER", "C:\\recycled"}},
      {"C:\\",
       {"C:\\work\\RECYCLER\\w.tmp", "C:\\$Recycle.Bin.old\\o.tmp", "C:\\top.tmp"},
       {"C:\\$Recycle.Bin", "C:\\RECYCLER", "C:\\recycled"}},
      {"C:\\work", {"C:\\work\\RECYCLER\\w.tmp"}, {}},
      {"C:\\vol", {"C:\\vol\\v.tmp"}, {"C:\\vol\\$RECYCLE.BIN"}},
      {"\\\\srv\\share\\",
       {"\\\\srv\\share\\work\\RECYCLER\\w.tmp", "\\\\srv\\share\\$Recycle.Bin.old\\o.tmp",
        "\\\\srv\\share\\top.tmp"},
       {"\\\\srv\\share\\$Recycle.Bin", "\\\\srv\\share\\RECYCLER", "\\\\srv\\share\\recycled"}},
  };
  for (const Case& c : cases) {
    fs.recycled.clear();
    TJunkList list;
    TRozuDaem* rule = AddRule(list, c.folder, "*.tmp");
    rule->ExclSystem = rule->ExclHidden = rule->ExclReadOnly = false;
    // Two rules meeting the same folders name each folder once.
    AddRule(list, c.folder, "*.none");
    TJunkReport report = list.RunAll(fs, kNow);
    EXPECT_EQ(fs.recycled, c.recycled) << c.folder;
    EXPECT_EQ(report.RecycleBinFolders, c.bins) << c.folder;
    // Nothing in the root's bins was even listed.
    for (std::string l : fs.listings) {
      std::transform(l.begin(), l.end(), l.begin(), [](char ch) { return std::tolower(ch); });
      for (const char* bin : {"\\$recycle.bin\\", "\\recycler\\", "\\recycled\\"}) {
        std::size_t at = l.find(bin);
        EXPECT_TRUE(at == std::string::npos || l.compare(at - 5, 5, "\\work") == 0)
            << c.folder << ": " << l;
      }
    }
    fs.listings.clear();
  }
  // Nor is a rule inside the mounted volume's bin applied.
  TJunkList inBin;
  const TRozuDaem* rule = AddRule(inBin, "C:\\vol\\$RECYCLE.BIN", "*.tmp");
  EXPECT_EQ(TJunkList::RuleProblem(*rule, &fs), "the folder is in a Recycle Bin");
}
