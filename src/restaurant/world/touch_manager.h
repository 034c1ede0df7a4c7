#pragma once
// A camera controller of its own for scenes built around a camera root "MainCamera" with
// the world camera "WorldCamera" under it (the restaurant's camera is CameraMGR): swipes
// pan the root toward TargetPos, which it approaches every physics step; pinches dolly
// and zoom the world camera; twists turn the root, which turns back to its rest rotation
// (EulerAngles) at up to 50°/s once the fingers let go. Every recogniser event is passed
// on through the component's own events.
//
//   TouchManager* touch = TouchManager::Instance();   // child "TouchManager" of ManagerRoot
//   touch->On_SimpleTap.Add([](const auto& g) { ... });
//   touch->MoveCameraToPosition({10, 0, 5}, [] { ... arrived ... });
//
// Both scene objects must exist before the first Instance; without them the controller
// does nothing. A callback of MoveCameraToPosition runs once, in the first physics step
// in which the root is within 0.1 of its target; one added by a running callback waits
// for the next such step. The end of a twist switches pinch recognition back on, as the
// end of a pinch does twist recognition. Main thread only.
#include <vector>

#include "framework/delegate.h"
#include "framework/singleton.h"
#include "platform/engine/camera.h"
#include "platform/engine/gesture.h"
#include "platform/engine/math.h"

namespace Tovu::Restaurant {

class TouchManager : public Singleton<TouchManager, ISeparateMode> {
  ENGINE_COMPONENT(TouchManager)

 public:
  using Gesture = engine::gestures::Gesture;
  using CameraOpreateHandler = Delegate<void(const Gesture&)>;
  using CameraHandler = Delegate<void()>;
  using CameraDragHandler = Delegate<bool(const Gesture&)>;

  static constexpr float kArriveDistance = 0.1f;
  static constexpr float kApproachRate = 10.0f;     // lerp factor per second of physics step
  static constexpr float kReturnDegreesPerSecond = 50.0f;

  // Root-to-camera distance when the component was created.
  float OriginDistance = 0;
  // Allowed root-to-camera distance while pinching.
  float MinDistance = 20;
  float MaxDistance = 110;
  // Ranges (x: min, y: max) of the target's x and z, and their values at start.
  engine::Vector2 BoundX;
  engine::Vector2 BoundZ;
  engine::Vector2 BoundaryX{-200, 200};
  engine::Vector2 BoundaryZ{-200, 200};
  float MoveSpeed = 15;  // pan factor of a swipe
  engine::Vector3 TargetPos;
  engine::Vector3 EulerAngles;  // the root's rest rotation

  // Raised with the recogniser's gesture, when bound.
  MulticastDelegate<void(const Gesture&)> On_SwipeStart;
  MulticastDelegate<void(const Gesture&)> On_Drag;
  MulticastDelegate<void(const Gesture&)> On_Swipe;
  MulticastDelegate<void(const Gesture&)> On_Pinch;
  MulticastDelegate<void(const Gesture&)> On_Twist;
  MulticastDelegate<void(const Gesture&)> On_SimpleTap;
  MulticastDelegate<void(const Gesture&)> On_TouchUp;
  MulticastDelegate<void(const Gesture&)> On_TouchDown;
  // Raised every physics step in which the root moves toward its target.
  MulticastDelegate<void()> On_SwipeCamera;
  // Callbacks to run once when the root arrives at its target.
  MulticastDelegate<void()> updateCamera;
  // When bound, a swipe pans only if the last bound check returns true.
  void AddCheckCameraCanDrag(CameraDragHandler check);
  void RemoveCheckCameraCanDrag(const CameraDragHandler& check);

  // "MainCamera", "WorldCamera" and its camera, found on first use; none when missing.
  engine::Transform* CameraRoot();
  engine::Entity* WorldCameraObj();
  engine::Camera* WorldCamera();
  // The world camera as cached by the first pinch in or out.
  engine::Camera* CurCamera() const { return curCamera_.getLive(); }

  float GetCameraDistance();
  // Root at the origin with no rotation, world camera at its start pose and settings,
  // bounds back to BoundaryX and BoundaryZ.
  void InitWorldCamera();
  // Target x and z clamped into the bounds (inclusive), its y kept; `callback` runs once
  // on arrival.
  void MoveCameraToPosition(const engine::Vector3& pos, CameraHandler callback = {});
  // Target x and z without clamping.
  void SetTargetPOS(const engine::Vector3& pos);
  // Switches the gesture recogniser on or off as a whole.
  static void SetTouchActive(bool b);

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

  void OnPinch(const Gesture& g);
  void OnPinchEnd(const Gesture& g);
  void OnPinchIn(const Gesture& g);
  void OnPinchOut(const Gesture& g);
  void OnTwist(const Gesture& g);
  void OnTwistEnd(const Gesture& g);
  void OnSwipeStart(const Gesture& g);
  void OnDrag(const Gesture& g);
  void OnSwipe(const Gesture& g);
  void OnSimpleTap(const Gesture& g);
  void OnTouchUp(const Gesture& g);
  void OnTouchDown(const Gesture& g);

 private:
  void LogPicked(const Gesture& g) const;

  engine::Ref<engine::Entity> cameraRoot_;
  engine::Ref<engine::Entity> worldCameraObj_;
  engine::Ref<engine::Camera> worldCamera_;
  engine::Ref<engine::Camera> curCamera_;
  std::vector<CameraDragHandler> dragChecks_;
  std::vector<engine::gestures::Token> tokens_;
};

}  // namespace Tovu::Restaurant
