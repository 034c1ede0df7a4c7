// The entity tree: entities, their components, active flags and the component
// lifecycle calls that follow them.
#include "platform/engine/entity.h"

#include "platform/engine/engine.h"
#include "platform/engine/engine_internal.h"

namespace engine {

namespace {
// The create or enable-state callback running now (innermost), or none: nothing may be
// freed under one, since the calls that raise them walk the tree after it returns.
const char* g_stateCallback = nullptr;
uint64_t g_edits = 0;

struct InStateCallback {
  const char* outer = g_stateCallback;
  explicit InStateCallback(const char* name) { g_stateCallback = name; }
  ~InStateCallback() { g_stateCallback = outer; }
};
}  // namespace

// ---------------------------------------------------------------- components

Component::~Component() = default;


// Disabling tells at once even where the entity already reads inactive: an active-state
// walk may still be on its way to this component, and may be cut short by a callback.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!Engine::IsStarted()) return;
  if (!enabled)
    detail::EntityTree::NotifyDisable(this);
  else if (entity_->activeInHierarchy())
    detail::EntityTree::NotifyEnable(this);
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  return detail::Routines::Launch(this, std::move(routine), std::move(name));
}
void Component::StopRoutine(RoutineHandle handle) {
  if (Engine::IsStarted()) detail::Routines::StopIfHostedBy(this, handle);
}
void Component::StopRoutine(std::string_view name) {
  if (Engine::IsStarted()) detail::Routines::KillHosted(this, name);
}
void Component::StopAllRoutines() {
  if (Engine::IsStarted()) detail::Routines::KillHosted(this);
}

// ---------------------------------------------------------------- entities

Entity::Entity(std::string name) : name_(std::move(name)) {}
Entity::~Entity() = default;

Entity* Entity::Create(std::string name) {
  detail::RequireStarted();
  return detail::ObjectRegistry::NewEntity(std::move(name), scenes::ActiveScene());
}

void Entity::Attach(std::unique_ptr<Component> c, unsigned mask, bool create) {
  detail::RequireStarted();
  Component* raw = c.get();
  raw->entity_ = this;
  raw->callbacks_ = mask;
  components_.push_back(std::move(c));
  detail::EntityTree::Edited();
  detail::FrameLoop::QueueFirstFrame(raw);
  if (create) detail::EntityTree::FinishCreate(raw);
}

Component* Entity::AddComponent(std::unique_ptr<Component> c, unsigned callbackMask, bool create) {
  Component* raw = c.get();
  Attach(std::move(c), callbackMask, create);
  return raw;
}

void Entity::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* p = transform_.parent();
  RefreshActiveInHierarchy(p ? p->entity().activeInHierarchy() : true);
}

void Entity::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* ch : transform_.children()) ch->entity().SetLayerRecursively(layer);
}

// A callback may set the flag again (here or above): the walk of that call reaches
// everything below, so this one stops as soon as the state is no longer its own.
void Entity::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (Engine::IsStarted()) {
    for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
      Component* c = components_[i].get();
      if (now && c->enabled())
        detail::EntityTree::NotifyEnable(c);
      else
        detail::EntityTree::NotifyDisable(c);
    }
  }
  if (transform_.children_.empty()) return;
  const std::vector<Transform*> children = transform_.children_;  // a callback may move them
  for (Transform* ch : children) {
    if (activeInHierarchy_ != now) return;
    // One moved away meanwhile took the state of its new parent.
    if (ch->parent_ == &transform_) ch->entity().RefreshActiveInHierarchy(now);
  }
}

// ---------------------------------------------------------------- lifecycle calls

namespace detail {

const char* EntityTree::RunningStateCallback() { return g_stateCallback; }

bool EntityTree::ToldEnabled(const Component* c) { return c->enableNotified_; }

uint64_t EntityTree::Edits() { return g_edits; }
void EntityTree::Edited() { ++g_edits; }

void EntityTree::FinishCreate(Component* c) {
  c->created_ = true;
  {
    InStateCallback in("OnCreate");
    ENGINE_GUARD("OnCreate", c->typeName(), c->OnCreate());
  }
  if (!c->isDestroying() && c->isActiveAndEnabled()) NotifyEnable(c);
}

// A component built from data waits for its OnCreate (after the whole build) before it
// can be told it is enabled, whatever the OnCreate of those built before it do.
void EntityTree::NotifyEnable(Component* c) {
  if (c->enableNotified_ || !c->created_ || c->isDestroying()) return;
  c->enableNotified_ = true;
  InStateCallback in("OnEnable");
  ENGINE_GUARD("OnEnable", c->typeName(), c->OnEnable());
}

void EntityTree::NotifyDisable(Component* c) {
  if (!c->enableNotified_) return;
  c->enableNotified_ = false;
  InStateCallback in("OnDisable");
  ENGINE_GUARD("OnDisable", c->typeName(), c->OnDisable());
}

void EntityTree::MoveSubtreeToScene(Entity* e, int scene) {
  e->scene_ = scene;
  for (Transform* ch : e->transform_.children_) MoveSubtreeToScene(&ch->entity(), scene);
}

}  // namespace detail
}  // namespace engine
