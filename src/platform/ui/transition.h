#pragma once
// A named transition of a component: a timeline of property changes of the component
// and its children (visible, alpha, position, size, scale, controller page), stepped by
// the frame loop. Completion callbacks run from the frame loop, never inside Play, and
// never after the component was disposed. Playing a transition that plays already
// restarts it and drops the earlier callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace ui {

class Component;

struct TransitionItem {
  float time = 0;      // seconds from the start of a pass
  std::string target;  // child name; empty for the component itself
  std::optional<bool> visible;
  std::optional<float> alpha;
  std::optional<engine::Vector2> xy;
  std::optional<engine::Vector2> size;
  std::optional<engine::Vector2> scale;
  std::string controller;  // with `page`: a controller of the target component
  int page = -1;
};

class Transition : public std::enable_shared_from_this<Transition> {
 public:
  Transition(std::string name, float duration, std::vector<TransitionItem> items);

  const std::string& name() const { return name_; }
  float duration() const { return duration_; }  // of one pass
  bool playing() const { return playing_; }
  // The number of passes left; -1 while looping without end.
  int remainingTimes() const { return times_; }

  void Play() { Play(1, 0, nullptr); }
  void Play(std::function<void()> onComplete) { Play(1, 0, std::move(onComplete)); }
  // `times` passes (-1: without end) after `delay` seconds.
  void Play(int times, float delay, std::function<void()> onComplete);
  // Ends the play: with `setToComplete` the remaining items are applied, with
  // `processCallback` the completion callback runs (inside this call).
  void Stop(bool setToComplete = true, bool processCallback = false);

  // Valid for the duration of a call; none once the component is gone.
  Component* owner() const;

  // Advances the play by dt; the toolkit's frame step calls it.
  void Advance(float dt);

 private:
  friend class Component;
  void ApplyUpTo(float time);
  void Apply(const TransitionItem& item);
  void Finish(bool runCallback);

  std::string name_;
  float duration_;
  std::vector<TransitionItem> items_;  // by time
  std::weak_ptr<Component> owner_;
  bool playing_ = false;
  bool detached_ = false;  // the component was disposed
  int times_ = 0;
  float elapsed_ = 0;
  size_t nextItem_ = 0;
  uint64_t startSerial_ = 0;
  std::function<void()> onComplete_;
};

}  // namespace ui
