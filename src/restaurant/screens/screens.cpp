#include "restaurant/screens/screens.h"

#include <memory>

#include "platform/ui/toolkit.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/screen_registry.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/dept_ui.h"
#include "restaurant/screens/expand_ui.h"
#include "restaurant/screens/improve_ui.h"
#include "restaurant/screens/machine_ui.h"
#include "restaurant/screens/manage_ui.h"
#include "restaurant/screens/new_scene_ui.h"
#include "restaurant/screens/push_ad_dialogs.h"
#include "restaurant/screens/push_ad_items.h"
#include "restaurant/screens/resource_bar.h"
#include "restaurant/screens/setting_ui.h"
#include "restaurant/screens/task_ui.h"
#include "restaurant/screens/watch_ad_ui.h"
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
  screens.Add<ExpandUI>();
  screens.Add<NewSceneUI>();
  screens.Add<SettingUI>();
  screens.Add<WatchAdUI>();
  screens.Add<TaskUI>();
  screens.Add<AccelerateUI>();
  screens.Add<ExtraUI>();
  screens.Add<VipUI>();

  // Rows that lists build from their component's URL.
  ui::Package::RegisterItemClass<ManageListItem>(ManageListItem::kURL);
  ui::Package::RegisterItemClass<ImproveListItem>(ImproveListItem::kURL);
  ui::Package::RegisterItemClass<ExpandListItem>(ExpandListItem::kURL);
  ui::Package::RegisterItemClass<TaskListTiem>(TaskListTiem::kURL);
  ui::Package::RegisterItemClass<MainUIAccItem>(MainUIAccItem::kURL);
  ui::Package::RegisterItemClass<MainUIExtraItem>(MainUIExtraItem::kURL);
  ui::Package::RegisterItemClass<MainUIVIPItem>(MainUIVIPItem::kURL);

  ScreenAnswers& s = AskScreens();
  s.openMachine = [](const std::string& id) {
    UIMGR::Instance().Push(std::make_shared<MachineUI>(id), UIMode::HIDE);
  };
  s.openDept = [](DeptType type) { UIMGR::Instance().Push(std::make_shared<DeptUI>(type), UIMode::HIDE); };
}

}  // namespace Tovu::Restaurant
