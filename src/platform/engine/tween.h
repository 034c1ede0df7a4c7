#pragma once
// Eased tweens of a transform's world position and of float values.
//
// A tween belongs to an owner object and a property name; starting a new tween of the
// same owner and property kills the running one (no completion callback), so at most
// one tween per property exists. Tweens advance in the tween pass of the frame (after
// the timers), first in the frame after the one they were started in; the last step
// sets the target exactly and then runs the completion callback. A tween whose owner is
// destroyed, or is waiting for its destroy, stops silently. Non-finite targets or
// durations are refused with a warning and leave a running tween alone. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/entity.h"

namespace engine::tween {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine };

// Maps progress in [0, 1] onto eased progress in [0, 1].
float Apply(Ease ease, float t);

struct Options {
  Ease ease = Ease::OutQuad;
  std::function<void()> onComplete;  // after the last step, from the tween pass

  Options() = default;
  Options(Ease e, std::function<void()> done = {}) : ease(e), onComplete(std::move(done)) {}
};

// Ids restart with every engine run; the generation (the run) keeps a handle from an
// earlier run from reaching a tween of this one.
class Handle {
 public:
  Handle() = default;
  Handle(uint64_t id, uint32_t generation) : id_(id), generation_(generation) {}
  uint64_t id() const { return id_; }
  uint32_t generation() const { return generation_; }
  bool valid() const { return id_ != 0; }
  bool IsActive() const;
  // Stops the tween where it is, without its completion callback.
  void Kill() const;
  friend bool operator==(const Handle&, const Handle&) = default;

 private:
  uint64_t id_ = 0;
  uint32_t generation_ = 0;
};

// Property name of position tweens.
inline constexpr std::string_view kPosition = "position";

// The world position of `target` eased to `to` over `duration` seconds (0: at the next
// tween pass). Owner: the transform's entity, property kPosition.
Handle MoveTo(Transform& target, const Vector3& to, float duration, Options options = {});

// A float read through `get` and written through `set`.
Handle FloatTo(Object& owner, std::string property, std::function<float()> get, std::function<void(float)> set,
               float to, float duration, Options options = {});
// A float held by `owner` (the pointer must live as long as the owner).
Handle FloatTo(Object& owner, std::string property, float* value, float to, float duration, Options options = {});

// Kills the tween of that owner and property, or every tween of the owner when empty.
void Kill(const Object& owner, std::string_view property = {});
bool IsTweening(const Object& owner, std::string_view property);
size_t ActiveCount();

}  // namespace engine::tween
