#pragma once
// The command line that opens an address with a browser's registered
// command: the command cut where its "%1" placeholder starts (the quoted
// form first, else the bare one; the whole command when it has neither),
// then a blank and the address. Empty for an empty command.
#include <string>

std::string BuildBrowserCommandLine(const std::string& command, const std::string& address);
