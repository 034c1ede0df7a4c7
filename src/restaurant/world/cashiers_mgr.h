#pragma once
// The cashier counters: CashiersMGR, one CashierData per counter path of the current
// network. Main thread only.
#include <vector>

#include "restaurant/core/instances.h"
#include "restaurant/world/path_conf.h"

namespace Tovu::Restaurant {

struct CashierData {
  const PathConf* conf = nullptr;  // entry `index` of the network's cashiers
  int index = 0;
  int queueNum = 0;  // customers allocated to this counter and not yet served
};

class CashiersMGR {
 public:
  // A restaurant's end rebuilds the counters; preIndex lives for the run.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Cashiers;
  static CashiersMGR& Instance();

  std::vector<CashierData> datas;
  int preIndex = -1;  // the counter chosen last

  void Init();
  // Rebuilds the counters of the new network; preIndex keeps its value.
  void Reset() { Init(); }
  // A random counter in use (below the restaurant's `cashier`) whose queue has room.
  // waitTimeScale becomes 2 when it is the counter chosen last time; on false nothing
  // changes.
  bool TryGetValidData(int& index, float& waitTimeScale);
  // Out-of-range indices are logged; counts never go below 0.
  void AddToQueue(int index);
  void RemoveFromQueue(int index);

 private:
  friend class Instances;
  CashiersMGR() { Init(); }
};

}  // namespace Tovu::Restaurant
