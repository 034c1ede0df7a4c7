#include "platform/engine/camera.h"

#include <cmath>

#include "platform/engine/component_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "platform/engine/render.h"

namespace engine {

namespace {
uint64_t g_renderSerial = 0;

struct Lighting {
  float ambientIntensity = 1.0f;
};
PerRun<Lighting> g_lighting;
Lighting& L() { return *g_lighting; }

float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

// Screen pixels to [-1, 1] on both axes.
Vector2 ToNdc(float x, float y) {
  const float w = static_cast<float>(app::ScreenWidth()), h = static_cast<float>(app::ScreenHeight());
  return {w > 0 ? 2.0f * x / w - 1.0f : 0.0f, h > 0 ? 2.0f * y / h - 1.0f : 0.0f};
}
}  // namespace

Camera* Camera::Main() {
  for (Entity* e : find::AllByTag("MainCamera"))
    for (const auto& c : e->components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled() && !cam->isDestroying()) return cam;
  return nullptr;
}

float Camera::aspect() const {
  const int w = app::ScreenWidth(), h = app::ScreenHeight();
  return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Vector2 Camera::HalfExtent(float distance) const {
  const float half = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDeg2Rad) * distance;
  return {half * aspect(), half};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Pose pose = transform().worldPose();
  const Vector2 n = ToNdc(screen.x, screen.y);
  if (orthographic) {
    const Vector2 e = HalfExtent(1.0f);
    return {pose.position + pose.rotation * Vector3(n.x * e.x, n.y * e.y, nearClipPlane),
            pose.rotation * Vector3::Forward()};
  }
  const Vector2 e = HalfExtent(1.0f);
  const Vector3 local(n.x * e.x, n.y * e.y, 1.0f);
  return {pose.position + pose.rotation * (local * nearClipPlane), (pose.rotation * local).Normalized()};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Pose pose = transform().worldPose();
  const Vector3 l = Quaternion::Inverse(pose.rotation) * (world - pose.position);
  const Vector2 e = HalfExtent(1.0f);
  Vector2 n;
  if (orthographic) {
    n = {SafeDiv(l.x, e.x), SafeDiv(l.y, e.y)};
  } else {
    const float z = std::fabs(l.z) < 1e-6f ? std::copysign(1e-6f, l.z) : l.z;
    n = {SafeDiv(l.x, z * e.x), SafeDiv(l.y, z * e.y)};
  }
  return {(n.x + 1.0f) * 0.5f * static_cast<float>(app::ScreenWidth()),
          (n.y + 1.0f) * 0.5f * static_cast<float>(app::ScreenHeight()), l.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Pose pose = transform().worldPose();
  const Vector2 n = ToNdc(screen.x, screen.y);
  const Vector2 e = HalfExtent(1.0f);
  const float scale = orthographic ? 1.0f : screen.z;
  return pose.position + pose.rotation * Vector3(n.x * e.x * scale, n.y * e.y * scale, screen.z);
}

Vector3 Camera::CameraToWorldDirection(const Vector3& v) const {
  return transform().rotation() * Vector3(v.x, v.y, -v.z);
}

void Camera::Render() {
  Picture p;
  p.serial = ++g_renderSerial;
  p.background = backgroundColor;
  for (Renderer* r : find::AllOfType<Renderer>())
    if (r->enabled() && layers::InMask(r->entity().layer(), cullingMask))
      p.drawn.push_back(r->entity().name());
  ++renders_;
  if (targetTexture) targetTexture->SetPicture(p);
  last_ = std::move(p);
}

void Camera::Load(const Json& p) {
  orthographic = json::GetBool(p, "orthographic", orthographic);
  orthographicSize = json::GetFloat(p, "orthographicSize", orthographicSize);
  fieldOfView = json::GetFloat(p, "fieldOfView", fieldOfView);
  nearClipPlane = json::GetFloat(p, "nearClipPlane", nearClipPlane);
  farClipPlane = json::GetFloat(p, "farClipPlane", farClipPlane);
  depth = json::GetFloat(p, "depth", depth);
  cullingMask = detail::GetMask(p, "cullingMask", cullingMask);
  backgroundColor = detail::GetColor(p, "backgroundColor", backgroundColor);
  detail::LoadEnabled(*this, p);
}

void Light::Load(const Json& p) {
  const std::string t = json::GetString(p, "lightType", "");
  if (t == "Directional")
    type = LightType::Directional;
  else if (t == "Point")
    type = LightType::Point;
  else if (t == "Spot")
    type = LightType::Spot;
  else if (!t.empty())
    log::Warning("light '" + name() + "' has an unknown type '" + t + "'; kept", "engine");
  color = detail::GetColor(p, "color", color);
  intensity = json::GetFloat(p, "intensity", intensity);
  cullingMask = detail::GetMask(p, "cullingMask", cullingMask);
  detail::LoadEnabled(*this, p);
}

namespace lighting {
float AmbientIntensity() { return L().ambientIntensity; }
void SetAmbientIntensity(float intensity) { L().ambientIntensity = intensity; }
}  // namespace lighting

}  // namespace engine
