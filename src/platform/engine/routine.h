#pragma once
// Routines: C++20 coroutines stepped by the frame loop.
//
//   Routine Walk(...) { co_await WaitSeconds{0.4f}; co_await NextFrame{}; co_await Sub(); }
//
// A routine is hosted by a component (Component::StartRoutine) and ends with it. The
// first step runs inside the start call. Awaitables:
//   WaitSeconds{s}   resumes on the first frame where the game clock reaches start + s,
//                    and never in the frame it was started;
//   NextFrame{}      resumes on the next frame;
//   WaitFor{handle}  resumes once another routine has ended (at least one frame later);
//   WaitUntil{pred}  polls `pred` once per frame, from the next frame on;
//   co_await Sub()   runs a nested routine to its end; its errors reach the awaiter.
// An error escaping a hosted routine is logged at error level and ends that routine.
//
// WaitUntil: name the predicate first, then wait on it:
//   auto ready = [ref] { return ref && ref->done; };
//   co_await WaitUntil{ready};
// g++ 12 destroys a temporary made inside a co_await expression twice, so a lambda
// written in place that captures something with a destructor (a Ref, a shared_ptr, a
// string) would be freed twice; WaitUntil does not compile with one. A lambda written in
// place with plain captures (pointers, numbers) is fine.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
struct RoutineTask;
}

// Identifies a started routine; stays valid (and reports not running) after it ends.
// Ids restart with every engine run; the generation (the run) keeps a handle from an
// earlier run from reaching a routine of this one.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(uint64_t id, uint32_t generation) : id_(id), generation_(generation) {}
  uint64_t id() const { return id_; }
  uint32_t generation() const { return generation_; }
  bool valid() const { return id_ != 0; }
  bool IsRunning() const;
  void Stop() const;
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  uint64_t id_ = 0;
  uint32_t generation_ = 0;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    detail::RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    // Frames sit with the engine's objects, side by side in the order routines are made.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

  // Nested run: the awaiting routine resumes when this one has ended.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
  };
  NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{h_}; }

 private:
  Handle h_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitFor {
  RoutineHandle routine;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  // A named callable (copied), or a temporary one that owns nothing with a destructor.
  template <class F>
    requires std::is_invocable_r_v<bool, F&> &&
             (std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>)
  WaitUntil(F&& pred) : predicate(std::forward<F>(pred)) {}

  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
