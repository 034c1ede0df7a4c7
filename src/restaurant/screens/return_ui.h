#pragma once
// The offline-return screen as the scene flow and the resume rule open it: named
// "ReturnUI", built from the package component "UI_FullScreen_Return". Until the screen
// itself is built it stands on the stack (without a view while the package lacks the
// component) and pays nothing.
#include "restaurant/screens/stand_in_ui.h"

namespace Tovu::Restaurant {

class ReturnUI : public StandInUI {
 public:
  static constexpr const char* kName = "ReturnUI";
  static constexpr const char* kComponent = "UI_FullScreen_Return";

  ReturnUI();

  int multiple = 1;  // the collect multiplier
};

}  // namespace Tovu::Restaurant
