#pragma once
// The alarm sound: the file's bytes held in memory for the system player.
// The bytes are checked (RIFF/WAVE with every chunk inside what was read)
// before they are ever played, and playback is stopped before they are
// replaced or freed, so the player never reads a buffer that changes.
#include <cstdint>
#include <string>
#include <vector>

namespace lumibar {

// A file (not a folder) of this name exists.
bool IsExistingFile(const std::string& name);

class AlarmSound {
 public:
  // Files larger than this are not read whole and so refused.
  static constexpr std::size_t kMaxBytes = 1 << 20;
  enum class LoadResult { Missing, CannotOpen, Loaded };
  enum class FileCheck { Missing, CannotOpen, TooLarge, NotWave, Playable };

  // What a file would be as the alarm sound: a RIFF/WAVE sound of at most
  // kMaxBytes is Playable.
  static FileCheck Check(const std::string& fileName);

  AlarmSound() = default;
  ~AlarmSound();
  AlarmSound(const AlarmSound&) = delete;
  AlarmSound& operator=(const AlarmSound&) = delete;

  // Missing: no such file (nothing changes). CannotOpen: it exists but cannot
  // be opened (the held sound stays). Loaded: the bytes replace the held ones;
  // Playable() tells whether they are a sound that can be played.
  LoadResult Load(const std::string& fileName);
  bool Playable() const { return playable_; }
  // Starts the sound without waiting; false when there is none to play.
  bool Play();
  void Stop();
  const std::vector<std::uint8_t>& Data() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
  bool playable_ = false;
  bool started_ = false;
};

}  // namespace lumibar
