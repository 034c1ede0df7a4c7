#pragma once
// Lazy plain singletons of the game's data and table managers: the first Instance()
// builds the object (its constructor reads its table or the save), later calls return
// the same one. The engine's reset hook frees it, so every run (and every test) starts
// from scratch.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/engine/engine.h"

namespace Tovu::Restaurant {

template <class T>
class LazySingleton {
 public:
  static T& Instance() {
    if (!instance_) Create();
    return *instance_;
  }
  static bool Exists() { return instance_ != nullptr; }

 private:
  static void Create() {
    // A constructor that reaches its own Instance() would never finish.
    if (building_) throw std::logic_error(std::string("singleton built re-entrantly: ") + typeid(T).name());
    building_ = true;
    struct Guard {
      ~Guard() { building_ = false; }
    } guard;
    std::unique_ptr<T> made(new T());
    // Published only once fully built; freed when the engine shuts down.
    instance_ = std::move(made);
    engine::Engine::AddResetHook([] { instance_.reset(); });
  }
  static inline std::unique_ptr<T> instance_;
  static inline bool building_ = false;
};

}  // namespace Tovu::Restaurant
