#include "restaurant/screens/stand_in_ui.h"

#include "restaurant/core/ui_mgr.h"

namespace Tovu::Restaurant {

StandInUI::StandInUI(const char* screenName, const char* component) {
  name = screenName;
  if (!ui::Package::GetItemURL(UIMGR::packgeName, component).empty()) BuildView(component);
}

}  // namespace Tovu::Restaurant
