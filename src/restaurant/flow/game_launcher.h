#pragma once
// The launcher: the boot scene's component that drives start-up through three messages of
// the module event bus. On creation it wires the layers (WireLayers) and registers the
// screens, then starts the module "RESTAURANT_MODULE" and binds its keys; on its first
// frame it broadcasts "LAUNCH_INIT_GAME", whose Initialize broadcasts
// "LAUNCH_START_GMAE" in turn, so the updater screen is on the stack before that frame's
// step returns. Destroying it (its boot scene goes when the restaurant loads) unbinds.
#include <vector>

#include "framework/obj.h"
#include "platform/engine/entity.h"

namespace Tovu::Restaurant {

class GameLauncher : public engine::Component {
  ENGINE_COMPONENT(GameLauncher)

 public:
  static constexpr const char* MESSAGE_MODULE = "RESTAURANT_MODULE";
  static constexpr const char* LAUNCH_INIT_GAME = "LAUNCH_INIT_GAME";
  static constexpr const char* LAUNCH_START_GMAE = "LAUNCH_START_GMAE";
  static constexpr const char* LAUNCH_EXIT_GAME = "LAUNCH_EXIT_GAME";

  // The login reply, the game event bus, the screen stack, then "LAUNCH_START_GMAE"
  // with ["Restaurant"].
  void Initialize(const std::vector<Obj>* args);
  // Bundle-only loading, the main camera kept across scene loads, the updater screen.
  void StartGame(const std::vector<Obj>* args);
  // Every global routine stopped, the game event bus emptied, the login reply removed.
  void ExitGame(const std::vector<Obj>* args);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;
};

}  // namespace Tovu::Restaurant
