#include <string>

#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "resources/asset_bundle_manager.h"
#include "runner.h"
#include "services/coroutine_utils.h"

namespace runner {

namespace {
using Tovu::Bundle::AssetBundleManager;

// Reports once the bundle manager's start-up has ended, successful or not.
engine::Routine ReportBundles() {
  while (AssetBundleManager::Exists() && !AssetBundleManager::Instance()->IsReady) co_await engine::NextFrame{};
  if (!AssetBundleManager::Exists()) co_return;
  AssetBundleManager* m = AssetBundleManager::Instance();
  if (m->IsFailed())
    engine::log::Error("asset bundles failed to start: " + std::string(Tovu::Bundle::ErrorCodeName(m->ErrorCode)),
                       "game");
  else
    engine::log::Info("asset bundles ready: version " + m->strVersion, "game");
}
}  // namespace

// Creating the bundle manager launches its start-up: the first run installs the packaged
// bundles into the persistent folder; later runs only check them.
void PrepareGame(const Options&) {
  AssetBundleManager::Instance();
  Tovu::CoroutineUtils::LaunchCoroutine(ReportBundles(), "ReportBundles");
}

void FillGameSummary(Summary&) {}

}  // namespace runner
