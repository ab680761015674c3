// The saved-scan file: exact bytes, round trips of every field, and
// malformed files, each refused with its text and leaving the scan loaded
// before exactly as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/engine/Parser.h"
#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/tests/engine/TestTrees.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace enginetest;

namespace {

// Binary mode keeps the bytes as given, with no line end translation on Windows. The stream is
// flushed before its state is turned into the result, so a write that fails only when the buffer
// is emptied also returns false.
bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out.flush());
}

// C:\Temp: subfolder s with f50 (50 bytes), files a, b, c of 100 bytes; a's
// creation time has a low half of 3,000,000,000; b is marked deleted.
void SmallScan(TScanDisk& scan) {
  scan.RootPath = "C:\\Temp";
  scan.FileMask = "*.*";
  scan.SizeLimit = 1024;
  scan.SizeMode = smSmaller;
  scan.ScanTime = 36526.5;
  scan.Root = new TDiskItem;
  scan.Root->Kind = ikFolder;
  scan.Root->Name = scan.Root->Path = "C:\\Temp";
  TDiskItem* s = Add(scan.Root, "s", ikFolder);
  Add(s, "f50", ikFile, 50);
  // The high half of this time is 0 and the low half does not fit a signed 32-bit number, so the
  // file holds 3,000,000,000 - 4,294,967,296 = -1,294,967,296. A reader that carried that sign
  // into the high half would fail the round trip.
  Add(scan.Root, "a", ikFile, 100)->CreationTime = 3000000000ULL;
  Add(scan.Root, "b", ikFile, 100)->Deleted = true;
  Add(scan.Root, "c", ikFile, 100);
  // The expected file depends on sums that are not set by hand here: 300 bytes of files directly
  // in the root (a, b, c), 350 with f50 below s, 4 files and 1 folder.
  FinishScan(scan);
}

const char kSmallFile[] =
    "Cindertallow 1\r\n"
    "1\r\n"
    "C:\\Temp\r\n"
    "*.*\r\n"
    " 1.02400000000000E+0003\r\n"
    "1\r\n"
    "0\r\n"
    "0\r\n"
    " 3.65265000000000E+0004\r\n"
    " 3.50000000000000E+0002\r\n"
    " 4.00000000000000E+0000\r\n"
    " 1.00000000000000E+0000\r\n"
    "-\r\n"
    "+ <C:\\Temp> <C:\\Temp> 300.00 350.00 2 0 0 0 0 0 0 0 0\r\n"
    "+ <s> <C:\\Temp\\s> 50.00 50.00 2 16 0 0 0 0 0 0 0\r\n"
    ". <f50> <C:\\Temp\\s\\f50> 50.00 50.00 1 32 0 0 0 0 0 0 0\r\n"
    "-\r\n"
    ". <a> <C:\\Temp\\a> 100.00 100.00 1 32 -1294967296 0 0 0 0 0 0\r\n"
    ". <b> <C:\\Temp\\b> 100.00 100.00 1 32 0 0 0 0 0 0 1\r\n"
    ". <c> <C:\\Temp\\c> 100.00 100.00 1 32 0 0 0 0 0 0 0\r\n"
    "-\r\n";

// The format settings are shared by the whole process and decide how sizes are written and read.
// They go back to their defaults both before and after each test, so the test that switches to a
// decimal comma cannot affect another, even when it ends early.
class ScanFileTest : public ::testing::Test {
 protected:
  void SetUp() override { FormatSettings() = TFormatSettings{}; }
  void TearDown() override { FormatSettings() = TFormatSettings{}; }
};

// Replaces the line `index` (0-based) of kSmallFile.
std::string WithLine(int index, const std::string& line) {
  std::string text = kSmallFile;
  std::size_t start = 0;
  // Each step moves past one CRLF, so start lands on the first character of the wanted line. The
  // index has to name an existing line, 0 to 20. The tail taken from end still begins with the old
  // CRLF, so the new text must not bring its own.
  for (int i = 0; i < index; ++i) start = text.find("\r\n", start) + 2;
  std::size_t end = text.find("\r\n", start);
  return text.substr(0, start) + line + text.substr(end);
}

