#pragma once
// Loading of scenes by name: from the installed bundles (placing the scene's listed
// objects once it is in) or from the scenes built into the application, as the load
// pattern says. A CoroutineExecutor watches each load, calls back once and removes
// itself; it survives the scene change it watches.
//
//   SceneResourcesManager::LoadSceneAsync("R1_In", [](const std::string&) { ... });
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/entity.h"
#include "platform/engine/routine.h"
#include "resources/asset_bundle_manager.h"
#include "resources/load_pattern.h"

namespace Tovu::Bundle {

// Watches one piece of work on a scene object of its own and calls back when it is done.
// A scene load that ends failed (its bundle missing or broken) ends without the call.
class CoroutineExecutor : public engine::Component {
  ENGINE_COMPONENT(CoroutineExecutor)

 public:
  std::function<void()> DoneCallback;

  static CoroutineExecutor* Create(std::shared_ptr<SceneLoadRequest> req, std::function<void()> callback);
  static CoroutineExecutor* Create(std::shared_ptr<engine::scenes::LoadOperation> op, std::function<void()> callback);
  static CoroutineExecutor* Create(engine::Routine routine, std::function<void()> callback);
  void Do(std::shared_ptr<SceneLoadRequest> req, std::function<void()> callback);
  void Do(std::shared_ptr<engine::scenes::LoadOperation> op, std::function<void()> callback);
  void Do(engine::Routine routine, std::function<void()> callback);

  void OnFirstFrame() override;

 private:
  static CoroutineExecutor* New();
  engine::Routine WaitRequest(std::shared_ptr<SceneLoadRequest> req);
  engine::Routine WaitOperation(std::shared_ptr<engine::scenes::LoadOperation> op);
  engine::Routine WaitRoutine(engine::Routine routine);
  // Calls back (unless failed) and removes the executor, also when the callback throws.
  void Finish(bool failed);
};

class SceneResourcesManager {
 public:
  using Callback = std::function<void(const std::string&)>;
  inline static LoadPatternSlot LoadPattern;

  // `req` gets the request, or none when neither source can load the scene (false).
  static bool LoadSceneAsync(std::shared_ptr<SceneLoadRequest>& req, const std::string& scene_name,
                             Callback callback = {}, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadSceneAsync(const std::string& scene_name, Callback callback,
                             LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<SceneLoadRequest> LoadSceneAsync(const std::string& scene_name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
  // Places the objects listed for a bundle scene. A template that cannot be loaded is
  // skipped with a warning; the others are placed.
  static void GenerateSceneObject(const std::string& scene_name);
};

}  // namespace Tovu::Bundle
