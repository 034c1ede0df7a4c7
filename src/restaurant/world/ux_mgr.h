#pragma once
// Tap input: a tap on a machine or a department in the scene glides the camera to it
// and opens its screen. The gesture recogniser picks the object under the finger; the
// names that count are the design tables' toggles (the current restaurant's machine
// toggles, the departments' toggle names). During the first guide only the object the
// current guide step names may be tapped.
//
// A tap over the UI, one not strictly inside the screen (a fraction of 0 or 1 on either
// axis, or not a number), or one that picked nothing is ignored. Taps are answered from
// 0.2 s after the component's first frame until it is destroyed.
#include "platform/engine/entity.h"
#include "platform/engine/gesture.h"
#include "platform/engine/timer.h"

namespace Tovu::Restaurant {

class UxMGR : public engine::Component {
  ENGINE_COMPONENT(UxMGR)

 public:
  static constexpr float kBindDelay = 0.2f;

  static UxMGR* Instance();

  // Binds OnTap to the recogniser's simple taps (once).
  void InitTouch();
  void OnTap(const engine::gestures::Gesture& g);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  engine::gestures::Token tapToken_ = 0;
  engine::TimerHandle bindTimer_;
};

}  // namespace Tovu::Restaurant
