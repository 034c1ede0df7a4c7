#pragma once
// What the world asks of the economy (departments, machines, pushed offers). The
// economy installs each link when its manager is created; a link that is not installed
// gives the neutral result written beside it. Links are cleared when the engine shuts
// down.
#include <functional>
#include <string>
#include <vector>

#include "restaurant/core/game_enums.h"

namespace engine {
class Entity;
}

namespace Tovu::Restaurant {

class MachineControl;

struct EconomyLinks {
  // DeptDataMGR::GetNum(type): seats (DT_DINING) or parking lots (DT_PARKING) at the
  // current level. Absent: 0, so no stall or seat is in use.
  std::function<int(DeptType type)> deptNum;
  // DeptDataMGR::GetDeptTime(type): seconds of one service. Absent: 0.
  std::function<float(DeptType type)> deptTime;
  // DeptDataMGR::GetDinningUnitTime(): seconds a customer eats. Absent: 0.
  std::function<float()> dinningUnitTime;
  // DeptDataMGR::AddFastCustomerOrder(), AddDiningCustomerOrder(). Absent: nothing.
  std::function<void()> addFastCustomerOrder;
  std::function<void()> addDiningCustomerOrder;
  // DeptDataMGR::GetDriveTrafficFlow() / GetDiningTrafficFlow(): drive-through and
  // parking cars per minute (car-rate boost included). Absent: the spawners ask the
  // departments themselves.
  std::function<float()> driveTrafficFlow;
  std::function<float()> diningTrafficFlow;
  // PushAdDataMGR::extraNum: passengers of the next bus. Absent: 0.
  std::function<int()> extraNum;
  // The IDs of the machine rows in table order, up to the first that is not UNLOCKED
  // (MachineDataMGR). Absent: none.
  std::function<std::vector<std::string>()> unlockedMachines;
  // Attaches the economy's MachineControl (with its id) to a placed machine model.
  // Absent: the model is placed without one and nothing is returned.
  std::function<MachineControl*(engine::Entity& model, const std::string& id)> addMachineControl;
};

// The links, bound on first use to the economy's managers (see BindEconomyDefaults);
// tests replace single hooks with fakes.
EconomyLinks& Economy();
// Binds every hook to the economy manager that answers it (departments, machines, the
// pushed offers while they run).
void BindEconomyDefaults(EconomyLinks& links);

}  // namespace Tovu::Restaurant
