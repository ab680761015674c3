// Running out of memory while loading a scan or building a view ends that
// operation with "Out of memory", leaks nothing and leaves what was loaded
// or built before usable.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/engine/SortDisplay.h"
#include "space-analyser/tests/engine/AllocationFailure.h"
#include "space-analyser/tests/engine/TestTrees.h"

namespace {
// Replaces the global allocation operators so that a chosen allocation can fail, then repeats
// saving, loading and view building with the failure moved further along each time. An attempt
// arms the countdown just before the operation and disarms it as soon as that returns or throws,
// because the checks and the test framework allocate through the same operators. The first attempt
// that gets through ends its loop; the failed ones before it are checked for the error text and
// for the state they leave behind.
std::atomic<long> allocationsLeft{-1};
std::atomic<bool> failOnce{false};  // only the one allocation fails
std::atomic<long> liveAllocations{0};
}

void* operator new(std::size_t size) {
  // A negative count means no failure is armed. fetch_sub returns the value before the decrement,
  // so a count of 2 lets two allocations through (seeing 2, then 1) and the third, seeing 0,
  // throws.
  if (allocationsLeft.load() >= 0 && allocationsLeft.fetch_sub(1) <= 0) {
    // The decrement has just turned 0 into -1, which would read as disarmed. A lasting shortage
    // therefore puts 0 back so that the next allocation fails too.
    allocationsLeft = failOnce ? -1 : 0;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would pass for exhausted memory, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) {
    ++liveAllocations;
    return p;
  }
  throw std::bad_alloc();
}
#if defined(__GNUC__) && !defined(__clang__)
// GCC takes the free of what this operator new returned for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
  if (p) --liveAllocations;
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  if (p) --liveAllocations;
  std::free(p);
}

namespace enginetest {
void FailAllocationsAfter(long n) {
  // Set before the count, so that the countdown never starts with the previous kind of failure.
  failOnce = false;
  allocationsLeft = n;
}
void FailOneAllocationAfter(long n) {
  failOnce = true;
  allocationsLeft = n;
}
void ResetAllocationFailure() { allocationsLeft = -1; }
long LiveAllocations() { return liveAllocations.load(); }
}  // namespace enginetest

using namespace enginetest;

namespace {

// Names of the plain files in a folder.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
#ifdef _WIN32
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
#else
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_type == DT_REG) names.push_back(e->d_name);
    closedir(d);
  }
#endif
  return names;
}

std::string SavedFixture() {
  TScanDisk scan;
  BuildViewFixture(scan);
  scan.FileMask = "*.*";
#ifdef _WIN32
  std::string path = "C:\\oom.cdl";
#else
  std::string path = ::testing::TempDir() + "oom.cdl";
#endif
  scan.SaveToFile(path);
  // Loading the file back while memory is unrestricted makes an exception from an unreadable file
  // surface here, before a test arms any failure.
  TScanDisk check;
  check.LoadFromFile(path);
  return path;
}

// A folder of its own for one test, emptied first.
std::string FreshFolder(const std::string& name) {
#ifdef _WIN32
  std::string dir = "C:\\" + name;
  CreateDirectoryA(dir.c_str(), nullptr);
  for (const std::string& f : FilesIn(dir)) DeleteFileA((dir + "\\" + f).c_str());
  return dir + "\\";
#else
  std::string dir = ::testing::TempDir() + name;
  mkdir(dir.c_str(), 0700);
  for (const std::string& f : FilesIn(dir)) std::remove((dir + "/" + f).c_str());
  return dir + "/";
#endif
}

}  // namespace