std::string Header(const std::string& root = "C:\\Temp") {
  std::string text = kSmallFile;
  // Keeps everything up to and including the "-" line that ends the header, so callers append item
  // lines directly. The first "C:\Temp" in that text is the root path line; its 7 characters are
  // swapped for the given root.
  text = text.substr(0, text.find("-\r\n") + 3);
  std::size_t p = text.find("C:\\Temp");
  return text.replace(p, 7, root);
}

}  // namespace

TEST_F(ScanFileTest, SavesTheExactBytes) {
  TScanDisk scan;
  SmallScan(scan);
  std::string path = TempPath("small.cdl");
  scan.SaveToFile(path);
  EXPECT_EQ(ReadAll(path), kSmallFile);
  std::remove(path.c_str());
}

// Each case builds a scan, saves it, loads the file into a fresh scan and compares the two dumps.
// The builders are plain function pointers, so the lambdas must stay without captures.
TEST_F(ScanFileTest, RoundTripsEveryFieldAndNode) {
  struct Case {
    const char* what;
    void (*build)(TScanDisk&);
  } cases[] = {
      {"small", SmallScan},
      {"empty root",
       [](TScanDisk& s) {
         s.RootPath = "D:\\nothing";
         s.FileMask = "*.txt";
         s.Root = new TDiskItem;
         s.Root->Kind = ikFolder;
         s.Root->Name = s.Root->Path = "D:\\nothing";
       }},
      {"multi-drive, blanks, big sizes, odd attributes and times",
       [](TScanDisk& s) {
         s.MultiDrive = true;
         // Bit 0 stands for drive a, so 12 = 4 + 8 selects c and d. The drives are added below as
         // d, then c, so the tree's order differs from the caption's and has to survive the trip.
         s.Drives = 12;
         s.FileMask = "*.*";
         s.SizeMode = smLargerOrEqual;
         // Above 4,294,967,295, so a limit squeezed through 32 bits anywhere on the way would come
         // back changed.
         s.SizeLimit = 5000000000LL;
         s.ScanTime = 45291.123456789;
         s.Root = new TDiskItem;
         s.Root->Kind = ikCollection;
         s.Root->Name = s.Root->Path = "Drive(s) " + s.RootCaption();
         TDiskItem* d = AddDrive(s.Root, "d:");
         TDiskItem* c = AddDrive(s.Root, "c:");
         TDiskItem* docs = Add(d, "My Documents", ikFolder);
         TDiskItem* f = Add(docs, "r\xC3\xA9sum\xC3\xA9 final.doc", ikFile, 5000000000LL);
         // The top bit is set here and in the halves of two of the times below, so these values
         // turn negative when seen as signed 32-bit numbers and must come back as the same
         // unsigned ones.
         f->Attr = 0x80000021u;
         f->CreationTime = 0xFFFFFFFFFFFFFFFFULL;
         f->LastWriteTime = 0x01BF53EB256D4000ULL;
         f->LastAccessTime = 0x8000000000000001ULL;
         f->Deleted = true;
         Add(c, "zero", ikFile, 0);
         Add(c, "huge", ikFile, 9000000000000000000LL);  // item lines are exact
         FinishScan(s);
         s.TotalBytes = 9000005000000000LL;  // header reals hold 15 digits
       }},
      {"thousands of lines and a line longer than a read block",
       [](TScanDisk& s) {
         s.RootPath = "C:\\Big";
         s.FileMask = "*.*";
         s.Root = new TDiskItem;
         s.Root->Kind = ikFolder;
         s.Root->Name = s.Root->Path = "C:\\Big";
         // Makes 5,000 files whose names grow by 0 to 36 extra characters, so that line lengths
         // vary and line ends do not fall at regular distances.
         for (int d = 0; d < 20; ++d) {
           TDiskItem* folder = Add(s.Root, "folder " + std::to_string(d), ikFolder);
           for (int f = 0; f < 250; ++f)
             Add(folder, "file " + std::to_string(f) + std::string(f % 37, 'x'), ikFile, d * f);
         }
         // The name appears twice in its line, alone and at the end of the path, so the line
         // passes 200,000 characters and must still load. The refused long lines further down hold
         // a name of 307,200 characters.
         Add(s.Root, std::string(100000, 'L'), ikFile, 7);
         FinishScan(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TScanDisk scan;
    c.build(scan);
    std::string path = TempPath("trip.cdl");
    scan.SaveToFile(path);
    TScanDisk back;
    back.LoadFromFile(path);
    EXPECT_EQ(Dump(back), Dump(scan));
    std::remove(path.c_str());
  }
}

TEST_F(ScanFileTest, MultiDriveFileNamesItsDrivesAndRoot) {
  TScanDisk scan;
  scan.MultiDrive = true;
  scan.Drives = 12;
  // The kind is left at its initial value, which the expected line shows as 0, the collection
  // kind. Children are linked by hand and nothing is summed, hence the 0.00 sizes.
  scan.Root = new TDiskItem;
  scan.Root->Name = scan.Root->Path = "Drive(s) " + scan.RootCaption();
  EXPECT_EQ(scan.Root->Name, "Drive(s) c:\\ d:\\ ");
  TDiskItem* d = new TDiskItem;
  d->Kind = ikFolder;
  d->Name = d->Path = "d:";
  scan.Root->Child = d;
  std::string path = TempPath("multi.cdl");
  scan.SaveToFile(path);
  std::string text = ReadAll(path);
  // The multi-drive flag and the drive bits are neighbouring header lines, so one search checks
  // both values and their order.
  EXPECT_NE(text.find("\r\n1\r\n12\r\n"), std::string::npos);
  EXPECT_NE(text.find("+ <Drive(s) c:\\ d:\\ > <Drive(s) c:\\ d:\\ > 0.00 0.00 0 "),
            std::string::npos);
  // The drive has no children, so it is written with "." and gets no closing "-" line, while the
  // root above it gets "+".
  EXPECT_NE(text.find(". <d:> <d:> 0.00 0.00 2 0"), std::string::npos);
  std::remove(path.c_str());
}

TEST_F(ScanFileTest, SizesFollowTheDecimalSeparatorOfTheUser) {
  FormatSettings().DecimalSeparator = ",";
  TScanDisk scan;
  SmallScan(scan);
  std::string path = TempPath("comma.cdl");
  scan.SaveToFile(path);
  std::string text = ReadAll(path);
  EXPECT_NE(text.find("300,00 350,00"), std::string::npos);
  EXPECT_NE(text.find(" 1.02400000000000E+0003"), std::string::npos);  // header keeps "."
  TScanDisk back;
  back.LoadFromFile(path);
  EXPECT_EQ(Dump(back), Dump(scan));

  // The file still holds commas. Its header reads well, since header numbers use "." under any
  // setting, and the load stops at the first size of the tree, the root's 300,00.
  FormatSettings().DecimalSeparator = ".";
  try {
    back.LoadFromFile(path);
    FAIL() << "loaded";
  } catch (const EEngineError& e) {
    EXPECT_STREQ(e.what(), "'300,00' is not a valid floating point value");
  }
  std::remove(path.c_str());
}

TEST_F(ScanFileTest, ReaderAcceptsWhatTheFormatAllows) {
  // The last case cuts sizeof - 3 characters: the array's closing NUL and the final CRLF. The
  // first expects 2 because the limit is a whole number and 1.5 rounds to it.
  struct Case {
    const char* what;
    std::string text;
    std::int64_t sizeLimit;
  } cases[] = {
      {"text after a header number", WithLine(4, "   1.5E+0000 junk"), 2},
      {"header integer with text after it", WithLine(5, "2 x"), 1024},
      {"line ends without CR",
       [] {
         std::string t = kSmallFile;
         std::string out;
         for (char ch : t)
           if (ch != '\r') out += ch;
         return out;
       }(),
       1024},
      {"tokens after the fourteenth",
       WithLine(19, ". <c> <C:\\Temp\\c> 100.00 100.00 1 32 0 0 0 0 0 0 0 extra tokens"), 1024},
      {"sizes rounded to the nearest byte",
       WithLine(15, ". <f50> <C:\\Temp\\s\\f50> 49.5 50.5 1 32 0 0 0 0 0 0 0"), 1024},
      {"no line end after the last line", std::string(kSmallFile, sizeof kSmallFile - 3), 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TScanDisk scan;
    EXPECT_NO_THROW(scan.LoadFromMemory(c.text));
    EXPECT_EQ(scan.SizeLimit, c.sizeLimit);
    // Stops here when no tree was loaded, since the next check goes through the pointer. The total
    // stays 350 in all cases because none of them changes what the sizes add up to.
    ASSERT_NE(scan.Root, nullptr);
    EXPECT_EQ(scan.Root->Total, 350);
  }
  TScanDisk rounded;
  // Index 4 is the case with rounded sizes, so a case inserted before it moves this index. The
  // first child of the root is s, and its first child is f50.
  rounded.LoadFromMemory(cases[4].text);
  const TDiskItem* f50 = rounded.Root->Child->Child;
  EXPECT_EQ(f50->Size, 50);   // 49.5 to even
  EXPECT_EQ(f50->Total, 50);  // 50.5 to even
}

TEST_F(ScanFileTest, MalformedFilesAreRefusedAndLeaveTheLoadedScan) {
  std::string deep = Header();
  {
    // 2049 nested folders with consistent paths: beyond the nesting bound.
    std::string path = "C:\\Temp";
    deep += "+ <C:\\Temp> <C:\\Temp> 0 0 2 0 0 0 0 0 0 0 0\r\n";
    // The folders are never closed, so reading to the end would give "File parsing error".
    // Expecting "Bad file format" proves the depth itself is refused. The paths grow correctly
    // with each level so that the path check does not refuse the file first.
    for (int i = 0; i < 2049; ++i) {
      path += "\\d";
      deep += "+ <d> <" + path + "> 0 0 2 16 0 0 0 0 0 0 0\r\n";
    }
  }
  std::string nested = Header() + "+ <C:\\Temp> <C:\\Temp> 0 0 2 0 0 0 0 0 0 0 0\r\n";
  for (int i = 0; i < 200000; ++i) nested += "+ <x> <x> 0 0 2 0 0 0 0 0 0 0 0\r\n";
  // Opens the root, so a case that uses it supplies the child lines and the closing "-" itself.
  const std::string root = "+ <C:\\Temp> <C:\\Temp> 0 0 2 0 0 0 0 0 0 0 0\r\n";
  const std::string hugeName(300 * 1024, 'n');

  struct Case {
    const char* what;
    // Two cuts end inside a line: the first 40 header bytes leave " 1.0240" as the last line, and
    // dropping the final 60 bytes takes the closing "-", all of c and the last two tokens of b.
    std::string text;
    // The text tells which check refused the file. "File parsing error" means lines or tokens ran
    // out; "Invalid numeric input" is a header number that cannot be read; a quoted token is an
    // item number that cannot be read; "Bad file format" is a value that reads well but breaks a
    // rule on range, path, kind or depth.
    const char* error;
  } cases[] = {
      {"empty file", "", "This is not a valid Cindertallow file"},
      {"magic in other case", WithLine(0, "cindertallow 1"),
       "This is not a valid Cindertallow file"},
      {"other version", WithLine(1, "2"), "Unexpected scan details in file"},
      {"truncated header", Header().substr(0, 40), "File parsing error"},
      {"header number not a number", WithLine(4, "abc"), "Invalid numeric input"},
      {"header number not finite", WithLine(9, "inf"), "Invalid numeric input"},
      {"header count too large", WithLine(10, " 1.00000000000000E+0040"), "Bad file format"},
      {"negative count", WithLine(10, "-1.00000000000000E+0000"), "Bad file format"},
      {"size rule out of range", WithLine(5, "7"), "Bad file format"},
      {"header integer out of range", WithLine(7, "4294967296"), "Invalid numeric input"},
      {"end of header missing", WithLine(12, "x"), "Unexpected file format (1)"},
      {"tree cut off", std::string(kSmallFile).substr(0, std::string(kSmallFile).size() - 60),
       "File parsing error"},
      {"no tree", Header(), "File parsing error"},
      {"empty item line", WithLine(16, ""), "File parsing error"},
      {"line of blanks", WithLine(16, "   "), "File parsing error"},
      {"empty name", WithLine(17, ". <> <C:\\Temp\\a> 100.00 100.00 1 32 0 0 0 0 0 0 0"),
       "File parsing error"},
      {"item line ends early", WithLine(17, ". <a> <C:\\Temp\\a> 100.00 100.00 1 32 0 0"),
       "File parsing error"},
      {"kind out of range", WithLine(17, ". <a> <C:\\Temp\\a> 100.00 100.00 7 32 0 0 0 0 0 0 0"),
       "Bad file format"},
      {"deleted out of range", WithLine(17, ". <a> <C:\\Temp\\a> 100.00 100.00 1 32 0 0 0 0 0 0 2"),
       "Bad file format"},
      {"size beyond 64 bits", WithLine(17, ". <a> <C:\\Temp\\a> 1e400 100.00 1 32 0 0 0 0 0 0 0"),
       "Bad file format"},
      {"negative size", WithLine(17, ". <a> <C:\\Temp\\a> -5.00 100.00 1 32 0 0 0 0 0 0 0"),
       "Bad file format"},
      {"size in another format",
       WithLine(17, ". <a> <C:\\Temp\\a> 100,00 100.00 1 32 0 0 0 0 0 0 0"),
       "'100,00' is not a valid floating point value"},
      {"hex size", WithLine(17, ". <a> <C:\\Temp\\a> 0x10 100.00 1 32 0 0 0 0 0 0 0"),
       "'0x10' is not a valid floating point value"},
      {"attribute not a number",
       WithLine(17, ". <a> <C:\\Temp\\a> 100.00 100.00 1 x 0 0 0 0 0 0 0"),
       "'x' is not a valid integer value"},
      {"time half beyond 32 bits",
       WithLine(17, ". <a> <C:\\Temp\\a> 100.00 100.00 1 32 3000000000 0 0 0 0 0 0"),
       "'3000000000' is not a valid integer value"},
      {"children under a file",
       WithLine(17, "+ <a> <C:\\Temp\\a> 100.00 100.00 1 32 0 0 0 0 0 0 0"), "Bad file format"},
      {"path not the parent's",
       WithLine(17, ". <a> <C:\\Windows\\a> 100.00 100.00 1 32 0 0 0 0 0 0 0"), "Bad file format"},
      {"name holding a path",
       WithLine(17, ". <..\\a> <C:\\Temp\\..\\a> 100.00 100.00 1 32 0 0 0 0 0 0 0"),
       "Bad file format"},
      {"name with a NUL byte, which Win32 calls would cut to the parent's path",
       WithLine(17, std::string(". <a") + '\0' + "b> <C:\\Temp\\a" + '\0' +
                        "b> 100.00 100.00 1 32 0 0 0 0 0 0 0"),
       "Bad file format"},
      {"name of the parent", WithLine(17, ". <..> <C:\\Temp\\..> 100.00 100.00 2 16 0 0 0 0 0 0 0"),
       "Bad file format"},
      {"relative root", Header("Temp") + ". <Temp> <Temp> 0 0 2 0 0 0 0 0 0 0 0\r\n",
       "Bad file format"},
      {"root name and path differ", Header() + ". <C:\\Temp> <C:\\Other> 0 0 2 0 0 0 0 0 0 0 0\r\n",
       "Bad file format"},
      {"drive of a multi-drive root not a drive",
       Header() + "+ <Drive(s) c:\\ > <Drive(s) c:\\ > 0 0 0 0 0 0 0 0 0 0 0\r\n"
                  ". <C:\\Windows> <C:\\Windows> 0 0 2 0 0 0 0 0 0 0 0\r\n-\r\n",
       "Bad file format"},
      {"collection below the root",
       Header() + root + ". <g> <C:\\Temp\\g> 0 0 0 0 0 0 0 0 0 0 0\r\n-\r\n", "Bad file format"},
      {"huge line", Header() + root + ". <" + hugeName + "> <x> 0 0 1 0 0 0 0 0 0 0 0\r\n-\r\n",
       "Bad file format"},
      {"nesting deeper than the bound", deep, "Bad file format"},
      {"200,000 nested lines", nested, "Bad file format"},
  };

  // One loaded scan serves all the cases, so each refusal is tried against a scan that has already
  // survived the earlier ones.
  TScanDisk scan;
  SmallScan(scan);
  const std::string before = Dump(scan);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      scan.LoadFromMemory(c.text);
      // Records the failure without leaving the test, so the comparison below and the remaining
      // cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const EEngineError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    EXPECT_EQ(Dump(scan), before);
  }
}

TEST_F(ScanFileTest, DeepButAllowedNestingLoadsAndReleases) {
  std::string text = Header() + "+ <C:\\Temp> <C:\\Temp> 0 0 2 0 0 0 0 0 0 0 0\r\n";
  std::string path = "C:\\Temp";
  // Close below the 2,049 levels refused in the test above; a change of the nesting bound has to
  // keep both tests in step.
  const int depth = 2000;
  for (int i = 0; i < depth; ++i) {
    path += "\\d";
    // The innermost folder has no children, so it is written with "." and is not closed. That
    // leaves the root and 1,999 folders open, which is exactly the 2,000 "-" lines added next.
    text += (i + 1 < depth ? "+ <d> <" : ". <d> <") + path + "> 0 0 2 16 0 0 0 0 0 0 0\r\n";
  }
  for (int i = 0; i < depth; ++i) text += "-\r\n";
  TScanDisk scan;
  scan.LoadFromMemory(text);
  int levels = 0;
  // Follows first children only, which is enough as each folder holds one. The root is not
  // counted. The scan leaves scope with this deep tree still in place, so releasing it is
  // exercised too.
  for (const TDiskItem* i = scan.Root->Child; i; i = i->Child) ++levels;
  EXPECT_EQ(levels, depth);
}

TEST_F(ScanFileTest, LineTooLongInAFileIsRefused) {
  TScanDisk scan;
  SmallScan(scan);
  const std::string before = Dump(scan);
  const std::string path = TempPath("long.cdl");
  {
    // The inner block destroys the stream, which writes out and closes the file before it is
    // loaded. This covers the path through LoadFromFile; the table above loads from memory.
    std::ofstream out(path, std::ios::binary);
    out << Header() << "+ <C:\\Temp> <C:\\Temp> 0 0 2 0 0 0 0 0 0 0 0\r\n. <"
        << std::string(300 * 1024, 'n') << "> <x> 0 0 1 0 0 0 0 0 0 0 0\r\n-\r\n";
  }
  try {
    scan.LoadFromFile(path);
    ADD_FAILURE() << "loaded";
  } catch (const EEngineError& e) {
    EXPECT_STREQ(e.what(), "Bad file format");
  }
  EXPECT_EQ(Dump(scan), before);
  std::remove(path.c_str());
}

TEST_F(ScanFileTest, FileErrorsNameTheFile) {
  TScanDisk scan;
  SmallScan(scan);
  try {
    scan.LoadFromFile(TempPath("no-such-file.cdl"));
    FAIL();
  } catch (const EEngineError& e) {
    // rfind with start 0 can only match at the beginning, so this is a prefix test. The rest of
    // the message is left open, and it is printed on failure.
    EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"", 0), 0u) << e.what();
  }
#ifdef _WIN32
  const std::string missingDir = "C:\\no-such-dir\\x.cdl";
#else
  const std::string missingDir = "/no-such-dir/x.cdl";
#endif
  try {
    scan.SaveToFile(missingDir);
    FAIL();
  } catch (const EEngineError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"", 0), 0u) << e.what();
  }
  TScanDisk none;
  // A scan that was never run or loaded has no tree, and saving it must throw.
  EXPECT_THROW(none.SaveToFile(TempPath("none.cdl")), EEngineError);
}

