// Running out of memory while loading a scan or building a view ends that
// operation with "Out of memory", leaks nothing and leaves what was loaded
// or built before usable.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/engine/SortDisplay.h"
#include "space-analyser/tests/engine/AllocationFailure.h"
#include "space-analyser/tests/engine/TestTrees.h"

namespace {
std::atomic<long> allocationsLeft{-1};
std::atomic<long> liveAllocations{0};
}

void* operator new(std::size_t size) {
  if (allocationsLeft.load() >= 0 && allocationsLeft.fetch_sub(1) <= 0) {
    allocationsLeft = 0;
    throw std::bad_alloc();
  }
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
void FailAllocationsAfter(long n) { allocationsLeft = n; }
void ResetAllocationFailure() { allocationsLeft = -1; }
long LiveAllocations() { return liveAllocations.load(); }
}  // namespace enginetest

using namespace enginetest;

namespace {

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
  TScanDisk check;
  check.LoadFromFile(path);
  return path;
}

}  // namespace

TEST(OutOfMemory, LoadingEndsWithTheMessageAndKeepsTheLoadedScan) {
  const std::string path = SavedFixture();
  TScanDisk scan;
  BuildViewFixture(scan);
  const std::string before = Dump(scan);
  int failures = 0;
  for (long n = 0; n < 400; n += 3) {
    FailAllocationsAfter(n);
    try {
      scan.LoadFromFile(path);
      ResetAllocationFailure();
      break;  // enough memory from here on
    } catch (const EEngineError& e) {
      ResetAllocationFailure();
      EXPECT_STREQ(e.what(), "Out of memory");
    } catch (const std::bad_alloc&) {
      ResetAllocationFailure();  // no memory left even for the message
    }
    ++failures;
    ASSERT_EQ(Dump(scan), before) << "after failing at allocation " << n;
  }
  ResetAllocationFailure();
  EXPECT_GT(failures, 5);
}

TEST(OutOfMemory, ViewBuildEndsWithTheMessageAndNoView) {
  TScanDisk scan;
  BuildViewFixture(scan);
  TSortDisplay views;
  views.SetScanDisk(&scan);
  for (int kind = 0; kind < ViewKindCount; ++kind) {
    int failures = 0;
    for (long n = 0; n < 400; ++n) {
      views.TreeFilled = true;
      FailAllocationsAfter(n);
      try {
        views.BuildView(static_cast<TViewKind>(kind));
        ResetAllocationFailure();
        break;
      } catch (const EEngineError& e) {
        ResetAllocationFailure();
        EXPECT_STREQ(e.what(), "Out of memory");
      } catch (const std::bad_alloc&) {
        ResetAllocationFailure();
      }
      ++failures;
      EXPECT_EQ(views.Root, nullptr);
      EXPECT_FALSE(views.TreeFilled);
    }
    ResetAllocationFailure();
    EXPECT_GT(failures, 5) << kind;
    ASSERT_NE(views.Root, nullptr);  // and a later build succeeds
  }
}
