#pragma once
// A thin scene loader over SceneResourcesManager, running on the global routine host so a
// load goes on across the scene change it causes.
//
//   LoadMGR::Instance().LoadScene("R1_In", [] { LoadMGR::Instance().LoadScene("R1_Out", ..., Additive); });
//
// Each load calls the handler it was given, once, when its scene is in; a load whose
// scene cannot be loaded (or whose bundle is broken) ends without it, after one error
// line that names the scene (the bundle manager's, or "LoadMGR: can't load scene (<name>)!"
// when no source has the scene). `finishHandler` holds the latest handler for readers.
// LoadingManager (loading_manager.h) is the loader that also publishes its progress.
#include <functional>
#include <string>

#include "framework/singleton.h"
#include "platform/engine/routine.h"
#include "resources/asset_bundle_manager.h"

namespace Tovu::Bundle {

class LoadMGR : public SingletonLite<LoadMGR> {
 public:
  using LoadFinishHandler = std::function<void()>;
  LoadFinishHandler finishHandler;

  // `showLoadingBar` has no effect here.
  void LoadScene(const std::string& curSceneName, LoadFinishHandler finishHandler, bool showLoadingBar = false,
                 LoadSceneMode mode = LoadSceneMode::Single);

 private:
  static engine::Routine Load(std::string sceneName, LoadFinishHandler handler, LoadSceneMode mode);
};

}  // namespace Tovu::Bundle
