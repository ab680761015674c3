#include "disk-reporter/dialogs/BrowserCommand.h"

std::string BuildBrowserCommandLine(const std::string& command, const std::string& address) {
  if (command.empty()) return {};
  std::string line = command;
  std::size_t at = line.find("\"%1\"");
  if (at == std::string::npos) at = line.find("%1");
  if (at != std::string::npos) line.erase(at);
  return line + " " + address;
}
