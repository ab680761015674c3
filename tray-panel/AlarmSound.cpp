/*
 * Loads a wave file into memory and plays it from there in the background. Load reads and checks
 * the bytes, stops any running sound and only then replaces the buffer. Play hands data_ itself to
 * the system, so the buffer must stay alive and unchanged until Stop has run, which the destructor
 * also sees to.
 */
#include "tray-panel/AlarmSound.h"

#include <windows.h>
#include <mmsystem.h>

#include "tray-panel/engine/WaveData.h"

namespace lumibar {

bool IsExistingFile(const std::string& name) {
  DWORD a = GetFileAttributesA(name.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

AlarmSound::~AlarmSound() { Stop(); }

AlarmSound::LoadResult AlarmSound::Load(const std::string& fileName) {
  if (!IsExistingFile(fileName)) return LoadResult::Missing;
  HANDLE f = CreateFileA(fileName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return LoadResult::CannotOpen;
  // One byte more than the limit, so an oversized file shows itself by total reaching kMaxBytes +
  // 1.
  std::vector<std::uint8_t> bytes(kMaxBytes + 1);
  DWORD got = 0, total = 0;
  while (
      total < bytes.size() &&
      ReadFile(f, bytes.data() + total, static_cast<DWORD>(bytes.size() - total), &got, nullptr) &&
      got > 0)
    total += got;
  CloseHandle(f);
  bytes.resize(total);
  // A file larger than the limit is never handed to the player.
  bool ok = total <= kMaxBytes && IsPlayableWave(bytes.data(), bytes.size());
  Stop();  // the player may still be reading the old bytes
  data_ = std::move(bytes);
  playable_ = ok;
  // Bytes that fail the check also end here; Play then returns false.
  return LoadResult::Loaded;
}

bool AlarmSound::Play() {
  if (!playable_) return false;
  started_ = true;
  return PlaySoundA(reinterpret_cast<LPCSTR>(data_.data()), nullptr, SND_MEMORY | SND_ASYNC) !=
         FALSE;
}

void AlarmSound::Stop() {
  if (started_) PlaySoundA(nullptr, nullptr, 0);
  started_ = false;
}

}  // namespace lumibar
