#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/aabb_tree.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/per_run.h"
#include "platform/engine/physics_internal.h"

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
  static uint32_t SlotOf(const BoxCollider& c) { return c.slot_; }
  static uint32_t& FirstCollider(Transform& t) { return t.colliders_; }
};

namespace {

using detail::Aabb;
using detail::AabbTree;

constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();
// Room a box gets around it in the tree, so that small moves leave the tree alone.
constexpr float kMargin = 0.1f;
// Of the coordinates' size, kept between a box and the bounds the tree walks by, beyond
// the float rounding of the exact test.
constexpr float kRounding = 1e-5f;
constexpr float kParallel = 1e-12f;
// From this many colliders new at once (a scene, a level) they are built into a subtree
// of their own rather than put in one by one.
constexpr size_t kBuildFrom = 64;

// One cache line: a query reads the first three fields of every leaf it reaches.
struct alignas(64) Proxy {
  BoxCollider* collider = nullptr;  // null on a free slot
  uint64_t order = 0;               // creation order: of equal hits the first made wins
  OrientedBox box;                  // the world box at the last sync
  uint32_t next = 0;                // the next collider on the same transform, slot + 1
  bool queued : 1 = false;          // waits for the next sync
  bool fresh : 1 = false;           // `box` is the collider's box now
  bool linked : 1 = false;          // on its transform's list
  bool off : 1 = false;             // disabled, inactive or dying: out of the tree
  bool held : 1 = false;            // in the tree
  bool wide : 1 = false;            // too large or too far out for float bounds: tested by every query
};
static_assert(sizeof(Proxy) == 64);

struct World {
  std::vector<Proxy> proxies;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> queue;  // made, moved, reshaped or enabled since the last query
  std::vector<uint32_t> wide;
  AabbTree tree;
  std::vector<AabbTree::Entry> arrivals;  // of the sync under way
  size_t live = 0;
  uint64_t made = 0;
  physics::detail::BroadPhaseCounts counts;

