#pragma once
// Main-thread timers, run in the timer step of the frame (after routines).
// A due time of 0 fires in the next frame's timer step, never inside the start call, so
// a timer disposed in the call that started it never ticks. A periodic timer fires at
// most once per frame; a period of 0 or less fires once per frame and never spins.
#include <cstdint>
#include <functional>

namespace engine {

// Ids restart with every engine run; the generation (the run) keeps a handle from an
// earlier run from reaching a timer of this one.
class TimerHandle {
 public:
  TimerHandle() = default;
  TimerHandle(uint64_t id, uint32_t generation) : id_(id), generation_(generation) {}
  uint64_t id() const { return id_; }
  uint32_t generation() const { return generation_; }
  bool IsActive() const;
  void Dispose();
  friend bool operator==(const TimerHandle&, const TimerHandle&) = default;

 private:
  uint64_t id_ = 0;
  uint32_t generation_ = 0;
};

namespace timers {
// Fires once, `delay` seconds of game clock from now.
TimerHandle Once(float delay, std::function<void()> action);
// Fires every `period` seconds; the first tick comes after `firstDelay` (0: next frame).
TimerHandle Every(float period, std::function<void()> action, float firstDelay = -1.0f);
// Fires once in the next frame's timer step.
TimerHandle NextFrame(std::function<void()> action);
size_t ActiveCount();
}  // namespace timers

}  // namespace engine
