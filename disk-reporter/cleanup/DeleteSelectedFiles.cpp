#include "disk-reporter/cleanup/DeleteSelectedFiles.h"

#include <new>

#include "disk-reporter/resources/CleanupResource.h"
#include "disk-reporter/settings/SettingsGlobals.h"

using namespace reportrows;

namespace {

void ReserveRows(std::vector<std::uint32_t>& list, std::size_t rows) { list.reserve(rows); }

const DeleteSystemCalls kRealCalls = {&::DeleteFileA, &::GetFileAttributesA, &::SetFileAttributesA,
                                      &::SHFileOperationA, &ReserveRows};

bool Exists(const std::string& path) {
  return g_deleteCalls.getAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void CouldNotDelete(CWnd& wnd, const std::string& path) {
  CString text;
  text.Format("Couldn't delete file %s.", path.c_str());
  wnd.MessageBox(text, nullptr, MB_OK | MB_ICONWARNING);
}

// The shell's delete to the Recycle Bin; true when the shell reports success.
bool RecycleFile(CWnd& wnd, const std::string& path, bool confirmEach) {
  std::string from = path;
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

// A direct deletion with the override question; true when the file is gone.
bool DeleteDirect(CDeleteOwner& owner, const std::string& path) {
  if (g_deleteCalls.deleteFile(path.c_str())) return true;
  CWnd& wnd = owner.DeletingWindow();
  if (owner.m_nDeleteAnswer != DELETE_OVERRIDE_ALL) {
    CDeleteQuestionDialog question(path.c_str(), &wnd);
    question.DoModal();
    owner.m_nDeleteAnswer = question.m_nAnswer;
  }
  if (owner.m_nDeleteAnswer == DELETE_DONT) return false;
  // A file whose attributes cannot be read is not touched.
  const DWORD attributes = g_deleteCalls.getAttributes(path.c_str());
  bool changed = false;
  bool gone = false;
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      DWORD cleared = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
      changed = g_deleteCalls.setAttributes(path.c_str(), cleared ? cleared : FILE_ATTRIBUTE_NORMAL);
    }
    gone = g_deleteCalls.deleteFile(path.c_str());
    // Still there: it keeps the protection it had.
    if (!gone && changed) g_deleteCalls.setAttributes(path.c_str(), attributes);
  }
  if (!gone) CouldNotDelete(wnd, path);
  return gone;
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
    // The shell may have kept it (declined in its own question).
    std::string path;
    if (!owner.RowFilePath(row, path) || Exists(path)) return;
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
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (!owner.RowFilePath(row, path) || !IsDeletableFilePath(path) ||
        ((attributes = g_deleteCalls.getAttributes(path.c_str())) != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY))) {
      // Never a folder (a shell delete would take all it holds).
      CouldNotDelete(wnd, path);
      owner.m_bNotDeleted = 1;
    } else if (!direct) {
      if (!RecycleFile(wnd, path, confirmEach)) owner.m_bNotDeleted = 1;
    } else if (!DeleteDirect(owner, path)) {
      owner.m_bNotDeleted = 1;
    }
    if (!owner.m_bNotDeleted)
      deleted.push_back(owner.LocksDeletedRows() ? static_cast<std::uint32_t>(row)
                                                 : static_cast<std::uint32_t>(list.GetItemData(row)));
  }

  list.SetRedraw(FALSE);
  for (std::uint32_t entry : deleted) UpdateRow(owner, entry, direct);
  list.SetRedraw(TRUE);
  list.Invalidate(FALSE);
}
