#pragma once
// What the world asks of the economy below it (departments, machines, pushed offers).
// The world could call the economy directly; it goes through this table because its tests
// stand in for the economy (a service time, a lot count, a traffic flow of their own).
// Every answer starts as the economy's own (economy_calls below), the manager built on
// the first question that reaches it; tests replace single answers. One table per run.
#include <functional>
#include <string>
#include <vector>

#include "restaurant/core/game_enums.h"

namespace engine {
class Entity;
}

namespace Tovu::Restaurant {

class MachineControl;

namespace economy_calls {
int DeptNum(DeptType type);
float DeptTime(DeptType type);
float DinningUnitTime();
void AddFastCustomerOrder();
void AddDiningCustomerOrder();
float DriveTrafficFlow();
float DiningTrafficFlow();
int ExtraNum();
std::vector<std::string> UnlockedMachines();
MachineControl* AddMachineControl(engine::Entity& model, const std::string& id);
}  // namespace economy_calls

struct EconomyForWorld {
  // DeptDataMGR::GetNum(type): seats (DT_DINING) or parking lots (DT_PARKING) at the
  // current level.
  std::function<int(DeptType type)> deptNum = economy_calls::DeptNum;
  // DeptDataMGR::GetDeptTime(type): seconds of one service.
  std::function<float(DeptType type)> deptTime = economy_calls::DeptTime;
  // DeptDataMGR::GetDinningUnitTime(): seconds a customer eats.
  std::function<float()> dinningUnitTime = economy_calls::DinningUnitTime;
  // DeptDataMGR::AddFastCustomerOrder(), AddDiningCustomerOrder().
  std::function<void()> addFastCustomerOrder = economy_calls::AddFastCustomerOrder;
  std::function<void()> addDiningCustomerOrder = economy_calls::AddDiningCustomerOrder;
  // DeptDataMGR::GetDriveTrafficFlow() / GetDiningTrafficFlow(): drive-through and
  // parking cars per minute (car-rate boost included).
  std::function<float()> driveTrafficFlow = economy_calls::DriveTrafficFlow;
  std::function<float()> diningTrafficFlow = economy_calls::DiningTrafficFlow;
  // PushAdDataMGR::extraNum: passengers of the next bus; 0 while the pushed offers are not
  // running (their manager is never built just to ask).
  std::function<int()> extraNum = economy_calls::ExtraNum;
  // The IDs of the machine rows in table order, up to the first that is not UNLOCKED
  // (MachineDataMGR).
  std::function<std::vector<std::string>()> unlockedMachines = economy_calls::UnlockedMachines;
  // Attaches the economy's MachineControl (with its id) to a placed machine model.
  std::function<MachineControl*(engine::Entity& model, const std::string& id)> addMachineControl =
      economy_calls::AddMachineControl;
};

EconomyForWorld& WorldAsksEconomy();

}  // namespace Tovu::Restaurant
