/*
 * Lets the engine run without a drive or a window: Disc answers its file system calls from maps
 * that a test fills beforehand, and View keeps what the engine shows in plain members. TestCd on a
 * View enters the inherited engine, which lists and reads through the Disc and reports back
 * through the view hooks. The onPump and onBox callbacks run inside those hooks, so a test can
 * click again or change the disc in the middle of a check. The engine keeps a reference to the
 * Disc, which must therefore outlive the View.
 */
#pragma once
// An in-memory disc and a recording view for the read check engine.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cd-read-check/engine/ReadCheck.h"

namespace fake {

// Tests fill this by position: File{300000, 0, 9, 1} opens, delivers one chunk and fails its
// second read with error 9.
struct File {
  std::uint64_t size = 0;
  int openErrno = 0;      // open fails with this number
  int readErrno = 0;      // the read number `failAtRead` (0-based) fails
  int failAtRead = 0;
};

struct Disc : sorvent::CheckFileSystem {
  // Folders by path ("R:\" or "R:\sub\") with their entries in listing
  // order; a folder's "." and ".." are listed first like on a real disc.
  std::map<std::string, std::vector<sorvent::FindEntry>> folders;
  std::map<std::string, File> files;
  std::map<std::string, unsigned long> findFirstError;  // by folder path
  std::map<std::string, unsigned long> findNextError;   // after the listed entries
  bool spaceOk = true;
  unsigned long spaceError = 0;
  // 4 sectors of 512 bytes make a 2048-byte cluster, so 1000 used clusters come to 2000 kB.
  sorvent::DiskSpace space{4, 512, 0, 1000};
  std::map<unsigned long, std::string> messages;
  std::vector<std::string> reads;  // "path:count" per read
  int openFiles = 0;
  int openSearches = 0;

  // The key is folder and name joined as they stand, so the folder must end in a backslash, or
  // Open will not find the file.
  void AddFile(const std::string& folder, const std::string& name, File f) {
    Folder(folder).push_back({name, false});
    files[folder + name] = f;
  }
  void AddFolder(const std::string& parent, const std::string& name) {
    Folder(parent).push_back({name, true});
    // Creates the child's listing at once, so a folder that gets no files still lists its two dot
    // entries.
    Folder(parent + name + "\\");
  }
  std::vector<sorvent::FindEntry>& Folder(const std::string& path) {
    auto it = folders.find(path);
    if (it == folders.end()) {
      auto& v = folders[path];
      if (path.size() > 3) v = {{".", true}, {"..", true}};
      return v;
    }
    return it->second;
  }

  struct Search {
    std::string folder;
    size_t next;
  };
  // An error set for the folder wins over its entries. A missing or empty listing gives error 2,
  // which is how an empty root looks to the walk.
  FindHandle FindFirst(const std::string& pattern, sorvent::FindEntry& e,
                       unsigned long& error) override {
    std::string folder = pattern.substr(0, pattern.size() - 3);  // drop "*.*"
    if (auto f = findFirstError.find(folder); f != findFirstError.end()) {
      error = f->second;
      return nullptr;
    }
    auto it = folders.find(folder);
    if (it == folders.end() || it->second.empty()) {
      error = sorvent::kErrorFileNotFound;
      return nullptr;
    }
    e = it->second[0];
    ++openSearches;
    // Entry 0 has just been handed out, so the search goes on at 1. The handle owns this object
    // until FindClose deletes it.
    return new Search{folder, 1};
  }
  bool FindNext(FindHandle h, sorvent::FindEntry& e, unsigned long& error) override {
    auto* s = static_cast<Search*>(h);
    auto& v = folders[s->folder];
    if (s->next >= v.size()) {
      auto f = findNextError.find(s->folder);
      error = f != findNextError.end() ? f->second : sorvent::kErrorNoMoreFiles;
      return false;
    }
    e = v[s->next++];
    return true;
  }
  void FindClose(FindHandle h) override {
    delete static_cast<Search*>(h);
    --openSearches;
  }

