#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/per_run.h"

namespace engine {

using physics::kSkin;
using physics::QueryFilter;
using physics::RaycastHit;

// ---------------------------------------------------------------- boxes

namespace {
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector3 Clamp(const Vector3& v, const Vector3& h) {
  return {mathf::Clamp(v.x, -h.x, h.x), mathf::Clamp(v.y, -h.y, h.y), mathf::Clamp(v.z, -h.z, h.z)};
}
}  // namespace

Bounds OrientedBox::AxisAlignedBounds() const {
  // Rows of |R| times the half extents, R the rotation matrix of the box.
  const Quaternion& q = rotation;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  const Vector3 h = halfExtents;
  Bounds b;
  b.center = center;
  b.extents = {std::fabs(1 - 2 * (yy + zz)) * h.x + std::fabs(2 * (xy - wz)) * h.y + std::fabs(2 * (xz + wy)) * h.z,
               std::fabs(2 * (xy + wz)) * h.x + std::fabs(1 - 2 * (xx + zz)) * h.y + std::fabs(2 * (yz - wx)) * h.z,
               std::fabs(2 * (xz - wy)) * h.x + std::fabs(2 * (yz + wx)) * h.y + std::fabs(1 - 2 * (xx + yy)) * h.z};
  return b;
}

bool OrientedBox::Contains(const Vector3& p) const {
  const Vector3 l = Quaternion::Inverse(rotation) * (p - center);
  return std::fabs(l.x) <= halfExtents.x && std::fabs(l.y) <= halfExtents.y && std::fabs(l.z) <= halfExtents.z;
}

Vector3 OrientedBox::ClosestPoint(const Vector3& p) const {
  const Vector3 l = Quaternion::Inverse(rotation) * (p - center);
  return center + rotation * Clamp(l, halfExtents);
}

// ---------------------------------------------------------------- the collider table

struct PhysicsWorldAccess {
  static uint32_t& Slot(BoxCollider& c) { return c.slot_; }
};

namespace {

constexpr size_t kBruteForceBelow = 48;  // fewer colliders than this: no grid
constexpr int64_t kMaxCellsPerBox = 27;  // larger boxes are tested on every query
constexpr uint32_t kNoSerial = std::numeric_limits<uint32_t>::max();
constexpr float kParallel = 1e-12f;

struct CellRange {
  int64_t x0, y0, z0, x1, y1, z1;
};

struct World {
  std::vector<BoxCollider*> slots;  // null where a collider was freed
  size_t live = 0;
  bool installed = false;
  bool inStep = false;
  uint32_t stepSerial = 0;
  uint32_t builtSerial = kNoSerial;

  // Uniform grid hashed into buckets; bucket b holds items[start[b] .. start[b + 1]).
  float cell = 1.0f;
  float invCell = 1.0f;
  uint64_t bucketMask = 0;
  std::vector<uint32_t> start;
  std::vector<uint32_t> items;
  std::vector<uint32_t> large;      // too big for the grid, or not placeable
  std::vector<uint32_t> unindexed;  // added or reshaped since the grid was built
  size_t indexed = 0;
  Bounds gridBounds;

  std::vector<OrientedBox> boxes;  // world boxes at the build, by slot
  std::vector<uint8_t> inGrid;     // in the cells (not large, finite)
  // Scratch of the build, kept to spare the allocations.
  struct Entry {
    uint64_t hash;
    uint32_t slot;
  };
  std::vector<Bounds> aabbs;
  std::vector<float> sizes;
  std::vector<Entry> entries;
  std::vector<uint32_t> fill;
  std::vector<uint32_t> seen;
  uint32_t stamp = 0;

