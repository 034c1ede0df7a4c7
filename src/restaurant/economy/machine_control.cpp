#include "restaurant/economy/machine_control.h"

#include "restaurant/core/fx_mgr.h"

namespace Tovu::Restaurant {

// The particle systems of the model, which is the first child.
void MachineControl::OnFirstFrame() {
  psList.clear();
  if (engine::Transform* first = transform().GetChild(0)) psList = ParticlesUnder(first->entity(), false);
}

void MachineControl::PlayParticle() { FxMGR::Instance().PlayFx(psList); }

}  // namespace Tovu::Restaurant
