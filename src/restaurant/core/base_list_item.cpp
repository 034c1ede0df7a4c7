#include "restaurant/core/base_list_item.h"

#include "restaurant/core/base_ui.h"

namespace Tovu::Restaurant {

const FGUI::BindingTable& BaseListItem::GetBindingTable() const {
  static const FGUI::BindingTable none({});
  return none;
}

void BaseListItem::Dispose() {
  work_.End();
  ui::Component::Dispose();
}

void BaseListItem::OnConstructFromPackage() {
  ui::Component::OnConstructFromPackage();
  BindDeclaredParts(*this, *this, TypeName(), name());
}

std::function<void()> BaseListItem::KeepingAlive(std::function<void()> action) {
  return [self = weak_from_this(), action = std::move(action)] {
    if (auto keep = self.lock()) action();
  };
}

engine::TimerHandle BaseListItem::Every(float period, std::function<void()> action, float firstDelay) {
  return work_.Every(period, KeepingAlive(std::move(action)), firstDelay);
}

engine::TimerHandle BaseListItem::Once(float delay, std::function<void()> action) {
  return work_.Once(delay, KeepingAlive(std::move(action)));
}

void BaseListItem::On(std::string_view event, std::function<void(const std::vector<Obj>*)> handler) {
  work_.On(event, [self = weak_from_this(), handler = std::move(handler)](const std::vector<Obj>* args) {
    if (auto keep = self.lock()) handler(args);
  });
}

}  // namespace Tovu::Restaurant
