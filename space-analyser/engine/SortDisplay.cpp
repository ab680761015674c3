// The five views. Each builder walks the disk tree depth first with its own
// stack, adding every item at the front of its parent's list; afterwards a
// stable sort by descending Size orders each list. Adding at the front
// and sorting stably gives the later-added item first among equal sizes, the
// order of inserting each item before the first one not larger than it.
#include "space-analyser/engine/SortDisplay.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/engine/ScanDisk.h"

namespace {

TDisplayItem* Merge(TDisplayItem* a, TDisplayItem* b) {
  // `a` holds the earlier items: it wins ties.
  TDisplayItem head;
  TDisplayItem* tail = &head;
  while (a && b) {
    if (a->Size >= b->Size) {
      tail->Next = a;
      a = a->Next;
    } else {
      tail->Next = b;
      b = b->Next;
    }
    tail = tail->Next;
  }
  tail->Next = a ? a : b;
  TDisplayItem* result = head.Next;
  head.Next = nullptr;
  return result;
}

// Stable bottom-up merge sort of a list, descending by Size; allocates nothing.
TDisplayItem* MergeSortList(TDisplayItem* list) {
  TDisplayItem* bins[64] = {};
  while (list) {
    TDisplayItem* carry = list;
    list = list->Next;
    carry->Next = nullptr;
    int i = 0;
    for (; i < 63 && bins[i]; ++i) {
      carry = Merge(bins[i], carry);
      bins[i] = nullptr;
    }
    bins[i] = carry;
  }
  TDisplayItem* result = nullptr;
  for (TDisplayItem* bin : bins)
    if (bin) result = Merge(bin, result);
  return result;
}

// The same order, for a long list through an array of (size, item): merging
// linked nodes spread over the heap costs a cache miss per step, which makes
// the sort of a million-file group grow well beyond n log n. Without the
// memory for the array the list is merge sorted in place.
TDisplayItem* SortList(TDisplayItem* list) {
  constexpr std::size_t kArrayFrom = 256;
  std::size_t n = 0;
  for (TDisplayItem* i = list; i; i = i->Next) ++n;
  if (n < kArrayFrom) return MergeSortList(list);
  struct Entry {
    std::int64_t size;
    std::size_t pos;  // place in the list: keeps equal sizes in list order
    TDisplayItem* item;
  };
  std::vector<Entry> entries;
  try {
    entries.reserve(n);
    for (TDisplayItem* i = list; i; i = i->Next) entries.push_back({i->Size, entries.size(), i});
  } catch (const std::bad_alloc&) {
    return MergeSortList(list);
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.size != b.size ? a.size > b.size : a.pos < b.pos;
  });
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) entries[i].item->Next = entries[i + 1].item;
  entries.back().item->Next = nullptr;
  return entries.front().item;
}

void SortAllLists(TDisplayItem* root) {
  std::vector<TDisplayItem*> stack{root};
  while (!stack.empty()) {
    TDisplayItem* item = stack.back();
    stack.pop_back();
    item->Child = SortList(item->Child);
    for (TDisplayItem* c = item->Child; c; c = c->Next)
      if (c->Child) stack.push_back(c);
  }
}

void Prepend(TDisplayItem* parent, TDisplayItem* item) {
  item->Next = parent->Child;
  parent->Child = item;
}

std::string KBCaption(const std::string& text, const char* middle, std::int64_t bytes) {
  std::string kb = FormatKB(bytes);
  std::string caption;
  caption.reserve(text.size() + kb.size() + 20);
  caption += text;
  caption += middle;
  caption += kb;
  caption += " KBytes)";
  return caption;
}

// "mmm yyyy" of a raw UTC file time.
std::string MonthKey(std::uint64_t fileTime) {
  long long days = static_cast<long long>(fileTime / 864000000000ULL) - 134774;  // since 1970
  days += 719468;
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long doe = days - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  long long year = yoe + era * 400 + (month <= 2);
  char buf[32];
  std::snprintf(buf, sizeof buf, " %04lld", year);
  return FormatSettings().ShortMonthNames[month - 1] + buf;
}

std::string TypeKey(const std::string& name) {
  std::string ext = ExtensionOf(name);
  if (ext.size() <= 1) return "<No Extension>";
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

}  // namespace

TSortDisplay::TSortDisplay(TStatusSink statusBar) : StatusBar(std::move(statusBar)) {}

TSortDisplay::~TSortDisplay() { Clear(); }

void TSortDisplay::Clear() {
  TreeFilled = false;
  delete Root;
  Root = nullptr;
}

int TSortDisplay::SizeClass(std::int64_t bytes) {
  if (bytes <= 0) return 0;
  double kb = BytesToKB(bytes);
  if (kb < 10) return 1;
  if (kb < 100) return 2;
  if (kb < 1024) return 3;
  if (kb <= 10240) return 4;
  return 5;
}

const char* TSortDisplay::SizeClassText(int sizeClass) {
  static const char* const texts[6] = {"Less than 1KB",          "Between 1KB and 10KB",
                                       "Between 10KB and 100KB", "Between 100KB and 1MB",
                                       "Between 1MB and 10MB",   "10MB or greater"};
  return sizeClass >= 0 && sizeClass < 6 ? texts[sizeClass] : "";
}

std::int32_t TSortDisplay::IconIndex(TItemKind kind, std::int64_t size) {
  int offset = kind == ikFile ? 4 : kind == ikFolder ? 2 : 0;
  return SizeClass(size) * 5 + offset;
}

