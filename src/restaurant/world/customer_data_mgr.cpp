/*
 * Creates customers from parked cars, the underground park and buses, and hands out the places
 * they wait for. New customers join controls in spawn order with their first paths attached. Four
 * endless routines then each watch one state of CustomerControl, book a free place with the
 * manager that owns it and tell the customer to go there. Init and Reset switch these routines on
 * and off through flags rather than starting or stopping them. Customers remove themselves from
 * controls when they leave.
 */
#include "restaurant/world/customer_data_mgr.h"

#include <functional>

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/world/send_guide_action.h"
#include "restaurant/world/cashiers_mgr.h"
#include "restaurant/world/sorting_mgr.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/economy_for_world.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/path_conf_mgr.h"
#include "restaurant/world/path_db_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Customer";
constexpr float kFirstWait = 1.0f;
constexpr float kFlagPoll = 0.1f;
constexpr float kCashierPeriod = 0.4f;
constexpr float kPlacePeriod = 0.1f;
constexpr float kPassengerDelay = 0.5f;
constexpr float kBusGap = 0.2f;
}  // namespace

CustomerDataMGR* CustomerDataMGR::Instance() { return Instances::Placed<CustomerDataMGR>(); }

void CustomerDataMGR::OnCreate() {
  if (Instance() && Instance() != this)
    engine::log::Warning("CustomerDataMGR created twice; the newest is the instance", kTag);
  Instances::Place(this);
}

void CustomerDataMGR::OnDestroyed() {
  Instances::Unplace(this);
  // Pending passengers are cancelled with the manager, as their callbacks would spawn through it.
  for (auto& t : passengers_) t.Dispose();
}

void CustomerDataMGR::OnFirstFrame() {
  StartRoutine(CashierLoop(), "SelectCashier");
  StartRoutine(SortingLoop(), "SelectSorting");
  StartRoutine(DinningQueueLoop(), "SelectDinningQueue");
  StartRoutine(DinningLoop(), "SelectDinning");
}

void CustomerDataMGR::Init() {
  // The loops may already be running; one that is idling on its flag notices the change at its
  // next 0.1 s poll.
  enableSelectCashier = enableSelectSorting = enableSelectDinningQueue = enableSelectDinning = true;
}

void CustomerDataMGR::Reset() {
  enableSelectCashier = enableSelectSorting = enableSelectDinningQueue = enableSelectDinning = false;
  // Only the list is emptied here; the customer entities are not destroyed by this call. Numbering
  // restarts too, so ids from before a reset can occur again.
  controls.clear();
  curIndex = 0;
  // Passengers of the old restaurant must not step out into the new one.
  for (auto& t : passengers_) t.Dispose();
  passengers_.clear();
  // The name has to match the one given to StartRoutine in GenFromBus, or a half-emptied bus would
  // go on spawning after the reset.
  StopRoutine("BusPassengers");
}

// Shared by the underground and bus entrances. It returns null, without using up a number, when
// the path gives no start pose or no model is created. One counter serves all prefixes: ids may
// run "cutomer_0", "cutomer_bus_1", "cutomer_ugpark_2".
CustomerControl* CustomerDataMGR::Spawn(const NodeList& firstPath, std::string prefix) {
  engine::Vector3 pos;
  engine::Quaternion rot;
  if (!VicUtils::GetDirFromPath(firstPath, pos, rot)) return nullptr;
  CustomerControl* c = DyModelMGR::Instance().CreateCustomer(pos, rot);
  if (!c) return nullptr;
  c->id = std::move(prefix) + std::to_string(curIndex);
  c->AddPath(firstPath);
  c->AddPath(PathDBMGR::Instance().GetPathsConf().beforeCashier);
  controls.emplace_back(c);
  ++curIndex;
  return c;
}

CustomerControl* CustomerDataMGR::GenerateFromPark(int stallIndex, CustomerBackMode backMode) {
  const PathsConf& net = PathDBMGR::Instance().GetPathsConf();
  if (stallIndex < 0 || stallIndex >= static_cast<int>(net.parkStalls.size())) {
    engine::log::Error("GenerateCustomer stallIndex error: " + std::to_string(stallIndex), kTag);
    return nullptr;
  }
  engine::Vector3 pos;
  engine::Quaternion rot;
  const NodeList& first = net.parkStalls[stallIndex].customerLeavePath;
  if (!VicUtils::GetDirFromPath(first, pos, rot)) return nullptr;
  CustomerControl* c = DyModelMGR::Instance().CreateCustomer(pos, rot);
  if (!c) return nullptr;
  c->backMode = backMode;
  // Kept for much later: AddWayHome uses it after the meal to find this stall's customerBackPath.
  c->stallIndex = stallIndex;
  c->id = "cutomer_" + std::to_string(curIndex);
  // The car's id is copied now, so that BackPack can name the car when the driver returns.
  if (const StallData* stall = ParkMGR::Instance().Get(stallIndex)) c->vicID = stall->vicID;
  c->AddPath(first);
  c->AddPath(net.beforeCashier);
  controls.emplace_back(c);
  ++curIndex;
  SendGuideAction(GuideMessage::CUTOMER_GENERATED);
  return c;
}

