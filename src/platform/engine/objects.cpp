// The object registry: object ids and handles' life blocks, every entity in creation
// order, the end-of-frame destroys, and the finds that search the registry.
#include <algorithm>
#include <atomic>

#include "platform/engine/engine.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/log.h"

namespace engine {

namespace {
constexpr const char* kTag = "engine";
std::atomic<uint64_t> g_nextObjectId{1};  // never reset: ids stay unique across runs

constexpr int kDestroyRounds = 64;  // of destroys that destroy callbacks request in turn

struct Registry {
  std::vector<std::unique_ptr<Entity>> entities;  // creation order
  std::vector<Object*> destroyQueue;  // never holds a freed object
  bool destroying = false;  // RunDestroys is on the stack
};
std::unique_ptr<Registry> g_registry;

Registry& R() {
  detail::RequireStarted();
  return *g_registry;
}

void CollectSubtree(Entity* x, std::vector<Entity*>& out) {
  out.push_back(x);
  for (Transform* ch : x->transform().children()) CollectSubtree(&ch->entity(), out);
}
}  // namespace

namespace detail {
// Disables the component and tells it, once, that it goes; its routines end.
void ObjectRegistry::TellDestroyed(Component* c) {
  if (c->destroyTold_ || !c->life_->alive) return;
  c->destroyTold_ = true;
  c->destroying_ = true;
  EntityTree::NotifyDisable(c);
  ENGINE_GUARD("OnDestroyed", c->typeName(), c->OnDestroyed());
  Routines::KillHosted(c);
}

// The dying entity's subtree, every component told. A destroy callback may parent new
// entities under a dying one: they are told in turn and die with it. All of a round's
// are marked before any is told, so one a callback moves out goes on its own. Once the
// callbacks of a round moved nothing and added nothing, its subtree is the whole one.
std::vector<Entity*> ObjectRegistry::TellSubtree(Entity* e) {
  std::vector<Entity*> subtree;
  for (int round = 0; round < kDestroyRounds; ++round) {
    subtree.clear();
    CollectSubtree(e, subtree);
    const uint64_t edits = EntityTree::Edits();
    bool told = false;
    for (Entity* x : subtree) x->destroying_ = true;
    for (Entity* x : subtree) {
      for (size_t i = 0; i < x->components_.size(); ++i) {
        Component* c = x->components_[i].get();
        told |= !c->destroyTold_;
        TellDestroyed(c);
      }
    }
    if (!told || EntityTree::Edits() == edits) return subtree;
  }
  subtree.clear();
  CollectSubtree(e, subtree);
  return subtree;
}
}  // namespace detail

Object::Object() : life_(std::make_shared<detail::Life>()), id_(g_nextObjectId.fetch_add(1)) {}
Object::~Object() { life_->alive = false; }

void Destroy(Entity* entity) {
  if (entity && Engine::IsStarted()) detail::ObjectRegistry::RequestDestroy(entity);
}
void Destroy(Component* component) {
  if (component && Engine::IsStarted()) detail::ObjectRegistry::RequestDestroy(component);
}
void DestroyNow(Entity* entity) {
  if (entity && Engine::IsStarted()) detail::ObjectRegistry::DestroyNow(entity);
}

namespace detail {

void ObjectRegistry::Begin() { g_registry = std::make_unique<Registry>(); }

void ObjectRegistry::DestroyAll() {
  Registry& r = R();
  // Destroy callbacks may create entities of their own; a few rounds take those too.
  for (int round = 0; round < 8 && !r.entities.empty(); ++round) {
    for (auto& e : r.entities)
      if (!e->transform().parent()) RequestDestroy(e.get());
    RunDestroys();
  }
}

void ObjectRegistry::End() { g_registry.reset(); }

Entity* ObjectRegistry::NewEntity(std::string name, int scene) {
  Registry& r = R();
  r.entities.push_back(std::unique_ptr<Entity>(new Entity(std::move(name))));
  Entity* e = r.entities.back().get();
  e->scene_ = scene;
  return e;
}

const std::vector<std::unique_ptr<Entity>>& ObjectRegistry::Entities() { return R().entities; }

void ObjectRegistry::RequestDestroy(Entity* e) {
  if (e->destroying_) return;
  struct Walk {
    static void Mark(Entity* x) {
      x->destroying_ = true;
      for (auto& c : x->components_) c->destroying_ = true;
      for (Transform* ch : x->transform_.children_) Mark(&ch->entity());
    }
  };
  Walk::Mark(e);
  R().destroyQueue.push_back(e);
}

void ObjectRegistry::RequestDestroy(Component* c) {
  if (c->destroying_) return;
  c->destroying_ = true;
  R().destroyQueue.push_back(c);
}

// Queued again when it is still in its subtree's queue too: the first to run frees it, the
// other finds it freed.
void ObjectRegistry::MarkedEntityMoved(Entity* e) { R().destroyQueue.push_back(e); }

void ObjectRegistry::DestroyNow(Entity* e) {
  if (const char* running = EntityTree::RunningStateCallback()) {
    log::Error("DestroyNow of '" + e->name() + "' inside " + running +
                   " is refused; it is destroyed at the end of the frame",
               kTag);
    RequestDestroy(e);
    return;
  }
  RequestDestroy(e);
  RunDestroys();
}

// In request order. Nothing is freed before the end of a round, so every object of the
// batch is still readable while the round runs.
void ObjectRegistry::RunDestroys() {
  Registry& r = R();
  if (r.destroying) return;  // a DestroyNow from a destroy callback: the next round takes it
  r.destroying = true;
  struct Done {
    Registry& r;
    ~Done() { r.destroying = false; }
  } done{r};
  for (int round = 0; round < kDestroyRounds && !r.destroyQueue.empty(); ++round) {
    std::vector<Object*> batch;
    batch.swap(r.destroyQueue);
    std::vector<Entity*> deadEntities;
    std::vector<Component*> deadComponents;
    for (Object* o : batch) {
      if (!o->life()->alive) continue;
      if (auto* e = dynamic_cast<Entity*>(o)) {
        const std::vector<Entity*> subtree = TellSubtree(e);
        if (Transform* p = e->transform_.parent_) {
          auto& s = p->children_;
          s.erase(std::find(s.begin(), s.end(), &e->transform_));
          e->transform_.parent_ = nullptr;
          e->transform_.Changed();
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
        TellDestroyed(c);
        c->life_->alive = false;
        deadComponents.push_back(c);
      }
    }
    if (deadComponents.empty() && deadEntities.empty()) continue;
    // Requests the callbacks made meanwhile for what this round frees go with it.
    std::erase_if(r.destroyQueue, [](const Object* o) { return !o->life()->alive; });
    FrameLoop::DropFreed();
    // Components destroyed alone leave their (living) entity.
    for (Component* c : deadComponents) {
      Entity* owner = &c->entity();
      if (owner->life_->alive) {
        auto& v = owner->components_;
        v.erase(std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }));
      }
    }
    if (!deadEntities.empty()) std::erase_if(r.entities, [](const auto& e) { return !e->life()->alive; });
  }
}

}  // namespace detail

