#include "restaurant/economy/machine_mgr.h"

#include "restaurant/economy/world_links.h"
#include "restaurant/world/economy_links.h"

namespace Tovu::Restaurant {

void MachineControl::OnFirstFrame() {
  psList.clear();
  engine::Transform* first = transform().GetChild(0);
  if (!first) return;
  std::vector<engine::ParticleSystem*> found;
  first->entity().GetComponentsInChildren(found);
  for (auto* ps : found) psList.emplace_back(ps);
}

void MachineControl::PlayParticle() {
  for (const auto& ps : psList)
    if (engine::ParticleSystem* p = ps.getLive()) p->Play();
}

MachineMGR::MachineMGR() = default;

void MachineMGR::Generate(const std::string& id) {
  if (!WorldCalls().generateMachine) return;
  if (MachineControl* control = WorldCalls().generateMachine(id)) controls.emplace_back(control);
}

void MachineMGR::PlayFx(const std::string& id) {
  for (const auto& ref : controls)
    if (MachineControl* c = ref.getLive(); c && c->id == id) c->PlayParticle();
}

}  // namespace Tovu::Restaurant
