#pragma once
// Puts a view on the main window's tree view, list view and chart, and
// deletes what the user chose there. The displays borrow the view's nodes
// (node data, row data, chart items), which borrow the disk tree: empty or
// refill them before the view or the disk tree goes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/vcl/ComCtrls.h"
#include "space-analyser/engine/GraphDraw.h"
#include "space-analyser/engine/SortDisplay.h"

namespace display {

// Chart colour of a size in bytes, by its size class.
TColour SizeColour(std::int64_t size);
// Image of a deleted item: 34 file, 32 folder or drive, 30 otherwise.
int DeletedIcon(TItemKind kind);

// The cells of a list row: Name, Location, Size, Type, Modified, Attributes
// (the list's columns 0 to 5).
enum RowColumn {
  kNameColumn,
  kLocationColumn,
  kSizeColumn,
  kTypeColumn,
  kModifiedColumn,
  kAttributesColumn
};
struct RowCells {
  std::string name, location, size, type, modified, attributes;
};
RowCells CellsOf(const TDisplayItem& item);
// "Modified": the UTC file time with the short date format and the long
// time format (no time at exactly midnight); empty when out of range.
std::string DateTimeText(std::uint64_t fileTime);
// The same, taking the time texts from `times` (seconds of the day to the
// system's text), asking the system once for a second not yet in it.
std::string DateTimeText(std::uint64_t fileTime, std::map<int, std::string>* times);
void AppendDateTimeText(std::string& out, std::uint64_t fileTime, std::map<int, std::string>* times);

// Shows the view in the tree (files never appear); TreeFilled at the end.
void FillTree(TSortDisplay& sd, vcl::TTreeView& tree);
// The children of `item` as list rows, and as chart items.
void FillList(vcl::TListView& list, const TDisplayItem& item);
void FillGraph(TGraphDraw& graph, const TDisplayItem& item);

// Whether a path may be handed to a delete: a full path (X:\... or
// \\server\share\...) holding no wildcard.
bool IsDeletablePath(const std::string& path);

// Asks once; on OK deletes the items of the list's selected rows (row
// order) when `list` is given, then `item` when given. Returns whether the
// user confirmed. Files go to the Recycle Bin when `recycle` (the shell
// warns before destroying one that cannot be recycled), folders are removed
// only when empty. Only what succeeded is marked deleted; an item already
// marked is never deleted again.
// Each entry is first looked up as listed: spelt exactly so from offset
// `listedFrom` of its path on (TScanDisk::ListedFrom), and a file still a
// file. An entry not found so is gone (another program removed or renamed
// it): it is left unmarked and nothing else is touched. Files the Recycle
// Bin cannot be reached for here (a name the shell cannot take) stay, and
// one message names them.
bool DeleteSelected(vcl::TListView* list, TDisplayItem* item, bool recycle, std::size_t listedFrom);
// Deletes `item` (its children first); paths of files refused for the
// Recycle Bin are added to `refused`.
void DeleteItem(TDisplayItem& item, bool recycle, std::size_t listedFrom,
                std::vector<std::string>& refused);
// The text naming files that cannot be moved to the Recycle Bin.
std::string RecycleRefusalText(const std::vector<std::string>& paths);
// At most a screenful of `lines`, each on a line of its own after a line
// break and an indent, then how many more there are.
std::string SomeLines(const std::vector<std::string>& lines);

void RefreshTreeIcons(vcl::TTreeView& tree);
void RefreshListIcons(vcl::TListView& list);
void RefreshGraphDeleted(TGraphDraw& graph);

}  // namespace display
