#pragma once
// Calls on an entry taken from a listing (a scan's tree or the clean-up
// walk) that go through the shell, or check afterwards that the entry went.
// Windows build only.
//
// The shell's file operation and open take a plain path; a name the plain
// path rules would change ("a.txt." reaches "a.txt") goes in the "\\?\"
// form, which only Wine's shell takes. Where the shell cannot reach the
// entry, ShellPathOf is empty and the caller refuses it: never a namesake.
#include <cstddef>
#include <string>
#include <string_view>

std::string ShellPathOf(std::string_view path);
std::u16string ShellPathOf(std::u16string_view path);

// Whether the listed entry `path` is there: spelt exactly so from offset
// `listedFrom` on (a namesake in another case is not it). A lookup that
// fails for another reason than the entry's absence counts as there.
bool StillListed(std::string_view path, std::size_t listedFrom);
bool StillListed(std::u16string_view path, std::size_t listedFrom);

// For tests: a shell that refuses "\\?\" paths, as Windows' shell does
// (Wine's takes them). Off in the program.
struct ListedEntryTesting {
  static bool ShellRefusesExtendedPaths;
};
