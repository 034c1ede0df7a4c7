#pragma once
// The base of the screens that stand on the stack before they are built: the name and
// the view from the package component (none, with the package's error line, while the
// package lacks it). The screen built later derives from BaseUI itself.
#include "restaurant/core/base_ui.h"

namespace Tovu::Restaurant {

class StandInUI : public BaseUI {
 protected:
  StandInUI(const char* screenName, const char* component);
};

}  // namespace Tovu::Restaurant
