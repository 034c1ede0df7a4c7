#pragma once
// The buses of the extra-guests offer, a component of the restaurant's logic object:
// each claim spawns one bus at the start of busPath. Buses are numbered from 0 in spawn
// order; several may be on the road at once.
#include <vector>

#include "platform/engine/entity.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class BusControl;

class BusDataMGR : public engine::Component {
  ENGINE_COMPONENT(BusDataMGR)

 public:
  // A restaurant's end resets it (the logic object stays).
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Buses;

  static BusDataMGR* Instance();

  int curIndex = 0;
  std::vector<engine::Ref<BusControl>> controls;  // living buses, spawn order

  // One bus now; none when busPath has no spawn pose.
  BusControl* Generate();
  // An unknown number is logged.
  void RemoveControl(int id);
  // Restaurant change: no buses, numbers from 0.
  void Reset();

  void OnCreate() override;
  void OnDestroyed() override;

 private:
};

}  // namespace Tovu::Restaurant
