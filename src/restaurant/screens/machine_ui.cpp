#include "restaurant/screens/machine_ui.h"

#include "restaurant/core/ui_mgr.h"

namespace Tovu::Restaurant {

MachineUI::MachineUI(std::string id) : ID(std::move(id)) {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
}

}  // namespace Tovu::Restaurant