TEST(Parser, TokensBlanksAndBrackets) {
  TParser p;
  // SetText takes a new line and already returns its first token; NextToken delivers the rest.
  // Brackets let a token hold blanks and are not part of it, and the two blanks before 12 count as
  // one separator.
  EXPECT_EQ(p.SetText("+ <My Documents> <C:\\My Documents>  12\tx <open"), "+");
  EXPECT_EQ(p.NextToken(), "My Documents");
  EXPECT_EQ(p.NextToken(), "C:\\My Documents");
  EXPECT_EQ(p.NextToken(), "12\tx");  // a tab is part of a token
  EXPECT_EQ(p.NextToken(), "open");   // runs to the end of the line
  // Running out of tokens throws instead of giving an empty string, as does an empty token such as
  // "<>". This is what turns short item lines into load errors.
  EXPECT_THROW(p.NextToken(), EEngineError);
  EXPECT_THROW(p.SetText(""), EEngineError);
  EXPECT_THROW(p.SetText("   "), EEngineError);
  EXPECT_THROW(p.SetText("<>"), EEngineError);
}

// What shows the old tree is told to let go of it after the file has been
// read and before the old tree goes; a refused file never tells it.
TEST_F(ScanFileTest, LoadTellsTheDisplaysBeforeTheOldTreeGoes) {
  TScanDisk scan;
  SmallScan(scan);
  const std::string before = Dump(scan);
  // Kept only to compare addresses inside the callback. Once the load has finished, the old tree
  // is gone and this pointer must not be followed.
  const TDiskItem* oldRoot = scan.Root;
  int told = 0;
  std::string seen;
  // A header without a tree fails during reading, so the callback must not have run.
  EXPECT_THROW(scan.LoadFromMemory(Header(), [&] { ++told; }), EEngineError);
  EXPECT_EQ(told, 0);
  // Only the mask differs from the loaded scan, so the last check below relies on the dump
  // including it. The dump taken in the callback must still equal the old one, which shows that no
  // field was replaced early.
  scan.LoadFromMemory(WithLine(3, "*.bin"), [&] {
    ++told;
    EXPECT_EQ(scan.Root, oldRoot);  // still standing, whole
    seen = Dump(scan);
  });
  EXPECT_EQ(told, 1);
  EXPECT_EQ(seen, before);
  EXPECT_NE(Dump(scan), before);
}

