#include "restaurant/screens/machine_ui.h"

#include "restaurant/core/ui_mgr.h"

namespace Tovu::Restaurant {

MachineUI::MachineUI(std::string id) : ID(std::move(id)) {
  name = kName;
  if (!ui::Package::GetItemURL(UIMGR::packgeName, kComponent).empty()) BuildView(kComponent);
}

}  // namespace Tovu::Restaurant
