#include "platform/engine/audio.h"

#include <algorithm>
#include <deque>

#include "platform/engine/component_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "platform/engine/resources.h"

namespace engine {

namespace {
struct Recorder {
  std::deque<audio::PlayRecord> records;
  uint64_t plays = 0;
};

PerRun<Recorder> g_recorder;
Recorder& R() { return *g_recorder; }

void Record(const AudioClip& clip, bool oneShot, bool loop) {
  Recorder& r = R();
  r.records.push_back({clip.name, oneShot, loop, time::FrameCount()});
  if (r.records.size() > audio::kMaxRecords) r.records.pop_front();
  ++r.plays;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view resourcePath) {
  auto j = resources::LoadTyped(resourcePath, "AudioClip");
  if (!j) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  const size_t slash = resourcePath.rfind('/');
  clip->name = json::GetString(
      *j, "name", std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1)));
  const float len = json::GetFloat(*j, "length");
  clip->length = len > 0 ? len : 0.0f;
  return clip;
}

void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  startedAt_ = time::NowPrecise();
  Record(*clip, false, loop);
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot) {
  if (oneShot) Record(*oneShot, true, false);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  return loop || time::NowPrecise() - startedAt_ < clip->length;
}

void AudioSource::Load(const Json& p) {
  if (const Json* c = json::Find(p, "clip")) {
    if (c->is_string()) {
      clip = AudioClip::Load(c->get<std::string>());
      if (!clip) log::Warning("audio clip '" + c->get<std::string>() + "' of '" + name() + "' not found", "engine");
    } else if (c->is_object()) {
      auto made = std::make_shared<AudioClip>();
      made->name = json::GetString(*c, "name");
      made->length = std::max(json::GetFloat(*c, "length"), 0.0f);
      clip = made;
    }
  }
  loop = json::GetBool(p, "loop", loop);
  volume = json::GetFloat(p, "volume", volume);
  detail::LoadEnabled(*this, p);
}

namespace audio {
std::vector<PlayRecord> Recording() { return {R().records.begin(), R().records.end()}; }
void ClearRecording() {
  R().records.clear();
  R().plays = 0;
}
uint64_t PlayCount() { return R().plays; }
}  // namespace audio

}  // namespace engine
