#include "restaurant/economy/machine_mgr.h"

#include "restaurant/economy/world_links.h"

namespace Tovu::Restaurant {

void MachineControl::OnFirstFrame() {
  psList.clear();
  engine::Transform* first = transform().GetChild(0);
  if (first && World().particlesUnder) psList = World().particlesUnder(first->entity());
}

void MachineControl::PlayParticle() {
  for (const auto& play : psList)
    if (play) play();
}

void MachineMGR::Generate(const std::string& id) {
  if (!World().generateMachine) return;
  if (MachineControl* control = World().generateMachine(id)) controls.emplace_back(control);
}

void MachineMGR::PlayFx(const std::string& id) {
  for (const auto& ref : controls)
    if (MachineControl* c = ref.getLive(); c && c->id == id) c->PlayParticle();
}

}  // namespace Tovu::Restaurant
