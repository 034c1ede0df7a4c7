/*
 * Moves one customer along path pieces joined by stops. Reaching a waiting node sets one of four
 * states to TO_SELECT; a loop in CustomerDataMGR finds it, books a place and calls the matching
 * Select method, which appends the next paths. Reaching a service node starts a routine that
 * clears move, waits, then lets the customer walk on and frees the place. OnPhysicsStep decides
 * block and OnFrame obeys it, so a step needs move set and block clear. The final nodes take the
 * customer off the manager's list and destroy its entity.
 */
#include "restaurant/world/customer_control.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/world/agent_util.h"
#include "restaurant/world/send_guide_action.h"
#include "restaurant/world/cashiers_mgr.h"
#include "restaurant/world/sorting_mgr.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/park_vic_data_mgr.h"
#include "restaurant/world/path_db_mgr.h"
#include "restaurant/world/sorting_data_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Customer";
constexpr float kProbeRadius = 0.1f;
constexpr float kProbeShortening = 0.4f;
constexpr float kPickUpFirstWait = 0.5f;
constexpr float kPickUpPoll = 0.1f;

// The driver is back at its car: the parked-car manager sends the car off.
ParkVicDataMGR* CarPark(const std::string& vicID) {
  ParkVicDataMGR* park = ParkVicDataMGR::Instance();
  if (!park) engine::log::Warning("no parked-car manager: the car " + vicID + " does not leave", "Vic");
  return park;
}
}  // namespace

void CustomerControl::SetAnimWalk(bool walking) {
  // The flag is kept even while there is no animator; the two animator bools are written as
  // opposites.
  isWalking = walking;
  if (engine::Animator* a = animator.get()) {
    a->SetBool("walking", walking);
    a->SetBool("idling", !walking);
  }
}

void CustomerControl::OnFirstFrame() {
  animator = engine::Ref<engine::Animator>(entity().GetComponentInChildren<engine::Animator>(true));
}

void CustomerControl::OnFrame() {
  hit.reset();  // it names colliders that may be gone by the next frame
  engine::BoxCollider* col = bcollider.get();
  // Being at the last node counts as standing, so a customer that has used up its paths idles
  // there until a Select method appends more.
  if (block || !move || AtLastNode()) {
    if (col && !col->enabled()) col->setEnabled(true);
    if (isWalking) SetAnimWalk(false);
    return;
  }
  if (col && col->enabled()) col->setEnabled(false);
  if (!isWalking) SetAnimWalk(true);
  FollowStep(GlobalDataConf::Instance().move_speed_customer, engine::time::Delta());
}

void CustomerControl::OnPhysicsStep() {
  if (!move || !enableRaycast) return;
  // Cleared before every probe, so the customer walks on as soon as the one ahead has left; only a
  // hit in this same step can set it again.
  block = false;
  engine::BoxCollider* col = bcollider.get();
  const engine::Vector3 origin = col ? col->worldBox().center : transform().position();
  // The sweep ends short of the queue spacing: a queue_dis_char of 1.5 gives a reach of 1.1.
  const float reach = GlobalDataConf::Instance().queue_dis_char - kProbeShortening;
  hit = engine::physics::SphereCast(lookAhead_, origin, kProbeRadius, transform().forward(), reach,
                                    {engine::layers::Mask(engine::layers::kAgents), col});
  if (!hit) return;
  // Customers still waiting for a counter are passed through; otherwise one just sent to a counter
  // could be held up by those left at the waiting point. An agent that is not a customer leaves
  // block false.
  if (const CustomerControl* other = AgentOf<CustomerControl>(*hit->collider))
    block = other->cashierState != OccupyState::TO_SELECT;
}

// WAIT_ nodes and SEAT_QUEUE only raise a state for the allocator loops, while SEATED, CASHIERED
// and SORTING start the service routine. These all switch the look-ahead off, and the Select
// methods for counter, pick-up and dining queue switch it on again.
void CustomerControl::AttachNode(const NodeConf& node) {
  switch (node.nodeType) {
    case NodeType::END:
      End();
      break;
    case NodeType::WAIT_SEAT:
      dinningState = OccupyState::TO_SELECT;
      enableRaycast = false;
      // The customer now waits for a seat, so its dining-queue place is released here and
      // DinningQueueLoop can admit the next one.
      DinnigMGR::Instance().RemoveFromQueue();
      break;
    case NodeType::SEATED:
      dinningState = OccupyState::OCCUPYIED;
      enableRaycast = false;
      StartRoutine(DinningThread(), "DinningThread");
      break;
    case NodeType::BACK_PACK:
      BackPack();
      break;
    case NodeType::WAIT_CASHIER:
      cashierState = OccupyState::TO_SELECT;
      enableRaycast = false;
      break;
    case NodeType::CASHIERED:
      cashierState = OccupyState::OCCUPYIED;
      enableRaycast = false;
      StartRoutine(CashierThread(), "CashierThread");
      break;
    case NodeType::WAIT_SORTING:
      sortingState = OccupyState::TO_SELECT;
      enableRaycast = false;
      break;
    case NodeType::SORTING:
      sortingState = OccupyState::OCCUPYIED;
      enableRaycast = false;
      StartRoutine(SortingThread(), "SortingThread");
      break;
    case NodeType::BACK_UG_PARK:
      BackUGPack();
      break;
    case NodeType::SEAT_QUEUE:
      dinningQueueState = OccupyState::TO_SELECT;
      enableRaycast = false;
      break;
    default:
      break;
  }
}

