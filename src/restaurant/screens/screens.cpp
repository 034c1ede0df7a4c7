#include "restaurant/screens/screens.h"

#include <memory>

#include "platform/ui/toolkit.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/screen_registry.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/screens/dept_ui.h"
#include "restaurant/screens/expand_ui.h"
#include "restaurant/screens/guide_ui.h"
#include "restaurant/screens/improve_ui.h"
#include "restaurant/screens/machine_ui.h"
#include "restaurant/screens/main_ui.h"
#include "restaurant/screens/manage_ui.h"
#include "restaurant/screens/new_scene_ui.h"
#include "restaurant/screens/push_ad_dialogs.h"
#include "restaurant/screens/push_ad_items.h"
#include "restaurant/screens/resource_bar.h"
#include "restaurant/screens/return_ui.h"
#include "restaurant/screens/setting_ui.h"
#include "restaurant/screens/task_ui.h"
#include "restaurant/screens/watch_ad_ui.h"

namespace Tovu::Restaurant {

namespace {
// The first machine of the current restaurant, the one every restaurant starts with.
std::string FirstMachine() {
  const auto& ids = RestarantDataMGR::Instance().GetCurrentData().conf->machineIDs;
  return ids.empty() ? std::string() : ids.front();
}

template <class T>
std::shared_ptr<T> ScreenOnStack(BaseUI& screen) {
  return std::dynamic_pointer_cast<T>(screen.shared_from_this());
}
}  // namespace

std::optional<engine::Rect> GuideTargetRect(MaskType type, BaseUI& screen) {
  switch (type) {
    case MaskType::MACHINE_UP_LEVEL:
    case MaskType::DEPT_UP_LEVEL:
      if (auto upgrade = ScreenOnStack<UpgradeUI>(screen)) return upgrade->GetButtonUpRect();
      break;
    case MaskType::MACHINE_UI_CLOSE:
    case MaskType::DEPT_UI_CLOSE:
      if (auto upgrade = ScreenOnStack<UpgradeUI>(screen)) return upgrade->GetButtonExitRect();
      break;
    case MaskType::BUTTON_UNLOCK_MACHINE:
      if (auto manage = ScreenOnStack<ManageUI>(screen)) return manage->GetRect();
      break;
    case MaskType::BUTTON_MANAGE_CLOSE:
      if (auto manage = ScreenOnStack<ManageUI>(screen)) return manage->GetButtonExitRect();
      break;
    case MaskType::TASK:
      if (auto tasks = ScreenOnStack<TaskUI>(screen)) return tasks->GetRect();
      break;
    case MaskType::RATING:
      if (auto bar = ScreenOnStack<ResourceBar>(screen)) return bar->GetRatingRect();
      break;
    case MaskType::PRESTIGE:
      if (auto bar = ScreenOnStack<ResourceBar>(screen)) return bar->GetPrestigeRect();
      break;
    case MaskType::AD:
      if (auto main = ScreenOnStack<MainUI>(screen)) return main->GetButtonADRect();
      break;
    case MaskType::BUTTON_MANAGE:
      if (auto main = ScreenOnStack<MainUI>(screen)) return main->GetButtonManageRect();
      break;
    case MaskType::BUTTON_EXPAND:
      if (auto main = ScreenOnStack<MainUI>(screen)) return main->GetButtonExpandRect();
      break;
    case MaskType::AD_PROFITS:
      if (auto boosts = ScreenOnStack<WatchAdUI>(screen)) return boosts->GetTableProfitsRect();
      break;
    case MaskType::AD_CAR:
      if (auto boosts = ScreenOnStack<WatchAdUI>(screen)) return boosts->GetTableCarRect();
      break;
    default: break;
  }
  return std::nullopt;
}

void OpenMachineScreen(const std::string& id) { UIMGR::Instance().Push(std::make_shared<MachineUI>(id), UIMode::HIDE); }

void OpenDeptScreen(DeptType type) { UIMGR::Instance().Push(std::make_shared<DeptUI>(type), UIMode::HIDE); }

void PushGuideDialog(const std::string& des) { UIMGR::Instance().Push(std::make_shared<GuideUI>(des), UIMode::NONE); }

void PushGuidePointer(GuidePointer which) {
  std::shared_ptr<BaseUI> pointer;
  switch (which) {
    case GuidePointer::Mask: pointer = std::make_shared<GuideMaskUI>(); break;
    case GuidePointer::Highlight: pointer = std::make_shared<GuideHighlightUI>(); break;
    case GuidePointer::Finger: pointer = std::make_shared<GuideFingerUI>(); break;
  }
  UIMGR::Instance().Push(pointer, UIMode::NONE);
}

void PushTaskScreen() { UIMGR::Instance().Push(std::make_shared<TaskUI>(), UIMode::HIDE); }

void PushMainScreen(UIMode mode) { UIMGR::Instance().Push(std::make_shared<MainUI>(), mode); }

void PushResourceBar() { UIMGR::Instance().Push(std::make_shared<ResourceBar>(), UIMode::HIDE); }

void RegisterScreens() {
  ScreenRegistry& screens = ScreenRegistry::Instance();
  screens.Add<ResourceBar>();
  screens.Add<MainUI>();
  screens.Add<ReturnUI>();
  screens.Add<GuideUI>();
  screens.Add<GuideMaskUI>();
  screens.Add<GuideFingerUI>();
  screens.Add<GuideHighlightUI>();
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
}

}  // namespace Tovu::Restaurant
