#pragma once
// Spawns the customers and hands them their places. A component of the restaurant's
// logic object: it stores itself as the instance when created and starts its four
// allocation routines on its first frame. Each routine waits 1 s, then repeatedly gives
// the first waiting customer (spawn order) a place when one is free, and waits its period:
//   cashier counter  0.4 s (0.8 s after choosing the same counter as last time)
//   pick-up path, dining queue, seat  0.1 s
// A routine whose flag is off allocates nothing and looks again every 0.1 s.
//
// Customers come from a car parked in a surface stall ("cutomer_" + n), from a car in the
// underground car park ("cutomer_ugpark_" + n) and from the bus ("cutomer_bus_" + n); n
// is curIndex, which counts every spawned customer. A car brings its driver and, with
// the chance of the group-arrival improvement minus one, a passenger 0.5 s later.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/timer.h"
#include "restaurant/core/instances.h"
#include "restaurant/world/agent_states.h"
#include "restaurant/world/path_conf.h"

namespace Tovu::Restaurant {

class CustomerControl;

class CustomerDataMGR : public engine::Component {
  ENGINE_COMPONENT(CustomerDataMGR)
 public:
  // The living component, or none (also none from the destroy request on).
  // A restaurant's end resets it (the logic object stays).
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Customers;

  static CustomerDataMGR* Instance();

  bool enableSelectCashier = false;
  bool enableSelectSorting = false;
  bool enableSelectDinningQueue = false;
  bool enableSelectDinning = false;
  std::vector<engine::Ref<CustomerControl>> controls;  // living customers, spawn order
  int curIndex = 0;

  // Switches the four allocations on.
  void Init();
  // Restaurant change: allocations off, no customers, numbers from 0 again; passengers
  // still due (their 0.5 s timers and the bus routines) are dropped.
  void Reset();

  // The driver (and maybe a passenger) of a car parked in surface stall `stallIndex`.
  void GenMultiFromPark(int stallIndex);
  // The same for car `vicID` parked underground.
  void GenMultiFromUGPark(const std::string& vicID);
  // The bus's passengers: the offer's guest count, the first now, then one every 0.2 s.
  void GenFromBus();
  // One customer each; none when the path cannot be spawned on.
  CustomerControl* GenerateFromPark(int stallIndex, CustomerBackMode backMode);
  CustomerControl* GenFromUGPark(CustomerBackMode backMode, const std::string& vicID);
  CustomerControl* GenCustomerFromBus(int pathIndex);

  // Called by a customer as it leaves; an unknown id is logged.
  void RemoveControl(const std::string& id);
  void RemoveCustomer(const std::string& id);
  // Stop / restart the first customer.
  void ParseCutomer();
  void PlayCutomer();
  // The first customer's transform, or none.
  engine::Transform* GetFirstVicTr();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  // One customer on `firstPath` (a node list of the current network).
  CustomerControl* Spawn(const NodeList& firstPath, std::string prefix);
  void MaybePassenger(std::function<void()> spawn);
  bool Remove(const std::string& id);
  CustomerControl* FirstWith(OccupyState CustomerControl::*state);

  engine::Routine CashierLoop();
  engine::Routine SortingLoop();
  engine::Routine DinningQueueLoop();
  engine::Routine DinningLoop();
  engine::Routine BusPassengers(int count);

  std::vector<engine::TimerHandle> passengers_;
};

}  // namespace Tovu::Restaurant