  World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  // Colliders that outlive the run forget their slots, their transforms the lists.
  ~World() {
    for (Proxy& p : proxies) {
      if (!p.collider) continue;
      PhysicsWorldAccess::Slot(*p.collider) = kNoSlot;
      if (p.linked) PhysicsWorldAccess::FirstCollider(p.collider->transform()) = 0;
    }
  }
};

PerRun<World> g_world;
World& W() { return *g_world; }

Proxy* Find(const BoxCollider* c, World* w) {
  if (!w) return nullptr;
  const uint32_t s = PhysicsWorldAccess::SlotOf(*c);
  return s < w->proxies.size() && w->proxies[s].collider == c ? &w->proxies[s] : nullptr;
}

void Queue(World& w, uint32_t s) {
  Proxy& p = w.proxies[s];
  p.fresh = false;
  if (p.queued) return;
  p.queued = true;
  w.queue.push_back(s);
}

void Leave(World& w, Proxy& p) {
  const uint32_t s = static_cast<uint32_t>(&p - w.proxies.data());
  if (p.held) {
    w.tree.Remove(s);
    p.held = false;
  }
  if (p.wide) {
    w.wide.erase(std::find(w.wide.begin(), w.wide.end(), s));
    p.wide = false;
  }
}

void Register(BoxCollider* c) {
  World& w = W();
  uint32_t s;
  if (!w.freeSlots.empty()) {
    s = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    s = static_cast<uint32_t>(w.proxies.size());
    w.proxies.emplace_back();
  }
  Proxy& p = w.proxies[s];
  const bool queued = p.queued;  // a freed slot may still wait in the queue
  p = Proxy{};
  p.collider = c;
  p.order = ++w.made;
  p.queued = queued;
  PhysicsWorldAccess::Slot(*c) = s;
  ++w.live;
  Queue(w, s);
}

void Unregister(BoxCollider* c) {
  World* w = g_world.Peek();
  Proxy* p = Find(c, w);
  if (!p) return;
  if (p->linked) {
    uint32_t* link = &PhysicsWorldAccess::FirstCollider(c->transform());
    const uint32_t self = static_cast<uint32_t>(p - w->proxies.data()) + 1;
    while (*link && *link != self) link = &w->proxies[*link - 1].next;
    if (*link) *link = p->next;
  }
  Leave(*w, *p);
  const bool queued = p->queued;
  *p = Proxy{};
  p->queued = queued;
  w->freeSlots.push_back(PhysicsWorldAccess::Slot(*c));
  --w->live;
  PhysicsWorldAccess::Slot(*c) = kNoSlot;
}

void Reshaped(BoxCollider* c) {
  World* w = g_world.Peek();
  if (Proxy* p = Find(c, w)) Queue(*w, static_cast<uint32_t>(p - w->proxies.data()));
}

bool Usable(const OrientedBox& box) {
  return box.center.IsFinite() && box.rotation.IsFinite() &&
         (box.halfExtents + Vector3(kSkin, kSkin, kSkin)).IsFinite();
}

float Largest(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Puts the collider's new box into the tree, moving its leaf only when the box left it.
void Place(World& w, uint32_t s, Proxy& p) {
  if (!Usable(p.box)) {  // never hit
    Leave(w, p);
    return;
  }
  const Bounds b = p.box.AxisAlignedBounds();
  const float pad = 2.0f * kSkin + kRounding * (Largest(b.center) + Largest(b.extents));
  const Vector3 e = b.extents + Vector3(pad, pad, pad);
  const Aabb tight{b.center - e, b.center + e};
  const float room = kMargin + pad;
  const Aabb fat{tight.lo - Vector3(room, room, room), tight.hi + Vector3(room, room, room)};
  // The tree splits by the sum of a box's bounds (twice its centre): that must be a number too.
  if (!fat.IsFinite() || !(fat.lo + fat.hi).IsFinite()) {
    if (p.wide) return;
    Leave(w, p);
    p.wide = true;
    w.wide.push_back(s);
    return;
  }
  if (p.wide) Leave(w, p);
  if (!p.held) {
    w.arrivals.push_back({s, fat});  // into the tree at the end of the sync
    p.held = true;
    return;
  }
  const Aabb& held = w.tree.box(s);
  // Also refitted when it shrank well inside its old room.
  const Vector3 slack = (held.hi - held.lo) - (tight.hi - tight.lo);
  if (held.Contains(tight) && Largest(slack) <= 4.0f * room) return;
  ++w.counts.refits;
  w.tree.Move(s, fat);
}

// Brings every collider that changed since the last query up to date.
void Sync(World& w) {
  for (size_t i = 0; i < w.queue.size(); ++i) {
    const uint32_t s = w.queue[i];
    Proxy& p = w.proxies[s];
    p.queued = false;
    BoxCollider* c = p.collider;
    if (!c) continue;
    if (!p.linked) {
      uint32_t& first = PhysicsWorldAccess::FirstCollider(c->transform());
      p.next = first;
      first = s + 1;
      p.linked = true;
    }
    if (p.off) continue;
    ++w.counts.syncs;
    p.box = c->worldBox();
    p.fresh = true;
    Place(w, s, p);
  }
  w.queue.clear();
  if (w.arrivals.size() >= kBuildFrom) {
    w.tree.InsertMany(w.arrivals);
  } else {
    for (const AabbTree::Entry& e : w.arrivals) w.tree.Insert(e.item, e.box);
  }
  w.arrivals.clear();
}

}  // namespace

namespace detail {
void Colliders::Moved(uint32_t first) {
  World* w = g_world.Peek();
  if (!w) return;
  for (uint32_t s = first; s && s <= w->proxies.size(); s = w->proxies[s - 1].next) Queue(*w, s - 1);
}
}  // namespace detail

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

void BoxCollider::OnEnable() {
  World* w = g_world.Peek();
  if (Proxy* p = Find(this, w)) {
    p->off = false;
    Queue(*w, static_cast<uint32_t>(p - w->proxies.data()));
  }
}

void BoxCollider::OnDisable() {
  World* w = g_world.Peek();
  if (Proxy* p = Find(this, w)) {
    p->off = true;
    Leave(*w, *p);
  }
}

OrientedBox BoxCollider::worldBox() const {
  if (const Proxy* p = Find(this, g_world.Peek()); p && p->fresh) return p->box;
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
  uint64_t hitOrder = 0;
  OrientedBox hitBox;

  Cast(const Vector3& o, const Vector3& d, float r, const QueryFilter& f, float reach)
      : origin(o), dir(d), radius(r), filter(f), best(reach) {}
};

bool Visible(const BoxCollider* c, const QueryFilter& f) {
  if (!c->enabled() || c->isDestroying()) return false;
  const Entity& e = c->entity();
  return !e.isDestroying() && e.activeInHierarchy() && layers::InMask(e.layer(), f.layerMask);
}

// Keeps the hit when it is nearer than the best so far, or as near and made earlier.
// The geometry goes first: it reads only the box, the filter reads the objects.
void Test(BoxCollider* c, const OrientedBox& box, uint64_t order, Cast& q) {
  if (c == q.filter.ignore) return;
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
  auto t = SweepLocal(o, d, h, q.radius, q.best);
  if (!t || *t > q.best) return;
  if (q.hit && (*t > q.best || (*t == q.best && order > q.hitOrder))) return;
  if (!Visible(c, q.filter)) return;
  q.best = *t;
  q.hit = c;
  q.hitOrder = order;
  q.hitBox = box;
}

// ---------------------------------------------------------------- queries

// The unit direction of a cast that may hit something; zero for one that hits nothing.
Vector3 Aim(const Vector3& origin, float radius, const Vector3& direction, float maxDistance) {
  if (!origin.IsFinite() || !direction.IsFinite() || !std::isfinite(radius) || radius < 0.0f ||
      std::isnan(maxDistance) || !(maxDistance > 0.0f))
    return Vector3::Zero();
  return direction.Unit();
}

std::optional<RaycastHit> Finish(const Cast& q) {
  if (!q.hit) return std::nullopt;
  RaycastHit hit;
  hit.collider = q.hit;
  hit.entity = &q.hit->entity();
  hit.distance = q.best;
  const Vector3 at = q.origin + q.dir * q.best;
  hit.point = q.radius > 0.0f ? q.hitBox.ClosestPoint(at) : at;
  return hit;
}

std::optional<RaycastHit> Query(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                const QueryFilter& filter) {
  const Vector3 dir = Aim(origin, radius, direction, maxDistance);
  if (dir.SqrMagnitude() == 0.0f) return std::nullopt;
  Cast q(origin, dir, radius, filter, maxDistance);
  World& w = W();
  Sync(w);
  for (uint32_t s : w.wide) Test(w.proxies[s].collider, w.proxies[s].box, w.proxies[s].order, q);
  // The walk's bounds are grown by the radius and by the rounding of coordinates this far out.
  const float grow = q.radius + kSkin + kRounding * Largest(q.origin);
  w.tree.Cast(detail::Segment(q.origin, q.dir), grow, q.best, [&](uint32_t s) {
    const Proxy& p = w.proxies[s];
    Test(p.collider, p.box, p.order, q);
    return q.best;
  });
  return Finish(q);
}

}  // namespace