// A successful save replaces the file, so the old text can be compared only after failed attempts;
// the final load then shows that the new file holds the whole scan. If no attempt below 400
// succeeded, the old text would still be there for that load.
TEST(OutOfMemory, SavingEndsWithTheMessageAndLeavesTheOldFileAlone) {
  const std::string dir = FreshFolder("oomsave");
  const std::string path = dir + "scan.cdl";
  { std::ofstream(path, std::ios::binary) << "the old file"; }
  TScanDisk scan;
  BuildViewFixture(scan);
  scan.FileMask = "*.*";
  int failures = 0, messages = 0;
  for (long n = 0; n < 400; n += 3) {
    // One block that cannot be had, as when a large one runs out.
    FailOneAllocationAfter(n);
    try {
      scan.SaveToFile(path);
      ResetAllocationFailure();
      break;
    } catch (const EEngineError& e) {
      ResetAllocationFailure();
      EXPECT_STREQ(e.what(), "Out of memory");
      ++messages;
    } catch (const std::bad_alloc&) {
      ResetAllocationFailure();  // not even the message fitted
    }
    ++failures;
    std::stringstream old;
    old << std::ifstream(path, std::ios::binary).rdbuf();
    ASSERT_EQ(old.str(), "the old file") << "after failing at allocation " << n;
    // FilesIn adds its own separator, so the trailing one from FreshFolder is cut off. Comparing
    // the whole list also catches leftovers under any name.
    ASSERT_EQ(FilesIn(dir.substr(0, dir.size() - 1)), std::vector<std::string>{"scan.cdl"})
        << "a temporary file is left after failing at allocation " << n;
  }
  ResetAllocationFailure();
  // With steps of 3, more than two failures means that n = 0, 3 and 6 all failed, so the loop
  // really reached into the save.
  EXPECT_GT(failures, 2);
  EXPECT_GT(messages, 0) << "running out of memory never gave the message";
  TScanDisk check;
  check.LoadFromFile(path);
  EXPECT_EQ(Dump(check), Dump(scan));
}

TEST(OutOfMemory, LoadingEndsWithTheMessageAndKeepsTheLoadedScan) {
  const std::string path = SavedFixture();
  TScanDisk scan;
  BuildViewFixture(scan);
  for (bool once : {false, true}) {
    // Taken anew for each pass: the first compares with the built fixture, the second with what
    // the first pass finally loaded from the file.
    const std::string before = Dump(scan);  // what the last load left
    int failures = 0, messages = 0;
    for (long n = 0; n < 400; n += 3) {
      once ? FailOneAllocationAfter(n) : FailAllocationsAfter(n);
      try {
        scan.LoadFromFile(path);
        ResetAllocationFailure();
        break;  // enough memory from here on
      } catch (const EEngineError& e) {
        ResetAllocationFailure();
        EXPECT_STREQ(e.what(), "Out of memory");
        ++messages;
      } catch (const std::bad_alloc&) {
        ResetAllocationFailure();  // no memory left even for the message
      }
      ++failures;
      ASSERT_EQ(Dump(scan), before) << "after failing at allocation " << n;
    }
    ResetAllocationFailure();
    EXPECT_GT(failures, 5);
    // With only one block missing the message fits.
    if (once) {
      EXPECT_GT(messages, 0);
    }
  }
}

TEST(OutOfMemory, ViewBuildEndsWithTheMessageAndNoView) {
  TScanDisk scan;
  BuildViewFixture(scan);
  TSortDisplay views;
  views.SetScanDisk(&scan);
  for (bool once : {false, true}) {
    for (int kind = 0; kind < ViewKindCount; ++kind) {
      int failures = 0, messages = 0;
      for (long n = 0; n < 400; ++n) {
        // Set by hand before each attempt, so that finding it false afterwards proves the failed
        // build cleared it.
        views.TreeFilled = true;
        once ? FailOneAllocationAfter(n) : FailAllocationsAfter(n);
        try {
          views.BuildView(static_cast<TViewKind>(kind));
          ResetAllocationFailure();
          break;
        } catch (const EEngineError& e) {
          ResetAllocationFailure();
          EXPECT_STREQ(e.what(), "Out of memory");
          ++messages;
        } catch (const std::bad_alloc&) {
          ResetAllocationFailure();
        }
        ++failures;
        // From the second kind on, the first failure starts with the view of the previous build in
        // place, so this also shows that an old view is dropped.
        EXPECT_EQ(views.Root, nullptr);
        EXPECT_FALSE(views.TreeFilled);
      }
      ResetAllocationFailure();
      EXPECT_GT(failures, 5) << kind;
      if (once) {
        EXPECT_GT(messages, 0) << kind;
      }
      ASSERT_NE(views.Root, nullptr);  // and a later build succeeds
    }
  }
}
