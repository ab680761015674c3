#include "space-analyser/ui/DisplayFill.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/vcl/Dialogs.h"
#include "platform/win32/ExactPath.h"
#include "space-analyser/engine/FormatSettings.h"
#include "space-analyser/engine/ListedEntry.h"

namespace display {

TColour SizeColour(std::int64_t size) {
  double kb = BytesToKB(size);
  if (kb < 10) return 0xFFFFFF;
  if (kb < 100) return 0xC0C0C0;
  if (kb < 1024) return 0xFF0000;
  if (kb <= 10240) return 0x00FFFF;
  return 0x0000FF;
}

int DeletedIcon(TItemKind kind) {
  if (kind == ikFile) return 34;
  if (kind == ikFolder) return 32;
  return 30;
}

namespace {
bool IsDeleted(const TDisplayItem& item) {
  return item.Kind != ikCollection && item.DiskItem && item.DiskItem->Deleted;
}

int RowImage(const TDisplayItem& item) {
  return IsDeleted(item) ? DeletedIcon(item.Kind) : item.ImageIndex;
}

std::string LocaleText(bool date, const SYSTEMTIME& st) {
  char buf[128];
  int n = date ? GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, sizeof buf)
               : GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buf, sizeof buf);
  return n > 0 ? std::string(buf) : std::string();
}

std::string KBText(std::int64_t bytes) { return FormatKB(bytes) + "KB"; }

// Type names come from the registry; one lookup per extension and fill.
class TypeCache {
 public:
  void AppendOf(const TDisplayItem& item, std::string& out) {
    if (item.Kind != ikFile || !item.DiskItem) {
      out += item.TypeText();
      return;
    }
    // Keyed by the extension as spelt: an unregistered one names the type
    // in its own spelling (".DAT File" beside ".dat File").
    const std::string& name = item.DiskItem->Name;
    std::size_t dot = name.find_last_of(".\\/:");
    std::string_view ext;
    if (dot != std::string::npos && name[dot] == '.') ext = std::string_view(name).substr(dot);
    // Neighbouring rows mostly share their extension.
    if (!last_ || last_->first != ext) {
      auto it = cache_.find(ext);
      if (it == cache_.end()) it = cache_.emplace(std::string(ext), item.TypeText()).first;
      last_ = &*it;
    }
    out += last_->second;
  }

 private:
  std::map<std::string, std::string, std::less<>> cache_;
  const std::pair<const std::string, std::string>* last_ = nullptr;
};

// The caches of one fill: type names, and the time texts by second of the
// day (the long time format shows no milliseconds).
struct FillCache {
  TypeCache types;
  std::map<int, std::string> times;
};

// Appends the text of one cell of a list row (a RowCells column).
void AppendCell(const TDisplayItem& item, int col, FillCache* cache, std::string& out) {
  const bool onDisk = item.Kind != ikCollection && item.DiskItem;
  switch (col) {
    case kNameColumn:
      out += item.Name;
      break;
    case kLocationColumn:
      if (onDisk) {
        const std::string& path = item.DiskItem->Path;
        auto p = path.find_last_of("\\:");
        if (p != std::string::npos) out.append(path, 0, p + 1);
      }
      break;
    case kSizeColumn:
      out += KBText(item.Size);
      break;
    case kTypeColumn:
      if (cache)
        cache->types.AppendOf(item, out);
      else
        out += item.TypeText();
      break;
    case kModifiedColumn:
      if (item.Kind == ikFile && item.DiskItem)
        AppendDateTimeText(out, item.DiskItem->LastWriteTime, cache ? &cache->times : nullptr);
      break;
    case kAttributesColumn:
      if (onDisk) out += item.AttrText();
      break;
    default:
      break;
  }
}

