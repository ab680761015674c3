#include "space-analyser/engine/JunkFileSystem.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "platform/win32/ExactPath.h"
#include "space-analyser/engine/ListedEntry.h"

namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

bool IsFullPath(const std::u16string& p) {
  bool drive = p.size() >= 3 && p[1] == u':' && p[2] == u'\\' &&
               ((p[0] >= u'A' && p[0] <= u'Z') || (p[0] >= u'a' && p[0] <= u'z'));
  bool unc = p.size() > 4 && p[0] == u'\\' && p[1] == u'\\' && p[2] != u'?' && p[2] != u'.';
  return drive || unc;
}

// Answers every box the shell opens on this thread while it lives: "no"
// where the box has that button, else "cancel", else it is closed. Only
// windows created meanwhile are answered: the owner, active again once a
// box is gone, is left alone.
class ShellBoxRefuser {
 public:
  explicit ShellBoxRefuser(int& count) : count_(count) {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, Proc, nullptr, GetCurrentThreadId());
  }
  ~ShellBoxRefuser() {
    if (hook_) UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  ShellBoxRefuser(const ShellBoxRefuser&) = delete;
  ShellBoxRefuser& operator=(const ShellBoxRefuser&) = delete;

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp) {
    ShellBoxRefuser* self = current_;
    if (self && code == HCBT_CREATEWND) {
      auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lp);
      if (!(create->lpcs->style & WS_CHILD)) self->created_.push_back(reinterpret_cast<HWND>(wp));
    }
    if (self && code == HCBT_ACTIVATE &&
        std::find(self->created_.begin(), self->created_.end(), reinterpret_cast<HWND>(wp)) !=
            self->created_.end()) {
      HWND box = reinterpret_cast<HWND>(wp);
      ++self->count_;
      // Answered from the box's own modal loop, once its buttons work; the
      // box is this object's alone (no other hook of the thread sees it).
      SetTimer(box, 0x4A4E, 1, Answer);
      return 0;
    }
    return CallNextHookEx(self ? self->hook_ : nullptr, code, wp, lp);
  }
  static VOID CALLBACK Answer(HWND box, UINT, UINT_PTR id, DWORD) {
    KillTimer(box, id);
    if (GetDlgItem(box, IDNO))
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
    else if (GetDlgItem(box, IDCANCEL))
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(box, IDCANCEL)));
    else
      PostMessageW(box, WM_CLOSE, 0, 0);
  }

  static ShellBoxRefuser* current_;
  HHOOK hook_ = nullptr;
  int& count_;
  std::vector<HWND> created_;
};
ShellBoxRefuser* ShellBoxRefuser::current_ = nullptr;

}  // namespace

bool TWin32JunkFileSystem::List(const std::u16string& folder, const std::u16string& pattern,
                                std::vector<TJunkEntry>& entries) {
  entries.clear();
  WIN32_FIND_DATAW fd;
  std::u16string find = win32::ExtendedPath(folder);
  if (find.empty() || find.back() != u'\\') find += u'\\';
  find += pattern;
  HANDLE h = FindFirstFileW(W(find), &fd);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    TJunkEntry e;
    e.Name = reinterpret_cast<const char16_t*>(fd.cFileName);
    e.Attributes = fd.dwFileAttributes;
    e.Size = (static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    e.LastWriteTime = (static_cast<std::uint64_t>(fd.ftLastWriteTime.dwHighDateTime) << 32) |
                      fd.ftLastWriteTime.dwLowDateTime;
    entries.push_back(std::move(e));
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return true;
}

bool TWin32JunkFileSystem::IsFolder(const std::u16string& path) {
  // The "\\?\" form of "X:" alone is the drive's root, not its current folder.
  DWORD a = GetFileAttributesW(W(win32::ExtendedPath(path)));
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::size_t TWin32JunkFileSystem::VolumeRootLength(const std::u16string& path) {
  const std::size_t written = TJunkFileSystem::VolumeRootLength(path);
  if (written == 0 || written >= path.size()) return written;
  std::vector<wchar_t> buf(std::max<std::size_t>(path.size() + 2, MAX_PATH));
  if (!GetVolumePathNameW(W(path), buf.data(), static_cast<DWORD>(buf.size()))) return written;
  std::u16string root(reinterpret_cast<const char16_t*>(buf.data()));
  while (root.size() > written && root.back() == u'\\') root.pop_back();
  // Only a root the path itself starts with, step for step.
  if (root.size() <= written || root.size() > path.size() ||
      (root.size() < path.size() && path[root.size()] != u'\\'))
    return written;
  const std::u16string head = path.substr(0, root.size());
  return lstrcmpiW(W(head), W(root)) == 0 ? root.size() : written;
}

TJunkFileSystem::TRecycleResult TWin32JunkFileSystem::Recycle(const std::u16string& path,
                                                              std::size_t listedFrom) {
  if (!IsFullPath(path) || path.find_first_of(u"*?") != std::u16string::npos)
    return TRecycleResult::Stayed;
  // Only the file listed: a lookup of a name no longer there may find a
  // namesake in another case, and a shell delete of a folder takes
  // everything in it.
  WIN32_FIND_DATAW fd;
  if (!win32::FindExactEntry(path, &fd, listedFrom))
    return win32::IsMissingError(GetLastError()) ? TRecycleResult::Gone : TRecycleResult::Stayed;
  if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return TRecycleResult::Stayed;
  // A name the plain rules would change ("a.log." names "a.log") reaches
  // the shell only where it takes the "\\?\" form.
  std::u16string from = ShellPathOf(path);
  if (from.empty()) return TRecycleResult::Stayed;
  from.push_back(u'\0');  // the list ends with a second NUL
  SHFILEOPSTRUCTW op{};
  op.hwnd = static_cast<HWND>(owner_);
  op.wFunc = FO_DELETE;
  op.pFrom = W(from);
  // Silent and unasked, to the Recycle Bin; the shell warns instead of
  // destroying a file the bin cannot take (the warning is answered "no"),
  // and no "connected" folder (x_files beside x.htm) goes along.
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_WANTNUKEWARNING |
              FOF_NO_CONNECTED_ELEMENTS;
  int result;
  {
    ShellBoxRefuser refuse(questions_);
    result = SHFileOperationW(&op);
  }
  const bool present = StillListed(path, listedFrom);
  if (result == 0 && !op.fAnyOperationsAborted && !present) return TRecycleResult::Recycled;
  if (present) return TRecycleResult::Stayed;
  // Not taken, and no longer there: removed meanwhile by another program
  // (a refused or aborted operation leaves the file where it was).
  return TRecycleResult::Gone;
}
