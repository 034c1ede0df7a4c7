#include "services/sound_mgr.h"

#include <string>

#include "platform/engine/log.h"

namespace Tovu {

namespace {
std::shared_ptr<const engine::AudioClip> LoadClip(const char* path) {
  auto clip = engine::AudioClip::Load(path);
  if (!clip) engine::log::Warning(std::string("SoundMGR: no clip ") + path, "sound");
  return clip;
}
}  // namespace

SoundMGR* SoundMGR::Instance() { return instance_.getLive(); }

void SoundMGR::OnCreate() { instance_ = this; }

void SoundMGR::OnFirstFrame() {
  // The music source lives on the object without a field of its own.
  auto* music = entity().AddComponent<engine::AudioSource>();
  music->clip = LoadClip(kBgm);
  music->loop = true;
  music->Play();

  sourceCommon = entity().AddComponent<engine::AudioSource>();
  clipEarning = LoadClip(kEarning);
  clipUpGrade = LoadClip(kUpGrade);
}

void SoundMGR::OnDestroyed() {
  if (instance_.raw() == this) instance_.reset();
}

void SoundMGR::PlayOneShot(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (auto* source = sourceCommon.getLive()) source->PlayOneShot(clip);
}

void SoundMGR::PlayEarning() {
  if (SoundMGR* s = Instance()) s->PlayOneShot(s->clipEarning);
}

void SoundMGR::PlayUpGrade() {
  if (SoundMGR* s = Instance()) s->PlayOneShot(s->clipUpGrade);
}

}  // namespace Tovu