CustomerControl* CustomerDataMGR::GenFromUGPark(CustomerBackMode backMode, const std::string& vicID) {
  CustomerControl* c = Spawn(PathDBMGR::Instance().GetPathsConf().customerLeaveUGPark.nodeList, "cutomer_ugpark_");
  if (c) {
    c->backMode = backMode;
    c->vicID = vicID;
  }
  return c;
}

CustomerControl* CustomerDataMGR::GenCustomerFromBus(int pathIndex) {
  const PathsConf& net = PathDBMGR::Instance().GetPathsConf();
  if (pathIndex < 0 || pathIndex >= static_cast<int>(net.BusCustomerPaths.size())) {
    engine::log::Error("GenCustomerFromBus path index error: " + std::to_string(pathIndex), kTag);
    return nullptr;
  }
  return Spawn(net.BusCustomerPaths[pathIndex].nodeList, "cutomer_bus_");
}

void CustomerDataMGR::MaybePassenger(std::function<void()> spawn) {
  const float p = DataMGR::Instance().GetMultiCustomerProb();
  // The whole part of p stands for the first customer, the rest is the chance of a second. A value
  // of 1.3 spawns a passenger when the random number is below 0.3; 1 or less gives none.
  if (!(engine::random::Value() < p - 1.0f)) return;
  // Timers that have fired are dropped here, so the list does not grow with every passenger.
  std::erase_if(passengers_, [](const engine::TimerHandle& t) { return !t.IsActive(); });
  engine::Ref<CustomerDataMGR> self(this);
  passengers_.push_back(engine::timers::Once(kPassengerDelay, [self, spawn = std::move(spawn)] {
    // The spawn callbacks hold a plain this pointer, so the manager must be checked to be alive
    // before they run.
    if (self.getLive()) spawn();
  }));
}

void CustomerDataMGR::GenMultiFromPark(int stallIndex) {
  GenerateFromPark(stallIndex, CustomerBackMode::BACK_PARK);
  // The passenger gets back mode NONE and leaves by the common exit, while the first customer
  // walks back to the car. The same split applies to the underground park below.
  MaybePassenger([this, stallIndex] { GenerateFromPark(stallIndex, CustomerBackMode::NONE); });
}

void CustomerDataMGR::GenMultiFromUGPark(const std::string& vicID) {
  GenFromUGPark(CustomerBackMode::BACK_UGPARK, vicID);
  MaybePassenger([this, vicID] { GenFromUGPark(CustomerBackMode::NONE, vicID); });
}

void CustomerDataMGR::GenFromBus() {
  const int n = WorldAsksEconomy().extraNum();
  if (n <= 0) return;
  if (PathDBMGR::Instance().GetPathsConf().BusCustomerPaths.empty()) {
    engine::log::Error("GenFromBus: no BusCustomerPaths for " + std::to_string(n) + " passengers", kTag);
    return;
  }
  StartRoutine(BusPassengers(n), "BusPassengers");
}

engine::Routine CustomerDataMGR::BusPassengers(int count) {
  for (int spawned = 0; spawned < count; ++spawned) {
    // Read again for each passenger because the network may change during the waits. If it has no
    // bus paths by then, this turn passes without a customer.
    const int k = static_cast<int>(PathDBMGR::Instance().GetPathsConf().BusCustomerPaths.size());
    if (k > 0) GenCustomerFromBus(engine::random::Range(0, k));
    // With 0.2 s gaps, five passengers step out over about 0.8 s instead of on top of each other.
    co_await engine::WaitSeconds{kBusGap};
  }
}

bool CustomerDataMGR::Remove(const std::string& id) {
  // References to destroyed customers are skipped. Erasing keeps the order of the rest, which
  // FirstWith relies on, and the return follows at once because the iterator is no longer valid.
  for (auto it = controls.begin(); it != controls.end(); ++it)
    if (const CustomerControl* c = it->get(); c && c->id == id) {
      controls.erase(it);
      return true;
    }
  return false;
}

// Differs from RemoveCustomer only in the text logged for an unknown id.
void CustomerDataMGR::RemoveControl(const std::string& id) {
  if (!Remove(id)) engine::log::Error("RemoveCustomer() id error: " + id, kTag);
}