  struct Open_ {
    std::string path;
    std::uint64_t pos;
    int reads;
  };
  std::map<int, Open_> open;
  int nextFd = 3;
  int Open(const std::string& path, int& err) override {
    auto it = files.find(path);
    if (it == files.end()) {
      err = 2;
      return -1;
    }
    if (it->second.openErrno) {
      err = it->second.openErrno;
      return -1;
    }
    ++openFiles;
    open[nextFd] = {path, 0, 0};
    return nextFd++;
  }
  // The failure test comes before the count goes up, so failAtRead = 1 lets one read through and
  // fails the next. A failed read is not recorded in the disc's list.
  int Read(int fd, char* buffer, unsigned size, int& err) override {
    Open_& o = open.at(fd);
    const File& f = files.at(o.path);
    if (f.readErrno && o.reads == f.failAtRead) {
      err = f.readErrno;
      return -1;
    }
    ++o.reads;
    std::uint64_t left = f.size - o.pos;
    // Compared in 64 bits before the cast, so 5 GiB left still gives a full chunk. At the end of
    // the file n is 0, which tells the caller to stop.
    unsigned n = left < size ? static_cast<unsigned>(left) : size;
    if (n) buffer[n - 1] = 'x';  // touch the buffer: ASan sees its bounds
    o.pos += n;
    reads.push_back(o.path + ":" + std::to_string(n));
    return static_cast<int>(n);
  }
  void Close(int fd) override {
    open.erase(fd);
    // Drops even for an unknown descriptor, so a double close shows up as -1.
    --openFiles;
  }
  bool QueryDiskSpace(const std::string&, sorvent::DiskSpace& s, unsigned long& error) override {
    if (!spaceOk) {
      error = spaceError;
      return false;
    }
    s = space;
    return true;
  }
  std::string SystemMessage(unsigned long error) override {
    auto it = messages.find(error);
    return it == messages.end() ? std::string() : it->second;
  }
};

struct Box {
  std::string text, caption;
  sorvent::BoxIcon icon;
};

class View : public sorvent::ReadCheck {
 public:
  explicit View(Disc& d) : ReadCheck(d) {}
  std::vector<std::string> drives{"R:\\"};
  std::string total = "Total: ?", checked = "Checked: 0", status = "Static", caption = "TEST CD";
  std::string log;
  int range = -1, pos = -1, pumps = 0, progressUpdates = 0;
  std::vector<Box> boxes;
  std::vector<std::string> statusSeen;
  std::function<void(View&)> onPump;  // runs inside the check's pump
  std::function<void(View&)> onBox;   // runs inside a message box

  using ReadCheck::m_bChecking;

 protected:
  bool SelectedDrive(std::string& root) override {
    if (drives.empty()) return false;
    root = drives[0];
    return true;
  }
  void ShowMessage(const std::string& text, const char* cap, sorvent::BoxIcon icon) override {
    boxes.push_back({text, cap, icon});
    if (onBox) onBox(*this);
  }
  std::string GetTotalText() override { return total; }
  void SetTotalText(const std::string& t) override { total = t; }
  void SetCheckedText(const std::string& t) override { checked = t; }
  void SetStatusText(const std::string& t) override {
    status = t;
    // Clearing the label is left out of the history, so its last element stays the last file name.
    if (!t.empty()) statusSeen.push_back(t);
  }
  void SetProgressRange(int upper) override { range = upper; }
  void SetProgressPos(int p) override { pos = p; }
  std::string GetButtonCaption() override { return caption; }
  void SetButtonCaption(const std::string& t) override { caption = t; }
  void ClearLog() override { log.clear(); }
  void AppendLog(const std::string& line) override { log += line + "\r\n"; }
  void PumpMessages() override {
    // Counted before the callback runs, so the callback sees 1 in the first pump.
    ++pumps;
    if (onPump) onPump(*this);
  }
};

}  // namespace fake
