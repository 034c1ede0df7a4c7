#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/random.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {
EngineCore* g_core = nullptr;
std::atomic<float> g_nowAnyThread{0.0f};
std::atomic<uint64_t> g_nextObjectId{1};
std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
constexpr const char* kTag = "engine";
}  // namespace

void LogCallbackError(std::string_view where, std::string_view type, const std::exception_ptr& e) {
  std::string what = "unknown error";
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
  }
  log::Error(std::string(where) + " of " + std::string(type) + " failed: " + what, kTag);
}

#define ENGINE_GUARD(where, type, stmt)                          \
  try {                                                          \
    stmt;                                                        \
  } catch (...) {                                                \
    LogCallbackError(where, type, std::current_exception());     \
  }

// ---------------------------------------------------------------- objects

Object::Object() : life_(std::make_shared<detail::Life>()), id_(g_nextObjectId.fetch_add(1)) {}
Object::~Object() { life_->alive = false; }

Component::~Component() = default;

Transform& Component::transform() const { return entity_->transform(); }
const std::string& Component::name() const { return entity_->name(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  EngineCore* core = EngineCore::Get();
  if (!core || !entity_->activeInHierarchy()) return;
  if (enabled)
    core->NotifyEnable(this);
  else
    core->NotifyDisable(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && entity_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  return EngineCore::Require().Launch(this, std::move(routine), std::move(name));
}
void Component::StopRoutine(RoutineHandle handle) {
  if (EngineCore* c = EngineCore::Get()) {
    if (auto* t = c->FindTask(handle.id()); t && t->host.raw() == this) c->Kill(handle.id());
  }
}
void Component::StopRoutine(std::string_view name) {
  if (EngineCore* c = EngineCore::Get()) c->KillHosted(this, name);
}
void Component::StopAllRoutines() {
  if (EngineCore* c = EngineCore::Get()) c->KillHosted(this);
}

Entity::Entity(std::string name) : name_(std::move(name)) {}
Entity::~Entity() = default;

Entity* Entity::Create(std::string name) {
  EngineCore& core = EngineCore::Require();
  return core.NewEntity(std::move(name), core.activeScene);
}

void Entity::Attach(std::unique_ptr<Component> c, unsigned mask, bool create) {
  Component* raw = c.get();
  raw->entity_ = this;
  raw->callbacks_ = mask;
  components_.push_back(std::move(c));
  EngineCore& core = EngineCore::Require();
  core.RegisterComponent(raw);
  if (create) core.FinishCreate(raw);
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

void Entity::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (EngineCore* core = EngineCore::Get()) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (now && c->enabled())
        core->NotifyEnable(c);
      else if (!now)
        core->NotifyDisable(c);
    }
  }
  for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->entity().RefreshActiveInHierarchy(now);
}

void Destroy(Entity* entity) {
  if (entity)
    if (EngineCore* c = EngineCore::Get()) c->RequestDestroy(entity);
}
void Destroy(Component* component) {
  if (component)
    if (EngineCore* c = EngineCore::Get()) c->RequestDestroy(component);
}
void DestroyNow(Entity* entity) {
  if (entity)
    if (EngineCore* c = EngineCore::Get()) c->DestroyImmediately(entity);
}

// ---------------------------------------------------------------- transforms

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* ch : cur->children_)
      if (!ch->entity_->isDestroying() && ch->entity_->name() == part) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

Pose Transform::worldPose() const {
  if (!parent_) return Pose{localPosition_, localRotation_, localScale_};
  const Pose p = parent_->worldPose();
  return Pose{p.TransformPoint(localPosition_), (p.rotation * localRotation_).Normalized(),
              Vector3::Scale(p.scale, localScale_)};
}

void Transform::setPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->worldPose().InverseTransformPoint(p) : p;
}

