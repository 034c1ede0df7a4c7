#pragma once
// What the world's tap input asks of the screens, which are built on top of it: open the
// screen of a tapped machine or department. Answered by the wiring
// (flow/layer_wiring.cpp).
#include <string>

#include "restaurant/core/answers.h"
#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

struct ScreenAnswers {
  // Pushes MachineUI for machine `id`, hiding the screen below.
  Answer<void(const std::string& id)> openMachine{"AskScreens().openMachine"};
  // Pushes DeptUI for department `type`, hiding the screen below.
  Answer<void(DeptType type)> openDept{"AskScreens().openDept"};
};

inline ScreenAnswers& AskScreens() { return AnswerTable<ScreenAnswers>(); }

}  // namespace Tovu::Restaurant
