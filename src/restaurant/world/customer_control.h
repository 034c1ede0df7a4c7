#pragma once
// One customer walking through the restaurant. Its spawner gives it an id, its first
// paths and its car; from then on it follows its node list every frame, looks ahead
// every physics step to queue behind customers standing in front of it, reacts to the
// typed nodes it reaches, waits to be given a counter, a pick-up place, a dining-queue
// place and a seat, orders and pays (the sale), collects its packed order, eats, and
// leaves or walks back to its car.
//
// The look-ahead runs only while the customer moves with enableRaycast set (from the
// cashier waiting point to its counter, from the pick-up waiting point to the pick-up
// counter, along the dining queue): a sphere of radius 0.1 swept from the centre of its
// collider along its facing for queue_dis_char - 0.4 on layer 8. A standing customer
// ahead blocks it unless that one waits for a counter. Moving customers switch their
// collider off and standing ones on, so only standing customers are ever found.
#include <optional>
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/routine.h"
#include "restaurant/world/agent_states.h"
#include "restaurant/world/path_follower.h"

namespace Tovu::Restaurant {

class CustomerControl : public PathFollower {
  ENGINE_COMPONENT(CustomerControl)
 public:
  static constexpr int kAgentKind = kCustomerAgent;
  std::string id;  // "cutomer_", "cutomer_ugpark_" or "cutomer_bus_" + number
  bool block = false;
  bool enableRaycast = false;
  OccupyState cashierState = OccupyState::NONE;
  OccupyState sortingState = OccupyState::NONE;
  OccupyState dinningState = OccupyState::NONE;
  OccupyState dinningQueueState = OccupyState::NONE;
  CustomerBackMode backMode = CustomerBackMode::NONE;
  int stallIndex = -1;
  int cashierIndex = -1;
  int dinningIndex = -1;
  std::string vicID;
  engine::Ref<engine::BoxCollider> bcollider;  // set by the creator
  engine::Ref<engine::Animator> animator;      // the model's, taken on the first frame
  bool isWalking = true;
  std::optional<engine::physics::RaycastHit> hit;  // the look-ahead's, until the frame callback

  // Places given by the allocators.
  void SelectCashier(int v);
  void SelectSorting();
  void SelectDiningQueue();
  void SelectDinning(int v);
  // Stop / walk on.
  void Parse() { move = false; }
  void Play() { move = true; }
  void SetAnimWalk(bool walking);

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 protected:
  void AttachNode(const NodeConf& node) override;

 private:
  engine::Routine CashierThread();
  engine::Routine SortingThread();
  engine::Routine DinningThread();
  void End();
  void BackPack();
  void BackUGPack();
  // The way home after eating, by backMode.
  void AddWayHome();

  engine::physics::QueryMemo lookAhead_;
};

}  // namespace Tovu::Restaurant
