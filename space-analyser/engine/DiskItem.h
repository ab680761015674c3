#pragma once
// One node of the scanned disk tree: a file, a folder, a drive or the root.
// A node owns its next sibling and its first child, so deleting the root
// deletes the whole tree; deletion walks the tree without recursion, so no
// shape of tree (a folder of a million files, a chain of nested folders) can
// exhaust the stack. Platform-free.
#include <cstdint>
#include <string>

#include "space-analyser/engine/EngineTypes.h"

struct TDiskItem {
  TDiskItem() = default;
  TDiskItem(const TDiskItem&) = delete;
  TDiskItem& operator=(const TDiskItem&) = delete;
  // Releases the next sibling's chain first and then the first child's
  // subtree (with everything they own).
  ~TDiskItem();

  TDiskItem* Next = nullptr;   // owned: next sibling in the parent's list
  TDiskItem* Child = nullptr;  // owned: first child

  // The entry's name; a drive is "c:"; a root is its caption.
  std::string Name;
  // Parent's Path + "\" + Name; for a root or a drive the same as Name.
  std::string Path;

  // Bytes. A file: its size. A folder or drive: the accepted files directly
  // in it. A multi-drive root: the sum of the drives' Total.
  std::int64_t Size = 0;
  // Bytes. A file: its size. A folder or drive: Size plus every subfolder's
  // Total. A multi-drive root: the sum of the drives' Total.
  std::int64_t Total = 0;

  // Raw UTC file times of the directory entry (100 ns since 1601), the low
  // 32 bits being the low half; 0 for roots and drives.
  std::uint64_t CreationTime = 0;
  std::uint64_t LastWriteTime = 0;
  std::uint64_t LastAccessTime = 0;

  std::uint32_t Attr = 0;  // attribute bits of the directory entry; 0 for roots and drives
  TItemKind Kind = ikCollection;
  bool Deleted = false;  // the program has deleted or recycled the item
};

// Deletes a node with everything it owns (its later siblings included);
// null is fine.
void ReleaseDiskTree(TDiskItem* item);
