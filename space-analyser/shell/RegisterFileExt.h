#pragma once
// Registers a file extension with the shell under HKEY_CLASSES_ROOT: the
// extension's class (ID), its type name, icon, verbs and an optional "new
// file" entry. An extension whose class is another program's is left alone
// unless Force is set.
#include <cstdint>
#include <string>

#include "platform/vcl/Classes.h"
#include "space-analyser/shell/MenuVerbs.h"

// Kind of the shell's "new file" entry.
enum TvtnNewMethod : std::uint8_t { nmNone = 0, nmNullFile = 1, nmFile = 2, nmCommand = 3 };

class TvtnRegisterFileExt : public vcl::TComponent {
 public:
  // One verb: open, "&Open", "%a" "%1" (quotes included).
  explicit TvtnRegisterFileExt(vcl::TComponent* owner);

  std::string Extension;  // with or without its dot
  std::string ID;         // the class key (ProgID), also the mark of ownership
  TvtnNewMethod NewMethod = nmNone;
  std::string NewSource;  // file name or command of the "new file" entry
  std::string FileType;   // type name shown by the shell
  std::string IconSource; // file holding the icon (macros allowed)
  int IconIndex = 0;
  TvtnMenuVerbs Verbs;
  bool Force = false;     // overwrite another program's extension key

  // Checks the properties, then writes every key unless another program
  // owns the extension (result false, nothing written). Raises
  // vcl::Exception on an invalid property (before any registry access) and
  // "Failed to set data for '%s'" when a value cannot be written.
  bool RegisterExtension();
  // The extension as registered (".cdl" for "cdl", ".cdl", "x.cdl").
  // Raises on an empty extension or a dot alone.
  std::string NormalizedExtension() const;
};