void Transform::setRotation(const Quaternion& q) {
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).Normalized() : q.Normalized();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  setPosition(p);
  setRotation(q);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 dir = target - position();
  if (dir.SqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* t = parent; t; t = t->parent_)
    if (t == this) {
      log::Error("SetParent: '" + entity_->name() + "' can not become its own descendant", kTag);
      return;
    }
  const Pose world = worldPose();
  if (parent_) {
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      const Pose p = parent_->worldPose();
      localPosition_ = p.InverseTransformPoint(world.position);
      localRotation_ = (Quaternion::Inverse(p.rotation) * world.rotation).Normalized();
      auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
      localScale_ = {div(world.scale.x, p.scale.x), div(world.scale.y, p.scale.y), div(world.scale.z, p.scale.z)};
    } else {
      localPosition_ = world.position;
      localRotation_ = world.rotation;
      localScale_ = world.scale;
    }
  }
  if (EngineCore* core = EngineCore::Get()) {
    if (parent_) core->MoveSubtreeToScene(entity_, parent_->entity_->scene());
  }
  entity_->RefreshActiveInHierarchy(parent_ ? parent_->entity_->activeInHierarchy() : true);
}

// ---------------------------------------------------------------- routines glue

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.task) p.task->leaf = p.continuation;
    return p.continuation;
  }
  if (p.task) {
    p.task->done = true;
    EngineCore::TaskEnded(p.task);
    if (p.error) {
      std::string type = "global host";
      if (Component* c = p.task->host.get()) type = std::string(c->typeName());
      LogCallbackError("routine '" + p.task->name + "'", type, p.error);
    }
  }
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  child.promise().task = parent.promise().task;
  child.promise().continuation = parent;
  if (auto* t = parent.promise().task) t->leaf = child;
  return child;
}

