#pragma once
// The player's view: the engine's main (orthographic) camera moved over the ground.
// One-finger drags pan it and let it glide on after the finger lifts, pinches zoom it,
// other parts of the game ease it to a ground point, and the guide can make it follow a
// moving agent. Height and view direction are never changed: a ground point is turned
// into a camera position by meeting the view line with the plane at the camera's height,
// and every move is kept inside the current scene's camera border.
//
// Eased moves and zooms are engine tweens, one per property: a new move replaces the
// running one, so following a target (a new move every frame) never piles tweens up.
// Gesture input that is not finite is ignored; sizes and positions are clamped.
#include <string>

#include "platform/engine/entity.h"
#include "platform/engine/gesture.h"
#include "platform/engine/math.h"
#include "platform/engine/timer.h"
#include "restaurant/core/game_enums.h"

namespace engine {
class Camera;
}

namespace Tovu::Restaurant {

class CameraMGR : public engine::Component {
  ENGINE_COMPONENT(CameraMGR)

 public:
  // The component, or none.
  static CameraMGR* Instance();

  // Follow target (the transform of this entity); empty unless the guide sets it. A
  // destroyed target reads as absent.
  engine::Ref<engine::Entity> fallow;
  bool enableFallow = false;
  float pinchSpeed = 1.0f;
  float moveSmoothTime = 0.5f;  // seconds of an eased move by default
  float sizeSmoothTime = 0.5f;  // seconds of an eased zoom by default
  float dragSmoothRat = 1.0f;   // glide factor, 1 down to 0
  bool onDrage = false;         // a drag is being accepted
  engine::Vector2 moveDir;      // pixels of the last accepted drag step
  float fallowSmoothTime = 0.5f;

  // The entry view of a restaurant: default size (eased over 0.5 s), default ground
  // point (at once).
  void InitCamera();
  // Zoom, clamped to the size range; eased over v seconds (sizeSmoothTime when v <= 0).
  void SetOrthSize(float size, bool smooth, float v);
  // Look at a ground point (clamped to the border); eased over smoothTime seconds
  // (moveSmoothTime when <= 0) or at once. Ends any glide.
  void MoveTo(const engine::Vector3& pos, bool smooth, float smoothTime);
  // The glide to something the player is shown (a machine, a department, a tip).
  static constexpr float kGlideSeconds = 0.5f;
  void GlideTo(const engine::Vector3& pos) { MoveTo(pos, true, kGlideSeconds); }
  void MoveToTips();
  void MoveToMachine(const std::string& id);
  void MoveToDept(DeptType type);
  // Starts following `fallow` from the next late frame.
  void EnableFollow() { enableFallow = true; }
  // Follow steps last v seconds for 1.5 v seconds, then moveSmoothTime again; 0 does
  // nothing.
  void SetFallowSmoothTime(float v);

  void OnDrag(const engine::gestures::Gesture& g);
  void OnDragEnd(const engine::gestures::Gesture& g);
  void OnPinch(const engine::gestures::Gesture& g);

  // Ground point clamped to the border rectangle (x and z; y unchanged).
  engine::Vector3 ClampBorder(const engine::Vector3& pos) const;
  // Camera position clamped to the positions that look at the border's corners.
  engine::Vector3 ClampCameraBorder(const engine::Vector3& pos) const;
  // The camera position, at the camera's height and view direction, that looks at `pos`.
  // A view line parallel to the ground leaves the camera where it is (logged once).
  engine::Vector3 GroundToCamera(const engine::Vector3& pos) const;
  // Pans by a screen delta in pixels (scaled by camera_speed and the frame time).
  void UpdateCamera(const engine::Vector2& delta);

  // The main camera, or none.
  static engine::Camera* MainCamera();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  engine::gestures::Token dragToken_ = 0, dragEndToken_ = 0, pinchToken_ = 0;
  engine::TimerHandle followReset_;
  mutable bool reportedFlatView_ = false;
};

// Developer tool: prints the ground point the main camera looks at, for the tables.
class CameraTool {
 public:
  static CameraTool& Instance();
  // Logs "ExportLookAtPoint: " and the point; "find failed: MainCamera" without one.
  void ExportLookAtPoint();
};

}  // namespace Tovu::Restaurant
