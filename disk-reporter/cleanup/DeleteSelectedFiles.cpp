#include "disk-reporter/cleanup/DeleteSelectedFiles.h"

#include <winternl.h>

#include <new>

#include "disk-reporter/cleanup/DuplicateSearch.h"
#include "disk-reporter/resources/CleanupResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"
#include "platform/win32/ExactPath.h"

using namespace reportrows;

namespace {

void ReserveRows(std::vector<std::uint32_t>& list, std::size_t rows) { list.reserve(rows); }

const DeleteSystemCalls kRealCalls = {&DeleteListedFile, &::GetFileAttributesA,
                                      &::SetFileAttributesA, &::SHFileOperationA, &ReserveRows};

// Names are compared from the first folder below the volume root ("D:\"):
// the rows hold whole-volume paths.
constexpr std::size_t kCheckFrom = 3;

enum class Listed { kThere, kGone, kUnknown };

// Whether the listed file is still there: its exact names, and its index
// when known. kUnknown when the lookup failed for another reason.
Listed FindListedFile(const std::string& path, std::uint64_t fileIndex) {
  WIN32_FIND_DATAA fd;
  if (!win32::FindExactEntry(path, &fd, kCheckFrom))
    return win32::IsMissingError(::GetLastError()) ? Listed::kGone : Listed::kUnknown;
  if (fileIndex == 0) return Listed::kThere;
  const HANDLE h =
      ::CreateFileA(win32::ExtendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return win32::IsMissingError(::GetLastError()) ? Listed::kGone : Listed::kUnknown;
  const std::uint64_t index = HandleFileIndex(h);
  ::CloseHandle(h);
  return index == 0 || index == fileIndex ? Listed::kThere : Listed::kGone;
}

// What became of one checked row's file.
enum class Outcome { kDeleted, kStayed, kGone };

void CouldNotDelete(CWnd& wnd, const std::string& path) {
  CString text;
  text.Format("Couldn't delete file %s.", path.c_str());
  wnd.MessageBox(text, nullptr, MB_OK | MB_ICONWARNING);
}

// The shell's delete to the Recycle Bin; true when the shell reports success.
// A name the shell cannot reach here is refused with a message.
bool RecycleFile(CWnd& wnd, const std::string& path, bool confirmEach) {
  std::string from = win32::ShellOperationPath(path);
  if (from.empty()) {
    wnd.MessageBox((path + " cannot be moved to the Recycle Bin: its name ends in a dot or a "
                           "space, or is a device name.")
                       .c_str(),
                   nullptr, MB_OK | MB_ICONWARNING);
    return false;
  }
  from.push_back('\0');  // c_str() adds the second zero that ends the list
  SHFILEOPSTRUCTA op = {};
  op.hwnd = wnd.m_hWnd;
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  // Where the volume has no Recycle Bin the shell asks before it destroys a
  // file for good, also when it asks nothing else.
  op.fFlags = FOF_ALLOWUNDO | FOF_WANTNUKEWARNING | (confirmEach ? 0 : FOF_NOCONFIRMATION);
  op.lpszProgressTitle = kDeleteProgressTitle;
  return g_deleteCalls.fileOperation(&op) == 0 && !op.fAnyOperationsAborted;
}

// A direct deletion with the override question.
Outcome DeleteDirect(CDeleteOwner& owner, const std::string& path, std::uint64_t fileIndex) {
  if (g_deleteCalls.deleteFile(path.c_str(), fileIndex)) return Outcome::kDeleted;
  if (win32::IsMissingError(::GetLastError())) return Outcome::kGone;
  CWnd& wnd = owner.DeletingWindow();
  if (owner.m_nDeleteAnswer != DELETE_OVERRIDE_ALL) {
    CDeleteQuestionDialog question(path.c_str(), &wnd);
    question.DoModal();
    owner.m_nDeleteAnswer = question.m_nAnswer;
  }
  if (owner.m_nDeleteAnswer == DELETE_DONT) return Outcome::kStayed;
  // The attribute calls must not reach a sibling of a file gone meanwhile.
  const Listed listed = FindListedFile(path, fileIndex);
  if (listed == Listed::kGone) return Outcome::kGone;
  // A file whose attributes cannot be read is not touched.
  const std::string extended = win32::ExtendedPath(path);
  const DWORD attributes = listed == Listed::kThere ? g_deleteCalls.getAttributes(extended.c_str())
                                                    : INVALID_FILE_ATTRIBUTES;
  bool changed = false;
  bool gone = false;
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      DWORD cleared = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
      changed =
          g_deleteCalls.setAttributes(extended.c_str(), cleared ? cleared : FILE_ATTRIBUTE_NORMAL);
    }
    gone = g_deleteCalls.deleteFile(path.c_str(), fileIndex);
    if (!gone && win32::IsMissingError(::GetLastError())) return Outcome::kGone;
    // Still there: it keeps the protection it had.
    if (!gone && changed) g_deleteCalls.setAttributes(extended.c_str(), attributes);
  }
  if (!gone) CouldNotDelete(wnd, path);
  return gone ? Outcome::kDeleted : Outcome::kStayed;
}

