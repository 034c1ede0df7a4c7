#include "resources/loading_manager.h"

#include <algorithm>

#include "view/view_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "resources/scene_resources_manager.h"
#include "services/coroutine_utils.h"

namespace Tovu::Bundle {

namespace {
struct Hooks {
  std::function<void()> cameraStack;
};

// The facade gives no request, and logs nothing, for a scene that no source can load.
void NoScene(const std::string& sceneName) {
  engine::log::Error("LoadingManager: can't load scene (" + sceneName + ")!", "scene");
}

engine::PerRun<Hooks> g_hooks;
Hooks& H() { return *g_hooks; }
}  // namespace

void LoadingManager::SetCameraStackHook(std::function<void()> checkCameraStackForOverlay) {
  H().cameraStack = std::move(checkCameraStackForOverlay);
}

void LoadingManager::LoadScene(const std::string& sceneName, LoadFinishHandler handler, bool showBar,
                               LoadSceneMode mode) {
  curSceneName = sceneName;
  finishHandler = handler;
  showLoadingBar = showBar;
  isLoading = false;
  progress = 0.0f;
  CoroutineUtils::LaunchCoroutine(Load(engine::Ref<LoadingManager>(this), sceneName, std::move(handler), showBar, mode),
                                  "LoadScene");
}

float LoadingManager::Progress() const { return isLoading ? std::min(progress, 1.0f) : 1.0f; }

engine::Routine LoadingManager::Ramp(engine::Ref<LoadingManager> self) {
  while (self && self->progress < 1.0f) {
    self->progress += 0.01f;
    co_await engine::NextFrame{};
  }
}

engine::Routine LoadingManager::Load(engine::Ref<LoadingManager> self, std::string sceneName,
                                     LoadFinishHandler handler, bool showBar, LoadSceneMode mode) {
  std::shared_ptr<SceneLoadRequest> req;
  SceneResourcesManager::LoadSceneAsync(req, sceneName, {}, mode);
  if (!req) NoScene(sceneName);
  if (!req || !self) co_return;
  self->isLoading = true;
  while (!req->IsDone()) {
    self->progress = req->Progress();
    co_await engine::NextFrame{};
    if (!self) co_return;
  }
  if (req->Failed()) {
    self->isLoading = false;
    co_return;
  }
  self->progress = std::max(self->progress, 0.5f);
  const engine::RoutineHandle ramp = CoroutineUtils::LaunchCoroutine(Ramp(self), "Ramp");
  co_await engine::WaitFor{ramp};
  if (!self) co_return;
  self->isLoading = false;
  if (auto stack = H().cameraStack) stack();
  if (showBar) FGUI::ViewManager::Instance()->Pop(true, true);
  if (handler) handler();
}

}  // namespace Tovu::Bundle
