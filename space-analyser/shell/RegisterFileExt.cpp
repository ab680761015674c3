#include "space-analyser/shell/RegisterFileExt.h"

#include "platform/vcl/Forms.h"
#include "space-analyser/shell/ShellMacros.h"
#include "space-analyser/shell/ShellRegistry.h"

namespace {
const char* const kOwner = "vtnRegisterFileExt";

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

std::string TypeName(const std::string& fileType) {
  std::string name = Trim(fileType);
  if (!name.empty()) return name;
  std::string title = vcl::Application ? vcl::Application->Title() : std::string();
  if (title.empty()) {
    std::string exe = ProgramFileName();
    title = exe.substr(exe.find_last_of("\\:/") + 1);
  }
  return title + " File";
}
}  // namespace

TvtnRegisterFileExt::TvtnRegisterFileExt(vcl::TComponent* owner) : vcl::TComponent(owner) {
  Verbs.Add("open", "&Open", "\"%a\" \"%1\"");
}

std::string TvtnRegisterFileExt::NormalizedExtension() const {
  if (Extension.empty()) throw vcl::Exception("vtnRegisterFileExt: no Extension");
  size_t dot = Extension.find_last_of(".\\:");
  if (dot == std::string::npos || Extension[dot] != '.') return "." + Extension;
  std::string ext = Extension.substr(dot);
  if (ext == ".") throw vcl::Exception("vtnRegisterFileExt: cannot use . as Extension");
  return ext;
}

bool TvtnRegisterFileExt::RegisterExtension() {
  const std::string ext = NormalizedExtension();
  CheckName(ID, "ID", kOwner);
  const std::string typeName = TypeName(FileType);
  for (int i = 0; i < Verbs.Count(); ++i)
    CheckName(Verbs.GetItem(i)->Name, "Verb.Name: " + Verbs.GetItem(i)->Name, kOwner);

  // A missing extension key is free; one without a class is another's.
  std::string owner = ID;
  shellreg::ReadDefault(ext, owner);
  if (owner != ID && !Force) return false;

  shellreg::WriteValue(ext, "", ID);
  shellreg::WriteValue(ID, "", typeName);
  shellreg::WriteValue(ID + "\\DefaultIcon", "",
                       ExpandMacro(IconSource, "%a") + "," + std::to_string(IconIndex));
  for (int i = 0; i < Verbs.Count(); ++i) {
    const TvtnMenuVerb& verb = *Verbs.GetItem(i);
    const std::string key = ID + "\\shell\\" + verb.Name;
    shellreg::WriteValue(key, "", verb.Caption);
    shellreg::WriteValue(key + "\\Command", "", ExpandMacro(verb.Command, "\"%a\""));
  }
  switch (NewMethod) {
    case nmNullFile:
      shellreg::WriteValue(ext + "\\ShellNew", "NullFile", "");
      break;
    case nmFile:
      shellreg::WriteValue(ext + "\\ShellNew", "FileName", ExpandMacro(NewSource, ""));
      break;
    case nmCommand:
      shellreg::WriteValue(ext + "\\ShellNew", "Command", ExpandMacro(NewSource, "%a"));
      break;
    case nmNone:
      break;
  }
  return true;
}
