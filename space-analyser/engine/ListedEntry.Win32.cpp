#include "space-analyser/engine/ListedEntry.h"

#include <windows.h>

#include "platform/win32/ExactPath.h"

bool ListedEntryTesting::ShellRefusesExtendedPaths = false;

namespace {

template <class C>
std::basic_string<C> ShellPathOfT(std::basic_string_view<C> path) {
  if (ListedEntryTesting::ShellRefusesExtendedPaths && win32::PlainPathAltersNames(path)) return {};
  return win32::ShellOperationPath(path);
}

template <class C, class D>
bool StillListedT(std::basic_string_view<C> path, std::size_t listedFrom) {
  D fd;
  return win32::FindExactEntry(path, &fd, listedFrom) || !win32::IsMissingError(GetLastError());
}

}  // namespace

std::string ShellPathOf(std::string_view path) { return ShellPathOfT(path); }
std::u16string ShellPathOf(std::u16string_view path) { return ShellPathOfT(path); }

bool StillListed(std::string_view path, std::size_t listedFrom) {
  return StillListedT<char, WIN32_FIND_DATAA>(path, listedFrom);
}
bool StillListed(std::u16string_view path, std::size_t listedFrom) {
  return StillListedT<char16_t, WIN32_FIND_DATAW>(path, listedFrom);
}
