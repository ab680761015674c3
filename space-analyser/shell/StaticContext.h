#pragma once
// Adds verbs to the shell's File, Folder or Drive classes under
// HKEY_CLASSES_ROOT. Each verb's command key carries the value "id" naming
// its owner; a verb that another program owns is left alone unless Force
// is set.
#include <cstdint>
#include <string>

#include "platform/vcl/Classes.h"
#include "space-analyser/shell/MenuVerbs.h"

enum TvtnContextOption : std::uint8_t { coFiles = 0, coFolders = 1, coDrives = 2 };
// A set of TvtnContextOption: bit 0 coFiles, bit 1 coFolders, bit 2 coDrives.
using TvtnContextOptions = std::uint8_t;
constexpr TvtnContextOptions ContextOption(TvtnContextOption o) {
  return static_cast<TvtnContextOptions>(1u << o);
}

class TvtnStaticContext : public vcl::TComponent {
 public:
  explicit TvtnStaticContext(vcl::TComponent* owner) : vcl::TComponent(owner) {}

  std::string ID;  // the mark of ownership ("id" of each command key)
  TvtnContextOptions Options = 0;
  TvtnMenuVerbs Verbs;
  bool Force = false;

  // Checks the properties (raising vcl::Exception before any registry
  // access), then registers the verbs under each class chosen in Options.
  // Always true.
  bool RegisterVerbs();
  // Registers every verb under one class key ("Folder"), verb by verb.
  void RegisterClassVerbs(const std::string& classKey);
};
