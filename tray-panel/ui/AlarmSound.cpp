/*
 * Reads a sound file into memory with one bounded read, judges it, and plays it from that memory
 * through the Windows multimedia call. Check and Load share the reading and the playability test,
 * but Check only reports its finding, while Load keeps the bytes even when they are no sound. Play
 * therefore depends on the playable_ flag that the last Load left behind.
 */
#include "tray-panel/ui/AlarmSound.h"

#include <windows.h>
#include <mmsystem.h>

#include "tray-panel/engine/WaveData.h"

namespace lumibar {

bool IsExistingFile(const std::string& name) {
  DWORD a = GetFileAttributesA(name.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

AlarmSound::~AlarmSound() { Stop(); }

namespace {
// Reads at most kMaxBytes + 1 bytes of the file; false when it cannot be opened.
bool ReadHead(const std::string& fileName, std::vector<std::uint8_t>& bytes) {
  HANDLE f = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  // One byte more than the limit is enough to tell: a file of 1048577 bytes or more fills the
  // buffer, and a size above kMaxBytes then means too large.
  bytes.assign(AlarmSound::kMaxBytes + 1, 0);
  DWORD got = 0, total = 0;
  while (
      total < bytes.size() &&
      ReadFile(f, bytes.data() + total, static_cast<DWORD>(bytes.size() - total), &got, nullptr) &&
      got > 0)
    total += got;
  CloseHandle(f);
  bytes.resize(total);
  return true;
}

// A file larger than the limit is never handed to the player.
bool IsPlayableSound(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() <= AlarmSound::kMaxBytes && IsPlayableWave(bytes.data(), bytes.size());
}
}  // namespace

AlarmSound::FileCheck AlarmSound::Check(const std::string& fileName) {
  if (!IsExistingFile(fileName)) return FileCheck::Missing;
  std::vector<std::uint8_t> bytes;
  if (!ReadHead(fileName, bytes)) return FileCheck::CannotOpen;
  if (bytes.size() > kMaxBytes) return FileCheck::TooLarge;
  return IsPlayableSound(bytes) ? FileCheck::Playable : FileCheck::NotWave;
}

AlarmSound::LoadResult AlarmSound::Load(const std::string& fileName) {
  if (!IsExistingFile(fileName)) return LoadResult::Missing;
  std::vector<std::uint8_t> bytes;
  if (!ReadHead(fileName, bytes)) return LoadResult::CannotOpen;
  bool ok = IsPlayableSound(bytes);
  Stop();  // the player may still be reading the old bytes
  data_ = std::move(bytes);
  playable_ = ok;
  return LoadResult::Loaded;
}

bool AlarmSound::Play() {
  if (!playable_) return false;
  started_ = true;
  // SND_ASYNC returns while the player still reads data_, so the buffer must stay unchanged until
  // Stop.
  return PlaySoundA(reinterpret_cast<LPCSTR>(data_.data()), nullptr, SND_MEMORY | SND_ASYNC) !=
         FALSE;
}

void AlarmSound::Stop() {
  if (started_) PlaySoundA(nullptr, nullptr, 0);
  started_ = false;
}

}  // namespace lumibar
