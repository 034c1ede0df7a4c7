#pragma once
// What the core (wallet, chain, save) asks of the economy built on top of it: the price
// of a sale, the customers per car, the save records of the machines, departments,
// improvements and watch-ad boosts, and the analytics' unlock event. Each economy manager
// fills its answers when it is created (MachineDataMGR, DeptDataMGR, ImproveDataMGR,
// ADDataMGR, OfflineDataMGR, AnalyticsMGR); until then each answer is the default written
// beside it.
// The table is rebuilt with its defaults for every run of the engine.
#include <functional>
#include <string>

namespace Tovu::Restaurant {

struct MachineInfos;
struct DeptInfos;
struct ImproveInfos;
struct ADTimer;
struct OwedOfflineTimer;

struct EconomyAnswers {
  EconomyAnswers();  // the defaults below

  // MachineDataMGR::GetPrice(withAdMulti): one sale of every unlocked machine. Default:
  // 0, and a warning once (a sale without machines).
  std::function<double(bool withAdMulti)> machinePrice;
  // ImproveDataMGR::GetMultiCustomerProb. Default: GlobalData expected_customer_num.
  std::function<float()> multiCustomerProb;

  // The save snapshot's records of the live managers (MachineInfos::UpdateData and the
  // like), each filling an empty record. Default: the current save record's entries, or
  // the table defaults when it has none.
  std::function<void(MachineInfos&)> machineInfos;
  std::function<void(DeptInfos&)> deptInfos;
  std::function<void(ImproveInfos&)> improveInfos;
  std::function<void(ADTimer& profits, ADTimer& car)> adTimers;
  // OfflineDataMGR: the time away a return screen shows uncollected, or none.
  std::function<void(OwedOfflineTimer&)> owedOffline;

  // AnalyticsMGR::UnlockRestarantID with the new restaurant's ID. Default: nothing.
  std::function<void(const std::string& id)> restaurantUnlocked;
};

EconomyAnswers& AskEconomy();

}  // namespace Tovu::Restaurant
