/*
 * Keeps a queue count for each cashier counter and picks a random counter that can take one more
 * customer. Choosing books nothing: CustomerDataMGR takes an index from TryGetValidData and passes
 * it to AddToQueue at once, and CustomerControl calls RemoveFromQueue when the cashier has served.
 */
#include "restaurant/world/cashiers_mgr.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/world/path_db_mgr.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

CashiersMGR& CashiersMGR::Instance() { return Instances::Get<CashiersMGR>(); }

void CashiersMGR::Init() {
  const PathsConf& net = PathDBMGR::Instance().GetPathsConf();
  datas.clear();
  // conf points into the network's own cashiers list, so the counters have to be rebuilt whenever
  // that list is.
  for (size_t i = 0; i < net.cashiers.size(); ++i)
    datas.push_back(CashierData{&net.cashiers[i], static_cast<int>(i), 0});
}

bool CashiersMGR::TryGetValidData(int& index, float& waitTimeScale) {
  const int inUse = RestarantDataMGR::Instance().GetCashierNum();
  const int room = PathDBMGR::Instance().GetPathsConf().CashierQueueNum;
  int candidates = 0;
  for (const auto& d : datas) candidates += d.index < inUse && d.queueNum < room;
  if (candidates == 0) return false;
  int r = engine::random::Range(0, candidates);
  for (const auto& d : datas) {
    // r counts down over eligible counters only, as the left test short-circuits. With counters 0,
    // 2 and 3 eligible and r = 1, counter 0 lowers r to 0, counter 1 leaves it alone and counter 2
    // is chosen.
    if (!(d.index < inUse && d.queueNum < room) || r-- != 0) continue;
    index = d.index;
    if (index == preIndex) waitTimeScale = 2;
    preIndex = index;
    return true;
  }
  return false;
}

void CashiersMGR::AddToQueue(int index) {
  if (index < 0 || index >= static_cast<int>(datas.size())) {
    engine::log::Error("CashiersMGR AddToQueue index error: " + std::to_string(index), "Cashier");
    return;
  }
  ++datas[index].queueNum;
}

void CashiersMGR::RemoveFromQueue(int index) {
  if (index < 0 || index >= static_cast<int>(datas.size())) {
    engine::log::Error("CashiersMGR RemoveFromQueue index error: " + std::to_string(index), "Cashier");
    return;
  }
  if (datas[index].queueNum > 0) --datas[index].queueNum;
}

}  // namespace Tovu::Restaurant
