#pragma once
// Lazy plain singletons of the game's data and table managers: the first Instance()
// builds the object (its constructor reads its table or the save), later calls return
// the same one. It lives for one engine run, so every run (and every test) starts from
// scratch.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/engine/engine.h"
#include "platform/engine/per_run.h"

namespace Tovu::Restaurant {

template <class T>
class LazySingleton {
 public:
  static T& Instance() {
    if (T* made = instance_.Peek()) return *made;
    return Create();
  }
  static bool Exists() { return instance_.Peek() != nullptr; }

 private:
  static T& Create() {
    // A constructor that reaches its own Instance() would never finish.
    if (building_) throw std::logic_error(std::string("singleton built re-entrantly: ") + typeid(T).name());
    building_ = true;
    struct Guard {
      ~Guard() { building_ = false; }
    } guard;
    std::unique_ptr<T> made(new T());
    // Published only once fully built.
    return instance_.Set(std::move(made));
  }
  static inline engine::PerRun<T> instance_;
  static inline bool building_ = false;
};

}  // namespace Tovu::Restaurant
