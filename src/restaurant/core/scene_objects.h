#pragma once
// What the screen stack, the camera and the screens need of the open scenes before the
// scene flow (flow/SceneMGR) exists: stacking the UI camera on the main camera and the
// position of a named scene object. SceneMGR offers both under its own name.
#include <string>

#include "platform/engine/math.h"

namespace Tovu::Restaurant {

class SceneObjects {
 public:
  // With both the UI's stage camera and the main camera present: keeps the stage camera
  // across scene loads, makes it an overlay and, when the main camera's stack is empty,
  // adds it there. A missing camera logs the error "InitCameraStack" and changes nothing.
  static void InitCameraStack();
  // The same without the error line; `keepStageCamera` false leaves the stage camera in
  // its scene. False when a camera is missing.
  static bool PrepareCameraStack(bool keepStageCamera);
  // An active object called `name` in the open scenes: `pos` = its world position and
  // true. Otherwise the information line "failed: TryGetTogglePos " + name and false.
  static bool TryGetTogglePos(const std::string& name, engine::Vector3& pos);
};

}  // namespace Tovu::Restaurant
