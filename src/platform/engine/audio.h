#pragma once
// Audio stand-ins: clips are a name and a length, sources record what they play into
// one recording that tests and the runner read.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/entity.h"

namespace engine {

struct AudioClip {
  std::string name;
  float length = 0.0f;  // seconds

  // A built-in resource {"$type": "AudioClip", "length": 2.0} (name: the path's last
  // part unless it gives "name"); none when missing or of another type.
  static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);
};

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;

  // Starts `clip` from its start (nothing without a clip).
  void Play();
  void Stop();
  // Plays a clip once beside whatever plays; overlapping calls all sound.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot);
  // Looping: until Stop. Otherwise until the clip's length has passed on the game clock.
  bool isPlaying() const;

  // "clip": a resource path or {"name": ..., "length": ...}, "loop", "volume", "enabled".
  void Load(const Json& props) override;

 private:
  bool playing_ = false;
  double startedAt_ = 0;
};

namespace audio {

struct PlayRecord {
  std::string clip;
  bool oneShot = false;
  bool loop = false;
  int64_t frame = 0;  // time::FrameCount() when it started
};

// Every play since the start or the last clear, oldest first; the oldest are dropped
// beyond kMaxRecords.
constexpr size_t kMaxRecords = 10000;
std::vector<PlayRecord> Recording();
void ClearRecording();
// Plays since the start or the last clear, dropped records included.
uint64_t PlayCount();

}  // namespace audio

}  // namespace engine
