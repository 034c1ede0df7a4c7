#pragma once
// Entities built from data. Scenes and templates are JSON; components come only from
// the registry of compiled component types, keyed by type name, and an unknown type is
// skipped with a warning. Content never carries code. The registry lives for one run of
// the engine: Start registers the engine's own types, the layers above theirs.
//
// Entity data:
//   {"name": "Car", "active": true, "layer": 8, "tag": "Untagged",
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 4]}],
//    "children": [ ...entity data... ]}
// Positions, rotations (Euler degrees) and scales are local to the parent.
//
// One load of entity data (a scene, a template, one instance) may nest entities at most
// kMaxEntityDepth deep and create at most kMaxEntitiesPerLoad of them; data beyond either
// is refused whole, with one error line. Our scenes nest four deep and hold a few dozen.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/entity.h"
#include "platform/engine/json.h"

namespace engine {

using ComponentFactory = std::function<std::unique_ptr<Component>()>;

constexpr int kMaxEntityDepth = 64;
constexpr size_t kMaxEntitiesPerLoad = 100000;

// The reason entity data (one entity or an array of them) breaks those limits, or "".
std::string EntityDataProblem(const Json& list);

namespace registry {
void Register(std::string_view typeName, ComponentFactory factory, unsigned callbackMask);
template <class T>
void Register() {
  Register(T::kTypeName, [] { return std::make_unique<T>(); }, detail::CallbackMask<T>());
}
bool Has(std::string_view typeName);
// Adds a registered component by type name; none (with a warning) when unknown.
Component* Add(Entity& entity, std::string_view typeName, const Json* props = nullptr);
}  // namespace registry

// Builds every entity of an array of entity data under `parent` (or as roots in
// `scene`), then runs OnCreate of every new component in order. Returns the roots; none,
// with one error line, when the data breaks the limits above.
std::vector<Entity*> BuildEntities(const Json& list, Transform* parent, int scene);

// An object tree kept as data; every instance is a deep copy that outlives the template.
class Template {
 public:
  // None (with `error` set) when the data is not one entity object or breaks the limits.
  static std::shared_ptr<Template> FromJson(std::string name, const Json& root, std::string* error = nullptr);

  const std::string& name() const { return name_; }
  const Json& data() const { return root_; }
  // Pose overrides of the template's root (for code that moves a template itself).
  void SetRootPosition(const Vector3& p);
  void SetRootLayer(int layer);

  // Under `parent` (local pose from the template), or as a root of the active scene.
  Entity* Instantiate(Transform* parent = nullptr) const;
  Entity* Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) const;

 private:
  std::string name_;
  Json root_;
};

// Registers the engine's own component types (colliders, cameras, renderers...).
void RegisterEngineComponents();

}  // namespace engine
