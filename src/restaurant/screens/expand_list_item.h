#pragma once
// One restaurant of the chain on the expansion screen: its icon, name, description, the
// prestige and price it asks, its income multiple, and the build button. The page of
// "c1" follows the lock state (0 UNLOCKED, 1 TO_UNLOCK, 2 LOCKED). Only the TO_UNLOCK row
// builds, and only while the chain's unlock is valid (money and prestige); its button is
// enabled exactly then, checked every 0.2 s. A build clears the screens, this row with
// them.
//
//   auto row = ExpandListItem::Create("R2");  // none (logged) without the component
#include <memory>
#include <string>

#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/base_list_item.h"

namespace Tovu::Restaurant {

class ExpandListItem : public BaseListItem {
 public:
  static constexpr const char* kComponent = "UI_ListItem_Expand";
  static constexpr const char* kURL = "ui://Hollowmere/UI_ListItem_Expand";
  static constexpr float kRefreshSeconds = 0.2f;

  // A row for restaurant `id`, built from the package and filled.
  static std::shared_ptr<ExpandListItem> Create(const std::string& id);

  std::shared_ptr<ui::TextField> text_name, text_des, text_multiple;
  std::shared_ptr<ui::RichTextField> text_prestige;
  std::shared_ptr<ui::Button> button_build;
  std::shared_ptr<ui::Loader> loader_icon1;
  std::shared_ptr<ui::TextField> text_unlockCost;  // "text_cost" of the build button
  std::shared_ptr<ui::Controller> uiController;
  FGUI_BINDINGS(ExpandListItem, FGUI_FIELD(text_name, ""), FGUI_FIELD(text_des, ""), FGUI_FIELD(text_multiple, ""),
                FGUI_FIELD(text_prestige, ""), FGUI_FIELD(button_build, ""), FGUI_FIELD(loader_icon1, ""),
                FGUI_FIELD(text_unlockCost, "button_build.text_cost"), FGUI_FIELD(uiController, "c1"))

  std::string id_;
  engine::TimerHandle updateTimer;

  // Shows restaurant `id` (a restaurant the chain lacks is logged and shows nothing).
  void InitItem(const std::string& id);
  void UpdateValideButton();
  // The build: the chain's unlock of the next restaurant, from the TO_UNLOCK row only.
  void onClick();

 protected:
  void OnConstructFromPackage() override;

 private:
  bool IsToUnlock() const;
};

}  // namespace Tovu::Restaurant
