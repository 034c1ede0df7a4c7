#include "restaurant/core/scene_objects.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/root.h"

namespace Tovu::Restaurant {

namespace {
bool StackEmpty(const engine::Camera& cam) {
  return std::none_of(cam.cameraStack.begin(), cam.cameraStack.end(), [](const auto& c) { return static_cast<bool>(c); });
}
}  // namespace

bool SceneObjects::PrepareCameraStack(bool keepStageCamera) {
  engine::Camera* stage = ui::stage::StageCamera();
  engine::Camera* main = engine::Camera::Main();
  if (!stage || !main) return false;
  if (keepStageCamera) engine::scenes::KeepAcrossLoads(&stage->entity());
  stage->renderType = engine::Camera::RenderType::Overlay;
  if (StackEmpty(*main)) {
    std::erase_if(main->cameraStack, [](const auto& c) { return !c; });
    main->cameraStack.emplace_back(stage);
  }
  return true;
}

void SceneObjects::InitCameraStack() {
  if (!PrepareCameraStack(true)) engine::log::Error("InitCameraStack");
}

bool SceneObjects::TryGetTogglePos(const std::string& name, engine::Vector3& pos) {
  if (engine::Entity* e = name.empty() ? nullptr : engine::find::ByName(name)) {
    pos = e->transform().position();
    return true;
  }
  engine::log::Info("failed: TryGetTogglePos " + name, "SceneMGR");
  return false;
}

}  // namespace Tovu::Restaurant
