#pragma once
// One delete run over the checked rows of a report list, shared by DiskClean
// and the duplicate finder (button 117 of both). It confirms, then sends each
// checked row's file to the Recycle Bin or deletes it directly
// (CFG_DELETE_DIRECT), asks CDeleteQuestionDialog when a direct deletion
// fails, and brings the rows of deleted files up to date. The two windows
// differ only in what CDeleteOwner says.
//
// A file is only ever the full path the row stands for in the window's own
// tables; a path that is not a full file path (a folder, a final backslash,
// wildcards) is refused and its row stays. The Recycle Bin never destroys a
// file in silence: where it cannot take one the shell asks first.
//
// Every call reaches the listed entry itself ("\\?\" form, see
// platform/win32/ExactPath.h), and before any delete, recycle or "still
// there" check the entry is confirmed: the directory spells its name (and
// every folder name below the volume root) as the listing did and, where the
// listing knew it, it has the same file index. A file that fails this is
// gone: nothing is touched and its row goes as for a deleted file.
#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "disk-reporter/cleanup/DeleteQuestionDialog.h"
#include "disk-reporter/controls/ReportListView.h"

class CDeleteOwner {
 public:
  virtual ~CDeleteOwner() = default;

  virtual CWnd& DeletingWindow() = 0;
  virtual CReportListView& DeleteList() = 0;
  // The full path of the file of `row`, from the window's tables; false when
  // the row stands for no file.
  virtual bool RowFilePath(int row, std::string& path) = 0;
  // The index of that file on its volume as the listing knew it; 0 unknown.
  virtual std::uint64_t RowFileIndex(int row) { return 0; }
  // Rows of deleted files: locked in place and known by their index (the
  // duplicate finder), or removed and known by their item data (DiskClean).
  virtual bool LocksDeletedRows() const = 0;
  // DiskClean: the row with this item data has been removed from the list.
  virtual void OnRowRemoved(std::uint32_t itemData) {}
  // Shown when the list of deleted rows cannot be had; nothing is deleted.
  virtual const char* OutOfMemoryText() const = 0;

  DeleteAnswer m_nDeleteAnswer = DELETE_DONT;  // kept for the window's life
  std::uint8_t m_bNotDeleted = 0;              // the current row's file stays
};

// The system calls of a run; tests replace single ones (a failed attribute
// read, a failed allocation) where the real system cannot show the case.
struct DeleteSystemCalls {
  // Deletes the file at full path `path` (plain spelling) when it is the
  // listed one (see DeleteListedFile); the other calls take the "\\?\" form.
  BOOL (*deleteFile)(const char* path, std::uint64_t fileIndex);
  DWORD(WINAPI* getAttributes)(LPCSTR);
  BOOL(WINAPI* setAttributes)(LPCSTR, DWORD);
  int(WINAPI* fileOperation)(LPSHFILEOPSTRUCTA);
  // Makes room for `rows` entries; throws std::bad_alloc when it cannot.
  void (*reserveRows)(std::vector<std::uint32_t>& list, std::size_t rows);
};
extern DeleteSystemCalls g_deleteCalls;
const DeleteSystemCalls& RealDeleteSystemCalls();

constexpr const char* kDeleteProgressTitle = "Corvanite - Deleting...";

// Deletes the file at full path `path` through a handle opened on it, once
// that handle is confirmed to be the listed entry (exact name below the
// volume root; `fileIndex`, when not 0, equal): a file gone since the
// listing never lets the delete fall to a sibling spelt otherwise. False
// with ERROR_FILE_NOT_FOUND when the entry is gone, else with the error of
// the failed step.
BOOL DeleteListedFile(const char* path, std::uint64_t fileIndex);

// A full path of a file as a shell or direct delete may take it: "X:\..." or
// "\\server\share\...", no final backslash, no '*' or '?'.
bool IsDeletableFilePath(const std::string& path);

void DeleteSelectedFiles(CDeleteOwner& owner);
