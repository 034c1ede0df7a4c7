#pragma once
// State that lives for one run of the engine: made on first use, freed when the engine
// shuts down (after every entity is gone), made afresh on the next use.
//
//   namespace { engine::PerRun<Registry> g_registry; }
//   Registry& R() { return *g_registry; }
//
// A holder itself lives as long as the program (namespace scope, a function's static, a
// static member). Main thread only, like the engine.
//
// `atEnd`, when given, runs on the value just before it is freed, while the holder still
// hands it out (for tear-down that reaches the state through the holder).
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
// Runs `reset` once, at the next engine shutdown.
void AtNextShutdown(std::function<void()> reset);
}  // namespace detail

template <class T>
class PerRun {
 public:
  PerRun() = default;
  explicit PerRun(void (*atEnd)(T&)) : atEnd_(atEnd) {}
  PerRun(const PerRun&) = delete;
  PerRun& operator=(const PerRun&) = delete;

  // The value of this run, default-made on first use.
  T& Get() {
    if (!value_) Set(std::make_unique<T>());
    return *value_;
  }
  T& operator*() { return Get(); }
  T* operator->() { return &Get(); }
  // None until first use in this run.
  T* Peek() const { return value_.get(); }

  // Replaces the value of this run.
  T& Set(std::unique_ptr<T> value) {
    value_ = std::move(value);
    if (!hooked_) {
      hooked_ = true;
      detail::AtNextShutdown([this] { Reset(); });
    }
    return *value_;
  }
  // Frees the value now; the next use makes a new one.
  void Reset() {
    hooked_ = false;
    if (value_ && atEnd_) atEnd_(*value_);
    auto old = std::move(value_);  // its destructor may already use the holder again
  }

 private:
  std::unique_ptr<T> value_;
  void (*atEnd_)(T&) = nullptr;
  bool hooked_ = false;
};

}  // namespace engine