void Routine::NestedAwaiter::await_resume() {
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

namespace {
detail::RoutineTask* TaskOf(Routine::Handle h) {
  detail::RoutineTask* t = h.promise().task;
  if (!t) throw std::logic_error("a routine must be started by StartRoutine before it can wait");
  t->leaf = h;
  return t;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
  detail::RoutineTask* t = TaskOf(h);
  EngineCore& core = EngineCore::Require();
  const float s = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
  t->wait = detail::WaitKind::Seconds;
  t->due = core.now + s;
  t->minFrame = core.WaitFrame();
}

void NextFrame::await_suspend(Routine::Handle h) const {
  detail::RoutineTask* t = TaskOf(h);
  t->wait = detail::WaitKind::Frame;
  t->minFrame = EngineCore::Require().WaitFrame();
}

void WaitFor::await_suspend(Routine::Handle h) const {
  detail::RoutineTask* t = TaskOf(h);
  t->wait = detail::WaitKind::Routine;
  t->waitFor = routine.id();
  t->minFrame = EngineCore::Require().WaitFrame();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  detail::RoutineTask* t = TaskOf(h);
  t->wait = detail::WaitKind::Until;
  t->until = predicate;
  t->minFrame = EngineCore::Require().WaitFrame();
}

bool RoutineHandle::IsRunning() const {
  EngineCore* c = EngineCore::Get();
  return c && c->TaskRunning(id_);
}

void RoutineHandle::Stop() const {
  if (EngineCore* c = EngineCore::Get()) c->Kill(id_);
}

bool TimerHandle::IsActive() const {
  EngineCore* c = EngineCore::Get();
  return c && c->TimerActive(id_);
}

void TimerHandle::Dispose() {
  if (EngineCore* c = EngineCore::Get()) c->DisposeTimer(id_);
  id_ = 0;
}

namespace timers {
TimerHandle Once(float delay, std::function<void()> action) {
  EngineCore& c = EngineCore::Require();
  const double d = std::isfinite(delay) && delay > 0 ? delay : 0.0;
  return c.AddTimer(c.now + d, 0, false, std::move(action));
}
TimerHandle Every(float period, std::function<void()> action, float firstDelay) {
  EngineCore& c = EngineCore::Require();
  const double p = std::isfinite(period) && period > 0 ? period : 0.0;
  const double first = firstDelay < 0 || !std::isfinite(firstDelay) ? p : firstDelay;
  return c.AddTimer(c.now + first, p, true, std::move(action));
}
TimerHandle NextFrame(std::function<void()> action) {
  EngineCore& c = EngineCore::Require();
  return c.AddTimer(c.now, 0, false, std::move(action));
}
size_t ActiveCount() {
  EngineCore* c = EngineCore::Get();
  if (!c) return 0;
  size_t n = 0;
  for (const auto& t : c->timers) n += !t->disposed;
  return n;
}
}  // namespace timers

// ---------------------------------------------------------------- core

EngineCore::EngineCore(const EngineOptions& o) : options(o), mainThread(std::this_thread::get_id()) {
  screenWidth = o.screenWidth;
  screenHeight = o.screenHeight;
  sceneList.push_back({scenes::kPersistentScene, "DontDestroyOnLoad"});
  sceneList.push_back({1, "Untitled"});
  activeScene = 1;
  nextSceneId = 2;
}

EngineCore::~EngineCore() = default;

EngineCore* EngineCore::Get() { return g_core; }

EngineCore& EngineCore::Require() {
  if (!g_core) throw std::logic_error("the engine is not started");
  return *g_core;
}

Entity* EngineCore::NewEntity(std::string name, int scene) {
  entities.push_back(std::unique_ptr<Entity>(new Entity(std::move(name))));
  Entity* e = entities.back().get();
  e->scene_ = scene;
  return e;
}

void EngineCore::RegisterComponent(Component* c) {
  c->inFirstFrameQueue_ = true;
  firstFrameQueue.push_back(c);
}

void EngineCore::FinishCreate(Component* c) {
  ENGINE_GUARD("OnCreate", c->typeName(), c->OnCreate());
  if (!c->isDestroying() && c->isActiveAndEnabled()) NotifyEnable(c);
}

void EngineCore::NotifyEnable(Component* c) {
  if (c->enableNotified_ || c->destroying_) return;
  c->enableNotified_ = true;
  ENGINE_GUARD("OnEnable", c->typeName(), c->OnEnable());
}

void EngineCore::NotifyDisable(Component* c) {
  if (!c->enableNotified_) return;
  c->enableNotified_ = false;
  ENGINE_GUARD("OnDisable", c->typeName(), c->OnDisable());
}

void EngineCore::MoveSubtreeToScene(Entity* e, int scene) {
  e->scene_ = scene;
  for (Transform* ch : e->transform_.children_) MoveSubtreeToScene(&ch->entity(), scene);
}

void EngineCore::RequestDestroy(Entity* e) {
  if (e->destroying_) return;
  struct Walk {
    static void Mark(Entity* x) {
      x->destroying_ = true;
      for (auto& c : x->components_) c->destroying_ = true;
      for (Transform* ch : x->transform_.children_) Mark(&ch->entity());
    }
  };
  Walk::Mark(e);
  destroyQueue.push_back(e);
}

void EngineCore::RequestDestroy(Component* c) {
  if (c->destroying_) return;
  c->destroying_ = true;
  destroyQueue.push_back(c);
}

void EngineCore::DestroyImmediately(Entity* e) {
  RequestDestroy(e);
  RunDestroys();
}

// Destroys everything queued, in request order, including what the destroy
// callbacks queue in turn.
void EngineCore::RunDestroys() {
  for (int round = 0; round < 64 && !destroyQueue.empty(); ++round) {
    std::vector<Object*> batch;
    batch.swap(destroyQueue);
    std::vector<Entity*> deadEntities;
    std::vector<Component*> deadComponents;
    for (Object* o : batch) {
      if (!o->life()->alive) continue;
      if (auto* e = dynamic_cast<Entity*>(o)) {
        std::vector<Entity*> subtree;
        struct Walk {
          static void Collect(Entity* x, std::vector<Entity*>& out) {
            out.push_back(x);
            for (Transform* ch : x->transform().children()) Collect(&ch->entity(), out);
          }
        };
        Walk::Collect(e, subtree);
        for (Entity* x : subtree)
          for (size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            NotifyDisable(c);
            ENGINE_GUARD("OnDestroyed", c->typeName(), c->OnDestroyed());
            KillHosted(c);
          }
        if (Transform* p = e->transform_.parent_) {
          auto& s = p->children_;
          s.erase(std::find(s.begin(), s.end(), &e->transform_));
          e->transform_.parent_ = nullptr;
        }
        for (Entity* x : subtree) {
          x->life_->alive = false;
          for (auto& c : x->components_) {
            c->life_->alive = false;
            deadComponents.push_back(c.get());
          }
          deadEntities.push_back(x);
        }
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        NotifyDisable(c);
        ENGINE_GUARD("OnDestroyed", c->typeName(), c->OnDestroyed());
        KillHosted(c);
        c->life_->alive = false;
        deadComponents.push_back(c);
      }
    }
    if (deadComponents.empty() && deadEntities.empty()) continue;
    auto dead = [](Component* c) { return !c->life()->alive; };
    std::erase_if(firstFrameQueue, dead);
    std::erase_if(frameList, dead);
    std::erase_if(lateList, dead);
    std::erase_if(physicsList, dead);
    // Components destroyed alone leave their (living) entity.
    for (Component* c : deadComponents) {
      Entity* owner = c->entity_;
      if (owner->life_->alive) {
        auto& v = owner->components_;
        v.erase(std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }));
      }
    }
    if (!deadEntities.empty()) std::erase_if(entities, [](const auto& e) { return !e->life()->alive; });
  }
}