// Saving over a scan file keeps that file's attributes; a read-only file is
// refused with the system's text and keeps its bytes.
TEST_F(ScanFileTest, SavingOverAFileKeepsItsAttributes) {
  TScanDisk scan;
  SmallScan(scan);
  const std::string path = TempPath("kept.cdl");
#ifdef _WIN32
  struct Case { DWORD old; DWORD expected; };
  // FILE_ATTRIBUTE_NORMAL means that no other attribute is set, so it is not kept as a bit of its
  // own. A saved file that carries just the archive bit compares as 0 once that bit is masked out.
  const Case cases[] = {
      {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN},
      {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
      {FILE_ATTRIBUTE_NORMAL, 0},
  };
  for (const Case& c : cases) {
    // The round before may have left a hidden or system file, which Windows will not let a
    // truncating open overwrite. Both results are ignored because on the first round there may be
    // no file.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), c.old));
    scan.SaveToFile(path);
    // Compared without the archive bit, which Wine reports on every file.
    const DWORD archive = FILE_ATTRIBUTE_ARCHIVE;
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & ~archive, c.expected & ~archive) << c.old;
    EXPECT_EQ(ReadAll(path), kSmallFile);
  }
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(WriteFileBytes(path, "old"));
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  try {
    scan.SaveToFile(path);
    ADD_FAILURE() << "saved over a read-only file";
  } catch (const EEngineError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot replace file \"", 0), 0u) << e.what();
  }
  EXPECT_EQ(ReadAll(path), "old");
  EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  // DeleteFile refuses a read-only file, so the attribute has to go first.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
#else
  ASSERT_TRUE(WriteFileBytes(path, "old"));
  // Sets the mode explicitly, so the expected 0644 does not depend on the umask under which the
  // file was made.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  scan.SaveToFile(path);
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // st_mode also holds the file type; the mask 07777 leaves just the permission bits and the
  // set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(ReadAll(path), kSmallFile);
  ::unlink(path.c_str());
#endif
}