// The counter was already booked by the caller. Leaving TO_SELECT matters as much as the path:
// CashierLoop would otherwise find this customer again on its next pass.
void CustomerControl::SelectCashier(int v) {
  enableRaycast = true;
  cashierState = OccupyState::SELECTED;
  cashierIndex = v;
  const PathsConf& net = PathDBMGR::Instance().GetPathsConf();
  if (v >= 0 && v < static_cast<int>(net.cashiers.size()))
    AddPath(net.cashiers[v]);
  else
    engine::log::Error("SelectCashier index error: " + std::to_string(v) + " " + id, kTag);
  // Added behind the counter path, so the customer goes on towards the pick-up area by itself once
  // CashierThread sets move.
  AddPath(net.beforeSorting);
}

void CustomerControl::SelectSorting() {
  enableRaycast = true;
  sortingState = OccupyState::SELECTED;
  AddPath(PathDBMGR::Instance().GetPathsConf().Sorting);
}

void CustomerControl::SelectDiningQueue() {
  enableRaycast = true;
  dinningQueueState = OccupyState::SELECTED;
  AddPath(PathDBMGR::Instance().GetPathsConf().beforeDinning);
}

// The seat path, the way out of the dining area and the way home are queued in one go, since no
// allocator deals with the customer after its meal. The seat index is kept for DinningThread to
// free.
void CustomerControl::SelectDinning(int v) {
  dinningState = OccupyState::SELECTED;
  dinningIndex = v;
  if (const SeatData* seat = DinnigMGR::Instance().Get(v); seat && seat->conf)
    AddPath(*seat->conf);
  else
    engine::log::Error("SelectDinning seat index error: " + std::to_string(v) + " " + id, kTag);
  AddPath(PathDBMGR::Instance().GetPathsConf().afterDinning);
  AddWayHome();
}

void CustomerControl::AddWayHome() {
  const PathsConf& net = PathDBMGR::Instance().GetPathsConf();
  switch (backMode) {
    case CustomerBackMode::BACK_PARK:
      if (stallIndex >= 0 && stallIndex < static_cast<int>(net.parkStalls.size())) {
        AddPath(net.parkStalls[stallIndex].customerBackPath);
        return;
      }
      engine::log::Error("way home stall index error: " + std::to_string(stallIndex) + " " + id, kTag);
      // A bad stall index falls through to the common exit path below, so the customer still has a
      // way out; the two successful cases return before it.
      break;
    case CustomerBackMode::BACK_UGPARK:
      AddPath(net.customerBackUGPark);
      return;
    case CustomerBackMode::NONE:
      break;
  }
  AddPath(net.customerExit);
}

engine::Routine CustomerControl::CashierThread() {
  SendGuideAction(GuideMessage::CASHIER_BEGIN);
  move = false;
  co_await WaitService([] { return DeptServiceTime(DeptType::DT_CASHIER); },
                       [this](float t) {
                         if (DyUIMGR* ui = DyUIMGR::Instance()) ui->DeptTimer(DeptType::DT_CASHIER, t, cashierIndex);
                       },
                       "the cashier");
  // The id is queued for packing as soon as the cashier is done, before the customer reaches the
  // pick-up counter; SortingThread later asks for the package under the same id.
  SortingDataMGR::Instance().forSorting.push_back(id);
  move = true;
  const double amount = DataMGR::Instance().BuyFood();
  if (DyUIMGR* ui = DyUIMGR::Instance()) ui->EarnMoney(DeptType::DT_CASHIER, amount, cashierIndex);
  // The place is held through the walk to the counter and the whole service, so the queue count
  // covers customers on their way too.
  CashiersMGR::Instance().RemoveFromQueue(cashierIndex);
  SendGuideAction(GuideMessage::CASHIER_END);
}

engine::Routine CustomerControl::SortingThread() {
  SendGuideAction(GuideMessage::DINE_PICK_BEGIN);
  move = false;
  co_await engine::WaitSeconds{kPickUpFirstWait};
  while (!SortingDataMGR::Instance().GetPackage(id)) co_await engine::WaitSeconds{kPickUpPoll};
  move = true;
  SortingMGR::Instance().RemoveFromQueue();
  if (DyUIMGR* ui = DyUIMGR::Instance()) ui->PickUp(InSceneUIType::IS_PICKUP_DINNING);
  SendGuideAction(GuideMessage::DINE_PICK_END);
}

engine::Routine CustomerControl::DinningThread() {
  SendGuideAction(GuideMessage::DINING_BEGIN);
  move = false;
  co_await WaitService(DiningServiceTime, {}, "dining");
  move = true;
  // The seat has been occupied since DinningLoop chose it, including the walk there, and becomes
  // available only now.
  DinnigMGR::Instance().Empty(dinningIndex);
  WorldAsksEconomy().addDiningCustomerOrder();
  SendGuideAction(GuideMessage::DINING_END);
}

void CustomerControl::End() {
  if (CustomerDataMGR* mgr = CustomerDataMGR::Instance()) mgr->RemoveControl(id);
  engine::Destroy(&entity());
}

void CustomerControl::BackPack() {
  if (CustomerDataMGR* mgr = CustomerDataMGR::Instance()) mgr->RemoveCustomer(id);
  engine::Destroy(&entity());
  // The car is sent off last, once its driver is off the list and marked for destruction. Without
  // a parked-car manager the customer still goes and only the car stays.
  if (ParkVicDataMGR* park = CarPark(vicID)) park->LeavPark(vicID);
}

void CustomerControl::BackUGPack() {
  if (CustomerDataMGR* mgr = CustomerDataMGR::Instance()) mgr->RemoveCustomer(id);
  engine::Destroy(&entity());
  if (ParkVicDataMGR* park = CarPark(vicID)) park->LeavUGPark(vicID);
}

}  // namespace Tovu::Restaurant
