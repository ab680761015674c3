// Releasing trees of any shape, and the stop test.
#include <gtest/gtest.h>

#include <utility>

#include "space-analyser/engine/DiskItem.h"
#include "space-analyser/engine/DisplayItem.h"
#include "space-analyser/engine/EngineTypes.h"
#include "space-analyser/engine/TreeRelease.h"

namespace {

// A node released by the same code as the trees' nodes, counting the live ones.
struct CountedNode {
  CountedNode() { ++live; }
  ~CountedNode() {
    --live;
    ReleaseOwned(this);
  }
  CountedNode* Next = nullptr;
  CountedNode* Child = nullptr;
  static inline long live = 0;
};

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

// A recursive release would need stack in proportion to these chains; every
// node goes.
TEST(TreeRelease, LongSiblingChainsAndDeepNestingNeedNoStack) {
  for (auto [width, depth] : {std::pair{1000000, 0}, {0, 300000}, {200000, 200000}}) {
    delete Shape<CountedNode>(width, depth);
    EXPECT_EQ(CountedNode::live, 0) << width << " " << depth;
  }
  delete Shape<TDiskItem>(1000000, 0);
  delete Shape<TDiskItem>(0, 300000);
  delete Shape<TDiskItem>(200000, 200000);
  delete Shape<TDisplayItem>(1000000, 0);
  delete Shape<TDisplayItem>(0, 300000);
  ReleaseDiskTree(nullptr);
}

TEST(TreeRelease, ReleasingANodeReleasesItsLaterSiblingsAndChildren) {
  // Counted here; under the sanitizers a node left behind shows as a leak too.
  CountedNode* first = Shape<CountedNode>(3, 3);  // 1 + 3 + 2 * 3 nodes
  ASSERT_EQ(CountedNode::live, 10);
  CountedNode* second = first->Child;
  first->Child = nullptr;
  delete first;
  EXPECT_EQ(CountedNode::live, 9);  // the detached files and folders remain
  ReleaseNodeChain(second);
  EXPECT_EQ(CountedNode::live, 0);

  TDiskItem* disk = Shape<TDiskItem>(3, 3);
  TDiskItem* rest = disk->Child;
  disk->Child = nullptr;
  delete disk;
  ReleaseDiskTree(rest);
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
