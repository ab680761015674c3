#pragma once
// One node of a view tree: a folder, file, drive or group as one view shows
// it. Owns its next sibling and first child like TDiskItem (released without
// recursion); borrows its disk node, which belongs to the TScanDisk.
#include <cstdint>
#include <string>

#include "space-analyser/engine/DiskItem.h"
#include "space-analyser/engine/EngineTypes.h"

struct TDisplayItem {
  TDisplayItem() = default;
  TDisplayItem(const TDisplayItem&) = delete;
  TDisplayItem& operator=(const TDisplayItem&) = delete;
  ~TDisplayItem();  // releases the next sibling's chain, then the child's subtree

  TDisplayItem* Next = nullptr;   // owned
  TDisplayItem* Child = nullptr;  // owned

  std::string Caption;            // tree-view text: name or path and its KB ("x (1,025 KBytes)")
  std::string Name;               // list-view and chart label; for a group its key
  TItemKind Kind = ikCollection;  // 0 for the view root and groups, else the disk node's kind
  TDiskItem* DiskItem = nullptr;  // borrowed; none for the view root and groups
  void* TreeNode = nullptr;       // the tree-view node showing it (set by the display filler)
  std::int32_t ImageIndex = 0;    // index into the 35 file images
  std::int64_t Size = 0;          // bytes the view ranks by; a group: the sum of its files

  // "File Collection", "File Folder", or for a file the type name the
  // system registry gives its extension (".txt File" when it has none).
  std::string TypeText() const;
  // "R", "H", "S", "A" for read-only, hidden, system, archive, in that order.
  std::string AttrText() const;
};

// The extension of a name from its last dot, dot included (".txt"); empty
// when the name has no dot after its last path separator.
std::string ExtensionOf(const std::string& name);
