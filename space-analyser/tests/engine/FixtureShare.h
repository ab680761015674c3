#pragma once
// A network share for tests under Wine: Wine reaches \\server\share through
// a link in the prefix's dosdevices\unc folder.
#include <string>

#include "platform/win32/testing/WineTest.h"

namespace enginetest {

// Makes \\server\share reach the folder behind `drive` ("N:\"). False when
// the link could not be made.
inline bool MapShare(const std::string& server, const std::string& share,
                     const std::string& drive) {
  const std::string target = wintest::HostPathOf(drive);
  if (target.empty()) return false;
  const std::string unc = "../dosdevices/unc/" + server;
  return wintest::UnixShell("C:\\", "mkdir -p " + unc + " && ln -sfn '" + target + "' " + unc +
                                        "/" + share);
}

}  // namespace enginetest