RoutineHandle EngineCore::Launch(Component* host, Routine r, std::string name) {
  if (!r.valid()) return {};
  auto task = std::make_unique<detail::RoutineTask>();
  detail::RoutineTask* t = task.get();
  t->id = nextTaskId++;
  t->host = Ref<Component>(host);
  t->hosted = host != nullptr;
  t->name = std::move(name);
  t->root = r.release();
  t->root.promise().task = t;
  t->leaf = t->root;
  tasks.push_back(std::move(task));
  taskById[t->id] = t;
  if (host) ++host->liveRoutines_;
  if (host && host->isDestroying()) {
    t->killed = true;
    TaskEnded(t);
    FreeTask(t);
    return RoutineHandle(t->id);
  }
  ResumeTask(t);
  return RoutineHandle(t->id);
}

void EngineCore::ResumeTask(detail::RoutineTask* t) {
  t->wait = detail::WaitKind::None;
  t->until = nullptr;
  t->running = true;
  detail::RoutineTask* prev = currentTask;
  currentTask = t;
  t->leaf.resume();
  currentTask = prev;
  t->running = false;
  if (t->killed) FreeTask(t);
}

void EngineCore::FreeTask(detail::RoutineTask* t) {
  if (t->running || !t->root) return;
  Routine::Handle h = t->root;
  t->root = {};
  t->leaf = {};
  h.destroy();
}

detail::RoutineTask* EngineCore::FindTask(uint64_t id) {
  auto it = taskById.find(id);
  return it == taskById.end() ? nullptr : it->second;
}

bool EngineCore::TaskRunning(uint64_t id) {
  detail::RoutineTask* t = FindTask(id);
  if (!t || t->done || t->killed) return false;
  if (t->hosted) {
    Component* h = t->host.get();
    if (!h || h->isDestroying()) return false;
  }
  return true;
}

void EngineCore::Kill(uint64_t id) {
  detail::RoutineTask* t = FindTask(id);
  if (!t || t->killed) return;
  t->killed = true;
  TaskEnded(t);
  FreeTask(t);
}

void EngineCore::TaskEnded(detail::RoutineTask* t) {
  if (t->ended) return;
  t->ended = true;
  if (Component* h = t->host.get()) --h->liveRoutines_;
}

void EngineCore::KillHosted(Component* host) {
  if (host->liveRoutines_ <= 0) return;
  for (size_t i = 0; i < tasks.size(); ++i) {
    detail::RoutineTask* t = tasks[i].get();
    if (t->hosted && t->host.raw() == host && !t->killed) Kill(t->id);
  }
}

void EngineCore::KillHosted(Component* host, std::string_view name) {
  if (host->liveRoutines_ <= 0) return;
  for (size_t i = 0; i < tasks.size(); ++i) {
    detail::RoutineTask* t = tasks[i].get();
    if (t->hosted && t->host.raw() == host && !t->killed && t->name == name) Kill(t->id);
  }
}

