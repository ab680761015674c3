// Releasing trees of any shape, and the stop test.
#include <gtest/gtest.h>

#include "space-analyser/engine/DiskItem.h"
#include "space-analyser/engine/DisplayItem.h"
#include "space-analyser/engine/EngineTypes.h"

namespace {

// A folder of `width` files whose last file leads `depth` folders down.
template <typename Node>
Node* Shape(int width, int depth) {
  Node* root = new Node;
  Node* tail = nullptr;
  for (int i = 0; i < width; ++i) {
    Node* n = new Node;
    (tail ? tail->Next : root->Child) = n;
    tail = n;
  }
  Node* at = tail ? tail : root;
  for (int i = 0; i < depth; ++i) {
    at->Child = new Node;
    at->Child->Next = new Node;  // a sibling at every level
    at = at->Child;
  }
  return root;
}

}  // namespace

// A recursive release would need stack in proportion to these chains.
TEST(TreeRelease, LongSiblingChainsAndDeepNestingNeedNoStack) {
  delete Shape<TDiskItem>(1000000, 0);
  delete Shape<TDiskItem>(0, 300000);
  delete Shape<TDiskItem>(200000, 200000);
  delete Shape<TDisplayItem>(1000000, 0);
  delete Shape<TDisplayItem>(0, 300000);
  ReleaseDiskTree(nullptr);
}

TEST(TreeRelease, ReleasingANodeReleasesItsLaterSiblingsAndChildren) {
  // Under the sanitizers a node left behind shows as a leak.
  TDiskItem* first = Shape<TDiskItem>(3, 3);
  TDiskItem* second = first->Child;
  first->Child = nullptr;
  delete first;
  ReleaseDiskTree(second);
}

TEST(StopFlag, CheckStopRunsThePumpThenReadsTheFlag) {
  int pumped = 0;
  StopRequested = false;
  SetMessagePump([&] {
    ++pumped;
    StopRequested = pumped == 2;
  });
  EXPECT_FALSE(CheckStop());
  EXPECT_TRUE(CheckStop());
  EXPECT_EQ(pumped, 2);
  SetMessagePump({});
  EXPECT_TRUE(CheckStop());
  StopRequested = false;
  EXPECT_FALSE(CheckStop());
  EXPECT_EQ(pumped, 2);
}
