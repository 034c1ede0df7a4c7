#pragma once
// A scene loader on the boot scene's object that publishes the progress of its load, over
// SceneResourcesManager and on the global routine host so a load goes on across the scene
// change it causes.
//
//   LoadingManager::Instance()->LoadScene("Scene1", {}, true);   // Progress() ramps to 1
//
// Each load calls the handler it was given, once, when its scene is in; a load whose
// scene cannot be loaded (or whose bundle is broken) ends without it, after one error
// line that names the scene (the bundle manager's, or "LoadingManager: can't load scene
// (<name>)!" when no source has the scene). `finishHandler` holds the latest handler for
// readers.
#include <functional>
#include <string>

#include "framework/singleton.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "resources/asset_bundle_manager.h"

namespace Tovu::Bundle {

class LoadingManager : public Singleton<LoadingManager, IDependeniceMode> {
  ENGINE_COMPONENT(LoadingManager)

 public:
  using LoadFinishHandler = std::function<void()>;

  std::string curSceneName;
  LoadFinishHandler finishHandler;
  bool isLoading = false;
  bool showLoadingBar = false;
  float progress = 0.0f;

  void LoadScene(const std::string& sceneName, LoadFinishHandler finishHandler, bool showLoadingBar,
                 LoadSceneMode mode = LoadSceneMode::Single);
  // The published progress while loading (never above 1), else 1.
  float Progress() const;

  // What the completion steps call in the layer above: stacking the UI camera on the
  // world camera. Empty until that layer sets it; cleared when the engine shuts down.
  // With the loading view shown they also pop the top view of the view stack (reset,
  // destroy).
  static void SetCameraStackHook(std::function<void()> checkCameraStackForOverlay);

 private:
  static engine::Routine Load(engine::Ref<LoadingManager> self, std::string sceneName, LoadFinishHandler handler,
                              bool showLoadingBar, LoadSceneMode mode);
  static engine::Routine Ramp(engine::Ref<LoadingManager> self);
};

}  // namespace Tovu::Bundle
