#pragma once
// What the world's tap input asks of the screens, which are built on top of it: open the
// screen of a tapped machine or department. The screens fill these when they are
// registered (RegisterScreens); until then a tap opens nothing and the first one logs
// the fault. The table is rebuilt with its defaults for every run of the engine.
#include <functional>
#include <string>

#include "restaurant/core/answers.h"
#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

struct ScreenAnswers {
  // Pushes MachineUI for machine `id`, hiding the screen below.
  std::function<void(const std::string& id)> openMachine = [once = LogOnce{}](const std::string& id) {
    once.Error("no screens registered: cannot open the machine screen of " + id, "UxMGR");
  };
  // Pushes DeptUI for department `type`, hiding the screen below.
  std::function<void(DeptType type)> openDept = [once = LogOnce{}](DeptType type) {
    once.Error("no screens registered: cannot open the department screen of " + EnumName(type), "UxMGR");
  };
};

inline ScreenAnswers& AskScreens() { return AnswerTable<ScreenAnswers>(); }

}  // namespace Tovu::Restaurant
