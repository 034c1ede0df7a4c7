#pragma once
// The game's sound: background music that loops from the component's first frame, and
// two one-shot effects (a sale's earning pop-up, a step of a held upgrade button) that
// mix with the music and with each other.
//
// The component sits on the logic object; it becomes the instance when created. The
// one-shot calls are static and do nothing while no component exists or before its
// first frame has made its sources, so callers never need to check.
#include <memory>

#include "platform/engine/audio.h"
#include "platform/engine/entity.h"

namespace Tovu {

class SoundMGR : public engine::Component {
  ENGINE_COMPONENT(SoundMGR)

 public:
  // Built-in clip resources.
  static constexpr const char* kBgm = "Sound/bgm";
  static constexpr const char* kEarning = "Sound/earning";
  static constexpr const char* kUpGrade = "Sound/upGrade";

  // The component, or none when there is none (or it is being destroyed).
  static SoundMGR* Instance();

  static void PlayEarning();
  static void PlayUpGrade();

  engine::Ref<engine::AudioSource> sourceCommon;
  std::shared_ptr<const engine::AudioClip> clipEarning;
  std::shared_ptr<const engine::AudioClip> clipUpGrade;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void PlayOneShot(const std::shared_ptr<const engine::AudioClip>& clip);
  static inline engine::Ref<SoundMGR> instance_;
};

}  // namespace Tovu