RowCells Cells(const TDisplayItem& item, FillCache* cache) {
  RowCells c;
  AppendCell(item, kNameColumn, cache, c.name);
  AppendCell(item, kLocationColumn, cache, c.location);
  AppendCell(item, kSizeColumn, cache, c.size);
  AppendCell(item, kTypeColumn, cache, c.type);
  AppendCell(item, kModifiedColumn, cache, c.modified);
  AppendCell(item, kAttributesColumn, cache, c.attributes);
  return c;
}

void FillTreeChildren(vcl::TTreeView& tree, vcl::TTreeNode node, TDisplayItem& item) {
  for (TDisplayItem* c = item.Child; c; c = c->Next) {
    if (c->Kind == ikFile) continue;
    int image = c->ImageIndex, selected = c->ImageIndex + 1;
    if (IsDeleted(*c)) image = selected = DeletedIcon(c->Kind);
    vcl::TTreeNode n = tree.AddChild(node, c->Caption, image, selected, c);
    c->TreeNode = n;
    FillTreeChildren(tree, n, *c);
  }
}
}  // namespace

RowCells CellsOf(const TDisplayItem& item) { return Cells(item, nullptr); }

std::string DateTimeText(std::uint64_t fileTime) { return DateTimeText(fileTime, nullptr); }

std::string DateTimeText(std::uint64_t fileTime, std::map<int, std::string>* times) {
  std::string s;
  AppendDateTimeText(s, fileTime, times);
  return s;
}

