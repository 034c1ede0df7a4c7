#pragma once
// The world's plain lazy singletons (path registry, parking, seats, counters, packing,
// staff, scene models) live together in one context. Each manager's Instance() asks the
// context, which builds the manager on first use and keeps it until the context is
// rebuilt: when the engine shuts down, or when a test calls World::ResetForTests().
//
//   ParkMGR& ParkMGR::Instance() { return World::Lazy<ParkMGR>(); }
//
// Managers are freed in the reverse order of their creation. A manager's constructor may
// reach other managers (they are built first); reaching itself is a programming error.
//
// Building the context answers the economy's questions to the world (AskWorld): scenery,
// machine and staff models, occupied places.
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/engine/per_run.h"

namespace Tovu::Restaurant {

class World {
 public:
  // The manager of type T, built on first use with T's private constructor
  // (T befriends World).
  template <class T>
  static T& Lazy() {
    World& w = Current();
    for (auto& s : w.slots_)
      if (s.type == std::type_index(typeid(T))) return *static_cast<T*>(s.object.get());
    w.Enter(typeid(T));
    struct Leave {
      World& w;
      ~Leave() { w.building_.pop_back(); }
    } leave{w};
    std::shared_ptr<void> made(static_cast<void*>(new T()), [](void* p) { delete static_cast<T*>(p); });
    T* raw = static_cast<T*>(made.get());
    w.slots_.push_back({std::type_index(typeid(T)), std::move(made)});
    return *raw;
  }
  template <class T>
  static bool Has() {
    if (!instance_.Peek()) return false;
    for (auto& s : instance_.Peek()->slots_)
      if (s.type == std::type_index(typeid(T))) return true;
    return false;
  }

  // Frees every manager; the next Instance() of any of them starts afresh.
  static void ResetForTests();

  ~World();

 private:
  World();
  static World& Current();
  void Enter(std::type_index type);

  struct Slot {
    std::type_index type;
    std::shared_ptr<void> object;
  };
  std::vector<Slot> slots_;
  std::vector<std::type_index> building_;
  static inline engine::PerRun<World> instance_;
};

}  // namespace Tovu::Restaurant
