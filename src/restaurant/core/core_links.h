#pragma once
// Calls from the core (wallet, chain, save) into the parts of the game built on top of
// it: the machines, departments, improvements and boosts, the analytics component and
// the scene flow. Each owner installs its link when it is created; a link that is not
// installed gives the neutral result described beside it. Links are cleared when the
// engine shuts down.
#include <functional>
#include <string>

namespace Tovu::Restaurant {

struct MachineInfos;
struct DeptInfos;
struct ImproveInfos;
struct ADTimer;

struct CoreLinks {
  // MachineDataMGR::GetPrice(withAdMulti): one sale of every unlocked machine. Absent: 0.
  std::function<double(bool withAdMulti)> machinePrice;
  // ImproveDataMGR::GetMultiCustomerProb. Absent: GlobalData expected_customer_num.
  std::function<float()> multiCustomerProb;

  // The save snapshot's records of the live managers (MachineInfos::UpdateData and the
  // like), each filling an empty record. Absent: the current save record's entries are
  // kept as they are.
  std::function<void(MachineInfos&)> machineInfos;
  std::function<void(DeptInfos&)> deptInfos;
  std::function<void(ImproveInfos&)> improveInfos;
  std::function<void(ADTimer& profits, ADTimer& car)> adTimers;

  // AnalyticsMGR::UnlockRestarantID with the new restaurant's ID. Absent: nothing.
  std::function<void(const std::string& id)> restaurantUnlocked;
  // The scene flow's part of a restaurant unlock: clear the screen stack and push the
  // new-restaurant screen, whose fade-in starts SceneMGR::UpdateScene. Absent: logged.
  std::function<void()> startRestaurantSwitch;
  // SceneMGR::InitScene(inner, outer). Absent: logged.
  std::function<void(const std::string& inner, const std::string& outer)> loadScene;
};

CoreLinks& Links();

}  // namespace Tovu::Restaurant