namespace physics::detail {

std::vector<Candidate> Candidates() {
  std::vector<Candidate> out;
  for (const Proxy& p : W().proxies)
    if (p.collider) out.push_back({p.collider, p.order, p.box});
  std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
  return out;
}

std::optional<RaycastHit> CastEach(const std::vector<Candidate>& candidates, const Vector3& origin, float radius,
                                   const Vector3& direction, float maxDistance, const QueryFilter& filter) {
  const Vector3 dir = Aim(origin, radius, direction, maxDistance);
  if (dir.SqrMagnitude() == 0.0f) return std::nullopt;
  Cast q(origin, dir, radius, filter, maxDistance);
  for (const Candidate& c : candidates) Test(c.collider, c.box, c.order, q);
  return Finish(q);
}

BroadPhaseCounts Counts() {
  World& w = W();
  BroadPhaseCounts c = w.counts;
  c.leaves = w.tree.leafCount();
  c.wide = w.wide.size();
  c.height = w.tree.height();
  return c;
}

}  // namespace physics::detail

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

std::vector<BoxCollider*> OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter) {
  std::vector<std::pair<uint64_t, BoxCollider*>> found;  // by creation order
  if (!center.IsFinite() || !std::isfinite(radius) || radius < 0.0f) return {};
  World& w = W();
  Sync(w);
  // The complement of the cast's overlap rule, on the same grown box.
  auto test = [&](uint32_t s) {
    const Proxy& p = w.proxies[s];
    const OrientedBox& box = p.box;
    const Vector3 h = box.halfExtents + Vector3(kSkin, kSkin, kSkin);
    if (p.collider == filter.ignore || !box.center.IsFinite() || !box.rotation.IsFinite() || !h.IsFinite()) return;
    const Vector3 o = Quaternion::Inverse(box.rotation) * (center - box.center);
    if ((o - Clamp(o, h)).SqrMagnitude() > radius * radius || !Visible(p.collider, filter)) return;
    found.emplace_back(p.order, p.collider);
  };
  for (uint32_t s : w.wide) test(s);
  // A walk of no length finds the leaves whose grown bounds hold the centre.
  const float grow = radius + kSkin + kRounding * Largest(center);
  w.tree.Cast(engine::detail::Segment(center, Vector3::Forward()), grow, 0.0f, [&](uint32_t s) {
    test(s);
    return 0.0f;
  });
  std::sort(found.begin(), found.end());
  std::vector<BoxCollider*> out;
  out.reserve(found.size());
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

size_t ColliderCount() { return W().live; }

}  // namespace physics

}  // namespace engine
