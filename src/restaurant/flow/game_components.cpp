#include "restaurant/flow/game_components.h"

#include "platform/engine/registry.h"
#include "restaurant/economy/economy_components.h"
#include "restaurant/flow/game_launcher.h"
#include "restaurant/flow/game_mgr.h"
#include "restaurant/world/world_components.h"

namespace Tovu::Restaurant {

void RegisterGameComponents() {
  RegisterEconomyComponents();
  RegisterWorldComponents();
  engine::registry::Register<GameLauncher>();
  engine::registry::Register<GameMGR>();
}

}  // namespace Tovu::Restaurant
