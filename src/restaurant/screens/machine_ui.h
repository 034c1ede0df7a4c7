#pragma once
// The machine screen as the tap input opens it: named "MachineUI", built from the package
// component "UI_FullScreen_Machine", showing one machine. Until that component is
// authored the screen stands on the stack without a view (and says so in the log).
#include <string>

#include "restaurant/screens/stand_in_ui.h"

namespace Tovu::Restaurant {

class MachineUI : public StandInUI {
 public:
  static constexpr const char* kName = "MachineUI";
  static constexpr const char* kComponent = "UI_FullScreen_Machine";

  explicit MachineUI(std::string id);

  std::string ID;  // the machine shown
};

}  // namespace Tovu::Restaurant
