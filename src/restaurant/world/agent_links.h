#pragma once
// What the walking agents ask of the world's presentation and car managers, which are
// built on top of them (the world indicators and the parked-car manager). Each manager
// installs its links when it is created; an absent link does nothing. Links are cleared
// when the engine shuts down.
#include <functional>
#include <string>

#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

struct AgentLinks {
  // DyUIMGR::DeptTimer(type, seconds, index): the service countdown of a counter.
  std::function<void(DeptType type, float seconds, int index)> deptTimer;
  // DyUIMGR::EarnMoney(type, amount, index): the money pop-up of a sale.
  std::function<void(DeptType type, double amount, int index)> earnMoney;
  // DyUIMGR::PickUp(type): the pick-up marker.
  std::function<void(InSceneUIType type)> pickUp;
  // ParkVicDataMGR::LeavPark(vicID) / LeavUGPark(vicID): the driver is back, the car
  // leaves its surface stall / the underground car park.
  std::function<void(const std::string& vicID)> leavPark;
  std::function<void(const std::string& vicID)> leavUGPark;
};

AgentLinks& Agents();

}  // namespace Tovu::Restaurant
