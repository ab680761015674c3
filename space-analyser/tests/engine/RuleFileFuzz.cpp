// libFuzzer target: the Rozu-Da rule file reader on arbitrary bytes; what it
// loads is listed, checked, written and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "space-analyser/engine/JunkList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TJunkList list;
  try {
    list.LoadFromMemory(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const EEngineError& e) {
    if (!IsJunkFormatError(e.what())) std::abort();
    return 0;
  }
  std::string text;
  list.GetNextDue(text, 45000.0);
  for (const TJunkRowTexts& row : list.ListTexts(nullptr))
    TJunkList::RuleProblem(*row.Rule, nullptr);
  TJunkWriter w;
  list.WriteData(w);
  TJunkList again;
  again.LoadFromMemory(w.Bytes());
  TJunkWriter w2;
  again.WriteData(w2);
  if (w2.Bytes() != w.Bytes()) std::abort();
  return 0;
}
