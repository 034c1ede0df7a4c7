#pragma once
// The base of the list rows that screens build from package components as program
// classes: the declared members (FGUI_BINDINGS) are bound once the package data is
// applied, and the timers and game-event handlers the row starts end when it is
// disposed, which its list does when it is rebuilt or its screen destroyed.
//
//   class ManageListItem : public BaseListItem {
//    public:
//     static constexpr const char* kURL = "ui://Hollowmere/UI_ListItem_Manage";
//     std::shared_ptr<ui::Button> button_unlock;
//     FGUI_BINDINGS(ManageListItem, FGUI_FIELD(button_unlock, ""))
//    protected:
//     void OnConstructFromPackage() override {
//       BaseListItem::OnConstructFromPackage();  // binds
//       if (button_unlock) button_unlock->onClick().Add([this] { Unlock(); });
//     }
//   };
//   ui::Package::RegisterItemClass<ManageListItem>(ManageListItem::kURL);
//   auto row = ui::Package::CreateObjectAs<ManageListItem>(UIMGR::packgeName, "UI_ListItem_Manage");
//
// A timer callback keeps its row alive while it runs, so it may rebuild the row's list.
#include <functional>
#include <string_view>
#include <vector>

#include "view/fgui_binding.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/started_work.h"

namespace Tovu::Restaurant {

class BaseListItem : public ui::Component, public FGUI::IBindable {
 public:
  // A row without bound members; rows declare theirs with FGUI_BINDINGS.
  const FGUI::BindingTable& GetBindingTable() const override;
  // Ends what the row started, then disposes it as the toolkit does.
  void Dispose() override;

 protected:
  // Binds the declared members; a part the component lacks is logged once.
  void OnConstructFromPackage() override;

  engine::TimerHandle Every(float period, std::function<void()> action, float firstDelay = -1.0f);
  engine::TimerHandle Once(float delay, std::function<void()> action);
  void On(std::string_view event, std::function<void(const std::vector<Obj>*)> handler);

 private:
  std::function<void()> KeepingAlive(std::function<void()> action);
  StartedWork work_;
};

}  // namespace Tovu::Restaurant