void EngineCore::RunRoutines() {
  const size_t n = tasks.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineTask* t = tasks[i].get();
    if (t->done || t->killed || !t->root) continue;
    if (t->hosted) {
      Component* h = t->host.get();
      if (!h || h->isDestroying()) {
        Kill(t->id);
        continue;
      }
    }
    if (frame < t->minFrame) continue;
    switch (t->wait) {
      case detail::WaitKind::Seconds:
        if (now + 1e-9 < t->due) continue;
        break;
      case detail::WaitKind::Frame:
      case detail::WaitKind::None:
        break;
      case detail::WaitKind::Routine:
        if (TaskRunning(t->waitFor)) continue;
        break;
      case detail::WaitKind::Until: {
        bool ready = false;
        try {
          ready = !t->until || t->until();
        } catch (...) {
          LogCallbackError("routine '" + t->name + "' wait", "WaitUntil", std::current_exception());
          Kill(t->id);
          continue;
        }
        if (!ready) continue;
        break;
      }
    }
    ResumeTask(t);
  }
  // Drop ended routines; their frames go with them.
  bool any = false;
  for (auto& t : tasks)
    if ((t->done || t->killed) && !t->running) {
      FreeTask(t.get());
      taskById.erase(t->id);
      any = true;
    }
  if (any) std::erase_if(tasks, [](const auto& t) { return (t->done || t->killed) && !t->running; });
}

TimerHandle EngineCore::AddTimer(double due, double period, bool periodic, std::function<void()> fn) {
  auto t = std::make_unique<detail::Timer>();
  t->id = nextTimerId++;
  t->due = due;
  t->period = period;
  t->periodic = periodic;
  t->minFrame = WaitFrame();
  t->action = std::move(fn);
  timerById[t->id] = t.get();
  timers.push_back(std::move(t));
  return TimerHandle(timers.back()->id);
}

void EngineCore::DisposeTimer(uint64_t id) {
  auto it = timerById.find(id);
  if (it != timerById.end()) it->second->disposed = true;
}

bool EngineCore::TimerActive(uint64_t id) {
  auto it = timerById.find(id);
  return it != timerById.end() && !it->second->disposed;
}

void EngineCore::RunTimers() {
  const size_t n = timers.size();
  for (size_t i = 0; i < n; ++i) {
    detail::Timer* t = timers[i].get();
    if (t->disposed || frame < t->minFrame || now + 1e-9 < t->due) continue;
    if (t->periodic) {
      t->due += t->period;
      if (t->due <= now) t->due = now + t->period;
      t->minFrame = frame + 1;
    } else {
      t->disposed = true;
    }
    if (t->action) ENGINE_GUARD("timer", "Timers", t->action());
  }
  bool any = false;
  for (auto& t : timers)
    if (t->disposed) {
      timerById.erase(t->id);
      any = true;
    }
  if (any) std::erase_if(timers, [](const auto& t) { return t->disposed; });
}

void EngineCore::RunHooks(FramePhase phase, float dt) {
  const size_t n = hooks.size();
  for (size_t i = 0; i < n; ++i) {
    if (hooks[i].phase != phase || !hooks[i].fn) continue;
    auto fn = hooks[i].fn;  // a hook may remove itself
    ENGINE_GUARD("frame hook", "Engine", fn(dt));
  }
}

void EngineCore::RunFirstFrames() {
  std::vector<Component*> queue;
  queue.swap(firstFrameQueue);
  std::vector<Component*> keep;
  for (Component* c : queue) {
    if (c->isDestroying()) {
      c->inFirstFrameQueue_ = false;
      continue;
    }
    if (!c->isActiveAndEnabled()) {
      keep.push_back(c);
      continue;
    }
    c->inFirstFrameQueue_ = false;
    c->hadFirstFrame_ = true;
    if (c->callbacks_ & detail::kCbFrame) frameList.push_back(c);
    if (c->callbacks_ & detail::kCbLate) lateList.push_back(c);
    if (c->callbacks_ & detail::kCbPhysics) physicsList.push_back(c);
    ENGINE_GUARD("OnFirstFrame", c->typeName(), c->OnFirstFrame());
  }
  // Components created meanwhile wait for the next frame, after the kept ones.
  keep.insert(keep.end(), firstFrameQueue.begin(), firstFrameQueue.end());
  firstFrameQueue.swap(keep);
}

void EngineCore::RunList(std::vector<Component*>& list, unsigned bit) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->isDestroying() || !c->isActiveAndEnabled()) continue;
    switch (bit) {
      case detail::kCbFrame: ENGINE_GUARD("OnFrame", c->typeName(), c->OnFrame()); break;
      case detail::kCbLate: ENGINE_GUARD("OnLateFrame", c->typeName(), c->OnLateFrame()); break;
      case detail::kCbPhysics: ENGINE_GUARD("OnPhysicsStep", c->typeName(), c->OnPhysicsStep()); break;
    }
  }
}

