#pragma once
// The one holder of the game's own instances (the engine-side managers use the
// framework's Singleton and SingletonLite instead):
//  - plain managers and tables, made on first use with their parameterless constructor
//    (private, the class befriending Instances), which may read a table or the save:
//      static ParkMGR& Instance() { return Instances::Get<ParkMGR>(); }
//  - scene components that are found through a handle to themselves (the logic object's
//    managers): they place themselves when created and are found while they live:
//      void OnCreate() override { Instances::Place(this); }
//      static DyUIMGR* Instance() { return Instances::Placed<DyUIMGR>(); }
//
// An instance lives for the run (the default) or for the current restaurant
// (`static constexpr Lifetime kLifetime = Lifetime::Restaurant;`). The engine's shutdown
// frees every one, so every run (and every test) starts afresh; EndRestaurant (the
// restaurant switch) frees the restaurant's as well, and the next use makes them for the
// new restaurant.
//
// A restaurant ends in the steps of RestaurantEnd, in their order. A class takes part by
// naming its step (`static constexpr RestaurantEnd kRestaurantEnd = ...;`): a restaurant
// instance is freed at its step; a run instance or a placed component that keeps state of
// the restaurant has its Reset() run at its step. What has not been made (or placed) yet
// is left alone: it starts from the new restaurant anyway.
//
// Main thread only, like the engine.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/engine/object.h"
#include "platform/engine/per_run.h"

namespace Tovu::Restaurant {

enum class Lifetime { Run, Restaurant };

// The steps of a restaurant's end, in the order they are taken; what a later step builds
// on (the new path network, the wallet's restaurant) is in place by then.
enum class RestaurantEnd {
  Models,         // the model root with every model under it
  MachineModels,  // the placed machines' behaviours
  Staff,          // the staff's behaviours
  Wallet,         // the money: the new restaurant's starting cash
  Machines,       // the machines back to their table defaults
  Departments,    // the departments back to level 1
  Indicators,     // the indicator root
  DriveThrough,   // the drive-through cars and their spawning
  ParkingCars,    // the parking cars, their spawning and stall allocation
  Customers,      // the customers and their allocation
  Buses,          // the buses
  Stalls,         // the surface stalls of the new path network
  Underground,    // the underground car park's count
  Cashiers,       // the counters of the new path network
  Seats,          // the seats and the dining queue of the new path network
  Packing,        // the packing queues; jobs in flight dropped
  PickUp,         // the pick-up path's count
};

class Instances {
 public:
  // T's instance, made now when there is none.
  template <class T>
  static T& Get() {
    if (T* made = Slot<T>::value.Peek()) return *made;
    return Make<T>();
  }
  template <class T>
  static bool Exists() {
    return Slot<T>::value.Peek() != nullptr;
  }
  // Frees T's instance now, for a test that builds one part again.
  template <class T>
  static void Free() {
    if constexpr (requires { T::kRestaurantEnd; }) LeaveEnd(&EndOf<T>);
    Slot<T>::value.Reset();
  }

  // The component found as T from now on (its creation).
  template <class T>
  static void Place(T* component) {
    *Handle<T>::ref = engine::Ref<T>(component);
    if constexpr (requires { T::kRestaurantEnd; }) JoinEnd(T::kRestaurantEnd, &ResetPlaced<T>);
  }
  // Its destruction: a component placed after it stays.
  template <class T>
  static void Unplace(T* component) {
    if (engine::Ref<T>* r = Handle<T>::ref.Peek(); r && r->raw() == component) r->reset();
  }
  // The placed component while it lives (not once it waits for its destroy), or none.
  template <class T>
  static T* Placed() {
    const engine::Ref<T>* r = Handle<T>::ref.Peek();
    return r ? r->getLive() : nullptr;
  }

  // Takes every step of the current restaurant's end, in order.
  static void EndRestaurant();

 private:
  using EndFn = void (*)();
  static void JoinEnd(RestaurantEnd step, EndFn end);  // once per function
  static void LeaveEnd(EndFn end);

  template <class T>
  struct Slot {
    static inline engine::PerRun<T> value;
    static inline bool building = false;
  };
  template <class T>
  struct Handle {
    static inline engine::PerRun<engine::Ref<T>> ref;
  };

  template <class T>
  static constexpr Lifetime LifetimeOf() {
    if constexpr (requires { T::kLifetime; })
      return T::kLifetime;
    else
      return Lifetime::Run;
  }

  template <class T>
  static T& Make() {
    // A constructor that reaches its own Instance() would never finish.
    if (Slot<T>::building) throw std::logic_error(std::string("instance built re-entrantly: ") + typeid(T).name());
    Slot<T>::building = true;
    struct Guard {
      ~Guard() { Slot<T>::building = false; }
    } guard;
    std::unique_ptr<T> made(new T());
    // Published only once fully built.
    T& t = Slot<T>::value.Set(std::move(made));
    if constexpr (requires { T::kRestaurantEnd; }) JoinEnd(T::kRestaurantEnd, &EndOf<T>);
    else static_assert(LifetimeOf<T>() == Lifetime::Run, "a restaurant instance names its step of the end");
    return t;
  }

  template <class T>
  static void EndOf() {
    if constexpr (LifetimeOf<T>() == Lifetime::Restaurant) {
      LeaveEnd(&EndOf<T>);  // made again, it joins again
      Slot<T>::value.Reset();
    } else {
      static_assert(requires(T& t) { t.Reset(); }, "a run instance that takes part in a restaurant's end has Reset()");
      if (T* t = Slot<T>::value.Peek()) t->Reset();
    }
  }

  template <class T>
  static void ResetPlaced() {
    static_assert(requires(T& t) { t.Reset(); }, "a component that takes part in a restaurant's end has Reset()");
    if (T* t = Placed<T>()) t->Reset();
  }
};

}  // namespace Tovu::Restaurant
