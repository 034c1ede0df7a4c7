#include "restaurant/flow/update_manager.h"

#include "services/platform_path.h"

namespace Tovu::Restaurant {

void UpdateManager::OnCreate() {
  Singleton::OnCreate();
  updater_ = engine::Ref<Bundle::Updater>(entity().GetOrAddComponent<Bundle::Updater>());
  URL = PlatformPath::UpdateURL();
}

bool UpdateManager::Launch() {
  Bundle::Updater* u = updater_.getLive();
  return u && u->StartUpdate(std::vector<std::string>{URL});
}

bool UpdateManager::Relaunch() {
  if (Bundle::Updater* u = updater_.getLive()) u->AbortUpdate();
  return Launch();
}

float UpdateManager::Progress() const {
  const Bundle::Updater* u = updater_.get();
  return u ? u->CurrentProgress : 0.0f;
}

bool UpdateManager::IsDone() const {
  const Bundle::Updater* u = updater_.get();
  return u && u->IsDone;
}

bool UpdateManager::IsFailed() const {
  const Bundle::Updater* u = updater_.get();
  return u && u->IsFailed();
}

}  // namespace Tovu::Restaurant
