/*
 * Eases a position or a float towards a target, one step per frame. MoveTo and FloatTo check their
 * arguments, read the start value and fill a Tween, which Start files in the shared State under
 * its owner and property and under a fresh id. Pass, hooked into the frame after the timers,
 * advances the tweens, writes the eased values and runs the completion callbacks. A tween that
 * finishes, fails, is replaced or is killed goes through End, which unlists it at once, while Pass
 * frees it later.
 */
#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"

namespace engine::tween {

namespace {
constexpr const char* kTag = "tween";

struct Tween {
  uint64_t id = 0;
  Ref<Object> owner;
  std::pair<uint64_t, std::string> key;
  // Chooses the fields in use: from3 and to3 when true, otherwise from, to and set.
  bool position = false;
  Vector3 from3, to3;
  float from = 0, to = 0;
  std::function<void(float)> set;
  float duration = 0;
  float elapsed = 0;
  int64_t minFrame = 0;  // first frame whose tween pass advances it
  Ease ease = Ease::OutQuad;
  std::function<void()> onComplete;
  bool dead = false;
};

// The list owns the tweens and both maps point into it. Each tween has its own allocation, so
// those pointers hold while the list grows.
struct State {
  std::vector<std::unique_ptr<Tween>> list;
  std::map<std::pair<uint64_t, std::string>, Tween*> byKey;
  std::unordered_map<uint64_t, Tween*> byId;
  uint64_t nextId = 1;
  bool installed = false;
};

PerRun<State> g_state;
State& S() { return *g_state; }

// Only marks and unlists the tween. It stays in the list because Pass or Kill may be walking it.
void End(State& s, Tween* t) {
  if (t->dead) return;
  t->dead = true;
  if (auto it = s.byKey.find(t->key); it != s.byKey.end() && it->second == t) s.byKey.erase(it);
  s.byId.erase(t->id);
}

void Pass(float dt) {
  State& s = S();
  const int64_t frame = time::FrameCount();
  // Tweens started by callbacks of this pass wait for the next one.
  const size_t n = s.list.size();
  // By index, since a callback may start a tween and so reallocate the list, which would break
  // iterators.
  for (size_t i = 0; i < n; ++i) {
    Tween* t = s.list[i].get();
    if (t->dead || frame < t->minFrame) continue;
    Object* owner = t->owner.get();
    if (!owner || owner->isDestroying()) {
      End(s, t);
      continue;
    }
    t->elapsed += dt;
    // A zero duration is complete at the first step. Otherwise, 0.125 s into 0.5 s gives p = 0.25,
    // which OutQuad turns into 0.4375; from 10 to 20 that writes 14.375.
    const float p = t->duration > 0.0f ? std::min(t->elapsed / t->duration, 1.0f) : 1.0f;
    const float e = Apply(t->ease, p);
    try {
      if (t->position) {
        const Vector3 v = p >= 1.0f ? t->to3 : Vector3::LerpUnclamped(t->from3, t->to3, e);
        static_cast<Entity*>(owner)->transform().setPosition(v);
      } else {
        t->set(p >= 1.0f ? t->to : t->from + (t->to - t->from) * e);
      }
    } catch (...) {
      LogCallbackError("step", "tween '" + t->key.second + "'", std::current_exception());
      End(s, t);
      continue;
    }
    if (p < 1.0f) continue;
    // Ended before the callback runs, so the callback can start a new tween of the same property
    // and finds this one no longer listed.
    End(s, t);
    if (t->onComplete) {
      auto done = std::move(t->onComplete);
      try {
        done();
      } catch (...) {
        LogCallbackError("completion", "tween '" + t->key.second + "'", std::current_exception());
      }
    }
  }
  std::erase_if(s.list, [](const auto& t) { return t->dead; });
}

void Install(State& s) {
  if (s.installed) return;
  s.installed = true;
  Engine::AddFrameHook(FramePhase::AfterTimers, Pass);
}

bool Refuse(std::string_view property, float to, float duration, bool targetFinite) {
  if (targetFinite && std::isfinite(to) && std::isfinite(duration)) return false;
  log::Warning("tween of '" + std::string(property) + "' refused: target or duration is not finite", kTag);
  return true;
}

// Refusals come before the replacement: with an owner waiting for its destroy, the caller gets an
// invalid handle and the tween already running isn't touched here.
Handle Start(std::unique_ptr<Tween> t, Object& owner) {
  State& s = S();
  detail::RequireStarted();
  Install(s);
  if (owner.isDestroying()) return {};
  t->id = s.nextId++;
  t->owner = Ref<Object>(&owner);
  t->minFrame = detail::FrameLoop::WaitFrame();
  t->duration = std::max(t->duration, 0.0f);
  if (auto it = s.byKey.find(t->key); it != s.byKey.end()) End(s, it->second);
  s.byKey[t->key] = t.get();
  s.byId[t->id] = t.get();
  // Taken before the move below, which leaves t empty.
  const Handle h(t->id, detail::RunGeneration());
  s.list.push_back(std::move(t));
  return h;
}

// The tween of a handle of this run, or none.
Tween* Find(const Handle& h) {
  if (h.generation() != detail::RunGeneration()) return nullptr;
  State& s = S();
  auto it = s.byId.find(h.id());
  return it == s.byId.end() ? nullptr : it->second;
}
}  // namespace

float Apply(Ease ease, float t) {
  t = mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // Both halves meet at 0.5 and mirror each other: 0.25 gives 0.125 and 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::OutCubic:
      return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(kPi * t));
  }
  return t;
}

