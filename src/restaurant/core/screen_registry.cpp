#include "restaurant/core/screen_registry.h"

#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

ScreenRegistry& ScreenRegistry::Instance() { return Instances::Get<ScreenRegistry>(); }

void ScreenRegistry::Add(std::string name, std::function<std::shared_ptr<BaseUI>()> build) {
  for (Entry& e : entries_)
    if (e.name == name) {
      e.build = std::move(build);
      return;
    }
  entries_.push_back({std::move(name), std::move(build)});
}

std::shared_ptr<BaseUI> ScreenRegistry::Build(const std::string& name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return e.build();
  return nullptr;
}

}  // namespace Tovu::Restaurant
