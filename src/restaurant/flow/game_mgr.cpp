#include "restaurant/flow/game_mgr.h"

#include <memory>

#include "platform/engine/engine.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/flow/scene_mgr.h"
#include "restaurant/screens/return_ui.h"

namespace Tovu::Restaurant {

void GameMGR::OnCreate() { engine::app::SetTargetFrameRate(kFrameRate); }

void GameMGR::OnFirstFrame() {
  engine::app::SetSleepTimeout(engine::app::kNeverSleep);
  DataMGR::Instance();
}

void GameMGR::OnPause(bool paused) {
  if (paused) DatabaseMGR::Instance().SaveSceneInfo();
  else ApplyResumeRule();
}

void GameMGR::OnQuit() { DatabaseMGR::Instance().SaveSceneInfo(); }

void GameMGR::ApplyResumeRule() {
  const SceneMGR& flow = SceneMGR::Instance();
  if (!flow.IsBuilt() || flow.IsSwitching()) return;
  if (!DatabaseMGR::Instance().sceneInfo.firstGuideFinished) return;
  if (SceneMGR::OfflineSeconds() <= SceneMGR::kReturnSeconds) return;
  UIMGR& screens = UIMGR::Instance();
  screens.Pop();
  screens.Push(std::make_shared<ReturnUI>(), UIMode::HIDE);
}

}  // namespace Tovu::Restaurant
