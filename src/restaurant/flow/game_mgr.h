#pragma once
// The game manager: a boot-scene component that lives as long as the application (it
// sits on the main camera's object, which the launcher keeps across scene loads). It sets
// the frame rate, creates the wallet (and with it the chain and the save), saves on pause
// and quit, and on resume opens the offline-return screen after more than a minute away.
//
// Until the scene flow has built the world, and while a restaurant switch runs, a resume
// does nothing: the world build opens its own return screen, and the new-restaurant screen
// must finish the switch.
#include "platform/engine/entity.h"

namespace Tovu::Restaurant {

class GameMGR : public engine::Component {
  ENGINE_COMPONENT(GameMGR)

 public:
  static constexpr int kFrameRate = 60;

  // The resume rule: the save's first guide finished and more than a minute since its
  // offline time pop the top screen and push the offline-return screen (HIDE).
  static void ApplyResumeRule();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
};

}  // namespace Tovu::Restaurant
