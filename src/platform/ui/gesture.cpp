/*
 * Turns a touch held on a host element into a begin and an end event. A touch begin arms the
 * gesture, Advance adds up the time, and the release fires the end only if the begin fired.
 * Dispose clears listeners and flags.
 */
#include "platform/ui/gesture.h"

#include "platform/ui/object.h"
#include "platform/ui/state.h"

namespace ui {

void Gesture::Dispose() {
  disposed_ = true;
  host_ = nullptr;
}

std::shared_ptr<LongPressGesture> LongPressGesture::Attach(Object& host) {
  auto g = std::make_shared<LongPressGesture>(host);
  host.AddGesture(g);
  if (!g->isDisposed()) detail::Get().gestures.push_back(g);
  return g;
}

void LongPressGesture::Dispose() {
  Gesture::Dispose();
  onBegin_.Clear();
  onEnd_.Clear();
  down_ = began_ = false;
}

void LongPressGesture::HandleTouchBegin() {
  Object* h = host();
  if (isDisposed() || !h || h->isDisposed() || !h->enabled()) return;
  down_ = true;
  began_ = false;
  consumed_ = false;
  held_ = 0;
}

void LongPressGesture::Advance(float dt) {
  if (isDisposed() || !down_ || began_) return;
  held_ += dt;
  // The tolerance absorbs rounding in the sum: 1.49995 held seconds reach 1.5.
  if (held_ + 1e-4f < trigger) return;
  began_ = true;
  consumed_ = true;
  Fire(onBegin_);
}

void LongPressGesture::HandleTouchEnd() {
  if (!down_) {
    consumed_ = false;
    return;
  }
  down_ = false;
  if (!began_) return;
  began_ = false;
  Fire(onEnd_);
}

void LongPressGesture::Fire(EventListener& listener) {
  Object* h = host();
  if (!h) return;
  // Held until the call returns, since a listener may drop the last other reference to either.
  auto keepHost = h->weak_from_this().lock();
  auto keepSelf = weak_from_this().lock();
  EventContext ctx;
  ctx.sender = ctx.initiator = h;
  listener.Call(ctx, false);
}

}  // namespace ui
