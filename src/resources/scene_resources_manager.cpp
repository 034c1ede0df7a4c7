/*
 * Loads scenes from bundles or from the scenes built into the application, and reports the end of
 * a load through a callback. SceneResourcesManager picks the source, starts the load and hands its
 * request to a CoroutineExecutor, a component on an entity of its own that checks the work once a
 * frame. When the work ends, Finish runs the stored callback unless the work failed, then destroys
 * the entity. For a bundle scene the stored callback first places the objects listed in the
 * scene's configuration and then calls the caller's.
 */
#include "resources/scene_resources_manager.h"

#include <exception>

#include "platform/engine/log.h"
#include "resources/resources_manager.h"
#include "resources/resources_manifest.h"

namespace Tovu::Bundle {

namespace {
constexpr const char* kTag = "bundle";
}

// ---------------------------------------------------------------- executor

CoroutineExecutor* CoroutineExecutor::New() {
  engine::Entity* e = engine::Entity::Create("CoroutineExecutor");
  // Kept from the start: the load it watches may replace the open scenes.
  engine::scenes::KeepAcrossLoads(e);
  // The pointer is of use until the watched work ends, because Finish destroys the entity that
  // holds the component.
  return e->AddComponent<CoroutineExecutor>();
}

CoroutineExecutor* CoroutineExecutor::Create(std::shared_ptr<SceneLoadRequest> req, std::function<void()> callback) {
  CoroutineExecutor* x = New();
  x->Do(std::move(req), std::move(callback));
  return x;
}

CoroutineExecutor* CoroutineExecutor::Create(std::shared_ptr<engine::scenes::LoadOperation> op,
                                             std::function<void()> callback) {
  CoroutineExecutor* x = New();
  x->Do(std::move(op), std::move(callback));
  return x;
}

CoroutineExecutor* CoroutineExecutor::Create(engine::Routine routine, std::function<void()> callback) {
  CoroutineExecutor* x = New();
  x->Do(std::move(routine), std::move(callback));
  return x;
}

void CoroutineExecutor::Do(std::shared_ptr<SceneLoadRequest> req, std::function<void()> callback) {
  // Stored before the routine starts, so that Finish finds it even when the work is already done
  // at the first check.
  DoneCallback = std::move(callback);
  StartRoutine(WaitRequest(std::move(req)), "WaitRequest");
}

void CoroutineExecutor::Do(std::shared_ptr<engine::scenes::LoadOperation> op, std::function<void()> callback) {
  DoneCallback = std::move(callback);
  StartRoutine(WaitOperation(std::move(op)), "WaitOperation");
}

void CoroutineExecutor::Do(engine::Routine routine, std::function<void()> callback) {
  DoneCallback = std::move(callback);
  StartRoutine(WaitRoutine(std::move(routine)), "WaitRoutine");
}

void CoroutineExecutor::OnFirstFrame() {
  // Covers an executor that was put on an entity without New; an entity with a parent is left as
  // it is.
  if (!entity().transform().parent()) engine::scenes::KeepAcrossLoads(&entity());
}

void CoroutineExecutor::Finish(bool failed) {
  struct Remove {
    engine::Entity* e;
    ~Remove() { engine::Destroy(e); }
  } remove{&entity()};
  // Taken out of the member before the call, so a second Finish would find nothing to call. As a
  // local declared after `remove` it is destroyed first, which frees what the callback captured
  // before the entity goes.
  std::function<void()> cb = std::move(DoneCallback);
  DoneCallback = nullptr;
  if (cb && !failed) cb();
}

// A null request counts as finished without failure: the loop is skipped and the callback runs.
engine::Routine CoroutineExecutor::WaitRequest(std::shared_ptr<SceneLoadRequest> req) {
  while (req && !req->IsDone()) co_await engine::NextFrame{};
  Finish(req && req->Failed());
}

engine::Routine CoroutineExecutor::WaitOperation(std::shared_ptr<engine::scenes::LoadOperation> op) {
  while (op && !op->isDone) co_await engine::NextFrame{};
  Finish(op && op->failed);
}

engine::Routine CoroutineExecutor::WaitRoutine(engine::Routine routine) {
  // A routine hands back no failure flag, so the callback runs whenever it returns; an invalid one
  // is passed over.
  if (routine.valid()) co_await std::move(routine);
  Finish(false);
}

// ---------------------------------------------------------------- facade

bool SceneResourcesManager::LoadSceneAsync(std::shared_ptr<SceneLoadRequest>& req, const std::string& scene_name,
                                           Callback callback, LoadSceneMode mode) {
  // Cleared first, so that a false result leaves the caller no request from before.
  req = nullptr;
  const emLoadPattern p = LoadPattern->SceneLoadPattern();
  // With the pattern All, bundles are asked first and a null request from them falls through to
  // the built-in scenes. With AssetBundle alone, the same null ends in false.
  if (p == emLoadPattern::AssetBundle || p == emLoadPattern::All) {
    req = AssetBundleManager::Instance()->LoadSceneAsync(scene_name, mode, true);
    if (req) {
      // Name and callback are captured by value, since the load ends in a later frame, when the
      // caller's arguments may be gone. The objects are placed first, so the callback finds them
      // in the scene.
      CoroutineExecutor::Create(req, [scene_name, callback] {
        GenerateSceneObject(scene_name);
        if (callback) callback(scene_name);
      });
      return true;
    }
  }
  if ((p == emLoadPattern::Original || p == emLoadPattern::All) && engine::scenes::IsBuiltIn(scene_name)) {
    auto op = engine::scenes::LoadAsync(scene_name, mode);
    if (!op) return false;
    req = std::make_shared<SceneLoadRequest>(op);
    CoroutineExecutor::Create(req, [scene_name, callback] {
      if (callback) callback(scene_name);
    });
    return true;
  }
  return false;
}

bool SceneResourcesManager::LoadSceneAsync(const std::string& scene_name, Callback callback, LoadSceneMode mode) {
  std::shared_ptr<SceneLoadRequest> req;
  return LoadSceneAsync(req, scene_name, std::move(callback), mode);
}

std::shared_ptr<SceneLoadRequest> SceneResourcesManager::LoadSceneAsync(const std::string& scene_name,
                                                                        LoadSceneMode mode) {
  std::shared_ptr<SceneLoadRequest> req;
  LoadSceneAsync(req, scene_name, {}, mode);
  return req;
}

void SceneResourcesManager::GenerateSceneObject(const std::string& scene_name) {
  AssetBundleManager* mgr = AssetBundleManager::Instance();
  // A scene that no bundle holds, that the manifest does not list or whose configuration does not
  // load gets no objects, and nothing is logged here.
  if (!mgr->IsSceneExist(scene_name)) return;
  const auto* entry = mgr->ResManifest ? mgr->ResManifest->FindScene(scene_name) : nullptr;
  if (!entry) return;
  auto text = mgr->LoadAsset<engine::bundle::TextAsset>(entry->SceneConfigPath, true);
  if (!text) return;
  SceneConfig config;
  config.LoadFromString(text->text());
  for (const auto& o : config.Data.SceneObjects) {
    auto tmpl = ResourcesManager::Load<engine::bundle::TemplateAsset>(o.AssetName, true);
    if (!tmpl) {
      engine::log::Warning("GenerateSceneObject: '" + o.AssetName + "' of scene '" + scene_name +
                               "' can not be loaded; not placed",
                           kTag);
      continue;
    }
    // A parent that is named but not found gives null as well, and the object is then placed
    // without a parent.
    engine::Entity* parent = o.ParentName.empty() ? nullptr : engine::find::ByName(o.ParentName);
    engine::Entity* instance = tmpl->Instantiate(parent ? &parent->transform() : nullptr);
    if (!instance) continue;
    engine::Transform& t = instance->transform();
    t.setPosition(o.Position);
    t.setLocalScale(o.Scale);
    t.setRotation(o.Rotation);
  }
}

}  // namespace Tovu::Bundle
