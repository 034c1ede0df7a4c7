#pragma once
// The machine models placed in the scene: MachineMGR keeps the MachineControl of each
// and plays its particles when the machine gains a level.
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "restaurant/core/instances.h"
#include "restaurant/economy/machine_control.h"

namespace Tovu::Restaurant {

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