void TSortDisplay::BuildView(TViewKind kind) {
  Clear();
  FoldersSorted = 0;
  const TDiskItem* scanRoot = ScanDisk ? ScanDisk->Root : nullptr;
  if (!scanRoot) return;
  if (kind > vkFilesByAge) kind = vkFoldersByTotal;
  const std::int64_t folderCount = ScanDisk->FolderCount;

  try {
    Root = new TDisplayItem;
    Root->Kind = ikCollection;
    Root->Name = scanRoot->Name;
    Root->Size = scanRoot->Total;

    // Display parent of the scan root's own children.
    TDisplayItem* top = Root;
    std::map<std::string, TDisplayItem*> groups;  // byte order of the keys

    switch (kind) {
      case vkFoldersByTotal:
        Root->Caption = KBCaption(scanRoot->Path, " (", scanRoot->Total);
        Root->ImageIndex = IconIndex(ikFolder, scanRoot->Total);
        break;
      case vkFoldersBySize: {
        Root->Caption = KBCaption("Folders under " + scanRoot->Path, " (", scanRoot->Total);
        Root->ImageIndex = IconIndex(ikCollection, scanRoot->Size);
        // A multi-drive root holds no files of its own: its Size is the sum of
        // the drives, which would count the whole scan a second time here.
        std::int64_t own = scanRoot->Kind == ikCollection ? 0 : scanRoot->Size;
        TDisplayItem* item = new TDisplayItem;
        Prepend(Root, item);
        item->Kind = scanRoot->Kind;
        item->Caption = KBCaption(scanRoot->Path, " (", own);
        item->Name = scanRoot->Name;
        item->ImageIndex = IconIndex(ikFolder, own);
        item->Size = own;
        item->DiskItem = const_cast<TDiskItem*>(scanRoot);
        FoldersSorted = 1;
        top = item;
        break;
      }
      default:
        Root->Caption = KBCaption("Files under " + scanRoot->Path, " (", scanRoot->Total);
        Root->ImageIndex = IconIndex(ikCollection, scanRoot->Size);
        break;
    }

    struct Frame {
      TDiskItem* next;     // next child of the list being walked
      TDisplayItem* disp;  // item of the list's disk node (where its children go)
    };
    std::vector<Frame> stack;
    auto visitList = [&](const TDiskItem* parent, TDisplayItem* disp) {
      if (!CheckStop()) stack.push_back({parent->Child, disp});
    };
    visitList(scanRoot, top);
    char status[96];
    while (!stack.empty()) {
      Frame& f = stack.back();
      TDiskItem* c = f.next;
      if (!c) {
        stack.pop_back();
        continue;
      }
      f.next = c->Next;
      TDisplayItem* parentDisp = f.disp;
      TDisplayItem* descend = nullptr;

      if (kind == vkFoldersByTotal) {
        TDisplayItem* item = new TDisplayItem;
        Prepend(parentDisp, item);
        item->Kind = c->Kind;
        item->Caption = KBCaption(c->Name, " (", c->Total);
        item->Name = c->Name;
        item->ImageIndex = IconIndex(c->Kind, c->Total);
        item->Size = c->Total;
        item->DiskItem = c;
        descend = item;
      } else if (kind == vkFoldersBySize) {
        TDisplayItem* item = new TDisplayItem;
        Prepend(c->Kind == ikFile ? parentDisp : Root, item);
        item->Kind = c->Kind;
        item->Caption = KBCaption(c->Path, " (", c->Size);
        item->Name = c->Name;
        item->ImageIndex = IconIndex(c->Kind, c->Size);
        item->Size = c->Size;
        item->DiskItem = c;
        descend = item;
      } else if (c->Kind == ikFile) {
        std::string key = kind == vkFilesBySize   ? std::string(SizeClassText(SizeClass(c->Size)))
                          : kind == vkFilesByType ? TypeKey(c->Name)
                                                  : MonthKey(c->LastAccessTime);
        auto it = groups.find(key);
        if (it == groups.end()) {
          TDisplayItem* group = new TDisplayItem;
          Prepend(Root, group);
          group->Kind = ikCollection;
          group->Name = key;
          it = groups.emplace(std::move(key), group).first;
        }
        TDisplayItem* group = it->second;
        TDisplayItem* item = new TDisplayItem;
        Prepend(group, item);
        item->Kind = ikFile;
        item->Caption = KBCaption(c->Path, " (", c->Size);
        item->Name = c->Name;
        item->ImageIndex = IconIndex(ikFile, c->Size);
        item->Size = c->Size;
        item->DiskItem = c;
        group->Size += c->Size;
      }

      if (c->Kind == ikFolder) {
        ++FoldersSorted;
        if (StatusBar) {
          std::snprintf(status, sizeof status, "Sorting folders: %lld of %lld",
                        static_cast<long long>(FoldersSorted), static_cast<long long>(folderCount));
          StatusBar(status);
        }
      }
      if (c->Child) visitList(c, descend);  // may move `f`
    }

    if (kind >= vkFilesBySize) {
      for (auto& entry : groups) {
        TDisplayItem* group = entry.second;
        group->Caption =
            KBCaption(group->Name, kind == vkFilesByType ? " files (" : " (", group->Size);
        group->ImageIndex = IconIndex(ikCollection, group->Size);
      }
      // Groups in ascending key order, then stably by descending size
      // (relinking allocates nothing, so the list is never left half made).
      TDisplayItem* list = nullptr;
      for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        it->second->Next = list;
        list = it->second;
      }
      Root->Child = SortList(list);
      for (TDisplayItem* g = Root->Child; g; g = g->Next) g->Child = SortList(g->Child);
    } else {
      SortAllLists(Root);
    }
  } catch (const std::bad_alloc&) {
    Clear();
    throw EEngineError("Out of memory");
  }
}
