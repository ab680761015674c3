#include "space-analyser/shell/StaticContext.h"

#include "space-analyser/shell/ShellMacros.h"
#include "space-analyser/shell/ShellRegistry.h"

namespace {
const char* const kOwner = "vtnStaticContext";

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

bool TvtnStaticContext::RegisterVerbs() {
  CheckName(ID, "ID", kOwner);
  for (int i = 0; i < Verbs.Count(); ++i)
    CheckName(Verbs.GetItem(i)->Name, "Verb.Name: " + Verbs.GetItem(i)->Name, kOwner);
  if (Options & ContextOption(coFiles)) RegisterClassVerbs("File");
  if (Options & ContextOption(coFolders)) RegisterClassVerbs("Folder");
  if (Options & ContextOption(coDrives)) RegisterClassVerbs("Drive");
  return true;
}

void TvtnStaticContext::RegisterClassVerbs(const std::string& classKey) {
  const std::string program = Lower(ProgramFileName());
  for (int i = 0; i < Verbs.Count(); ++i) {
    const TvtnMenuVerb& verb = *Verbs.GetItem(i);
    const std::string key = classKey + "\\shell\\" + verb.Name;
    const std::string commandKey = key + "\\Command";
    // The "id" value names the owner. A command without one is ours only
    // when it starts this program: another program's verb of the same
    // name is never replaced.
    std::string owner = ID;
    if (!shellreg::ReadValue(commandKey, "id", owner)) {
      std::string command;
      if (shellreg::ReadDefault(commandKey, command) && !command.empty() &&
          Lower(command).find(program) == std::string::npos)
        owner.clear();
    }
    if (owner != ID && !Force) continue;
    shellreg::WriteValue(key, "", verb.Caption);
    shellreg::WriteValue(commandKey, "", ExpandMacro(verb.Command, "%a"));
    shellreg::WriteValue(commandKey, "id", ID);
  }
}
