#pragma once
// The restaurant's scene manager. For now it prepares the camera stack, which the
// screen stack needs when it is created; the scene flow joins it here.
namespace Tovu::Restaurant {

class SceneMGR {
 public:
  // With both the UI's stage camera and the main camera present: keeps the stage camera
  // across scene loads, makes it an overlay and, when the main camera's stack is empty,
  // adds it there. A missing camera logs the error "InitCameraStack" and changes nothing.
  static void InitCameraStack();
};

namespace detail {
// The camera-stack preparation; false when a camera is missing.
bool PrepareCameraStack(bool keepStageCamera);
}  // namespace detail

}  // namespace Tovu::Restaurant
