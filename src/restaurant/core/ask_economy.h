#pragma once
// What the core (wallet, chain, save) asks of the economy built on top of it: the price
// of a sale, the customers per car, the save records of the machines, departments,
// improvements and watch-ad boosts, and the analytics' unlock event. Answered by the
// wiring (flow/layer_wiring.cpp); until the economy manager behind a question is built,
// the answer is the one written beside it.
#include <string>

#include "restaurant/core/answers.h"

namespace Tovu::Restaurant {

struct MachineInfos;
struct DeptInfos;
struct ImproveInfos;
struct ADTimer;
struct OwedOfflineTimer;

struct EconomyAnswers {
  // MachineDataMGR::GetPrice(withAdMulti): one sale of every unlocked machine. Before: 0,
  // and a warning once (a sale without machines).
  Answer<double(bool withAdMulti)> machinePrice{"AskEconomy().machinePrice"};
  // ImproveDataMGR::GetMultiCustomerProb. Before: GlobalData expected_customer_num.
  Answer<float()> multiCustomerProb{"AskEconomy().multiCustomerProb"};

  // The save snapshot's records of the live managers (MachineInfos::UpdateData and the
  // like), each filling an empty record. Before: the Saved* records below.
  Answer<void(MachineInfos&)> machineInfos{"AskEconomy().machineInfos"};
  Answer<void(DeptInfos&)> deptInfos{"AskEconomy().deptInfos"};
  Answer<void(ImproveInfos&)> improveInfos{"AskEconomy().improveInfos"};
  Answer<void(ADTimer& profits, ADTimer& car)> adTimers{"AskEconomy().adTimers"};
  // OfflineDataMGR: the time away a return screen shows uncollected, or none.
  Answer<void(OwedOfflineTimer&)> owedOffline{"AskEconomy().owedOffline"};

  // AnalyticsMGR::UnlockRestarantID with the new restaurant's ID. Without the analytics
  // component: nothing.
  Answer<void(const std::string& id)> restaurantUnlocked{"AskEconomy().restaurantUnlocked"};
};

EconomyAnswers& AskEconomy();

// The records as the current save record holds them, or the table defaults where it
// holds none: what a snapshot takes before the economy has built the manager of a record.
void SavedMachineInfos(MachineInfos& out);
void SavedDeptInfos(DeptInfos& out);
void SavedImproveInfos(ImproveInfos& out);
void SavedAdTimers(ADTimer& profits, ADTimer& car);
void SavedOwedOffline(OwedOfflineTimer& out);

}  // namespace Tovu::Restaurant
