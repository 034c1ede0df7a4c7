#pragma once
// The department screen as the tap input opens it: named "DeptUI", built from the package
// component "UI_FullScreen_Dept", showing one department. Until that component is
// authored the screen stands on the stack without a view (and says so in the log).
#include "restaurant/core/game_enums.h"
#include "restaurant/screens/stand_in_ui.h"

namespace Tovu::Restaurant {

class DeptUI : public StandInUI {
 public:
  static constexpr const char* kName = "DeptUI";
  static constexpr const char* kComponent = "UI_FullScreen_Dept";

  explicit DeptUI(DeptType type);

  DeptType deptType;  // the department shown
};

}  // namespace Tovu::Restaurant
