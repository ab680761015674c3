#include "space-analyser/engine/DiskItem.h"

#include "space-analyser/engine/TreeRelease.h"

TDiskItem::~TDiskItem() { ReleaseOwned(this); }

void ReleaseDiskTree(TDiskItem* item) { ReleaseNodeChain(item); }
