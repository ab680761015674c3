/*
 * Keeps an ordered list that owns its items and has a factory make new ones; an item finds its
 * index by searching the list.
 */
#include "platform/vcl/Collections.h"

#include <string>

namespace vcl {

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  for (int i = 0; i < collection_->Count(); ++i)
    if (collection_->Items(i) == this) return i;
  return -1;
}

void TCollectionItem::Assign(const TCollectionItem&) { throw Exception("Cannot assign"); }

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count())
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<size_t>(index)].get();
}

TCollectionItem* TCollection::AddItem() {
  items_.push_back(factory_(this));
  return items_.back().get();
}

void TCollection::Delete(int index) {
  // Throws on a bad index before erase could use it.
  Items(index);  // range check
  items_.erase(items_.begin() + index);
}

void TCollection::Assign(const TCollection& source) {
  // Clearing first would delete the very items to be copied.
  if (&source == this) return;
  Clear();
  for (int i = 0; i < source.Count(); ++i) AddItem()->Assign(*source.Items(i));
}

}  // namespace vcl
