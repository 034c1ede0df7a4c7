#include "platform/engine/render.h"

#include "platform/engine/component_data.h"

namespace engine {

namespace {
// The world box around a local box under the entity's pose.
Bounds WorldBounds(const Transform& t, const Bounds& local) {
  const Pose pose = t.worldPose();
  const Vector3 c = pose.TransformPoint(local.center);
  const Vector3 e = Vector3::Scale(pose.scale, local.extents);
  const Vector3 ax = pose.rotation * Vector3::Right(), ay = pose.rotation * Vector3::Up(),
                az = pose.rotation * Vector3::Forward();
  auto abs = [](const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); };
  Bounds b;
  b.center = c;
  b.extents = abs(ax) * std::fabs(e.x) + abs(ay) * std::fabs(e.y) + abs(az) * std::fabs(e.z);
  return b;
}
}  // namespace

Bounds MeshRenderer::bounds() const { return WorldBounds(transform(), localBounds); }

void MeshRenderer::Load(const Json& p) {
  localBounds =
      Bounds(json::GetVector3(p, "center", localBounds.center), json::GetVector3(p, "size", localBounds.size()));
  detail::LoadEnabled(*this, p);
}

void LineRenderer::setPositionCount(int count) { points_.resize(count > 0 ? static_cast<size_t>(count) : 0); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) points_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[static_cast<size_t>(index)] : Vector3::Zero();
}

Bounds LineRenderer::bounds() const {
  if (points_.empty()) return Bounds(transform().position(), Vector3::Zero());
  const Pose pose = transform().worldPose();
  auto world = [&](const Vector3& p) { return useWorldSpace ? p : pose.TransformPoint(p); };
  Bounds b(world(points_[0]), Vector3::Zero());
  for (const Vector3& p : points_) b.Encapsulate(world(p));
  return b;
}

void LineRenderer::Load(const Json& p) {
  if (const Json* list = json::Find(p, "positions"); list && list->is_array()) {
    points_.clear();
    for (const Json& v : *list) {
      Vector3 x;
      if (json::ToVector3(v, x)) points_.push_back(x);
    }
  }
  startWidth = json::GetFloat(p, "startWidth", startWidth);
  endWidth = json::GetFloat(p, "endWidth", endWidth);
  startColor = detail::GetColor(p, "startColor", startColor);
  endColor = detail::GetColor(p, "endColor", endColor);
  useWorldSpace = json::GetBool(p, "useWorldSpace", useWorldSpace);
  sortingLayerName = json::GetString(p, "sortingLayerName", sortingLayerName);
  sortingOrder = json::GetInt(p, "sortingOrder", sortingOrder);
  detail::LoadEnabled(*this, p);
}

void TextElement::Load(const Json& p) {
  text = json::GetString(p, "text", text);
  detail::LoadEnabled(*this, p);
}

void ParticleSystem::Play() {
  playing_ = true;
  ++plays_;
}

void ParticleSystem::Stop() { playing_ = false; }

}  // namespace engine
