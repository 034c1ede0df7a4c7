#include "restaurant/world/ui_look_at_camera.h"

#include "platform/engine/camera.h"
#include "restaurant/world/camera_mgr.h"

namespace Tovu::Restaurant {

void UILookAtCamera::OnFrame() {
  engine::Camera* cam = CameraMGR::MainCamera();
  if (!cam) return;
  transform().LookAt(transform().position() + cam->transform().forward(), engine::Vector3::Up());
}

}  // namespace Tovu::Restaurant
