#include "restaurant/economy/machine_mgr.h"

#include "restaurant/core/fx_mgr.h"
#include "restaurant/economy/ask_world.h"

namespace Tovu::Restaurant {

// The particle systems of the model, which is the first child.
void MachineControl::OnFirstFrame() {
  psList.clear();
  if (engine::Transform* first = transform().GetChild(0)) psList = ParticlesUnder(first->entity(), false);
}

void MachineControl::PlayParticle() { FxMGR::Instance().PlayFx(psList); }

MachineMGR::MachineMGR() = default;

void MachineMGR::Generate(const std::string& id) {
  if (MachineControl* control = AskWorld().generateMachine(id)) controls.emplace_back(control);
}

void MachineMGR::PlayFx(const std::string& id) {
  for (const auto& ref : controls)
    if (MachineControl* c = ref.getLive(); c && c->id == id) c->PlayParticle();
}

}  // namespace Tovu::Restaurant
