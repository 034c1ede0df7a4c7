#include "restaurant/flow/updater_ui.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "resources/asset_bundle_manager.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/flow/scene_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "UpdaterUI";
}

UpdaterUI::UpdaterUI() {
  name = kName;
  BuildView(UIMGR::packgeName, kComponent);
  if (pb) pb->setValue(10);
  if (version) {
    version->SetVar("num", engine::app::Version());
    version->FlushVars();
  }
  poll_ = std::make_shared<Poll>(Poll{pb, uiController, {}});
  updateTimer = engine::timers::Every(kPollSeconds, [poll = poll_] { poll->Tick(); }, 0.0f);
  poll_->timer = updateTimer;
}

void UpdaterUI::Poll::Tick() {
  if (engine::app::NetworkReachability() == engine::app::Reachability::NotReachable) {
    if (uiController) uiController->setSelectedIndex(1);
    return;
  }
  if (uiController) uiController->setSelectedIndex(0);
  Bundle::AssetBundleManager* bundles = Bundle::AssetBundleManager::Instance();
  if (!bundles->WaitForLaunch()) return;
  if (bundles->IsFailed())
    engine::log::Error("the asset bundles ended their start-up with " +
                           std::string(Bundle::ErrorCodeName(bundles->ErrorCode)) + "; loading the restaurant anyway",
                       kTag);
  if (pb) pb->setValue(100);
  // Stopped first: the load must come exactly once, whatever it starts.
  timer.Dispose();
  SceneMGR::Instance().InitCurrentScene();
}

}  // namespace Tovu::Restaurant
