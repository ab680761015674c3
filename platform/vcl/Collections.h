#pragma once
// TCollection: an owned, ordered list of TCollectionItem objects of one item
// class, made by the collection's factory. Items know their collection and
// index; Assign copies another collection item by item (the item class's
// Assign decides what a copy takes).
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"

namespace vcl {

class TCollection;

class TCollectionItem {
 public:
  explicit TCollectionItem(TCollection* collection) : collection_(collection) {}
  virtual ~TCollectionItem() = default;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return collection_; }
  // Position in the collection, or -1.
  int Index() const;
  // Copies the fields of another item; the base raises "Cannot assign".
  virtual void Assign(const TCollectionItem& source);

 private:
  TCollection* collection_;
};

class TCollection {
 public:
  using TItemFactory = std::function<std::unique_ptr<TCollectionItem>(TCollection*)>;
  explicit TCollection(TItemFactory factory) : factory_(std::move(factory)) {}
  virtual ~TCollection() = default;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // The item at `index`; raises "List index out of bounds (n)" outside.
  TCollectionItem* Items(int index) const;
  // Appends a new item of the collection's class.
  TCollectionItem* AddItem();
  void Delete(int index);
  void Clear() { items_.clear(); }
  // Replaces the items by copies of `source`'s.
  void Assign(const TCollection& source);

 private:
  TItemFactory factory_;
  std::vector<std::unique_ptr<TCollectionItem>> items_;
};

}  // namespace vcl
