#pragma once
// What the world asks of the economy below it (departments, machines, pushed offers).
// The world may call the economy directly; it goes through this table so that a test can
// stand in for the economy. Every answer starts bound to the economy manager that gives
// it, built on the first question that reaches it; tests replace single answers. The
// table is rebuilt for every run of the engine.
#include <functional>
#include <string>
#include <vector>

#include "restaurant/core/game_enums.h"

namespace engine {
class Entity;
}

namespace Tovu::Restaurant {

class MachineControl;

struct EconomyForWorld {
  EconomyForWorld();  // bound to the economy's managers

  // DeptDataMGR::GetNum(type): seats (DT_DINING) or parking lots (DT_PARKING) at the
  // current level.
  std::function<int(DeptType type)> deptNum;
  // DeptDataMGR::GetDeptTime(type): seconds of one service.
  std::function<float(DeptType type)> deptTime;
  // DeptDataMGR::GetDinningUnitTime(): seconds a customer eats.
  std::function<float()> dinningUnitTime;
  // DeptDataMGR::AddFastCustomerOrder(), AddDiningCustomerOrder().
  std::function<void()> addFastCustomerOrder;
  std::function<void()> addDiningCustomerOrder;
  // DeptDataMGR::GetDriveTrafficFlow() / GetDiningTrafficFlow(): drive-through and
  // parking cars per minute (car-rate boost included).
  std::function<float()> driveTrafficFlow;
  std::function<float()> diningTrafficFlow;
  // PushAdDataMGR::extraNum: passengers of the next bus; 0 while the pushed offers are not
  // running (their manager is never built just to ask).
  std::function<int()> extraNum;
  // The IDs of the machine rows in table order, up to the first that is not UNLOCKED
  // (MachineDataMGR).
  std::function<std::vector<std::string>()> unlockedMachines;
  // Attaches the economy's MachineControl (with its id) to a placed machine model.
  std::function<MachineControl*(engine::Entity& model, const std::string& id)> addMachineControl;
};

EconomyForWorld& WorldAsksEconomy();

}  // namespace Tovu::Restaurant