void AppendDateTimeText(std::string& out, std::uint64_t fileTime, std::map<int, std::string>* times) {
  FILETIME ft{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
  SYSTEMTIME st;
  if (!FileTimeToSystemTime(&ft, &st)) return;
  // Rows of one day share the date's text: the system is asked once a day.
  static SYSTEMTIME lastDay{};
  static std::string lastDate;
  if (st.wYear != lastDay.wYear || st.wMonth != lastDay.wMonth || st.wDay != lastDay.wDay ||
      lastDate.empty()) {
    lastDay = st;
    lastDate = LocaleText(true, st);
  }
  out += lastDate;
  if (st.wHour || st.wMinute || st.wSecond || st.wMilliseconds) {
    out += ' ';
    if (!times) {
      out += LocaleText(false, st);
    } else {
      const int second = st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
      auto it = times->find(second);
      if (it == times->end()) it = times->emplace(second, LocaleText(false, st)).first;
      out += it->second;
    }
  }
}

void FillTree(TSortDisplay& sd, vcl::TTreeView& tree) {
  tree.Clear();
  if (!sd.Root) return;
  tree.BeginUpdate();
  TDisplayItem& root = *sd.Root;
  vcl::TTreeNode top = tree.AddChild(nullptr, root.Caption, root.ImageIndex, root.ImageIndex + 1, &root);
  root.TreeNode = top;
  FillTreeChildren(tree, top, root);
  tree.Expand(top);
  tree.EndUpdate();
  sd.TreeFilled = true;
}

void FillList(vcl::TListView& list, const TDisplayItem& item) {
  if (list.VirtualRows()) {
    // Rows are the children; their cells are made when first shown.
    std::vector<void*> rows;
    for (TDisplayItem* c = item.Child; c; c = c->Next) rows.push_back(c);
    auto cache = std::make_shared<FillCache>();
    list.SetVirtualRows(
        std::move(rows),
        [&list, cache](int row) {
          auto* d = static_cast<TDisplayItem*>(list.Data(row));
          if (!d) return std::vector<std::string>{};
          RowCells c = Cells(*d, cache.get());
          std::vector<std::string> v;
          v.reserve(7);
          v.push_back(std::move(c.name));
          v.push_back(std::move(c.location));
          v.push_back(std::move(c.size));
          v.push_back(std::move(c.type));
          v.push_back(std::move(c.modified));
          v.push_back(std::move(c.attributes));
          v.emplace_back();
          return v;
        },
        [&list](int row) {
          auto* d = static_cast<TDisplayItem*>(list.Data(row));
          return d ? RowImage(*d) : -1;
        },
        [&list, cache](int row, int col, std::string& out) {
          if (auto* d = static_cast<const TDisplayItem*>(list.Data(row))) AppendCell(*d, col, cache.get(), out);
        });
    return;
  }
  list.BeginUpdate();
  list.Clear();
  FillCache cache;
  for (TDisplayItem* c = item.Child; c; c = c->Next) {
    RowCells cells = Cells(*c, &cache);
    int row = list.AddItem(cells.name, RowImage(*c), c);
    list.SetSubItem(row, 1, cells.location);
    list.SetSubItem(row, 2, cells.size);
    list.SetSubItem(row, 3, cells.type);
    if (!cells.modified.empty()) list.SetSubItem(row, 4, cells.modified);
    if (!cells.attributes.empty()) list.SetSubItem(row, 5, cells.attributes);
  }
  list.EndUpdate();
}

void FillGraph(TGraphDraw& graph, const TDisplayItem& item) {
  graph.Items.clear();
  std::int64_t sum = 0;
  for (TDisplayItem* c = item.Child; c; c = c->Next) sum += c->Size;
  if (sum == 0) sum = 1;
  std::int64_t misc = 0;
  double max = 0;
  for (TDisplayItem* c = item.Child; c; c = c->Next) {
    if (static_cast<double>(c->Size) / static_cast<double>(sum) <= 0.05) {
      misc += c->Size;
      continue;
    }
    TGraphItem g;
    g.Label = c->Name;
    g.ValueText = KBText(c->Size);
    g.DisplayItem = c;
    g.Colour = SizeColour(c->Size);
    g.Value = c->Size;
    g.Deleted = c->DiskItem ? c->DiskItem->Deleted : false;
    if (static_cast<double>(g.Value) > max) max = static_cast<double>(g.Value);
    graph.Items.push_back(std::move(g));
  }
  if (misc > 0) {
    TGraphItem g;
    g.Label = "Misc";
    g.ValueText = KBText(misc);
    g.Colour = SizeColour(misc);
    g.Value = misc;
    if (static_cast<double>(misc) > max) max = static_cast<double>(misc);
    graph.Items.push_back(std::move(g));
  }
  graph.Max = max;
  graph.Total = static_cast<double>(sum);
}

bool IsDeletablePath(const std::string& path) {
  if (path.find_first_of("*?") != std::string::npos) return false;
  bool drive = path.size() >= 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') &&
               path[1] == ':' && path[2] == '\\';
  bool unc = path.size() >= 5 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\' &&
             path.find('\\', 2) != std::string::npos;
  return drive || unc;
}

bool DeleteSelected(vcl::TListView* list, TDisplayItem* item, bool recycle,
                    std::size_t listedFrom) {
  // What is chosen when the command is given is what the question is
  // about: the rows are read before it, since the list may be refilled
  // while it is up (the tree taking the focus back selects a node).
  std::vector<TDisplayItem*> chosen;
  if (list)
    for (int row = list->NextSelected(-1); row >= 0; row = list->NextSelected(row))
      if (auto* d = static_cast<TDisplayItem*>(list->Data(row))) chosen.push_back(d);
  if (item) chosen.push_back(item);
  const char* text = recycle
      ? "Are you sure you want to move the selected item(s) to the recycle bin?"
      : "Are you sure you want to delete the selected item(s)? YOU WILL NOT BE ABLE TO RECOVER THESE FILES!";
  if (vcl::MessageDlg(text, vcl::TMsgDlgType::Confirmation, vcl::mbOKCancel) != vcl::mrOk) return false;
  std::vector<std::string> refused;
  for (TDisplayItem* d : chosen) DeleteItem(*d, recycle, listedFrom, refused);
  if (!refused.empty())
    vcl::MessageDlg(RecycleRefusalText(refused), vcl::TMsgDlgType::Warning, vcl::mbOK);
  return true;
}

std::string SomeLines(const std::vector<std::string>& lines) {
  constexpr std::size_t kShown = 12;
  std::string s;
  for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) s += "\r\n    " + lines[i];
  if (lines.size() > kShown)
    s += "\r\n    ... and " + std::to_string(lines.size() - kShown) + " more";
  return s;
}

