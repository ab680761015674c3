#pragma once
// Building disk trees and clean-up rules in code for the engine tests, and
// small file helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "space-analyser/engine/DiskItem.h"
#include "space-analyser/engine/JunkList.h"
#include "space-analyser/engine/ScanDisk.h"

namespace enginetest {

// A file name in the tests' own folder (C:\ under Wine).
inline std::string TempPath(const std::string& name) {
#ifdef _WIN32
  return "C:\\" + name;
#else
  return ::testing::TempDir() + name;
#endif
}

// Appends a clean-up rule (with the defaults) at the end of the list.
inline TRozuDaem* AddRule(TJunkList& list, const std::string& folder, const std::string& mask) {
  auto* r = new TRozuDaem;
  r->Folder = folder;
  r->Mask = mask;
  TRozuDaem** tail = &list.First;
  while (*tail) tail = &(*tail)->Next;
  *tail = r;
  return r;
}

// The whole content of a file.
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Raw UTC file time of a civil date and time.
inline std::uint64_t FileTimeOf(int year, int month, int day, int hour = 0, int minute = 0) {
  int y = year - (month <= 2);
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  long long days1970 = static_cast<long long>(era) * 146097 + doe - 719468;
  long long days1601 = days1970 + 134774;
  return static_cast<std::uint64_t>((days1601 * 86400LL + hour * 3600LL + minute * 60LL) *
                                    10000000LL);
}

// Appends a child at the end of parent's list (path from the parent's).
inline TDiskItem* Add(TDiskItem* parent, const std::string& name, TItemKind kind,
                      std::int64_t size = 0, std::uint64_t accessTime = 0) {
  TDiskItem* item = new TDiskItem;
  item->Name = name;
  item->Path = parent->Path + "\\" + name;
  item->Kind = kind;
  item->Attr = kind == ikFolder ? 16 : 32;
  item->Size = item->Total = kind == ikFile ? size : 0;
  item->LastAccessTime = accessTime;
  TDiskItem** link = &parent->Child;
  while (*link) link = &(*link)->Next;
  *link = item;
  return item;
}

// Appends a drive ("c:") to a multi-drive root: a folder whose name is its
// path, with no attributes, as the scan makes it.
inline TDiskItem* AddDrive(TDiskItem* root, const std::string& name) {
  TDiskItem* drive = new TDiskItem;
  drive->Kind = ikFolder;
  drive->Name = drive->Path = name;
  TDiskItem** link = &root->Child;
  while (*link) link = &(*link)->Next;
  *link = drive;
  return drive;
}

// Sets Size and Total of every folder from its files and subfolders, as a
// scan does, and returns the number of files and folders below `root`.
inline void Finish(TDiskItem* root, std::int64_t& files, std::int64_t& folders,
                   std::int64_t& bytes) {
  // Post-order with an explicit stack.
  struct Frame {
    TDiskItem* item;
    bool expanded;
  };
  std::vector<Frame> stack{{root, false}};
  files = folders = bytes = 0;
  while (!stack.empty()) {
    Frame& f = stack.back();
    TDiskItem* item = f.item;
    if (!f.expanded) {
      f.expanded = true;
      for (TDiskItem* c = item->Child; c; c = c->Next)
        if (c->Kind != ikFile) stack.push_back({c, false});
      continue;
    }
    stack.pop_back();
    if (item->Kind == ikFile) continue;
    std::int64_t own = 0, total = 0;
    for (TDiskItem* c = item->Child; c; c = c->Next) {
      if (c->Kind == ikFile) {
        own += c->Size;
        ++files;
        bytes += c->Size;
      } else {
        total += c->Total;
        if (item != root || root->Kind != ikCollection) ++folders;
      }
    }
    if (item->Kind == ikCollection) {
      item->Size = item->Total = total;
    } else {
      item->Size = own;
      item->Total = own + total;
    }
  }
}

inline void FinishScan(TScanDisk& scan) {
  Finish(scan.Root, scan.FileCount, scan.FolderCount, scan.TotalBytes);
}

// The fixture the view tests share:
//   C:\r
//     big\    a.TXT 3000 (Jan 2001), b.txt 3000 (Apr 2001), c.log 100
//     small\  README 0, "x." 1025
//     empty\ (nothing in it)
//     top.bin 10485761, z.txt 1024
// Every file but a.TXT and b.txt was last accessed in Dec 2003.
inline void BuildViewFixture(TScanDisk& scan) {
  ReleaseDiskTree(scan.Root);
  scan.Root = new TDiskItem;
  scan.Root->Kind = ikFolder;
  scan.Root->Name = scan.Root->Path = scan.RootPath = "C:\\r";
  const std::uint64_t dec2003 = FileTimeOf(2003, 12, 5, 12, 0);
  TDiskItem* big = Add(scan.Root, "big", ikFolder);
  Add(big, "a.TXT", ikFile, 3000, FileTimeOf(2001, 1, 31, 23, 30));
  Add(big, "b.txt", ikFile, 3000, FileTimeOf(2001, 4, 1));
  Add(big, "c.log", ikFile, 100, dec2003);
  TDiskItem* small = Add(scan.Root, "small", ikFolder);
  Add(small, "README", ikFile, 0, dec2003);
  Add(small, "x.", ikFile, 1025, dec2003);
  Add(scan.Root, "empty", ikFolder);
  Add(scan.Root, "top.bin", ikFile, 10485761, dec2003);
  Add(scan.Root, "z.txt", ikFile, 1024, dec2003);
  FinishScan(scan);
}

// Every field of the scan and of every node, in pre-order, as text.
inline std::string Dump(const TScanDisk& s) {
  std::ostringstream out;
  out << s.RootPath << '|' << s.FileMask << '|' << s.SizeLimit << '|' << int(s.SizeMode) << '|'
      << s.MultiDrive << '|' << s.Drives << '|' << s.ScanTime << '|' << s.TotalBytes << '|'
      << s.FileCount << '|' << s.FolderCount << '\n';
  struct Frame {
    const TDiskItem* item;
    int depth;
  };
  std::vector<Frame> stack;
  if (s.Root) stack.push_back({s.Root, 0});
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    const TDiskItem* i = f.item;
    out << f.depth << ' ' << i->Name << '|' << i->Path << '|' << i->Size << '|' << i->Total << '|'
        << int(i->Kind) << '|' << i->Attr << '|' << i->CreationTime << '|' << i->LastWriteTime
        << '|' << i->LastAccessTime << '|' << i->Deleted << '\n';
    if (i->Next) stack.push_back({i->Next, f.depth});
    if (i->Child) stack.push_back({i->Child, f.depth + 1});
  }
  return out.str();
}

}  // namespace enginetest
