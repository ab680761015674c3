#pragma once
// Paths that reach exactly the entry a directory listing named.
//
// A plain path goes through the system's path rules: each name loses a
// trailing dot (on Windows also a trailing space) and a last name such as
// "nul" or "con.txt" names a device. Linux folders mapped as drives, and NTFS
// volumes written by other systems, hold such names ("apache." beside
// "apache"); the "\\?\" form skips those rules and reaches each name as
// spelt. The shell's file operation takes that form only under Wine.
//
// A lookup whose exact name is missing may find another entry: under Wine
// one whose name differs only in case ("notes" gone, "NOTES" found).
// FindExactEntry checks the names as the directory spells them.
#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace win32 {

// True when the plain path rules would read some name of `path` other than
// as spelt: a name ending in a dot or a space, or a device name as the last
// name. "." and ".." are not names here (listings never give them).
bool PlainPathAltersNames(std::string_view path);
bool PlainPathAltersNames(std::u16string_view path);

// The "\\?\" form of a full path: "D:\a." -> "\\?\D:\a.", "D:" -> "\\?\D:\",
// "\\srv\share\a" -> "\\?\UNC\srv\share\a"; '/' separators become '\'. A
// path already in that form ("\\?\", "\\.\"), or one that is not full, is
// returned as it is.
std::string ExtendedPath(std::string_view path);
std::u16string ExtendedPath(std::u16string_view path);

// Length of the volume part of a full path, "D:\" or "\\srv\share\" (the
// separator included), also inside a "\\?\" form; 0 for any other path.
std::size_t RootLength(std::string_view path);
std::size_t RootLength(std::u16string_view path);

// True when the shell's file operation (SHFileOperation) takes "\\?\"
// paths: under Wine. Windows' shell refuses them.
bool ShellTakesExtendedPaths();

// The path to hand the shell's file operation for full path `path`: the
// plain path where it names every entry as spelt, else the "\\?\" form where
// the shell takes it, else empty (the shell cannot reach that entry here).
std::string ShellOperationPath(std::string_view path);
std::u16string ShellOperationPath(std::u16string_view path);

// Looks up the entry full path `path` names and fills `fd` with its listing
// data, but only when the directory spells its name exactly as `path` does
// (byte for byte) and, where `checkFrom` is less than the path's length,
// also every folder name that starts at or after offset `checkFrom` (pass
// RootLength(path) to check every name below the volume). False when the
// entry is missing or only an entry spelt otherwise was found; the last
// error is then ERROR_FILE_NOT_FOUND (or the lookup's own error, such as
// ERROR_ACCESS_DENIED, when it failed for another reason).
bool FindExactEntry(std::string_view path, WIN32_FIND_DATAA* fd,
                    std::size_t checkFrom = std::string_view::npos);
bool FindExactEntry(std::u16string_view path, WIN32_FIND_DATAW* fd,
                    std::size_t checkFrom = std::u16string_view::npos);

// True when an error of a lookup means the entry is not there (any more).
bool IsMissingError(DWORD error);

}  // namespace win32
