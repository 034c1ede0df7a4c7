#pragma once
// One bus of the extra-guests offer: it drives its path at 20 units per second, stops at
// the bus stand for 5 s while its passengers get out (the first at once, then one every
// 0.2 s, for as long as they are due, even after the bus has gone), drives on and leaves
// at the end. It has no collider: it never queues and nobody queues behind it.
#include "platform/engine/routine.h"
#include "restaurant/world/path_follower.h"

namespace Tovu::Restaurant {

class BusControl : public PathFollower {
  ENGINE_COMPONENT(BusControl)

 public:
  static constexpr float kStandSeconds = 5.0f;

  float velocity = 20.0f;
  int id = 0;

  void OnFrame() override;

 protected:
  void AttachNode(const NodeConf& node) override;

 private:
  engine::Routine BusStand();
};

}  // namespace Tovu::Restaurant
