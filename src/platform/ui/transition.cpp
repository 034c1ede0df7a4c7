/*
 * Plays a timeline of property changes against a clock that Advance moves once per frame step.
 * Play resets the clock and the item index and registers the transition in the shared toolkit
 * state. Advance then applies the items whose time has come and either starts another pass or ends
 * through Finish. The component is held weakly and checked before use, so a transition does not
 * keep it alive.
 */
#include "platform/ui/transition.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/component.h"
#include "platform/ui/state.h"

namespace ui {

Transition::Transition(std::string name, float duration, std::vector<TransitionItem> items)
    : name_(std::move(name)), duration_(std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f),
      items_(std::move(items)) {
  // The sort is stable: items with equal times keep their given order, so the later one wins.
  // ApplyUpTo relies on ascending times.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const TransitionItem& a, const TransitionItem& b) { return a.time < b.time; });
  // A pass lasts at least until its last item: duration 1 with an item at 1.5 gives 1.5.
  if (!items_.empty()) duration_ = std::max(duration_, items_.back().time);
}

Component* Transition::owner() const { return owner_.lock().get(); }

void Transition::Play(int times, float delay, std::function<void()> onComplete) {
  auto owner = owner_.lock();
  if (!owner || detached_ || owner->isDisposed()) return;
  // A restart drops the earlier callback.
  onComplete_ = nullptr;
  playing_ = true;
  // Any negative count means endless, and 0 is raised to one pass.
  times_ = times < 0 ? -1 : std::max(times, 1);
  // A delay is stored as negative time: 0.5 starts the clock at -0.5, and Advance applies nothing
  // until it reaches 0.
  elapsed_ = -(std::isfinite(delay) ? std::max(delay, 0.0f) : 0.0f);
  nextItem_ = 0;
  onComplete_ = std::move(onComplete);
  detail::State& s = detail::Get();
  startSerial_ = s.serial + 1;
  if (auto self = weak_from_this().lock()) detail::Track(s.transitions, self);
}

void Transition::Stop(bool setToComplete, bool processCallback) {
  if (!playing_) return;
  auto owner = owner_.lock();
  if (setToComplete && owner && !owner->isDisposed()) ApplyUpTo(duration_);
  Finish(processCallback && owner && !owner->isDisposed());
}

void Transition::Advance(float dt) {
  if (!playing_) return;
  const detail::State* s = detail::Peek();
  if (s && s->serial < startSerial_) return;  // started during this step: first seen next frame
  auto owner = owner_.lock();  // alive until the callback has returned
  if (!owner || owner->isDisposed()) {
    playing_ = false;
    onComplete_ = nullptr;
    return;
  }
  elapsed_ += dt;
  if (elapsed_ < 0) return;
  ApplyUpTo(elapsed_);
  // Applying an item can run handlers that stop this transition, so playing_ is read again.
  if (!playing_ || elapsed_ + 1e-6f < duration_) return;
  if (times_ > 0) --times_;
  if (times_ == 0) {
    Finish(true);
    return;
  }
  // The next pass; at most one pass per frame.
  elapsed_ = duration_ > 0 ? std::min(elapsed_ - duration_, duration_ * 0.999f) : 0.0f;
  // Overshoot carries over: with duration 1, a clock of 1.3 restarts at 0.3, and one of 5 is
  // capped at 0.999.
  nextItem_ = 0;
  ApplyUpTo(elapsed_);
}

void Transition::ApplyUpTo(float time) {
  while (playing_ && nextItem_ < items_.size() && items_[nextItem_].time <= time + 1e-6f) Apply(items_[nextItem_++]);
}

void Transition::Apply(const TransitionItem& item) {
  auto owner = owner_.lock();
  if (!owner || owner->isDisposed()) return;
  std::shared_ptr<Object> target = item.target.empty() ? std::static_pointer_cast<Object>(owner) : owner->GetChild(item.target);
  if (!target) return;
  if (item.visible) target->setVisible(*item.visible);
  if (item.alpha) target->setAlpha(*item.alpha);
  if (item.xy) target->SetXY(item.xy->x, item.xy->y);
  if (item.size) target->SetSize(item.size->x, item.size->y);
  if (item.scale) target->SetScale(item.scale->x, item.scale->y);
  if (!item.controller.empty())
    if (auto* c = dynamic_cast<Component*>(target.get()))
      if (auto ctrl = c->GetController(item.controller)) ctrl->setSelectedIndex(item.page);
}

void Transition::Finish(bool runCallback) {
  playing_ = false;
  // The callback is moved out before it runs, so it may call Play and store a new one without
  // losing it.
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (runCallback && cb) cb();
}

}  // namespace ui