// ---------------------------------------------------------------- finds

namespace find {
namespace {
bool Visible(const Entity* e) { return !e->isDestroying() && e->activeInHierarchy(); }
const std::vector<std::unique_ptr<Entity>>* Live() {
  return Engine::IsStarted() ? &detail::ObjectRegistry::Entities() : nullptr;
}
}  // namespace

Entity* ByName(std::string_view nameOrPath) {
  const auto* all = Live();
  if (!all || nameOrPath.empty()) return nullptr;
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (auto& e : *all)
      if (Visible(e.get()) && e->name() == nameOrPath) return e.get();
    return nullptr;
  }
  const std::string_view head = nameOrPath.substr(0, slash);
  const std::string_view rest = nameOrPath.substr(slash + 1);
  for (auto& e : *all) {
    if (!Visible(e.get()) || e->transform().parent() || e->name() != head) continue;
    if (Transform* t = e->transform().Find(rest); t && Visible(&t->entity())) return &t->entity();
  }
  return nullptr;
}

Entity* ByTag(std::string_view tag) {
  if (const auto* all = Live())
    for (auto& e : *all)
      if (Visible(e.get()) && e->tag() == tag) return e.get();
  return nullptr;
}

std::vector<Entity*> AllByTag(std::string_view tag) {
  std::vector<Entity*> out;
  if (const auto* all = Live())
    for (auto& e : *all)
      if (Visible(e.get()) && e->tag() == tag) out.push_back(e.get());
  return out;
}

std::vector<Entity*> All() {
  std::vector<Entity*> out;
  if (const auto* all = Live())
    for (auto& e : *all)
      if (!e->isDestroying()) out.push_back(e.get());
  return out;
}

Component* FirstComponent(const std::function<bool(Component*)>& match) {
  const auto* all = Live();
  if (!all) return nullptr;
  for (size_t i = 0; i < all->size(); ++i) {
    Entity* e = (*all)[i].get();
    if (!Visible(e)) continue;
    for (const auto& comp : e->components())
      if (!comp->isDestroying() && match(comp.get())) return comp.get();
  }
  return nullptr;
}
}  // namespace find

}  // namespace engine