std::string RecycleRefusalText(const std::vector<std::string>& paths) {
  constexpr const char* kWhy = "a name in its path ends in a dot or a space, or is a device name";
  if (paths.size() == 1)
    return paths[0] + " cannot be moved to the Recycle Bin here: " + kWhy +
           ". It was left where it is.";
  return std::string("These files cannot be moved to the Recycle Bin here (") + kWhy +
         ") and were left where they are:" + SomeLines(paths);
}

namespace {
// Deletes the listed file `path`; false when it stays. An empty `shellPath`
// (the shell cannot reach the file here) leaves only the outright delete.
bool DeleteFileAt(const std::string& path, const std::string& shellPath, bool recycle,
                  std::size_t listedFrom) {
  if (shellPath.empty()) return !recycle && DeleteFileA(win32::ExtendedPath(path).c_str());
  std::string from = shellPath;
  from.push_back('\0');  // the list ends with a second NUL
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
  // A file the Recycle Bin cannot take is not destroyed without a question.
  if (recycle) op.fFlags |= FOF_ALLOWUNDO | FOF_WANTNUKEWARNING;
  return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted && !StillListed(path, listedFrom);
}
}  // namespace

void DeleteItem(TDisplayItem& item, bool recycle, std::size_t listedFrom,
                std::vector<std::string>& refused) {
  for (TDisplayItem* c = item.Child; c; c = c->Next) DeleteItem(*c, recycle, listedFrom, refused);
  TDiskItem* disk = item.DiskItem;
  if (!disk || disk->Deleted || !IsDeletablePath(disk->Path)) return;
  if (item.Kind != ikFile && item.Kind != ikFolder) return;
  // Only the entry listed, and of the kind listed: a shell delete of a
  // folder takes everything in it, so a file that has since become a
  // folder is left alone.
  WIN32_FIND_DATAA fd;
  if (!win32::FindExactEntry(disk->Path, &fd, listedFrom) ||
      ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != (item.Kind == ikFolder))
    return;
  if (item.Kind == ikFile) {
    const std::string shellPath = ShellPathOf(disk->Path);
    if (shellPath.empty() && recycle) {
      refused.push_back(disk->Path);
      return;
    }
    if (DeleteFileAt(disk->Path, shellPath, recycle, listedFrom)) disk->Deleted = true;
  } else if (RemoveDirectoryA(win32::ExtendedPath(disk->Path).c_str())) {
    disk->Deleted = true;
  }
}

void RefreshTreeIcons(vcl::TTreeView& tree) {
  vcl::TTreeNode top = tree.Root();
  if (!top) return;
  for (vcl::TTreeNode n = tree.FirstChild(top); n; n = tree.NextSibling(n)) {
    auto* d = static_cast<TDisplayItem*>(tree.Data(n));
    if (d && IsDeleted(*d)) tree.SetImageIndex(n, DeletedIcon(d->Kind), DeletedIcon(d->Kind));
  }
}

void RefreshListIcons(vcl::TListView& list) {
  for (int row = 0; row < list.Count(); ++row) {
    auto* d = static_cast<TDisplayItem*>(list.Data(row));
    if (d && IsDeleted(*d)) list.SetImageIndex(row, DeletedIcon(d->Kind));
  }
}

void RefreshGraphDeleted(TGraphDraw& graph) {
  for (TGraphItem& g : graph.Items)
    if (g.DisplayItem && g.DisplayItem->Kind != ikCollection && g.DisplayItem->DiskItem)
      g.Deleted = g.DisplayItem->DiskItem->Deleted;
}

}  // namespace display
