/*
 * Asks the world to place machine models and keeps a reference to each control it returns; PlayFx
 * later searches these by id, passing over destroyed ones.
 */
#include "restaurant/economy/machine_mgr.h"

#include "restaurant/economy/ask_world.h"

namespace Tovu::Restaurant {

MachineMGR::MachineMGR() = default;

void MachineMGR::Generate(const std::string& id) {
  if (MachineControl* control = AskWorld().generateMachine(id)) controls.emplace_back(control);
}

void MachineMGR::PlayFx(const std::string& id) {
  for (const auto& ref : controls)
    if (MachineControl* c = ref.getLive(); c && c->id == id) c->PlayParticle();
}

}  // namespace Tovu::Restaurant
