// Scene loading: the loaded scenes, the persistent set, and loads carried out by the
// frame loop.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/log.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {
constexpr const char* kTag = "engine";

struct SceneRecord {
  int id;
  std::string name;
};

struct PendingLoad {
  std::shared_ptr<scenes::LoadOperation> op;
  Json data;
  bool fromData;
  scenes::LoadMode mode;
};

struct SceneList {
  std::vector<SceneRecord> loaded;  // persistent first
  int active = 1;
  int nextId = 2;
  std::vector<PendingLoad> pending;
};
std::unique_ptr<SceneList> g_scenes;

SceneList& S() {
  detail::RequireStarted();
  return *g_scenes;
}

bool SafeSceneName(std::string_view name) {
  return !name.empty() && name.find("..") == std::string_view::npos && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

bool ReadSceneFile(const std::string& name, Json& out) {
  detail::RequireStarted();
  if (!SafeSceneName(name)) return false;
  const auto path = app::DataPath() / "Scenes" / (name + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string err;
  out = json::Parse(ss.str(), &err);
  if (out.is_discarded()) {
    log::Error("scene '" + name + "' is not valid JSON (" + err + ")", kTag);
    return false;
  }
  return true;
}

bool BuildScene(const std::string& name, const Json& data, scenes::LoadMode mode) {
  SceneList& s = S();
  if (!data.is_object()) {
    log::Error("scene '" + name + "' has no object list", kTag);
    return false;
  }
  const Json* objects = json::Find(data, "objects");
  // Refused before anything of the loaded scenes goes.
  if (std::string problem = objects ? EntityDataProblem(*objects) : ""; !problem.empty()) {
    log::Error("scene '" + name + "' is refused: " + problem, kTag);
    return false;
  }
  if (mode == scenes::LoadMode::Single) {
    // Every entity outside the persistent set goes: the top of each run of them is marked
    // with what is below it, one under an entity that already waits for its destroy too.
    for (auto& e : detail::ObjectRegistry::Entities()) {
      if (e->scene() == scenes::kPersistentScene || e->isDestroying()) continue;
      const Transform* p = e->transform().parent();
      if (!p || p->entity().isDestroying() || p->entity().scene() == scenes::kPersistentScene)
        detail::ObjectRegistry::RequestDestroy(e.get());
    }
    std::erase_if(s.loaded, [](const SceneRecord& r) { return r.id != scenes::kPersistentScene; });
  }
  const int id = s.nextId++;
  s.loaded.push_back({id, name});
  if (mode == scenes::LoadMode::Single) s.active = id;
  if (objects) BuildEntities(*objects, nullptr, id);
  return true;
}

std::shared_ptr<scenes::LoadOperation> QueueLoad(std::string name, Json data, bool fromData, scenes::LoadMode mode) {
  auto op = std::make_shared<scenes::LoadOperation>();
  op->name = name;
  S().pending.push_back({op, std::move(data), fromData, mode});
  return op;
}
}  // namespace

namespace detail {

void Scenes::Begin() {
  g_scenes = std::make_unique<SceneList>();
  g_scenes->loaded = {{scenes::kPersistentScene, "DontDestroyOnLoad"}, {1, "Untitled"}};
}

void Scenes::End() { g_scenes.reset(); }

bool Scenes::IsLoaded(int scene) {
  if (g_scenes)
    for (const SceneRecord& r : g_scenes->loaded)
      if (r.id == scene) return true;
  return false;
}

void Scenes::RunPending() {
  SceneList& s = *g_scenes;
  if (s.pending.empty()) return;
  std::vector<PendingLoad> batch;
  batch.swap(s.pending);
  for (auto& p : batch) {
    bool ok;
    if (p.fromData) {
      ok = BuildScene(p.op->name, p.data, p.mode);
    } else {
      Json data;
      ok = ReadSceneFile(p.op->name, data) && BuildScene(p.op->name, data, p.mode);
    }
    p.op->failed = !ok;
    p.op->progress = 1.0f;
    p.op->isDone = true;
  }
}

}  // namespace detail

namespace scenes {
bool IsBuiltIn(std::string_view name) {
  if (!Engine::IsStarted() || name.empty() || name.find("..") != std::string_view::npos ||
      name.find('/') != std::string_view::npos)
    return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(app::DataPath() / "Scenes" / (std::string(name) + ".json"), ec);
}

std::shared_ptr<LoadOperation> LoadAsync(std::string name, LoadMode mode) {
  if (!IsBuiltIn(name)) return nullptr;
  return QueueLoad(std::move(name), Json(), false, mode);
}

std::shared_ptr<LoadOperation> LoadAsyncFromData(std::string name, Json data, LoadMode mode) {
  return QueueLoad(std::move(name), std::move(data), true, mode);
}

bool LoadNow(std::string name, LoadMode mode) {
  Json data;
  return ReadSceneFile(name, data) && BuildScene(name, data, mode);
}

bool LoadNowFromData(std::string name, const Json& data, LoadMode mode) { return BuildScene(name, data, mode); }

void KeepAcrossLoads(Entity* entity) {
  if (!entity) return;
  detail::RequireStarted();
  Transform* root = entity->transform().root();
  if (root != &entity->transform())
    log::Warning("KeepAcrossLoads works on root entities; keeping the root of '" + entity->name() + "'", kTag);
  detail::EntityTree::MoveSubtreeToScene(&root->entity(), kPersistentScene);
}

int ActiveScene() { return g_scenes ? g_scenes->active : 0; }

std::string SceneName(int scene) {
  if (g_scenes)
    for (auto& s : g_scenes->loaded)
      if (s.id == scene) return s.name;
  return {};
}

std::vector<std::string> LoadedSceneNames() {
  std::vector<std::string> out;
  if (g_scenes)
    for (auto& s : g_scenes->loaded)
      if (s.id != kPersistentScene) out.push_back(s.name);
  return out;
}

bool IsLoaded(std::string_view name) {
  if (g_scenes)
    for (auto& s : g_scenes->loaded)
      if (s.id != kPersistentScene && s.name == name) return true;
  return false;
}
}  // namespace scenes

}  // namespace engine