void EngineCore::RunPhysics(float dt) {
  physicsAccumulator += dt;
  int steps = 0;
  while (physicsAccumulator + 1e-7 >= kFixedStep && steps < kMaxPhysicsSteps) {
    physicsAccumulator -= kFixedStep;
    ++steps;
    delta = kFixedStep;
    RunHooks(FramePhase::BeforePhysicsStep, kFixedStep);
    RunList(physicsList, detail::kCbPhysics);
  }
  // Time beyond the cap is dropped rather than carried into a spiral.
  if (steps == kMaxPhysicsSteps && physicsAccumulator > kFixedStep) physicsAccumulator = 0;
  delta = dt;
}

std::shared_ptr<scenes::LoadOperation> EngineCore::QueueLoad(std::string name, Json data, bool fromData,
                                                             scenes::LoadMode mode) {
  auto op = std::make_shared<scenes::LoadOperation>();
  op->name = name;
  pendingLoads.push_back({op, std::move(data), fromData, mode});
  return op;
}

namespace {
bool ReadSceneFile(const std::string& name, Json& out) {
  EngineCore& core = EngineCore::Require();
  if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos)
    return false;
  const auto path = core.options.dataPath / "Scenes" / (name + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string err;
  out = json::Parse(ss.str(), &err);
  if (out.is_discarded()) {
    log::Error("scene '" + name + "' is not valid JSON", kTag);
    return false;
  }
  return true;
}
}  // namespace

bool EngineCore::BuildScene(const std::string& name, const Json& data, scenes::LoadMode mode) {
  if (!data.is_object()) {
    log::Error("scene '" + name + "' has no object list", kTag);
    return false;
  }
  if (mode == scenes::LoadMode::Single) {
    for (auto& e : entities)
      if (e->scene_ != scenes::kPersistentScene && !e->transform_.parent_) RequestDestroy(e.get());
    std::erase_if(sceneList, [](const detail::SceneRecord& s) { return s.id != scenes::kPersistentScene; });
  }
  const int id = nextSceneId++;
  sceneList.push_back({id, name});
  if (mode == scenes::LoadMode::Single) activeScene = id;
  if (const Json* objects = json::Find(data, "objects")) BuildEntities(*objects, nullptr, id);
  return true;
}