bool Handle::IsActive() const { return id_ != 0 && Find(*this); }

void Handle::Kill() const {
  if (Tween* t = Find(*this)) End(S(), t);
}

Handle MoveTo(Transform& target, const Vector3& to, float duration, Options options) {
  if (Refuse(kPosition, 0.0f, duration, to.IsFinite())) return {};
  Entity& e = target.entity();
  auto t = std::make_unique<Tween>();
  t->key = {e.instanceId(), std::string(kPosition)};
  t->position = true;
  t->from3 = target.position();
  t->to3 = to;
  t->duration = duration;
  t->ease = options.ease;
  t->onComplete = std::move(options.onComplete);
  return Start(std::move(t), e);
}

Handle FloatTo(Object& owner, std::string property, std::function<float()> get, std::function<void(float)> set,
               float to, float duration, Options options) {
  if (Refuse(property, to, duration, true)) return {};
  if (!get || !set) {
    log::Warning("tween of '" + property + "' refused: no getter or setter", kTag);
    return {};
  }
  auto t = std::make_unique<Tween>();
  try {
    // Read now, before Start ends a running tween of this property, so the new one carries on from
    // the current value.
    t->from = get();
  } catch (...) {
    LogCallbackError("start", "tween '" + property + "'", std::current_exception());
    return {};
  }
  t->key = {owner.instanceId(), std::move(property)};
  t->to = to;
  t->set = std::move(set);
  t->duration = duration;
  t->ease = options.ease;
  t->onComplete = std::move(options.onComplete);
  return Start(std::move(t), owner);
}

Handle FloatTo(Object& owner, std::string property, float* value, float to, float duration, Options options) {
  if (!value) {
    log::Warning("tween of '" + property + "' refused: no value", kTag);
    return {};
  }
  return FloatTo(
      owner, std::move(property), [value] { return *value; }, [value](float v) { *value = v; }, to, duration,
      std::move(options));
}

void Kill(const Object& owner, std::string_view property) {
  State& s = S();
  for (auto& t : s.list)
    if (!t->dead && t->key.first == owner.instanceId() && (property.empty() || t->key.second == property))
      End(s, t.get());
}

bool IsTweening(const Object& owner, std::string_view property) {
  const State& s = S();
  return s.byKey.count({owner.instanceId(), std::string(property)}) != 0;
}

// Counts the ids, not the list, which can still hold dead tweens until the next pass.
size_t ActiveCount() { return S().byId.size(); }

}  // namespace engine::tween
