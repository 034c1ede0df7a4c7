#include "resources/load_mgr.h"

#include "platform/engine/log.h"
#include "resources/scene_resources_manager.h"
#include "services/coroutine_utils.h"

namespace Tovu::Bundle {

namespace {
// The facade gives no request, and logs nothing, for a scene that no source can load.
void NoScene(const std::string& sceneName) {
  engine::log::Error("LoadMGR: can't load scene (" + sceneName + ")!", "scene");
}
}  // namespace

void LoadMGR::LoadScene(const std::string& curSceneName, LoadFinishHandler handler, bool, LoadSceneMode mode) {
  finishHandler = handler;
  // The routine keeps the handler of this call: overlapping loads each call their own.
  CoroutineUtils::LaunchCoroutine(Load(curSceneName, std::move(handler), mode), "LoadScene");
}

engine::Routine LoadMGR::Load(std::string sceneName, LoadFinishHandler handler, LoadSceneMode mode) {
  std::shared_ptr<SceneLoadRequest> req;
  SceneResourcesManager::LoadSceneAsync(req, sceneName, {}, mode);
  if (!req) {
    NoScene(sceneName);
    co_return;
  }
  while (!req->IsDone()) co_await engine::NextFrame{};
  if (!req->Failed() && handler) handler();
}

}  // namespace Tovu::Bundle
