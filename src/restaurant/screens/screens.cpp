#include "restaurant/screens/screens.h"

#include <memory>

#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/screen_registry.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/dept_ui.h"
#include "restaurant/screens/improve_ui.h"
#include "restaurant/screens/machine_ui.h"
#include "restaurant/screens/manage_ui.h"
#include "restaurant/screens/resource_bar.h"
#include "restaurant/world/ask_screens.h"

namespace Tovu::Restaurant {

namespace {
// The first machine of the current restaurant, the one every restaurant starts with.
std::string FirstMachine() {
  const auto& ids = RestarantDataMGR::Instance().GetCurrentData().conf->machineIDs;
  return ids.empty() ? std::string() : ids.front();
}
}  // namespace

void RegisterScreens() {
  ScreenRegistry& screens = ScreenRegistry::Instance();
  screens.Add<ResourceBar>();
  screens.Add(MachineUI::kName, [] { return std::make_shared<MachineUI>(FirstMachine()); });
  screens.Add(DeptUI::kName, [] { return std::make_shared<DeptUI>(DeptType::DT_DINING); });
  screens.Add<ManageUI>();
  screens.Add<ImproveUI>();

  ui::Package::RegisterItemClass<ManageListItem>(ManageListItem::kURL);
  ui::Package::RegisterItemClass<ImproveListItem>(ImproveListItem::kURL);

  ScreenAnswers& s = AskScreens();
  s.openMachine = [](const std::string& id) {
    UIMGR::Instance().Push(std::make_shared<MachineUI>(id), UIMode::HIDE);
  };
  s.openDept = [](DeptType type) { UIMGR::Instance().Push(std::make_shared<DeptUI>(type), UIMode::HIDE); };
}

}  // namespace Tovu::Restaurant
