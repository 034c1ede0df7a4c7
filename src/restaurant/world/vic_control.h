#pragma once
// One car. A drive-through car orders at the order window, pays at the pay window (the
// sale), waits at the pick-up window for its packed order and drives away; a parking car
// drives to the parking waiting point, is given a surface stall or an underground place,
// parks, lets its customers out and drives away once its driver is back.
//
// Cars follow their node list like every agent (moving: collider off; standing: on).
// While moving with enableRaycast set, every physics step sweeps a sphere of radius 1
// from the centre of the car's collider along its facing for queue_dis_car - 3 on layer
// 8; a car found there (only standing cars have their collider on) holds this one back,
// and so does one the sphere already touches where it starts, when that car's centre
// lies ahead. Customers never stop a car.
#include <optional>
#include <string>

#include "platform/engine/physics.h"
#include "platform/engine/routine.h"
#include "restaurant/world/agent_states.h"
#include "restaurant/world/path_follower.h"

namespace Tovu::Restaurant {

enum class VicType : int { NONE = 0, PARK = 1, DRIVE = 2 };

class VicControl : public PathFollower {
  ENGINE_COMPONENT(VicControl)

 public:
  static constexpr float kProbeRadius = 1.0f;
  // Reach of the look-ahead: queue_dis_car less the car's half length and the radius.
  static constexpr float kProbeShortening = 3.0f;
  static constexpr int kAgentKind = kCarAgent;

  VicType vicType = VicType::DRIVE;
  std::string id;  // "drive_" or "park_" + number
  bool enableRaycast = true;
  bool block = false;
  OccupyState parkState = OccupyState::NONE;
  int stallIndex = -1;
  engine::Ref<engine::BoxCollider> bcollider;      // set by the creator
  std::optional<engine::physics::RaycastHit> hit;  // the look-ahead's, until the frame callback

  // Surface stall `index` given: its stall path, then the way out.
  void SelectPark(int index);
  void SelectUndergroundPark();
  // At the parking waiting point: waits for a place, without look-ahead from now on.
  void WaitPark();
  // In the stall / underground: stops and lets the customers out.
  void Parked();
  void UndergroundPark();
  // The driver is back: drives on; the stall or the underground place is free at once.
  void LeavePark();
  void LeaveUGPark();
  // Leaves its stall 3 s from now.
  engine::Routine testLeavePark();
  // A parking car at its END: leaves its spawner's list and the scene.
  void End();

  void OnFrame() override;
  void OnPhysicsStep() override;

 protected:
  void AttachNode(const NodeConf& node) override;

 private:
  engine::Routine OrderThread();
  engine::Routine PayThread();
  engine::Routine SortingThread();
  // Whether one of this car's customers is in the scene (a car nobody walks back to
  // would hold its place for ever).
  bool HasCustomer() const;

  engine::physics::QueryMemo lookAhead_, closeBy_;
};

}  // namespace Tovu::Restaurant
