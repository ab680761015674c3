#pragma once
// Releasing a tree of nodes that own their Next and Child, without recursion
// and without allocating: a child subtree is rotated into the sibling chain
// until the node at hand has no child, then it is deleted. Internal.

template <typename Node>
void ReleaseNodeChain(Node* n) {
  while (n) {
    if (Node* c = n->Child) {
      n->Child = c->Next;
      c->Next = n;
      n = c;
    } else {
      Node* next = n->Next;
      n->Next = nullptr;
      delete n;
      n = next;
    }
  }
}

// For a destructor: releases what `self` owns and leaves it owning nothing.
template <typename Node>
void ReleaseOwned(Node* self) {
  Node* next = self->Next;
  Node* child = self->Child;
  self->Next = nullptr;
  self->Child = nullptr;
  ReleaseNodeChain(next);
  ReleaseNodeChain(child);
}
