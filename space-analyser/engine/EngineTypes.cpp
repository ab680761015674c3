/*
 * Joins the process-wide stop flag to a replaceable message pump, so that long loops calling
 * CheckStop can be interrupted, and adds small helpers for KB rounding and view names.
 */
#include "space-analyser/engine/EngineTypes.h"

#include <cmath>
#include <utility>

bool StopRequested = false;

namespace {
TMessagePump& Pump() {
  static TMessagePump pump;
  return pump;
}
}  // namespace

void SetMessagePump(TMessagePump pump) { Pump() = std::move(pump); }

bool CheckStop() {
  // The pump runs before the flag is read, so a stop raised by a message handled here is returned
  // by this same call.
  if (const TMessagePump& pump = Pump()) pump();
  return StopRequested;
}

double BytesToKB(std::int64_t bytes) {
  return std::trunc((static_cast<double>(bytes) + 1023.0) / 1024.0);
}

const char* ViewKindText(int kind) {
  static const char* const texts[ViewKindCount] = {"Folders by total size",
                                                   "Folders by individual size", "Files by size",
                                                   "Files by type", "Files by age"};
  return kind >= 0 && kind < ViewKindCount ? texts[kind] : "";
}
