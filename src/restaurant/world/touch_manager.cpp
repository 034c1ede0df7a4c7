#include "restaurant/world/touch_manager.h"

#include <algorithm>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/root.h"

namespace Tovu::Restaurant {

namespace {
using engine::Quaternion;
using engine::Vector3;
using engine::gestures::GestureType;

constexpr const char* kTag = "TouchManager";
constexpr const char* kRootName = "MainCamera";
constexpr const char* kWorldCameraName = "WorldCamera";

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Quaternion::Angle(from, to);
  if (angle <= maxDegrees || angle <= 0.0f) return to;
  return Quaternion::Slerp(from, to, maxDegrees / angle);
}

float ScreenAspect() {
  const int h = engine::app::ScreenHeight();
  return h > 0 ? static_cast<float>(engine::app::ScreenWidth()) / static_cast<float>(h) : 1.0f;
}
}  // namespace

engine::Transform* TouchManager::CameraRoot() {
  if (!cameraRoot_.getLive()) cameraRoot_ = engine::find::ByName(kRootName);
  engine::Entity* root = cameraRoot_.getLive();
  return root ? &root->transform() : nullptr;
}

engine::Entity* TouchManager::WorldCameraObj() {
  if (!worldCameraObj_.getLive()) worldCameraObj_ = engine::find::ByName(kWorldCameraName);
  return worldCameraObj_.getLive();
}

engine::Camera* TouchManager::WorldCamera() {
  if (!worldCamera_.getLive())
    if (engine::Entity* obj = WorldCameraObj()) worldCamera_ = obj->GetComponent<engine::Camera>();
  return worldCamera_.getLive();
}

float TouchManager::GetCameraDistance() {
  engine::Transform* root = CameraRoot();
  engine::Entity* cam = WorldCameraObj();
  return root && cam ? Vector3::Distance(root->position(), cam->transform().position()) : 0.0f;
}

void TouchManager::OnCreate() {
  Singleton::OnCreate();
  if (!CameraRoot() || !WorldCamera())
    engine::log::Warning("the scene has no \"MainCamera\" root with a \"WorldCamera\" camera under it", kTag);
  OriginDistance = GetCameraDistance();
  if (engine::Transform* root = CameraRoot()) {
    TargetPos = root->position();
    EulerAngles = root->eulerAngles();
  }

  const engine::Ref<TouchManager> self(this);
  auto bind = [&](GestureType type, void (TouchManager::*handler)(const Gesture&)) {
    tokens_.push_back(engine::gestures::Subscribe(type, [self, handler](const Gesture& g) {
      if (TouchManager* m = self.getLive()) (m->*handler)(g);
    }));
  };
  bind(GestureType::Pinch, &TouchManager::OnPinch);
  bind(GestureType::PinchEnd, &TouchManager::OnPinchEnd);
  bind(GestureType::PinchIn, &TouchManager::OnPinchIn);
  bind(GestureType::PinchOut, &TouchManager::OnPinchOut);
  bind(GestureType::Twist, &TouchManager::OnTwist);
  bind(GestureType::TwistEnd, &TouchManager::OnTwistEnd);
  bind(GestureType::DragStart, &TouchManager::OnSwipeStart);
  bind(GestureType::SwipeStart, &TouchManager::OnSwipeStart);
  bind(GestureType::Drag, &TouchManager::OnDrag);
  bind(GestureType::Swipe, &TouchManager::OnSwipe);
  bind(GestureType::SimpleTap, &TouchManager::OnSimpleTap);
  bind(GestureType::TouchUp, &TouchManager::OnTouchUp);
  bind(GestureType::TouchDown, &TouchManager::OnTouchDown);
  InitWorldCamera();
}

void TouchManager::OnDestroyed() {
  for (engine::gestures::Token t : tokens_) engine::gestures::Unsubscribe(t);
  tokens_.clear();
}

void TouchManager::InitWorldCamera() {
  TargetPos = Vector3::Zero();
  EulerAngles = Vector3::Zero();
  if (engine::Transform* root = CameraRoot()) {
    root->setPosition(TargetPos);
    root->setEulerAngles(EulerAngles);
  }
  if (engine::Camera* cam = WorldCamera()) {
    cam->fieldOfView = 60;
    cam->farClipPlane = 500;
  }
  if (engine::Entity* obj = WorldCameraObj()) {
    obj->transform().setLocalPosition({0, 90, 110});
    obj->transform().setLocalEulerAngles({55, -145, 0});
  }
  BoundX = {BoundaryX.x, BoundaryX.y};
  BoundZ = {BoundaryZ.x, BoundaryZ.y};
}

void TouchManager::MoveCameraToPosition(const Vector3& pos, CameraHandler callback) {
  TargetPos.x = engine::mathf::Clamp(pos.x, BoundX.x, BoundX.y);
  TargetPos.z = engine::mathf::Clamp(pos.z, BoundZ.x, BoundZ.y);
  updateCamera.Add(std::move(callback));
}

void TouchManager::SetTargetPOS(const Vector3& pos) {
  TargetPos.x = pos.x;
  TargetPos.z = pos.z;
}

void TouchManager::SetTouchActive(bool b) { engine::gestures::SetEnabled(b); }

void TouchManager::AddCheckCameraCanDrag(CameraDragHandler check) {
  if (check) dragChecks_.push_back(std::move(check));
}

