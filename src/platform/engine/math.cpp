#include "platform/engine/math.h"

#include <algorithm>
#include <cstdio>

namespace engine {

bool Vector2::operator==(const Vector2& o) const {
  const float dx = x - o.x, dy = y - o.y;
  return dx * dx + dy * dy < kVectorEpsilon * kVectorEpsilon;
}

bool Vector3::operator==(const Vector3& o) const {
  return (*this - o).SqrMagnitude() < kVectorEpsilon * kVectorEpsilon;
}

namespace {
// Divided by its largest component first, so the squares neither overflow nor underflow.
// Kept out of Unit's plain path: every cast takes that one.
[[gnu::noinline, gnu::cold]] Vector3 ScaledUnit(const Vector3& v) {
  if (!v.IsFinite()) return Vector3::Zero();
  const float big = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
  if (!(big > 0.0f)) return Vector3::Zero();
  const Vector3 s = v / big;
  return s / s.Magnitude();
}
// From this length up the sum of squares is a normal float: the plain length serves.
constexpr float kPlainLength = 1e-18f;
}  // namespace

Vector3 Vector3::Normalized() const {
  const float m = Magnitude();
  if (!(m > 1e-5f) || !std::isfinite(m)) return Zero();
  return *this / m;
}

Vector3 Vector3::Unit() const {
  const float m = Magnitude();
  if (!(m > kPlainLength) || !std::isfinite(m)) return ScaledUnit(*this);
  return *this / m;
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& from, const Vector3& to, float maxDelta) {
  const Vector3 d = to - from;
  const float dist = d.Magnitude();
  if (dist <= maxDelta || dist == 0.0f) return to;
  return from + d / dist * maxDelta;
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

std::string Vector3::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
  return buf;
}

Quaternion Quaternion::AngleAxis(float deg, const Vector3& axis) {
  const Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  const float half = deg * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const Quaternion qx = AngleAxis(xDeg, Vector3::Right());
  const Quaternion qy = AngleAxis(yDeg, Vector3::Up());
  const Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
  return qy * qx * qz;
}

namespace {
Quaternion FromBasis(const Vector3& x, const Vector3& y, const Vector3& z) {
  // Columns of the rotation matrix are the basis vectors.
  const float m00 = x.x, m10 = x.y, m20 = x.z;
  const float m01 = y.x, m11 = y.y, m21 = y.z;
  const float m02 = z.x, m12 = z.y, m22 = z.z;
  Quaternion q;
  const float trace = m00 + m11 + m22;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q.w = 0.25f * s;
    q.x = (m21 - m12) / s;
    q.y = (m02 - m20) / s;
    q.z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q.w = (m21 - m12) / s;
    q.x = 0.25f * s;
    q.y = (m01 + m10) / s;
    q.z = (m02 + m20) / s;
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q.w = (m02 - m20) / s;
    q.x = (m01 + m10) / s;
    q.y = 0.25f * s;
    q.z = (m12 + m21) / s;
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q.w = (m10 - m01) / s;
    q.x = (m02 + m20) / s;
    q.y = (m12 + m21) / s;
    q.z = 0.25f * s;
  }
  return q.Normalized();
}
}  // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 z = forward.Normalized();
  if (z.SqrMagnitude() == 0.0f) return Identity();
  Vector3 x = Vector3::Cross(up, z);
  if (x.SqrMagnitude() < 1e-10f) {
    // Looking along the up axis: any right vector perpendicular to z serves.
    x = Vector3::Cross(std::fabs(z.x) < 0.9f ? Vector3::Right() : Vector3::Forward(), z);
    x = Vector3::Cross(z, x);
  }
  x = x.Normalized();
  const Vector3 y = Vector3::Cross(z, x);
  return FromBasis(x, y, z);
}

Quaternion Quaternion::Nlerp(const Quaternion& a, const Quaternion& b, float t) {
  t = mathf::Clamp01(t);
  Quaternion bb = b;
  if (Dot(a, b) < 0.0f) bb = {-b.x, -b.y, -b.z, -b.w};
  Quaternion r{a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t, a.w + (bb.w - a.w) * t};
  return r.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = mathf::Clamp01(t);
  float d = Dot(a, b);
  Quaternion bb = b;
  if (d < 0.0f) {
    d = -d;
    bb = {-b.x, -b.y, -b.z, -b.w};
  }
  if (d > 0.9995f) return Nlerp(a, bb, t);
  const float theta = std::acos(d);
  const float s = std::sin(theta);
  const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb}
      .Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

bool Quaternion::operator==(const Quaternion& o) const {
  return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f;
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (!(m > 1e-8f) || !std::isfinite(m)) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::EulerAngles() const {
  const Quaternion q = Normalized();
  const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  const float m02 = 2 * (q.x * q.z + q.w * q.y);
  const float m10 = 2 * (q.x * q.y + q.w * q.z);
  const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  const float m12 = 2 * (q.y * q.z - q.w * q.x);
  const float m20 = 2 * (q.x * q.z - q.w * q.y);
  const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float ex, ey, ez;
  const float sx = mathf::Clamp(-m12, -1.0f, 1.0f);
  ex = std::asin(sx);
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  auto wrap = [](float rad) {
    float d = rad * kRad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

std::string Quaternion::ToString() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
  return buf;
}

void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
  extents = (mx - mn) * 0.5f;
  center = mn + extents;
}

void Bounds::Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }

void Bounds::Encapsulate(const Bounds& b) {
  Encapsulate(b.min());
  Encapsulate(b.max());
}

bool Bounds::Contains(const Vector3& p) const {
  const Vector3 a = min(), b = max();
  return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
  return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

Vector3 Pose::InverseTransformPoint(const Vector3& p) const {
  const Vector3 local = Quaternion::Inverse(rotation) * (p - position);
  auto div = [](float a, float s) { return s == 0.0f ? 0.0f : a / s; };
  return {div(local.x, scale.x), div(local.y, scale.y), div(local.z, scale.z)};
}

namespace geom {
bool LinePlaneIntersection(const Vector3& point, const Vector3& dir, const Vector3& planeNormal,
                           const Vector3& planePoint, Vector3& out) {
  const float denom = Vector3::Dot(planeNormal, dir);
  if (std::fabs(denom) < 1e-8f) return false;
  const float t = Vector3::Dot(planeNormal, planePoint - point) / denom;
  out = point + dir * t;
  return out.IsFinite();
}
}  // namespace geom

}  // namespace engine
