#pragma once
// Flags that stay set while a modal window opened from a window runs (its
// "window open" flag, its paused hover tracking) and are cleared when the
// run ends, however it ends.
#include <initializer_list>
#include <vector>

namespace mfc {

template <typename Flag>
class ScopedFlags {
 public:
  explicit ScopedFlags(std::initializer_list<Flag*> flags) : flags_(flags) {
    for (Flag* f : flags_) *f = true;
  }
  ScopedFlags(const ScopedFlags&) = delete;
  ScopedFlags& operator=(const ScopedFlags&) = delete;
  ~ScopedFlags() {
    for (Flag* f : flags_) *f = false;
  }

 private:
  std::vector<Flag*> flags_;
};

// Runs `run` once at a time: nothing when `*busy` is set (its window is
// already open), else with `*busy` and `*paused` set for the run. Returns
// whether it ran.
template <typename Flag, typename Run>
bool RunOnceAtATime(Flag* busy, Flag* paused, Run&& run) {
  if (*busy) return false;
  ScopedFlags<Flag> flags({busy, paused});
  run();
  return true;
}

}  // namespace mfc
