#include "platform/engine/registry.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/engine/engine_internal.h"
#include "platform/engine/log.h"

namespace engine {

namespace {
constexpr const char* kTag = "engine";

// Counts the entities of `data` into `count`; false once past a limit.
bool Measure(const Json& data, int depth, size_t& count, std::string& problem) {
  if (depth > kMaxEntityDepth) {
    problem = "entities nest deeper than " + std::to_string(kMaxEntityDepth) + " levels";
    return false;
  }
  if (++count > kMaxEntitiesPerLoad) {
    problem = "it holds more than " + std::to_string(kMaxEntitiesPerLoad) + " entities";
    return false;
  }
  if (const Json* children = json::Find(data, "children"); children && children->is_array())
    for (const Json& ch : *children)
      if (ch.is_object() && !Measure(ch, depth + 1, count, problem)) return false;
  return true;
}

struct Entry {
  ComponentFactory factory;
  unsigned mask;
};
std::map<std::string, Entry, std::less<>>& Registry() {
  static std::map<std::string, Entry, std::less<>> r;
  return r;
}
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}

Entity* BuildOne(const Json& data, Transform* parent, int scene, int depth, std::vector<Component*>& created) {
  if (!data.is_object()) {
    log::Warning("entity data is not an object; skipped", kTag);
    return nullptr;
  }
  Entity* e = detail::ObjectRegistry::NewEntity(json::GetString(data, "name", "New Object"), scene);
  if (parent) e->transform().SetParent(parent, false);
  if (!json::GetBool(data, "active", true)) e->SetActive(false);
  e->setLayer(std::clamp(json::GetInt(data, "layer", 0), 0, 31));
  e->setTag(json::GetString(data, "tag", "Untagged"));
  Transform& t = e->transform();
  t.setLocalPosition(json::GetVector3(data, "position"));
  t.setLocalEulerAngles(json::GetVector3(data, "rotation"));
  t.setLocalScale(json::GetVector3(data, "scale", Vector3::One()));
  if (const Json* comps = json::Find(data, "components"); comps && comps->is_array()) {
    for (const Json& c : *comps) {
      const std::string type = json::GetString(c, "type");
      ComponentFactory factory;
      unsigned mask = 0;
      {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        auto it = Registry().find(type);
        if (it != Registry().end()) {
          factory = it->second.factory;
          mask = it->second.mask;
        }
      }
      if (!factory) {
        log::Warning("unknown component type '" + type + "' on '" + e->name() + "'; skipped", kTag);
        continue;
      }
      Component* comp = e->AddComponent(factory(), mask, false);
      try {
        comp->Load(c);
      } catch (...) {
        LogCallbackError("Load", type, std::current_exception());
      }
      created.push_back(comp);
    }
  }
  // Measured beforehand: the nesting stays within kMaxEntityDepth.
  if (const Json* children = json::Find(data, "children"); children && children->is_array())
    for (const Json& ch : *children) BuildOne(ch, &t, scene, depth + 1, created);
  return e;
}

// The scene of entities built under `parent`: its own while that is loaded, else the active one.
int SceneUnder(const Transform* parent) {
  return parent && detail::Scenes::IsLoaded(parent->entity().scene()) ? parent->entity().scene()
                                                                     : scenes::ActiveScene();
}
}  // namespace

namespace registry {
void Register(std::string_view typeName, ComponentFactory factory, unsigned callbackMask) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry()[std::string(typeName)] = Entry{std::move(factory), callbackMask};
}

bool Has(std::string_view typeName) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  return Registry().find(typeName) != Registry().end();
}

Component* Add(Entity& entity, std::string_view typeName, const Json* props) {
  Entry entry;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(typeName);
    if (it == Registry().end()) {
      log::Warning("unknown component type '" + std::string(typeName) + "'", kTag);
      return nullptr;
    }
    entry = it->second;
  }
  Component* c = entity.AddComponent(entry.factory(), entry.mask, false);
  if (props) {
    try {
      c->Load(*props);
    } catch (...) {
      LogCallbackError("Load", typeName, std::current_exception());
    }
  }
  detail::EntityTree::FinishCreate(c);
  return c;
}
}  // namespace registry

std::string EntityDataProblem(const Json& list) {
  size_t count = 0;
  std::string problem;
  if (list.is_array()) {
    for (const Json& item : list)
      if (item.is_object() && !Measure(item, 1, count, problem)) break;
  } else if (list.is_object()) {
    Measure(list, 1, count, problem);
  }
  return problem;
}

namespace {
std::vector<Entity*> Build(const Json& list, Transform* parent, int scene, const Pose* rootPose) {
  std::vector<Entity*> roots;
  if (std::string problem = EntityDataProblem(list); !problem.empty()) {
    log::Error("entity data refused: " + problem, kTag);
    return roots;
  }
  std::vector<Component*> created;
  if (list.is_array()) {
    for (const Json& item : list)
      if (Entity* e = BuildOne(item, parent, scene, 0, created)) roots.push_back(e);
  } else if (list.is_object()) {
    if (Entity* e = BuildOne(list, parent, scene, 0, created)) roots.push_back(e);
  }
  if (rootPose)
    for (Entity* e : roots) e->transform().SetPositionAndRotation(rootPose->position, rootPose->rotation);
  std::vector<Ref<Component>> refs(created.begin(), created.end());
  for (auto& r : refs)
    if (Component* c = r.get(); c && !c->isDestroying()) detail::EntityTree::FinishCreate(c);
  return roots;
}
}  // namespace

std::vector<Entity*> BuildEntities(const Json& list, Transform* parent, int scene) {
  return Build(list, parent, scene, nullptr);
}

std::shared_ptr<Template> Template::FromJson(std::string name, const Json& root, std::string* error) {
  if (!root.is_object()) {
    if (error) *error = "template '" + name + "' is not an entity object";
    return nullptr;
  }
  if (std::string problem = EntityDataProblem(root); !problem.empty()) {
    if (error) *error = "template '" + name + "' is refused: " + problem;
    return nullptr;
  }
  auto t = std::make_shared<Template>();
  t->name_ = std::move(name);
  t->root_ = root;
  return t;
}

void Template::SetRootPosition(const Vector3& p) { root_["position"] = {p.x, p.y, p.z}; }
void Template::SetRootLayer(int layer) { root_["layer"] = layer; }

Entity* Template::Instantiate(Transform* parent) const {
  detail::RequireStarted();
  const int scene = SceneUnder(parent);
  auto roots = Build(root_, parent, scene, nullptr);
  return roots.empty() ? nullptr : roots.front();
}

Entity* Template::Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const {
  detail::RequireStarted();
  const int scene = SceneUnder(parent);
  const Pose pose{position, rotation, Vector3::One()};
  auto roots = Build(root_, parent, scene, &pose);
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace engine
