#pragma once
// Gestures on an element, fed by the stage's touches and stepped by the frame loop.
#include <memory>

#include "platform/ui/events.h"

namespace ui {

class Object;

class Gesture : public std::enable_shared_from_this<Gesture> {
 public:
  virtual ~Gesture() = default;
  // Valid for the duration of a call; none once the host is gone.
  Object* host() const { return host_; }
  // Ends the gesture without notifications; the host disposes its gestures.
  virtual void Dispose();
  bool isDisposed() const { return disposed_; }

  // Called by the stage and the frame step.
  virtual void HandleTouchBegin() {}
  virtual void HandleTouchEnd() {}
  virtual void Advance(float dt) {}
  // Whether the touch that just ended was taken by this gesture (so it is no click).
  virtual bool ConsumedTouch() const { return false; }

 protected:
  explicit Gesture(Object& host) : host_(&host) {}

 private:
  friend class Object;
  Object* host_;
  bool disposed_ = false;
};

// A press held for `trigger` seconds: onBegin when the time is reached, onEnd on release.
// A touch that began a long press does not click its host.
class LongPressGesture : public Gesture {
 public:
  static constexpr float kDefaultTrigger = 1.5f;
  // The host keeps the gesture; it ends when the host is disposed.
  static std::shared_ptr<LongPressGesture> Attach(Object& host);

  float trigger = kDefaultTrigger;
  EventListener& onBegin() { return onBegin_; }
  EventListener& onEnd() { return onEnd_; }
  bool pressing() const { return down_; }
  bool began() const { return began_; }

  void Dispose() override;
  void HandleTouchBegin() override;
  void HandleTouchEnd() override;
  void Advance(float dt) override;
  bool ConsumedTouch() const override { return consumed_; }

  explicit LongPressGesture(Object& host) : Gesture(host) {}

 private:
  void Fire(EventListener& listener);
  bool down_ = false;
  bool began_ = false;
  bool consumed_ = false;
  float held_ = 0;
  EventListener onBegin_, onEnd_;
};

}  // namespace ui
