// libFuzzer target: the saved-scan loader on arbitrary bytes, then every
// view over what it loaded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "space-analyser/engine/ScanDisk.h"
#include "space-analyser/engine/SortDisplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TScanDisk scan;
  try {
    scan.LoadFromMemory(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const EEngineError&) {
    return 0;
  }
  TSortDisplay views;
  views.SetScanDisk(&scan);
  for (int k = 0; k < ViewKindCount; ++k) views.BuildView(static_cast<TViewKind>(k));
  return 0;
}