void UpdateRow(CDeleteOwner& owner, std::uint32_t entry, bool direct) {
  CReportListView& list = owner.DeleteList();
  int row;
  if (owner.LocksDeletedRows()) {
    row = static_cast<int>(entry);
  } else {
    LVFINDINFOA find = {};
    find.flags = LVFI_PARAM;
    find.lParam = static_cast<LPARAM>(entry);
    row = list.FindItem(&find);
  }
  if (row < 0 || row >= list.GetItemCount()) return;
  if (!direct) {
    // The shell may have kept it (declined in its own question); a sibling
    // spelt otherwise does not keep the row.
    std::string path;
    if (!owner.RowFilePath(row, path) ||
        FindListedFile(path, owner.RowFileIndex(row)) != Listed::kGone)
      return;
  }
  const bool wasChecked = list.IsChecked(row);
  if (owner.LocksDeletedRows()) {
    list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(row) | kLocked));
    list.SetItemState(row, kUnchecked, kStateImageMask);
  } else {
    const auto data = static_cast<std::uint32_t>(list.GetItemData(row));
    list.DeleteItem(row);
    owner.OnRowRemoved(data);
  }
  if (wasChecked) --list.m_nCheckedCount;
}

}  // namespace

BOOL DeleteListedFile(const char* path, std::uint64_t fileIndex) {
  using SetInformationFileFn = NTSTATUS(WINAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
  constexpr int kFileDispositionInformation = 13;
  static const SetInformationFileFn setInformation = [] {
    const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll ? reinterpret_cast<SetInformationFileFn>(
                       ::GetProcAddress(ntdll, "NtSetInformationFile"))
                 : nullptr;
  }();
  const std::string extended = win32::ExtendedPath(path);
  if (!setInformation) {  // no delete through a handle: confirm, then delete at once
    if (FindListedFile(path, fileIndex) != Listed::kThere) {
      ::SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    return ::DeleteFileA(extended.c_str());
  }
  // Never a folder: it opens only with backup semantics. A link goes, not
  // what it points to.
  const HANDLE h = ::CreateFileA(extended.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  // A lookup of a name gone since the listing may have opened a sibling.
  WIN32_FIND_DATAA fd;
  if (!win32::FindExactEntry(path, &fd, kCheckFrom) ||
      (fileIndex != 0 && HandleFileIndex(h) != fileIndex)) {
    ::CloseHandle(h);
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  BOOLEAN dispose = TRUE;  // FILE_DISPOSITION_INFORMATION: removed when the handle closes
  IO_STATUS_BLOCK io{};
  const NTSTATUS status =
      setInformation(h, &io, &dispose, sizeof dispose, kFileDispositionInformation);
  ::CloseHandle(h);
  if (status < 0) {
    ::SetLastError(ERROR_ACCESS_DENIED);  // read-only, or held by another program
    return FALSE;
  }
  return TRUE;
}

DeleteSystemCalls g_deleteCalls = kRealCalls;
const DeleteSystemCalls& RealDeleteSystemCalls() { return kRealCalls; }

bool IsDeletableFilePath(const std::string& path) {
  if (path.find_first_of("*?") != std::string::npos) return false;
  if (path.empty() || path.back() == '\\' || path.back() == '/') return false;
  const char d = static_cast<char>(path[0] | 0x20);
  const bool drive = path.size() > 3 && d >= 'a' && d <= 'z' && path[1] == ':' && path[2] == '\\';
  const bool unc = path.size() > 4 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\' &&
                   path.find('\\', 2) != std::string::npos;
  return drive || unc;
}

void DeleteSelectedFiles(CDeleteOwner& owner) {
  CReportListView& list = owner.DeleteList();
  CWnd& wnd = owner.DeletingWindow();
  if (list.m_nCheckedCount == 0) return;
  CString text;
  text.LoadString(IDS_DELETE_WARNING);
  if (wnd.MessageBox(text, nullptr, MB_YESNO | MB_ICONSTOP) != IDYES) return;
  const bool direct = (g_dwCfgVal1 & CFG_DELETE_DIRECT) != 0;
  bool confirmEach = false;
  if (!direct && list.m_nCheckedCount > 1) {
    text.LoadString(IDS_CONFIRM_EACH);
    confirmEach = wnd.MessageBox(text, nullptr, MB_YESNO | MB_ICONSTOP) == IDYES;
  }
  const int rows = list.GetItemCount();
  std::vector<std::uint32_t> deleted;
  try {
    g_deleteCalls.reserveRows(deleted, static_cast<std::size_t>(rows > 0 ? rows : 0));
  } catch (const std::bad_alloc&) {
    wnd.MessageBox(owner.OutOfMemoryText(), nullptr, MB_OK);
    return;
  }

  for (int row = 0; row < rows; ++row) {
    if (!list.IsChecked(row)) continue;
    owner.m_bNotDeleted = 0;
    std::string path;
    const bool named = owner.RowFilePath(row, path) && IsDeletableFilePath(path);
    const std::uint64_t fileIndex = owner.RowFileIndex(row);
    const Listed listed = named ? FindListedFile(path, fileIndex) : Listed::kUnknown;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    Outcome outcome = Outcome::kStayed;
    if (listed == Listed::kGone) {
      outcome = Outcome::kGone;  // removed by another program: nothing to touch
    } else if (listed == Listed::kUnknown ||
               ((attributes = g_deleteCalls.getAttributes(win32::ExtendedPath(path).c_str())) !=
                    INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY))) {
      // Never a folder (a shell delete would take all it holds).
      CouldNotDelete(wnd, path);
    } else if (!direct) {
      if (RecycleFile(wnd, path, confirmEach)) outcome = Outcome::kDeleted;
    } else {
      outcome = DeleteDirect(owner, path, fileIndex);
    }
    if (outcome == Outcome::kStayed) owner.m_bNotDeleted = 1;
    if (!owner.m_bNotDeleted)
      deleted.push_back(owner.LocksDeletedRows() ? static_cast<std::uint32_t>(row)
                                                 : static_cast<std::uint32_t>(list.GetItemData(row)));
  }

  list.SetRedraw(FALSE);
  for (std::uint32_t entry : deleted) UpdateRow(owner, entry, direct);
  list.SetRedraw(TRUE);
  list.Invalidate(FALSE);
}