void TouchManager::RemoveCheckCameraCanDrag(const CameraDragHandler& check) {
  const auto it = std::find(dragChecks_.rbegin(), dragChecks_.rend(), check);
  if (it != dragChecks_.rend()) dragChecks_.erase(std::next(it).base());
}

void TouchManager::OnPhysicsStep() {
  engine::Transform* root = CameraRoot();
  if (!root) return;
  const float step = engine::time::FixedDelta();
  if (Vector3::Distance(root->position(), TargetPos) > kArriveDistance) {
    root->setPosition(Vector3::Lerp(root->position(), TargetPos, kApproachRate * step));
    On_SwipeCamera.Invoke();
  } else if (!updateCamera.Empty()) {
    // Taken out first, so a callback may add the next one.
    MulticastDelegate<void()> arrived = std::move(updateCamera);
    updateCamera.Clear();
    arrived.Invoke();
  }
  if (Vector3::Distance(root->eulerAngles(), EulerAngles) > kArriveDistance)
    root->setRotation(RotateTowards(root->rotation(), Quaternion::Euler(EulerAngles), kReturnDegreesPerSecond * step));
}

void TouchManager::OnPinch(const Gesture& g) {
  engine::gestures::SetTwistEnabled(false);
  engine::Transform* root = CameraRoot();
  engine::Camera* cam = WorldCamera();
  if (!root || !cam) return;
  engine::Transform& t = cam->transform();
  const Vector3 p = t.position() + t.forward() * (g.deltaPinch * engine::time::Delta() * 10.0f / ScreenAspect());
  const float d = Vector3::Distance(root->position(), p);
  if (d < MinDistance || d > MaxDistance) return;
  cam->orthographicSize = d;
  t.setPosition(p);
  On_Pinch.Invoke(g);
}

void TouchManager::OnPinchEnd(const Gesture&) { engine::gestures::SetTwistEnabled(true); }

void TouchManager::OnPinchIn(const Gesture&) {
  engine::gestures::SetTwistEnabled(false);
  if (!curCamera_.getLive()) curCamera_ = WorldCamera();
  engine::Camera* cam = curCamera_.getLive();
  if (!cam || cam->orthographicSize >= 30) return;
  cam->orthographicSize += 1;
  const float x = (cam->orthographicSize / 10.0f - 1.0f) * 5.0f;
  BoundX = {-20 - x, 20 + x};
  BoundZ = {-15 - x, 15 + x};
}

void TouchManager::OnPinchOut(const Gesture&) {
  engine::gestures::SetTwistEnabled(false);
  if (!curCamera_.getLive()) curCamera_ = WorldCamera();
  engine::Camera* cam = curCamera_.getLive();
  if (!cam || cam->orthographicSize <= 10) return;
  cam->orthographicSize -= 1;
}

void TouchManager::OnTwist(const Gesture& g) {
  engine::gestures::SetPinchEnabled(false);
  if (engine::Transform* root = CameraRoot())
    root->setRotation(Quaternion::AngleAxis(g.twistAngle, Vector3::Up()) * root->rotation());
  On_Twist.Invoke(g);
}

// Otherwise nothing would switch pinching back on after a twist.
void TouchManager::OnTwistEnd(const Gesture&) { engine::gestures::SetPinchEnabled(true); }

void TouchManager::OnSwipe(const Gesture& g) {
  if (ui::stage::IsTouchOverUI()) return;
  if (!dragChecks_.empty()) {
    bool canDrag = true;
    for (const CameraDragHandler& check : std::vector<CameraDragHandler>(dragChecks_)) canDrag = check(g);
    if (!canDrag) {
      On_Swipe.Invoke(g);
      return;
    }
  }
  engine::Transform* root = CameraRoot();
  engine::Entity* camObj = WorldCameraObj();
  engine::Camera* view = engine::Camera::Main();
  if (!view) view = WorldCamera();
  const float w = static_cast<float>(engine::app::ScreenWidth());
  const float h = static_cast<float>(engine::app::ScreenHeight());
  if (!root || !camObj || !view || w <= 0 || h <= 0) return;

  const float d = Vector3::Distance(camObj->transform().position(), root->position());
  // Right and camera-space +z (against the view) on the ground, not normalised.
  Vector3 r = view->CameraToWorldDirection(Vector3::Right());
  Vector3 b = view->CameraToWorldDirection(Vector3::Forward());
  r.y = 0;
  b.y = 0;
  const Vector3 candidate =
      root->position() - r * (g.delta.x / w) * d * MoveSpeed + b * (g.delta.y / h) * d * MoveSpeed;
  if (BoundX.x < candidate.x && candidate.x < BoundX.y && BoundZ.x < candidate.z && candidate.z < BoundZ.y)
    TargetPos = candidate;
}

void TouchManager::LogPicked(const Gesture& g) const {
  if (const engine::Entity* picked = g.picked.getLive()) engine::log::Info(picked->name(), kTag);
}

void TouchManager::OnSwipeStart(const Gesture& g) { On_SwipeStart.Invoke(g); }

void TouchManager::OnDrag(const Gesture& g) {
  On_Drag.Invoke(g);
  LogPicked(g);
}

void TouchManager::OnSimpleTap(const Gesture& g) {
  if (ui::stage::IsTouchOverUI()) return;
  On_SimpleTap.Invoke(g);
  LogPicked(g);
}

void TouchManager::OnTouchUp(const Gesture& g) { On_TouchUp.Invoke(g); }
void TouchManager::OnTouchDown(const Gesture& g) { On_TouchDown.Invoke(g); }

}  // namespace Tovu::Restaurant
