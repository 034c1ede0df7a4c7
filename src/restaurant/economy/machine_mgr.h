#pragma once
// The machine models placed in the scene: MachineMGR keeps the MachineControl of each
// and plays its particles when the machine gains a level.
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "restaurant/core/instances.h"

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

class MachineMGR {
 public:
  static constexpr Lifetime kLifetime = Lifetime::Restaurant;
  // The controls of one restaurant's machine models.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::MachineModels;
  static MachineMGR& Instance() { return Instances::Get<MachineMGR>(); }

  // In placing order; a model destroyed since reads as empty.
  std::vector<engine::Ref<MachineControl>> controls;

  // Places the model of machine `id` and keeps its control.
  void Generate(const std::string& id);
  // Plays the particles of every kept control of machine `id`.
  void PlayFx(const std::string& id);
  // Forgets the controls (the models go with the scene-model root).
  void Reset() { controls.clear(); }

 private:
  friend class Instances;
  MachineMGR();
};

}  // namespace Tovu::Restaurant