void EngineCore::RunPendingLoads() {
  if (pendingLoads.empty()) return;
  std::vector<Pending> batch;
  batch.swap(pendingLoads);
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

void EngineCore::Step(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  inStep = true;
  now += dt;
  delta = dt;
  g_nowAnyThread.store(static_cast<float>(now));
  RunFirstFrames();
  RunHooks(FramePhase::AfterFirstFrame, dt);
  RunPendingLoads();
  RunPhysics(dt);
  RunHooks(FramePhase::AfterPhysics, dt);
  RunList(frameList, detail::kCbFrame);
  RunHooks(FramePhase::AfterFrame, dt);
  RunRoutines();
  RunTimers();
  RunHooks(FramePhase::AfterTimers, dt);
  RunList(lateList, detail::kCbLate);
  RunHooks(FramePhase::AfterLateFrame, dt);
  RunDestroys();
  std::erase_if(hooks, [](const detail::FrameHook& h) { return !h.fn; });
  ++frame;
  inStep = false;
}

// ---------------------------------------------------------------- public API

void Engine::Start(const EngineOptions& options) {
  if (g_core) throw std::logic_error("the engine is already started");
  g_core = new EngineCore(options);
  std::error_code ec;
  if (!options.persistentPath.empty()) std::filesystem::create_directories(options.persistentPath, ec);
  g_nowAnyThread.store(0.0f);
  random::Seed(options.seed);
  prefs::Load();
  RegisterEngineComponents();
}

void Engine::Shutdown() {
  EngineCore* core = g_core;
  if (!core) return;
  core->shuttingDown = true;
  // Destroy callbacks may create entities of their own; a few rounds take those too.
  for (int round = 0; round < 8 && !core->entities.empty(); ++round) {
    for (auto& e : core->entities)
      if (!e->transform().parent()) core->RequestDestroy(e.get());
    core->RunDestroys();
  }
  for (auto& t : core->tasks) {
    t->killed = true;
    t->running = false;
    core->FreeTask(t.get());
  }
  core->tasks.clear();
  core->timers.clear();
  core->timerById.clear();  // a reset hook may still dispose its timer handle
  auto hooks = std::move(ResetHooks());
  ResetHooks().clear();
  for (auto& h : hooks) ENGINE_GUARD("reset hook", "Engine", h());
  prefs::Unload();
  g_core = nullptr;
  delete core;
}

bool Engine::IsStarted() { return g_core != nullptr; }

void Engine::Step(float dt) { EngineCore::Require().Step(dt); }

void Engine::Run(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

uint64_t Engine::AddFrameHook(FramePhase phase, std::function<void(float)> hook) {
  EngineCore& c = EngineCore::Require();
  const uint64_t id = c.nextHookId++;
  c.hooks.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemoveFrameHook(uint64_t id) {
  EngineCore* c = EngineCore::Get();
  if (!c) return;
  for (auto& h : c->hooks)
    if (h.id == id) h.fn = nullptr;
}

size_t Engine::EntityCount() {
  EngineCore* c = EngineCore::Get();
  return c ? c->entities.size() : 0;
}

namespace time {
float Now() { return g_core ? static_cast<float>(g_core->now) : 0.0f; }
double NowPrecise() { return g_core ? g_core->now : 0.0; }
float Delta() { return g_core ? g_core->delta : 0.0f; }
float FixedDelta() { return kFixedStep; }
int64_t FrameCount() { return g_core ? g_core->frame : 0; }
float NowAnyThread() { return g_nowAnyThread.load(); }
}  // namespace time

bool IsMainThread() { return g_core && std::this_thread::get_id() == g_core->mainThread; }

namespace find {
namespace {
bool Visible(const Entity* e) { return !e->isDestroying() && e->activeInHierarchy(); }
}  // namespace

Entity* ByName(std::string_view nameOrPath) {
  EngineCore* c = EngineCore::Get();
  if (!c || nameOrPath.empty()) return nullptr;
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (auto& e : c->entities)
      if (Visible(e.get()) && e->name() == nameOrPath) return e.get();
    return nullptr;
  }
  const std::string_view head = nameOrPath.substr(0, slash);
  const std::string_view rest = nameOrPath.substr(slash + 1);
  for (auto& e : c->entities) {
    if (!Visible(e.get()) || e->transform().parent() || e->name() != head) continue;
    if (Transform* t = e->transform().Find(rest); t && Visible(&t->entity())) return &t->entity();
  }
  return nullptr;
}

Entity* ByTag(std::string_view tag) {
  EngineCore* c = EngineCore::Get();
  if (!c) return nullptr;
  for (auto& e : c->entities)
    if (Visible(e.get()) && e->tag() == tag) return e.get();
  return nullptr;
}

std::vector<Entity*> AllByTag(std::string_view tag) {
  std::vector<Entity*> out;
  if (EngineCore* c = EngineCore::Get())
    for (auto& e : c->entities)
      if (Visible(e.get()) && e->tag() == tag) out.push_back(e.get());
  return out;
}

std::vector<Entity*> All() {
  std::vector<Entity*> out;
  if (EngineCore* c = EngineCore::Get())
    for (auto& e : c->entities)
      if (!e->isDestroying()) out.push_back(e.get());
  return out;
}

Component* FirstComponent(const std::function<bool(Component*)>& match) {
  EngineCore* c = EngineCore::Get();
  if (!c) return nullptr;
  for (size_t i = 0; i < c->entities.size(); ++i) {
    Entity* e = c->entities[i].get();
    if (!Visible(e)) continue;
    for (const auto& comp : e->components())
      if (!comp->isDestroying() && match(comp.get())) return comp.get();
  }
  return nullptr;
}
}  // namespace find

namespace scenes {
bool IsBuiltIn(std::string_view name) {
  EngineCore* c = EngineCore::Get();
  if (!c || name.empty() || name.find("..") != std::string_view::npos || name.find('/') != std::string_view::npos)
    return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(c->options.dataPath / "Scenes" / (std::string(name) + ".json"), ec);
}

std::shared_ptr<LoadOperation> LoadAsync(std::string name, LoadMode mode) {
  if (!IsBuiltIn(name)) return nullptr;
  return EngineCore::Require().QueueLoad(std::move(name), Json(), false, mode);
}

std::shared_ptr<LoadOperation> LoadAsyncFromData(std::string name, Json data, LoadMode mode) {
  return EngineCore::Require().QueueLoad(std::move(name), std::move(data), true, mode);
}

bool LoadNow(std::string name, LoadMode mode) {
  Json data;
  return ReadSceneFile(name, data) && EngineCore::Require().BuildScene(name, data, mode);
}

bool LoadNowFromData(std::string name, const Json& data, LoadMode mode) {
  return EngineCore::Require().BuildScene(name, data, mode);
}

void KeepAcrossLoads(Entity* entity) {
  if (!entity) return;
  EngineCore& c = EngineCore::Require();
  Transform* root = entity->transform().root();
  if (root != &entity->transform())
    log::Warning("KeepAcrossLoads works on root entities; keeping the root of '" + entity->name() + "'", kTag);
  c.MoveSubtreeToScene(&root->entity(), kPersistentScene);
}

int ActiveScene() { return g_core ? g_core->activeScene : 0; }

std::string SceneName(int scene) {
  if (g_core)
    for (auto& s : g_core->sceneList)
      if (s.id == scene) return s.name;
  return {};
}

std::vector<std::string> LoadedSceneNames() {
  std::vector<std::string> out;
  if (g_core)
    for (auto& s : g_core->sceneList)
      if (s.id != kPersistentScene) out.push_back(s.name);
  return out;
}

bool IsLoaded(std::string_view name) {
  if (g_core)
    for (auto& s : g_core->sceneList)
      if (s.id != kPersistentScene && s.name == name) return true;
  return false;
}
}  // namespace scenes

namespace app {
namespace {
EngineCore& C() { return EngineCore::Require(); }
void Broadcast(const std::function<void(Component*)>& fn, const char* what) {
  EngineCore& c = C();
  std::vector<Ref<Component>> targets;
  for (auto& e : c.entities)
    if (!e->isDestroying() && e->activeInHierarchy())
      for (auto& comp : e->components())
        if (!comp->isDestroying() && comp->enabled()) targets.emplace_back(comp.get());
  for (auto& r : targets)
    if (Component* comp = r.getLive()) ENGINE_GUARD(what, comp->typeName(), fn(comp));
}
}  // namespace

const std::string& Version() { return C().options.version; }
const std::filesystem::path& DataPath() { return C().options.dataPath; }
const std::filesystem::path& PersistentDataPath() { return C().options.persistentPath; }
Platform RunningPlatform() { return g_core ? g_core->platform : Platform::Linux; }
void SetPlatform(Platform p) { C().platform = p; }
Reachability NetworkReachability() { return g_core ? g_core->reachability : Reachability::NotReachable; }
void SetNetworkReachability(Reachability r) { C().reachability = r; }
int TargetFrameRate() { return g_core ? g_core->targetFrameRate : -1; }
void SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }
int SleepTimeout() { return g_core ? g_core->sleepTimeout : 0; }
void SetSleepTimeout(int timeout) { C().sleepTimeout = timeout; }
int ScreenWidth() { return g_core ? g_core->screenWidth : 0; }
int ScreenHeight() { return g_core ? g_core->screenHeight : 0; }
void SetScreenSize(int width, int height) {
  C().screenWidth = width;
  C().screenHeight = height;
}

void Pause() {
  if (C().paused) return;
  C().paused = true;
  Broadcast([](Component* c) { c->OnPause(true); }, "OnPause");
}

void Resume() {
  if (!C().paused) return;
  C().paused = false;
  Broadcast([](Component* c) { c->OnPause(false); }, "OnPause");
}

bool IsPaused() { return g_core && g_core->paused; }

void Quit() {
  if (C().quitting) return;
  C().quitting = true;
  Broadcast([](Component* c) { c->OnQuit(); }, "OnQuit");
  prefs::Save();
}

bool IsQuitting() { return g_core && g_core->quitting; }
}  // namespace app

}  // namespace engine
