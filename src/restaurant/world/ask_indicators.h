#pragma once
// What the walking agents and the world's panel behaviours ask of the world indicators
// (DyUIMGR), which are built on top of them: the service countdowns, the money pop-ups
// and the pick-up markers. DyUIMGR fills these when it is created; until then each event
// shows nothing, which is the world without indicators. The table is rebuilt with its
// defaults for every run of the engine.
#include <functional>

#include "restaurant/core/answers.h"
#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

struct IndicatorAnswers {
  // DyUIMGR::DeptTimer(type, seconds, index): the service countdown of a counter.
  std::function<void(DeptType type, float seconds, int index)> deptTimer = [](DeptType, float, int) {};
  // DyUIMGR::EarnMoney(type, amount, index): the money pop-up of a sale.
  std::function<void(DeptType type, double amount, int index)> earnMoney = [](DeptType, double, int) {};
  // DyUIMGR::EarnMoneyTips(amount): the pop-up of a tips claim.
  std::function<void(double amount)> earnMoneyTips = [](double) {};
  // DyUIMGR::PickUp(type): the pick-up marker.
  std::function<void(InSceneUIType type)> pickUp = [](InSceneUIType) {};
};

inline IndicatorAnswers& AskIndicators() { return AnswerTable<IndicatorAnswers>(); }

}  // namespace Tovu::Restaurant
