#include "restaurant/screens/stand_in_ui.h"

#include "restaurant/core/ui_mgr.h"

namespace Tovu::Restaurant {

StandInUI::StandInUI(const char* screenName, const char* component) {
  name = screenName;
  BuildView(UIMGR::packgeName, component);
}

}  // namespace Tovu::Restaurant