  World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  // Colliders that outlive the run forget their slots.
  ~World() {
    for (BoxCollider* c : slots)
      if (c) PhysicsWorldAccess::Slot(*c) = std::numeric_limits<uint32_t>::max();
  }
};

PerRun<World> g_world;
World& W() { return *g_world; }

bool GridValid(const World& w) { return w.builtSerial != kNoSerial; }

void Invalidate(World& w) {
  w.builtSerial = kNoSerial;
  w.unindexed.clear();
}

void Compact(World& w) {
  size_t out = 0;
  for (BoxCollider* c : w.slots)
    if (c) {
      PhysicsWorldAccess::Slot(*c) = static_cast<uint32_t>(out);
      w.slots[out++] = c;
    }
  w.slots.resize(out);
  Invalidate(w);
}

void Install(World& w) {
  if (w.installed || !Engine::IsStarted()) return;
  w.installed = true;
  Engine::AddFrameHook(FramePhase::BeforePhysicsStep, [](float) {
    World& x = W();
    ++x.stepSerial;
    if (x.stepSerial == kNoSerial) x.stepSerial = 0;
    x.inStep = true;
  });
  Engine::AddFrameHook(FramePhase::AfterPhysics, [](float) { W().inStep = false; });
}

void Register(BoxCollider* c) {
  World& w = W();
  Install(w);
  const size_t dead = w.slots.size() - w.live;
  if (dead > 64 && dead > w.live) Compact(w);
  PhysicsWorldAccess::Slot(*c) = static_cast<uint32_t>(w.slots.size());
  w.slots.push_back(c);
  ++w.live;
  if (GridValid(w)) w.unindexed.push_back(PhysicsWorldAccess::Slot(*c));
}

void Unregister(BoxCollider* c) {
  World* w = g_world.Peek();
  if (!w) return;
  const uint32_t s = PhysicsWorldAccess::Slot(*c);
  if (s < w->slots.size() && w->slots[s] == c) {
    w->slots[s] = nullptr;
    --w->live;
  }
}

void Reshaped(BoxCollider* c) {
  World& w = W();
  const uint32_t s = PhysicsWorldAccess::Slot(*c);
  if (GridValid(w) && s < w.slots.size() && w.slots[s] == c) w.unindexed.push_back(s);
}

}  // namespace

BoxCollider::BoxCollider() { Register(this); }
BoxCollider::~BoxCollider() { Unregister(this); }

void BoxCollider::setCenter(const Vector3& c) {
  center_ = c;
  Reshaped(this);
}

void BoxCollider::setSize(const Vector3& s) {
  size_ = s;
  Reshaped(this);
}

OrientedBox BoxCollider::worldBox() const {
  const Pose pose = transform().worldPose();
  return OrientedBox{pose.TransformPoint(center_), pose.rotation, Abs(Vector3::Scale(pose.scale, size_)) * 0.5f};
}

void BoxCollider::Load(const Json& props) {
  setCenter(json::GetVector3(props, "center", center_));
  setSize(json::GetVector3(props, "size", size_));
  setEnabled(json::GetBool(props, "enabled", enabled()));
}

// ---------------------------------------------------------------- narrow phase

namespace {

// Closed slab test of the ray o + t d against the box [-e, e].
bool Slab(const Vector3& o, const Vector3& d, const Vector3& e, float& tEnter, float& tExit) {
  float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) {
      if (o[i] < -e[i] || o[i] > e[i]) return false;
      continue;
    }
    float a = (-e[i] - o[i]) / d[i], b = (e[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  if (t1 < 0) return false;
  tEnter = t0;
  tExit = t1;
  return true;
}

// First t >= 0 at which the sphere (radius r) centred on o + t d touches the box
// [-h, h]; d is a unit vector and o lies farther than r from the box. None beyond `limit`. The swept shape
// is the box grown by r with rounded edges and corners: the union of the box grown
// along one axis at a time, a cylinder along each edge and a sphere on each corner.
std::optional<float> SweepLocal(const Vector3& o, const Vector3& d, const Vector3& h, float r, float limit) {
  float tIn, tOut;
  if (!Slab(o, d, h + Vector3(r, r, r), tIn, tOut)) return std::nullopt;
  tIn = std::max(tIn, 0.0f);
  if (tIn > limit) return std::nullopt;
  if (r == 0.0f) return tIn;
  // Entering through a flat face of the grown box: that is the first contact.
  const Vector3 p = o + d * tIn;
  int outside = 0;
  for (int i = 0; i < 3; ++i) outside += std::fabs(p[i]) > h[i];
  if (outside <= 1) return tIn;

  float best = std::numeric_limits<float>::infinity();
  for (int a = 0; a < 3; ++a) {
    Vector3 e = h;
    e[a] += r;
    float t0, t1;
    if (Slab(o, d, e, t0, t1)) best = std::min(best, std::max(t0, 0.0f));
  }
  // Edge cylinders: along axis a, at (±h_b, ±h_c). Entering one through its end caps
  // means entering a corner sphere first, so only the side counts.
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3, c = (a + 2) % 3;
    const float A = d[b] * d[b] + d[c] * d[c];
    if (A < kParallel) continue;
    for (float sb : {-h[b], h[b]})
      for (float sc : {-h[c], h[c]}) {
        const float mb = o[b] - sb, mc = o[c] - sc;
        const float B = mb * d[b] + mc * d[c];
        const float C = mb * mb + mc * mc - r * r;
        if (C <= 0.0f) continue;
        const float disc = B * B - A * C;
        if (disc < 0.0f) continue;
        const float t = (-B - std::sqrt(disc)) / A;
        if (t < 0.0f) continue;
        const float pa = o[a] + t * d[a];
        if (pa >= -h[a] && pa <= h[a]) best = std::min(best, t);
      }
  }
  for (float sx : {-h.x, h.x})
    for (float sy : {-h.y, h.y})
      for (float sz : {-h.z, h.z}) {
        const Vector3 m = o - Vector3(sx, sy, sz);
        const float B = Vector3::Dot(m, d);
        const float C = m.SqrMagnitude() - r * r;
        const float disc = B * B - C;
        if (disc < 0.0f) continue;
        const float t = -B - std::sqrt(disc);
        if (t >= 0.0f) best = std::min(best, t);
      }
  if (!std::isfinite(best)) return std::nullopt;
  return best;
}

struct Cast {
  Vector3 origin;
  Vector3 dir;  // unit
  float radius;
  QueryFilter filter;
  float best;  // nearest hit so far, or the reach
  BoxCollider* hit = nullptr;
  OrientedBox hitBox;
};

bool Visible(const BoxCollider* c, const QueryFilter& f) {
  if (c == f.ignore || !c->enabled() || c->isDestroying()) return false;
  const Entity& e = c->entity();
  return !e.isDestroying() && e.activeInHierarchy() && layers::InMask(e.layer(), f.layerMask);
}

// `cached`: the box as the grid saw it; none: the collider's box now.
void Test(BoxCollider* c, const OrientedBox* cached, Cast& q) {
  if (!c || !Visible(c, q.filter)) return;
  const OrientedBox box = cached ? *cached : c->worldBox();
  const Vector3 h = box.halfExtents + Vector3(kSkin, kSkin, kSkin);
  if (!box.center.IsFinite() || !box.rotation.IsFinite() || !h.IsFinite()) return;
  // Quick reject: the cast passes farther from the centre than the box's bounding sphere.
  const Vector3 toCentre = box.center - q.origin;
  const float along = mathf::Clamp(Vector3::Dot(toCentre, q.dir), 0.0f, q.best);
  const float reach = h.Magnitude() + q.radius;
  if ((toCentre - q.dir * along).SqrMagnitude() > reach * reach) return;
  const Quaternion inv = Quaternion::Inverse(box.rotation);
  const Vector3 o = inv * (q.origin - box.center);
  // Already overlapping where the cast starts: not reported.
  if ((o - Clamp(o, h)).SqrMagnitude() <= q.radius * q.radius) return;
  const Vector3 d = inv * q.dir;
  if (auto t = SweepLocal(o, d, h, q.radius, q.best); t && *t <= q.best && (!q.hit || *t < q.best)) {
    q.best = *t;
    q.hit = c;
    q.hitBox = box;
  }
}

// ---------------------------------------------------------------- broad phase

uint64_t CellHash(int64_t x, int64_t y, int64_t z) {
  uint64_t k = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
  k ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (k << 6) + (k >> 2);
  k ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (k << 6) + (k >> 2);
  k ^= k >> 31;
  return k;
}

// Cell coordinates of an interval; false when it lies too far out to index.
bool CellSpan(float lo, float hi, float invCell, int64_t& a, int64_t& b) {
  const float fa = std::floor(lo * invCell), fb = std::floor(hi * invCell);
  constexpr float kLimit = 1e9f;
  if (!(fa >= -kLimit && fb <= kLimit)) return false;
  a = static_cast<int64_t>(fa);
  b = static_cast<int64_t>(fb);
  return true;
}

bool Cells(const Bounds& b, float invCell, CellRange& r) {
  const Vector3 mn = b.min(), mx = b.max();
  return CellSpan(mn.x, mx.x, invCell, r.x0, r.x1) && CellSpan(mn.y, mx.y, invCell, r.y0, r.y1) &&
         CellSpan(mn.z, mx.z, invCell, r.z0, r.z1);
}

int64_t CellCount(const CellRange& r) { return (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) * (r.z1 - r.z0 + 1); }

void Build(World& w) {
  Compact(w);
  const size_t n = w.slots.size();
  w.boxes.resize(n);
  w.aabbs.resize(n);
  w.inGrid.assign(n, 0);
  w.sizes.clear();
  for (size_t i = 0; i < n; ++i) {
    const OrientedBox& box = w.boxes[i] = w.slots[i]->worldBox();
    Bounds& b = w.aabbs[i] = box.AxisAlignedBounds();
    b.extents += Vector3(kSkin, kSkin, kSkin);
    if (b.center.IsFinite() && b.extents.IsFinite()) {
      w.inGrid[i] = 1;
      w.sizes.push_back(2.0f * std::max({b.extents.x, b.extents.y, b.extents.z}));
    }
  }
  // Cells of about twice the typical box, so most boxes sit in one to eight cells.
  float cell = 1.0f;
  if (!w.sizes.empty()) {
    const auto mid = w.sizes.begin() + static_cast<std::ptrdiff_t>(w.sizes.size() / 2);
    std::nth_element(w.sizes.begin(), mid, w.sizes.end());
    cell = mathf::Clamp(2.0f * *mid, 0.5f, 1e4f);
  }
  w.cell = cell;
  w.invCell = 1.0f / cell;

  // Every (cell, box) pair with the cell's full hash, then a counting sort by bucket.
  w.large.clear();
  w.entries.clear();
  w.indexed = 0;
  Vector3 lo, hi;
  for (size_t i = 0; i < n; ++i) {
    if (!w.inGrid[i]) continue;
    const Bounds& b = w.aabbs[i];
    CellRange r;
    if (!Cells(b, w.invCell, r) || CellCount(r) > kMaxCellsPerBox) {
      w.inGrid[i] = 0;
      w.large.push_back(static_cast<uint32_t>(i));
      continue;
    }
    for (int64_t x = r.x0; x <= r.x1; ++x)
      for (int64_t y = r.y0; y <= r.y1; ++y)
        for (int64_t z = r.z0; z <= r.z1; ++z) w.entries.push_back({CellHash(x, y, z), static_cast<uint32_t>(i)});
    lo = w.indexed ? Vector3::Min(lo, b.min()) : b.min();
    hi = w.indexed ? Vector3::Max(hi, b.max()) : b.max();
    ++w.indexed;
  }
  w.gridBounds.SetMinMax(lo, hi);
  size_t buckets = 16;
  while (buckets < 2 * w.entries.size()) buckets <<= 1;
  w.bucketMask = buckets - 1;
  w.start.assign(buckets + 1, 0);
  for (const auto& e : w.entries) ++w.start[(e.hash & w.bucketMask) + 1];
  for (size_t b = 0; b < buckets; ++b) w.start[b + 1] += w.start[b];
  w.items.resize(w.entries.size());
  w.fill.assign(w.start.begin(), w.start.end() - 1);
  for (const auto& e : w.entries) w.items[w.fill[e.hash & w.bucketMask]++] = e.slot;
  w.unindexed.clear();
  w.builtSerial = w.stepSerial;
}

uint32_t NextStamp(World& w) {
  if (w.seen.size() < w.slots.size()) w.seen.resize(w.slots.size(), 0);
  if (++w.stamp == 0) {
    std::fill(w.seen.begin(), w.seen.end(), 0);
    w.stamp = 1;
  }
  return w.stamp;
}

void TestSlot(World& w, uint32_t s, uint32_t stamp, bool live, Cast& q) {
  if (s >= w.slots.size() || w.seen[s] == stamp) return;
  w.seen[s] = stamp;
  Test(w.slots[s], live || s >= w.boxes.size() ? nullptr : &w.boxes[s], q);
}

void BruteForce(World& w, Cast& q) {
  for (size_t i = 0; i < w.slots.size(); ++i) Test(w.slots[i], nullptr, q);
}

void GridQuery(World& w, Cast& q) {
  const uint32_t stamp = NextStamp(w);
  // Colliders added or reshaped since the build first, at their current pose.
  for (uint32_t s : w.unindexed) TestSlot(w, s, stamp, true, q);
  for (uint32_t s : w.large) TestSlot(w, s, stamp, false, q);
  if (w.indexed == 0) return;

  // Walk the cast in pieces one cell long; a box first touched at t lies in the cells
  // of the piece holding t, so once the nearest hit is behind a piece's end we stop.
  Bounds region = w.gridBounds;
  region.extents += Vector3(q.radius, q.radius, q.radius);
  float tIn, tOut;
  if (!Slab(q.origin - region.center, q.dir, region.extents, tIn, tOut)) return;
  const float from = std::max(tIn, 0.0f);
  const float to = std::min(tOut, q.best);
  if (from > to) return;
  const float step = w.cell;
  const double pieces = std::ceil((static_cast<double>(to) - from) / step) + 1;
  const float pad = q.radius + kSkin;
  const float padCells = std::ceil(2.0f * pad * w.invCell) + 2.0f;
  // A long or fat cast costs more cells than there are boxes: test them all instead.
  if (pieces * padCells * padCells > static_cast<double>(w.indexed)) {
    for (size_t i = 0; i < w.slots.size(); ++i)
      if (w.inGrid.size() > i && w.inGrid[i]) TestSlot(w, static_cast<uint32_t>(i), stamp, false, q);
    return;
  }
  for (int64_t k = 0;; ++k) {
    const float a = from + static_cast<float>(k) * step;
    if (a > to || a > q.best) break;
    const float b = std::min(a + step, to);
    const Vector3 pa = q.origin + q.dir * a, pb = q.origin + q.dir * b;
    Bounds piece;
    piece.SetMinMax(Vector3::Min(pa, pb) - Vector3(pad, pad, pad), Vector3::Max(pa, pb) + Vector3(pad, pad, pad));
    CellRange r;
    if (!Cells(piece, w.invCell, r)) break;
    for (int64_t x = r.x0; x <= r.x1; ++x)
      for (int64_t y = r.y0; y <= r.y1; ++y)
        for (int64_t z = r.z0; z <= r.z1; ++z) {
          const uint64_t bucket = CellHash(x, y, z) & w.bucketMask;
          for (uint32_t i = w.start[bucket]; i < w.start[bucket + 1]; ++i) {
            const uint32_t slot = w.items[i];
            // Boxes sharing a bucket with the piece but not touching it wait for their piece.
            if (w.seen[slot] != stamp && piece.Intersects(w.aabbs[slot])) TestSlot(w, slot, stamp, false, q);
          }
        }
    if (q.hit && q.best <= b) break;
    if (b >= to) break;
  }
}

std::optional<RaycastHit> Query(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                const QueryFilter& filter) {
  if (!origin.IsFinite() || !direction.IsFinite() || !std::isfinite(radius) || radius < 0.0f ||
      std::isnan(maxDistance) || !(maxDistance > 0.0f))
    return std::nullopt;
  const Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0.0f) return std::nullopt;
  World& w = W();
  Cast q{origin, dir, radius, filter, maxDistance, nullptr, {}};
  if (w.inStep && w.live >= kBruteForceBelow) {
    if (w.builtSerial != w.stepSerial) Build(w);
    GridQuery(w, q);
  } else {
    BruteForce(w, q);
  }
  if (!q.hit) return std::nullopt;
  RaycastHit hit;
  hit.collider = q.hit;
  hit.entity = &q.hit->entity();
  hit.distance = q.best;
  const Vector3 at = origin + dir * q.best;
  hit.point = radius > 0.0f ? q.hitBox.ClosestPoint(at) : at;
  return hit;
}

}  // namespace

namespace physics {

std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  const QueryFilter& filter) {
  return Query(origin, 0.0f, direction, maxDistance, filter);
}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, const QueryFilter& filter) {
  return Query(ray.origin, 0.0f, ray.direction, maxDistance, filter);
}

std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                     const QueryFilter& filter) {
  return Query(origin, radius, direction, maxDistance, filter);
}

size_t ColliderCount() { return W().live; }

}  // namespace physics

}  // namespace engine
