#pragma once
// The department screen as the tap input opens it: named "DeptUI", built from the package
// component "UI_FullScreen_Dept", showing one department. Until that component is
// authored the screen stands on the stack without a view (and says so in the log).
#include "restaurant/core/base_ui.h"
#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

class DeptUI : public BaseUI {
 public:
  static constexpr const char* kName = "DeptUI";
  static constexpr const char* kComponent = "UI_FullScreen_Dept";

  explicit DeptUI(DeptType type);

  DeptType deptType;  // the department shown
};

}  // namespace Tovu::Restaurant
