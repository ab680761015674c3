// TScanDisk::Scan: the walk over FindFirstFileA/FindNextFileA.
//
// Each folder is listed once and its handle closed before its subfolders are
// walked (with the usual "*.*" mask the same listing gives the folders and
// the files; another mask is listed a second time for the files). The walk
// keeps its own stack. Reparse points (junctions, folder symlinks; Wine lists
// a Unix folder symlink as one too) stay as empty folder entries.
//
// Every call reaches the listed entry through its "\\?\" form, so a name
// the plain path rules would change ("apache." beside "apache") is walked
// itself; the paths kept in the tree stay as the directory spells them.
//
// A network share can hide its links: a server that follows symlinks itself
// shows them as plain folders. On such roots each folder's identity (volume
// serial and file index) is also checked, and a folder already walked in this
// root or drive is left empty, so such a link can neither loop nor count
// files twice. Local drives skip that check: it costs an open per folder,
// more than the listing itself under Wine.
#include <windows.h>

#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/win32/ExactPath.h"
#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/engine/ScanDiskTesting.h"

namespace {

struct FolderId {
  DWORD serial, high, low;
  bool operator==(const FolderId& o) const {
    return serial == o.serial && high == o.high && low == o.low;
  }
};
struct FolderIdHash {
  std::size_t operator()(const FolderId& id) const {
    return (static_cast<std::size_t>(id.low) * 0x9E3779B1u) ^ id.high ^ (id.serial << 7);
  }
};

// A folder listing, closed when it goes (also when memory runs out in it).
class FindHandle {
 public:
  FindHandle(const std::string& pattern, WIN32_FIND_DATAA& fd)
      : h_(FindFirstFileA(pattern.c_str(), &fd)) {}
  ~FindHandle() {
    if (h_ != INVALID_HANDLE_VALUE) FindClose(h_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  bool Open() const { return h_ != INVALID_HANDLE_VALUE; }
  bool Next(WIN32_FIND_DATAA& fd) const { return FindNextFileA(h_, &fd) != FALSE; }

 private:
  HANDLE h_;
};

// `folder` (a "\\?\" form) joined with a name or pattern below it.
std::string Below(const std::string& folder, const char* name) {
  std::string path;
  path.reserve(folder.size() + 1 + std::strlen(name));
  path = folder;
  if (path.back() != '\\') path += '\\';
  path += name;
  return path;
}

bool IsDots(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

std::uint64_t Time64(const FILETIME& t) {
  return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

TDiskItem* NewEntry(const TDiskItem& parent, const WIN32_FIND_DATAA& fd, TItemKind kind) {
  auto item = std::make_unique<TDiskItem>();  // owned here until linked by the caller
  item->Kind = kind;
  item->Attr = fd.dwFileAttributes;
  item->CreationTime = Time64(fd.ftCreationTime);
  item->LastWriteTime = Time64(fd.ftLastWriteTime);
  item->LastAccessTime = Time64(fd.ftLastAccessTime);
  item->Name = fd.cFileName;
  item->Path.reserve(parent.Path.size() + 1 + item->Name.size());
  item->Path = parent.Path;
  item->Path += '\\';
  item->Path += item->Name;
  return item.release();
}

// Roots whose links may show as plain folders.
bool MayHideLinks(const std::string& path) {
  if (ScanTesting::CheckEveryFolderIdentity) return true;
  if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
      (path[1] == '\\' || path[1] == '/'))
    return true;
  if (path.size() >= 2 && path[1] == ':') {
    char root[4] = {path[0], ':', '\\', 0};
    return GetDriveTypeA(root) == DRIVE_REMOTE;
  }
  return false;
}

}  // namespace

bool ScanTesting::IgnoreReparsePoints = false;
bool ScanTesting::CheckEveryFolderIdentity = false;

struct TScanDisk::WalkState {
  std::unordered_set<FolderId, FolderIdHash> walked;
  bool singleListing = false;  // the mask lists every entry
  bool checkIdentity = false;  // the root may hide its links
};

void TScanDisk::Scan() {
  TotalBytes = FileCount = FolderCount = 0;
  ReleaseDiskTree(Root);
  Root = nullptr;
  try {
    Root = new TDiskItem;
    const bool maskOk = IsValidFileMask(FileMask);
    const bool allEntries = FileMask == "*.*" || FileMask == "*";
    if (!MultiDrive) {
      Root->Kind = ikFolder;
      Root->Name = Root->Path = RootCaption();
      if (maskOk && IsValidRootPath(RootPath)) {
        WalkState state;
        state.singleListing = allEntries;
        state.checkIdentity = MayHideLinks(RootPath);
        ScanTree(Root, state);
      }
    } else {
      Root->Kind = ikCollection;
      Root->Name = Root->Path = "Drive(s) " + RootCaption();
      for (int bit = 0; bit < 26; ++bit) {
        if (!(Drives & (1u << bit))) continue;
        TDiskItem* drive = new TDiskItem;
        drive->Next = Root->Child;
        Root->Child = drive;
        drive->Kind = ikFolder;
        drive->Name = drive->Path = std::string(1, static_cast<char>('a' + bit)) + ":";
        if (maskOk) {
          WalkState state;
          state.singleListing = allEntries;
          state.checkIdentity = MayHideLinks(drive->Path);
          ScanTree(drive, state);
        }
        Root->Size += drive->Total;
        Root->Total += drive->Total;
      }
    }
  } catch (const std::bad_alloc&) {
    ReleaseDiskTree(Root);
    Root = nullptr;
    TotalBytes = FileCount = FolderCount = 0;
    SetScanTimeNow();
    throw EEngineError("Out of memory");
  }
  SetScanTimeNow();
}

void TScanDisk::ScanTree(TDiskItem* top, WalkState& state) {
  // Lists one folder into its child list (subfolders first, then the
  // accepted files) unless the stop flag is set or the folder was walked.
  // `self`: the folder's "\\?\" form ("C:" becomes the drive's root).
  auto enter = [&](TDiskItem* folder, const std::string& self) {
    if (CheckStop()) return;
    if (state.checkIdentity) {
      HANDLE dir =
          CreateFileA(self.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      if (dir != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info;
        bool known = GetFileInformationByHandle(dir, &info) &&
                     (info.nFileIndexHigh | info.nFileIndexLow) != 0;
        CloseHandle(dir);
        if (known &&
            !state.walked
                 .insert({info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow})
                 .second)
          return;
      }
    }

    TDiskItem* lastFolder = nullptr;
    TDiskItem* firstFile = nullptr;
    TDiskItem* lastFile = nullptr;
    auto addFile = [&](const WIN32_FIND_DATAA& fd) {
      std::int64_t size = static_cast<std::int64_t>(
          (static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow);
      if ((SizeMode == smSmaller && !(size < SizeLimit)) ||
          (SizeMode == smLargerOrEqual && !(size >= SizeLimit)))
        return;
      TDiskItem* item = NewEntry(*folder, fd, ikFile);
      item->Size = item->Total = size;
      (lastFile ? lastFile->Next : firstFile) = item;
      lastFile = item;
      folder->Size += size;
      folder->Total += size;
      ++FileCount;
      TotalBytes += size;
    };

    // Files listed so far are linked behind the folders also when memory
    // runs out on the way, so the tree owns every node made.
    struct LinkFiles {
      TDiskItem*& lastFolder;
      TDiskItem*& firstFile;
      TDiskItem* folder;
      ~LinkFiles() { (lastFolder ? lastFolder->Next : folder->Child) = firstFile; }
    } link{lastFolder, firstFile, folder};

    WIN32_FIND_DATAA fd;
    {
      FindHandle find(Below(self, "*.*"), fd);
      if (StatusBar) StatusBar("Scanning " + folder->Path);
      if (find.Open()) {
        do {
          if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (IsDots(fd.cFileName)) continue;
            TDiskItem* item = NewEntry(*folder, fd, ikFolder);
            (lastFolder ? lastFolder->Next : folder->Child) = item;
            lastFolder = item;
          } else if (state.singleListing) {
            addFile(fd);
          }
        } while (find.Next(fd));
      }
    }
    if (!state.singleListing) {
      FindHandle find(Below(self, FileMask.c_str()), fd);
      if (find.Open()) {
        do {
          if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDots(fd.cFileName))
            addFile(fd);
        } while (find.Next(fd));
      }
    }
  };

  struct Frame {
    TDiskItem* folder;
    TDiskItem* next;   // next subfolder to walk
    std::string self;  // the folder's "\\?\" form
  };
  std::vector<Frame> stack;
  std::string self = win32::ExtendedPath(top->Path);
  enter(top, self);
  stack.push_back({top, top->Child, std::move(self)});
  while (!stack.empty()) {
    Frame& f = stack.back();
    TDiskItem* sub = f.next;
    if (!sub || sub->Kind != ikFolder) {
      TDiskItem* done = f.folder;
      stack.pop_back();
      if (!stack.empty()) {
        stack.back().folder->Total += done->Total;
        ++FolderCount;
      }
      continue;
    }
    f.next = sub->Next;
    if ((sub->Attr & FILE_ATTRIBUTE_REPARSE_POINT) && !ScanTesting::IgnoreReparsePoints) {
      ++FolderCount;  // the link itself, never what it points to
      continue;
    }
    std::string subSelf = Below(f.self, sub->Name.c_str());
    enter(sub, subSelf);
    stack.push_back({sub, sub->Child, std::move(subSelf)});
  }
}
