/*
 * Ties the command line runner to the game's managers. PrepareGame registers the game's components
 * and starts a routine that logs how the asset bundles came up; main calls it after the engine
 * starts and before the boot scene loads. The other functions only read: main asks two of them in
 * its frame loop, and the rest supply the progress line and the summary. A manager may not exist
 * yet, so its existence is checked before its state is read.
 */
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "resources/asset_bundle_manager.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/flow/game_components.h"
#include "restaurant/flow/scene_mgr.h"
#include "restaurant/flow/updater_ui.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "runner.h"
#include "services/coroutine_utils.h"

namespace runner {

namespace {
using Tovu::Bundle::AssetBundleManager;
namespace R = Tovu::Restaurant;

// Reports once the bundle manager, which the updater screen creates, has ended its
// start-up, successful or not.
engine::Routine ReportBundles() {
  while (!AssetBundleManager::Exists() || !AssetBundleManager::Instance()->IsReady) co_await engine::NextFrame{};
  AssetBundleManager* m = AssetBundleManager::Instance();
  // IsReady ends the wait for a failed start as well, so the failure has to be ruled out before
  // the version is reported.
  if (m->IsFailed())
    engine::log::Error("asset bundles failed to start: " + std::string(Tovu::Bundle::ErrorCodeName(m->ErrorCode)),
                       "game");
  else
    engine::log::Info("asset bundles ready: version " + m->strVersion, "game");
}
}  // namespace

void PrepareGame(const Options&) {
  R::RegisterGameComponents();
  Tovu::CoroutineUtils::LaunchCoroutine(ReportBundles(), "ReportBundles");
}

bool FirstScreensShown() {
  if (!R::SceneMGR::Exists()) return false;
  const int64_t opened = R::SceneMGR::Instance().FirstScreensFrame();
  // A negative frame means the screens have not opened. With screens opened at frame 100, this
  // first holds at frame 102.
  return opened >= 0 && engine::time::FrameCount() > opened + 1;
}

// Points at the manager's own curID, not a copy, so a later look through it sees the restaurant of
// that moment.
const std::string* BuiltRestaurant() {
  if (!R::SceneMGR::Exists() || !R::SceneMGR::Instance().IsBuilt()) return nullptr;
  return &R::RestarantDataMGR::Instance().curID;
}

void FillGameSummary(Summary& s) {
  if (R::Instances::Exists<R::DatabaseMGR>()) s.failedSaves = R::DatabaseMGR::Instance().FailedSaveCount();
  if (R::UIMGR::Exists())
    for (const auto& screen : R::UIMGR::Instance().uilist()) {
      s.screens.push_back(screen->name);
      if (auto updater = std::dynamic_pointer_cast<R::UpdaterUI>(screen); updater && updater->uiController)
        s.updaterPage = updater->uiController->selectedIndex();
    }
  if (R::Instances::Exists<R::DataMGR>()) {
    const R::DataMGR& wallet = R::DataMGR::Instance();
    s.money = wallet.dollar;
    s.diamonds = wallet.diamond;
    s.prestige = wallet.prestige;
    s.sales = wallet.sales;
  }
  // The restaurant counts once the scene flow has built it.
  const std::string* built = BuiltRestaurant();
  // Leaves s.restaurant empty, which ExitCodeOf reports as kExitNeverStarted.
  if (!built) return;
  s.restaurant = *built;
  if (const R::GuideData* guide = R::GuideDataMGR::Instance().curData) s.guide = R::EnumName(guide->type);
}

std::string ProgressText() {
  std::string text = R::SceneMGR::Exists() && R::SceneMGR::Instance().IsBuilt()
                         ? R::RestarantDataMGR::Instance().curID
                         : std::string("no restaurant yet");
  if (R::Instances::Exists<R::DataMGR>()) {
    const R::DataMGR& wallet = R::DataMGR::Instance();
    text += ", money " + R::NumTool::ToStr(wallet.dollar, 1) + ", sales " + std::to_string(wallet.sales);
  }
  return text;
}

}  // namespace runner
