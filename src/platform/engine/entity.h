#pragma once
// Scene entities: a name, an active flag, a layer, a tag, a transform and components.
//
// Lifecycle of a component (see Engine::Step for the frame order):
//   OnCreate      inside AddComponent / instantiate; the component is already findable.
//   OnFirstFrame  at the start of the next frame in which it is active and enabled.
//   OnPhysicsStep 0..n times per frame at the fixed step.
//   OnFrame, OnLateFrame every frame once it had its first frame.
//   OnEnable/OnDisable when it or its entity switches on or off.
//   OnPause/OnQuit from the application.
//   OnDestroyed at the end of the frame in which its destroy was requested.
// Callbacks are public so the engine can tell at compile time which ones a type overrides.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/json.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class Entity;
class Component;

// Gives a component type its registry name: ENGINE_COMPONENT(CustomerControl).
#define ENGINE_COMPONENT(Name)                                        \
 public:                                                              \
  static constexpr std::string_view kTypeName = #Name;                \
  std::string_view typeName() const override { return kTypeName; }   \
                                                                      \
 private:

class Transform {
 public:
  explicit Transform(Entity& owner) : entity_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Entity& entity() const { return *entity_; }
  Transform* parent() const { return parent_; }
  Transform* root();
  // Keeps the world pose when `worldPositionStays`, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // None when out of range.
  Transform* GetChild(int index) const;
  // A direct child by name, or a descendant by path "A/B/C".
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

  const Vector3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q) {
    localRotation_ = q.Normalized();
    Changed();
  }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void setLocalEulerAngles(const Vector3& e) {
    localRotation_ = Quaternion::Euler(e);
    Changed();
  }
  const Vector3& localScale() const { return localScale_; }
  void setLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }

  // Cached: recomputed only after this transform or one above it changed (main thread).
  Pose worldPose() const { return world(); }
  Vector3 position() const { return worldPose().position; }
  void setPosition(const Vector3& p);
  Quaternion rotation() const { return worldPose().rotation; }
  void setRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }
  // Product of the scales up the chain (exact without skew).
  Vector3 lossyScale() const { return worldPose().scale; }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }
  // A target at the own position keeps the rotation.
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::Up());
  void Translate(const Vector3& delta) { setPosition(position() + delta); }

  Vector3 TransformPoint(const Vector3& p) const { return worldPose().TransformPoint(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return worldPose().InverseTransformPoint(p); }
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }

  const std::vector<Transform*>& children() const { return children_; }

 private:
  friend class Entity;
  friend class detail::ObjectRegistry;
  friend class detail::EntityTree;
  friend struct PhysicsWorldAccess;
  const Pose& world() const;
  // The world pose of this transform and of everything below it is out of date. A stale
  // transform only has stale ones below it, so the walk stops at the first it meets.
  void Changed() {
    if (!stale_) MarkStale();
  }
  void MarkStale();

  Entity* entity_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  mutable Pose world_;
  mutable bool stale_ = true;
  uint32_t colliders_ = 0;  // the physics world's first collider on this entity, slot + 1
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  virtual std::string_view typeName() const { return "Component"; }

  Entity& entity() const { return *entity_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnPause(bool paused) {}
  virtual void OnQuit() {}
  virtual void OnDestroyed() {}
  // Properties authored in scene or template data.
  virtual void Load(const Json& props) {}

  // Routines hosted by this component end with it. The first step runs inside the call.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

 private:
  friend class Entity;
  friend class detail::EntityTree;
  friend class detail::FrameLoop;
  friend class detail::ObjectRegistry;
  friend class detail::Routines;
  Entity* entity_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;         // OnCreate began: before it, no OnEnable
  bool hadFirstFrame_ = false;
  bool inFirstFrameQueue_ = false;
  bool enableNotified_ = false;  // OnEnable delivered, OnDisable owed
  bool destroyTold_ = false;     // OnDestroyed delivered
  unsigned callbacks_ = 0;      // which per-frame callbacks the type overrides
  // Routines hosted here that have not ended, in start order: ending a host walks only its own.
  std::vector<detail::RoutineTask*> liveRoutines_;
};

namespace detail {
enum CallbackBits : unsigned { kCbFrame = 1, kCbLate = 2, kCbPhysics = 4 };
template <class T>
constexpr unsigned CallbackMask() {
  unsigned m = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) m |= kCbFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) m |= kCbLate;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) m |= kCbPhysics;
  return m;
}
}  // namespace detail

class Entity : public Object {
 public:
  // A new root entity in the active scene.
  static Entity* Create(std::string name = "New Object");

  ~Entity() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  // Sets the layer of this entity and every descendant.
  void SetLayerRecursively(int layer);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  int scene() const { return scene_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), detail::CallbackMask<T>(), true);
    return raw;
  }
  // Adds a component built elsewhere (the registry); runs OnCreate when `create`.
  Component* AddComponent(std::unique_ptr<Component> c, unsigned callbackMask, bool create = true);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->isDestroying())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  // First match on this entity or below it, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (T* t = ch->entity().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (!c->isDestroying())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* ch : transform_.children()) ch->entity().GetComponentsInChildren<T>(out, includeInactive);
  }
  // Nearest on this entity or above it.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->entity().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Transform;
  friend class detail::ObjectRegistry;
  friend class detail::EntityTree;
  explicit Entity(std::string name);
  void Attach(std::unique_ptr<Component> c, unsigned mask, bool create);
  void RefreshActiveInHierarchy(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int scene_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

// Inline: the frame loop and the physics queries ask these of every component.
inline Transform& Component::transform() const { return entity_->transform(); }
inline const std::string& Component::name() const { return entity_->name(); }
inline bool Component::isActiveAndEnabled() const { return enabled_ && entity_->activeInHierarchy(); }

// Requests the end-of-frame destroy of an entity (with its children) or a component.
void Destroy(Entity* entity);
void Destroy(Component* component);
// Destroys at once; for tear-down and tests. From OnCreate, OnEnable or OnDisable (which
// run inside calls that still walk the tree) it is refused with an error line and the
// entity goes at the end of the frame, as with Destroy.
void DestroyNow(Entity* entity);

}  // namespace engine