void CustomerDataMGR::RemoveCustomer(const std::string& id) {
  if (!Remove(id)) engine::log::Error("DestroyCustomer() id error: " + id, kTag);
}

void CustomerDataMGR::ParseCutomer() {
  if (controls.empty() || !controls.front()) {
    engine::log::Error("ParseCutomer count =0", kTag);
    return;
  }
  // Acts on the customer at the front of the list, the earliest spawned one still in it.
  controls.front()->Parse();
}

void CustomerDataMGR::PlayCutomer() {
  if (controls.empty() || !controls.front()) {
    engine::log::Error("PlayCutomer count =0", kTag);
    return;
  }
  controls.front()->Play();
}

engine::Transform* CustomerDataMGR::GetFirstVicTr() {
  for (const auto& c : controls)
    if (CustomerControl* live = c.getLive()) return &live->transform();
  return nullptr;
}

// The member pointer lets the four loops share one search. Priority follows spawn order, not
// arrival: of two customers waiting at the same point, the one created earlier is served first.
CustomerControl* CustomerDataMGR::FirstWith(OccupyState CustomerControl::*state) {
  for (const auto& c : controls)
    if (CustomerControl* live = c.getLive(); live && live->*state == OccupyState::TO_SELECT) return live;
  return nullptr;
}

engine::Routine CustomerDataMGR::CashierLoop() {
  co_await engine::WaitSeconds{kFirstWait};
  for (;;) {
    if (!enableSelectCashier) {
      // The disabled branch must wait as well; a bare continue would spin without ever giving
      // control back.
      co_await engine::WaitSeconds{kFlagPoll};
      continue;
    }
    float scale = 1.0f;
    if (CustomerControl* c = FirstWith(&CustomerControl::cashierState)) {
      int index = -1;
      if (CashiersMGR::Instance().TryGetValidData(index, scale)) {
        // Booked before the customer is sent, so the next pass already counts it. When no counter
        // has room, the customer stays TO_SELECT and is tried again.
        CashiersMGR::Instance().AddToQueue(index);
        c->SelectCashier(index);
      }
    }
    // The pause is 0.4 s, or 0.8 s when the same counter was chosen twice running, which spaces
    // out customers heading for one queue.
    co_await engine::WaitSeconds{kCashierPeriod * scale};
  }
}

engine::Routine CustomerDataMGR::SortingLoop() {
  co_await engine::WaitSeconds{kFirstWait};
  for (;;) {
    if (!enableSelectSorting) {
      co_await engine::WaitSeconds{kFlagPoll};
      continue;
    }
    // The customer is looked up first, and a place is taken only when both exist. SortingThread
    // returns it after the package is collected.
    if (CustomerControl* c = FirstWith(&CustomerControl::sortingState); c && SortingMGR::Instance().IsQueueValid()) {
      SortingMGR::Instance().AddToQueue();
      c->SelectSorting();
    }
    co_await engine::WaitSeconds{kPlacePeriod};
  }
}

engine::Routine CustomerDataMGR::DinningQueueLoop() {
  co_await engine::WaitSeconds{kFirstWait};
  for (;;) {
    if (!enableSelectDinningQueue) {
      co_await engine::WaitSeconds{kFlagPoll};
      continue;
    }
    if (CustomerControl* c = FirstWith(&CustomerControl::dinningQueueState);
        c && DinnigMGR::Instance().isQueueValid()) {
      // This place is given back when the customer reaches its WAIT_SEAT node, not when it sits
      // down.
      DinnigMGR::Instance().AddToQueue();
      c->SelectDiningQueue();
    }
    co_await engine::WaitSeconds{kPlacePeriod};
  }
}

engine::Routine CustomerDataMGR::DinningLoop() {
  co_await engine::WaitSeconds{kFirstWait};
  for (;;) {
    if (!enableSelectDinning) {
      co_await engine::WaitSeconds{kFlagPoll};
      continue;
    }
    if (CustomerControl* c = FirstWith(&CustomerControl::dinningState)) {
      int seat = -1;
      if (DinnigMGR::Instance().TryGetValidData(seat)) {
        // Marks the seat taken before the customer sets off, so a later pass cannot offer it to
        // someone else during the walk.
        DinnigMGR::Instance().Occupy(seat);
        c->SelectDinning(seat);
        engine::log::Info("ChoiseSeat() stall: " + std::to_string(seat) + " vic: " + c->id, kTag);
      }
    }
    co_await engine::WaitSeconds{kPlacePeriod};
  }
}

}  // namespace Tovu::Restaurant
