#pragma once
// Manager singletons.
//
// Singleton<T, TMode>: exactly one engine component of the manager type T, reachable
// from anywhere through T::Instance(). When no component of T is active in the loaded
// scenes, Instance puts one on the persistent object "ManagerRoot" (created on demand
// and kept across scene loads):
//   TMode = IDependeniceMode  on "ManagerRoot" itself (all such managers share it);
//   any other marker          on a child of "ManagerRoot" named after T's simple type
//                             name, e.g. "EventManager".
//
//   class EventManager : public Singleton<EventManager, ISeparateMode> {
//     ENGINE_COMPONENT(EventManager)
//    public:
//     void Initialize() override;
//   };
//   EventManager::Instance()->Initialize();
//
// Instance never runs Initialize; callers do that right after the first Instance. The
// component's creation hook (OnCreate) runs inside Instance, before it returns; a hook
// that calls Instance again gets the component being created. Each closed type has its
// own re-entrant lock, taken only while finding or creating. Exists() tells whether a
// cached component is still alive, without searching or creating anything. When the
// component is destroyed, the next Instance finds or creates another one.
// Engine work belongs on the main thread; the lock only keeps two first calls of one
// manager from interleaving.
//
// SingletonLite<T>: a plain object made with T's parameterless constructor on first
// Instance() and kept for the rest of the run. No lock: the first use must not race.
//
// Both forget their instance when the engine shuts down, so every test starts afresh.
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "framework/type_name.h"
#include "platform/engine/engine.h"
#include "platform/engine/entity.h"
#include "platform/engine/per_run.h"

namespace Tovu {

// Placement markers.
struct IManagerMode {};
struct IDependeniceMode : IManagerMode {};
struct ISeparateMode : IManagerMode {};

inline constexpr const char* kManagerRootName = "ManagerRoot";

namespace detail {
// The active "ManagerRoot", created (and kept across loads) when there is none.
engine::Entity* ManagerRoot();
// The live direct child of `parent` with that name, or null.
engine::Entity* DirectChild(engine::Entity& parent, const std::string& name);
}  // namespace detail

template <class T, class TMode>
class Singleton : public engine::Component {
  static_assert(std::is_base_of_v<IManagerMode, TMode>, "TMode must be a placement marker");

 public:
  static T* Instance() {
    if (T* cached = Cached()) return cached;
    std::lock_guard<std::recursive_mutex> lock(locker());
    Cache(engine::find::FirstOfType<T>());
    if (T* found = Cached()) return found;
    engine::Entity* root = detail::ManagerRoot();
    if constexpr (std::is_same_v<TMode, IDependeniceMode>) {
      Cache(root->GetComponent<T>());
      if (!Cached()) Cache(root->AddComponent<T>());
    } else {
      const std::string& name = TypeName<T>::Simple();
      if (engine::Entity* child = detail::DirectChild(*root, name)) {
        Cache(child->GetComponent<T>());
        if (!Cached()) Cache(child->AddComponent<T>());
      } else {
        engine::Entity* created = engine::Entity::Create(name);
        created->transform().SetParent(&root->transform(), false);
        Cache(created->AddComponent<T>());
      }
    }
    return Cached();
  }

  static bool Exists() { return Cached() != nullptr; }
  static bool ManageMode() { return true; }

  // The manager's start-up work; never run by Instance.
  virtual void Initialize() {}
  // The creation hook; managers that override it call this one too.
  void OnCreate() override {}

 protected:
  Singleton() = default;

 private:
  static std::recursive_mutex& locker() {
    static std::recursive_mutex m;
    return m;
  }
  static T* Cached() {
    const engine::Ref<T>* r = sInstance.Peek();
    return r ? r->get() : nullptr;
  }
  static void Cache(T* component) {
    // A re-entrant Instance from the creation hook may have cached it already.
    if (component || !Cached()) *sInstance = engine::Ref<T>(component);
  }
  inline static engine::PerRun<engine::Ref<T>> sInstance;
};

template <class T>
class SingletonLite {
 public:
  static T& Instance() { return *sInstance; }
  static bool Exists() { return sInstance.Peek() != nullptr; }

 protected:
  SingletonLite() = default;

 private:
  inline static engine::PerRun<T> sInstance;
};

}  // namespace Tovu
