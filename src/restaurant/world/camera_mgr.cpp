#include "restaurant/world/camera_mgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/ui/root.h"
#include "restaurant/core/ask_progress.h"
#include "restaurant/core/economy_tables.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/instances.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/scene_objects.h"
#include "restaurant/core/world_tables.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "camera";
constexpr float kParallelEpsilon = 1e-6f;
constexpr const char* kSizeProperty = "orthographicSize";

using engine::Vector2;
using engine::Vector3;

bool FirstGuideFinished() { return AskProgress().firstGuideFinished(); }

// The current scene's row, without a log line: the border is read on every glide frame.
const SceneConf* CurrentScene() {
  return SceneConfs::Instance().Find(RestarantDataMGR::Instance().GetCurrentData().conf->scene_type);
}

float SafeClamp(float v, float a, float b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

std::string SizeText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

CameraMGR* CameraMGR::Instance() { return Instances::Placed<CameraMGR>(); }

engine::Camera* CameraMGR::MainCamera() {
  if (engine::Camera* c = engine::Camera::Main()) return c;
  engine::Entity* e = engine::find::ByName("MainCamera");
  return e ? e->GetComponent<engine::Camera>() : nullptr;
}

void CameraMGR::OnCreate() { Instances::Place(this); }

void CameraMGR::OnFirstFrame() {
  using engine::gestures::GestureType;
  const engine::Ref<CameraMGR> self(this);
  auto bind = [&](GestureType type, void (CameraMGR::*handler)(const engine::gestures::Gesture&)) {
    return engine::gestures::Subscribe(type, [self, handler](const engine::gestures::Gesture& g) {
      if (CameraMGR* c = self.getLive()) (c->*handler)(g);
    });
  };
  dragToken_ = bind(GestureType::Drag, &CameraMGR::OnDrag);
  dragEndToken_ = bind(GestureType::DragEnd, &CameraMGR::OnDragEnd);
  pinchToken_ = bind(GestureType::Pinch, &CameraMGR::OnPinch);
}

void CameraMGR::OnDestroyed() {
  engine::gestures::Unsubscribe(dragToken_);
  engine::gestures::Unsubscribe(dragEndToken_);
  engine::gestures::Unsubscribe(pinchToken_);
  followReset_.Dispose();
  Instances::Unplace(this);
}

Vector3 CameraMGR::GroundToCamera(const Vector3& p) const {
  engine::Camera* cam = MainCamera();
  if (!cam) return p;
  if (!p.IsFinite()) return cam->transform().position();
  const Vector3 q = cam->transform().position();
  const Vector3 d = -cam->transform().forward();
  const Vector3 n = Vector3::Up();
  const float dn = Vector3::Dot(d, n);
  if (std::fabs(dn) < kParallelEpsilon) {
    if (!reportedFlatView_) {
      reportedFlatView_ = true;
      engine::log::Warning("GroundToCamera: the view line never meets the ground; the camera stays", kTag);
    }
    return q;
  }
  const Vector3 r = p + d * (Vector3::Dot(q - p, n) / dn);
  return r.IsFinite() ? r : q;
}

Vector3 CameraMGR::ClampBorder(const Vector3& pos) const {
  const SceneConf* s = CurrentScene();
  if (!s) return pos;
  Vector3 r = pos;
  r.x = SafeClamp(r.x, s->camera_border_min.x, s->camera_border_max.x);
  r.z = SafeClamp(r.z, s->camera_border_min.z, s->camera_border_max.z);
  return r;
}

Vector3 CameraMGR::ClampCameraBorder(const Vector3& pos) const {
  const SceneConf* s = CurrentScene();
  if (!s) return pos;
  const Vector3 a = GroundToCamera(s->camera_border_min);
  const Vector3 b = GroundToCamera(s->camera_border_max);
  Vector3 r = pos;
  r.x = SafeClamp(r.x, a.x, b.x);
  r.z = SafeClamp(r.z, a.z, b.z);
  return r;
}

void CameraMGR::MoveTo(const Vector3& pos, bool smooth, float smoothTime) {
  engine::Camera* cam = MainCamera();
  if (!cam || !pos.IsFinite()) return;
  const Vector3 target = GroundToCamera(ClampBorder(pos));
  engine::Transform& t = cam->transform();
  if (smooth) {
    const float d = smoothTime > 0 && std::isfinite(smoothTime) ? smoothTime : moveSmoothTime;
    engine::tween::MoveTo(t, target, d);
  } else {
    engine::tween::Kill(t.entity(), engine::tween::kPosition);
    t.setPosition(target);
  }
  moveDir = {0, 0};
}

void CameraMGR::SetOrthSize(float size, bool smooth, float v) {
  engine::Camera* cam = MainCamera();
  if (!cam || !std::isfinite(size)) return;
  const GlobalDataConf& g = GlobalDataConf::Instance();
  size = SafeClamp(size, g.camera_size_min, g.camera_size_max);
  if (smooth) {
    const float d = v > 0 && std::isfinite(v) ? v : sizeSmoothTime;
    engine::tween::FloatTo(*cam, kSizeProperty, &cam->orthographicSize, size, d);
  } else {
    engine::tween::Kill(*cam, kSizeProperty);
    cam->orthographicSize = size;
  }
}

void CameraMGR::InitCamera() {
  SetOrthSize(GlobalDataConf::Instance().camera_size_default, true, kGlideSeconds);
  if (const SceneConf* s = SceneConfs::Instance().GetCurSceneConf()) MoveTo(s->camera_pos_default, false, 0.5f);
}

void CameraMGR::UpdateCamera(const Vector2& delta) {
  engine::Camera* cam = MainCamera();
  if (!cam || !delta.IsFinite()) return;
  engine::Transform& t = cam->transform();
  Vector3 f = t.forward();
  f.y = 0;
  f = f.Normalized();
  Vector3 r = t.right();
  r.y = 0;
  r = r.Normalized();
  const float k = GlobalDataConf::Instance().camera_speed * engine::time::Delta();
  const Vector3 next = t.position() + (r * -delta.x + f * -delta.y) * k;
  if (next.IsFinite()) t.setPosition(ClampCameraBorder(next));
}

void CameraMGR::OnDrag(const engine::gestures::Gesture& g) {
  if (!FirstGuideFinished() || ui::stage::IsTouchOverUI() || !g.delta.IsFinite()) return;
  onDrage = true;
  moveDir = g.delta;
  UpdateCamera(g.delta);
}

void CameraMGR::OnDragEnd(const engine::gestures::Gesture&) {
  onDrage = false;
  dragSmoothRat = 1;
}

void CameraMGR::OnPinch(const engine::gestures::Gesture& g) {
  engine::Camera* cam = MainCamera();
  if (!cam || ui::stage::IsTouchOverUI() || !std::isfinite(g.deltaPinch)) return;
  const float size = cam->orthographicSize - g.deltaPinch * pinchSpeed * engine::time::Delta();
  if (!std::isfinite(size)) return;
  engine::log::Info("pinch " + SizeText(size), kTag);
  SetOrthSize(size, false, 0.5f);
}

void CameraMGR::OnLateFrame() {
  if (enableFallow) {
    if (engine::Entity* target = fallow.getLive()) MoveTo(target->transform().position(), true, fallowSmoothTime);
    return;
  }
  if (onDrage || dragSmoothRat <= 0) return;
  const float speed = GlobalDataConf::Instance().camera_speed;
  dragSmoothRat = std::clamp(dragSmoothRat - speed * engine::time::Delta(), 0.0f, 1.0f);
  UpdateCamera(moveDir * dragSmoothRat);
}

void CameraMGR::SetFallowSmoothTime(float v) {
  if (v == 0 || !std::isfinite(v)) return;
  fallowSmoothTime = v;
  // Only the latest call's reset stands: an earlier one would cut the new time short.
  followReset_.Dispose();
  const engine::Ref<CameraMGR> self(this);
  followReset_ = engine::timers::Once(1.5f * v, [self] {
    if (CameraMGR* c = self.getLive()) c->fallowSmoothTime = c->moveSmoothTime;
  });
}

void CameraMGR::MoveToTips() {
  const InSceneConf* c = InSceneConfs::Instance().GetConf(InSceneUIType::IS_TIPS);
  if (!c || c->pos_tips == Vector3::Zero()) return;
  GlideTo(c->pos_tips);
}

void CameraMGR::MoveToMachine(const std::string& id) {
  std::string toggle;
  if (!RestarantDataMGR::Instance().TryGetMachineToggle(id, toggle)) return;
  Vector3 pos;
  if (SceneObjects::TryGetTogglePos(toggle, pos)) GlideTo(pos);
}

void CameraMGR::MoveToDept(DeptType type) {
  std::string toggle;
  DeptsConfs::Instance().TryGetToggleName(type, toggle);
  Vector3 pos;
  if (SceneObjects::TryGetTogglePos(toggle, pos)) GlideTo(pos);
}

CameraTool& CameraTool::Instance() { return Instances::Get<CameraTool>(); }

void CameraTool::ExportLookAtPoint() {
  engine::Entity* cam = engine::find::ByName("MainCamera");
  if (!cam) {
    engine::log::Error("find failed: MainCamera", kTag);
    return;
  }
  const engine::Transform& t = cam->transform();
  const Vector3 p = MathUtil::GetLinePlaneCrossPoint(t.forward(), t.position(), Vector3::Up(), Vector3::Zero());
  engine::log::Info("ExportLookAtPoint: " + p.ToString(), kTag);
}

}  // namespace Tovu::Restaurant
