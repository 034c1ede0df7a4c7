#pragma once
// The component on a placed machine model: its id and its particles, played when the
// machine gains a level. The world places the model and adds it; MachineMGR keeps it.
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

namespace Tovu::Restaurant {

// On a placed machine model; the scene-model manager sets `id` when it places it.
class MachineControl : public engine::Component {
  ENGINE_COMPONENT(MachineControl)

 public:
  // Every particle system of the model's first child and below, taken on the first frame.
  std::vector<engine::Ref<engine::ParticleSystem>> psList;
  std::string id;

  void OnFirstFrame() override;
  void PlayParticle();
};

}  // namespace Tovu::Restaurant
