#pragma once
// Box colliders and the two physics queries: a ray cast and a sphere cast, nearest hit.
//
// A query sees a collider only when the collider is enabled, its entity is active in
// the hierarchy, neither is waiting for its destroy, the entity's layer is in the mask
// and it is not the collider the caller asked to ignore. Enable, disable, activation
// and destroy take effect for the very next query.
//
// Shapes that already overlap the origin are not reported: a ray that starts inside a
// box passes out of it unseen, and a sphere cast ignores every box the sphere touches
// where it starts. Hits lie at a distance t in [0, maxDistance]; a maxDistance of 0 or
// less, a NaN one, or a non-finite origin, direction or radius gives no hit (an infinite
// maxDistance has no bound). Every box is grown by kSkin and its faces are closed, so a
// ray running exactly along a face still hits it.
//
// Every query sees every collider at its pose of that moment, in physics steps and out
// of them. Of hits at the same distance the collider made first wins. Queries walk a
// bounding-volume tree that lasts across frames: a collider is taken into it once and
// moved in it only when its box leaves the margin it was given there; a disabled,
// inactive or destroyed one leaves it. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"

namespace engine {

// A box in world space: centre, rotation and half extents along its own axes.
struct OrientedBox {
  Vector3 center;
  Quaternion rotation;
  Vector3 halfExtents;

  // The world-space axis-aligned box around it.
  Bounds AxisAlignedBounds() const;
  // Closed: points on a face are inside.
  bool Contains(const Vector3& p) const;
  Vector3 ClosestPoint(const Vector3& p) const;
};

class BoxCollider : public Component {
  ENGINE_COMPONENT(BoxCollider)
 public:
  BoxCollider();
  ~BoxCollider() override;

  // In the entity's local space, before its scale.
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& c);
  const Vector3& size() const { return size_; }
  void setSize(const Vector3& s);

  // The box at the entity's current world pose (rotation and scale included).
  OrientedBox worldBox() const;

  // "center": [x, y, z], "size": [x, y, z], "enabled": bool.
  void Load(const Json& props) override;

  // They take the collider out of the broad phase and back in.
  void OnEnable() override;
  void OnDisable() override;

  // The component a hit on this collider stands for (an agent), tagged with a kind the
  // game chooses, so whoever casts learns what it hit without a type search.
  void setOwner(Component* owner, int kind);
  bool hasOwner() const { return ownerKind_ != 0; }
  // The owner while it is alive and not waiting for its destroy; null otherwise.
  Component* liveOwner() const { return owner_.getLive(); }
  int ownerKind() const { return ownerKind_; }

 private:
  friend struct PhysicsWorldAccess;
  Vector3 center_;
  Vector3 size_ = Vector3::One();
  uint32_t slot_ = 0;  // index in the physics world's collider table
  Ref<Component> owner_;
  int ownerKind_ = 0;  // 0: no owner
};

namespace physics {

// Grown onto every box in queries (world units).
constexpr float kSkin = 1e-3f;

struct RaycastHit {
  BoxCollider* collider = nullptr;  // valid until the end of the frame
  Entity* entity = nullptr;
  Vector3 point;       // on the collider's surface
  float distance = 0;  // how far the ray (or the sphere's centre) travelled
};

struct QueryFilter {
  int layerMask = layers::kAllLayers;
  const BoxCollider* ignore = nullptr;  // typically the caster's own collider

  QueryFilter(int mask = layers::kAllLayers, const BoxCollider* ignored = nullptr) : layerMask(mask), ignore(ignored) {}
};

// `direction` need not be normalised; a zero direction gives no hit.
std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  const QueryFilter& filter = {});
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, const QueryFilter& filter = {});
// A sphere of `radius` swept from `origin`; radius 0 is a ray cast, a negative one no hit.
std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                     const QueryFilter& filter = {});

// Every collider whose box the sphere of `radius` at `center` touches or holds: the shapes
// a cast from there leaves out. Radius 0 tests the point; a negative or non-finite radius,
// or a non-finite centre, finds none. In creation order; valid until the end of the frame.
std::vector<BoxCollider*> OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter = {});

// A query asked again and again from the same place (an agent's look-ahead) keeps its
// answer here: the cached forms below give exactly what the plain query would, and ask
// the world again only when the question changed or some collider whose box reaches
// the space the query looks into was made, moved, reshaped, switched, relayered or
// destroyed since. One per asker; it holds no object alive.
struct QueryMemo {
  uint64_t world = 0;  // the physics world of the run it was asked in
  uint64_t stamp = 0;  // the world's change count when asked; 0: nothing kept
  Vector3 origin, direction;
  float radius = 0, maxDistance = 0;
  int layerMask = 0;
  const BoxCollider* ignore = nullptr;
  bool overlap = false;
  int64_t cells[6] = {};  // the span of the physics world's change grid it looks into: low x y z, high x y z
  std::optional<RaycastHit> hit;
  std::vector<BoxCollider*> found;
};
std::optional<RaycastHit> SphereCast(QueryMemo& memo, const Vector3& origin, float radius, const Vector3& direction,
                                     float maxDistance, const QueryFilter& filter = {});
std::optional<RaycastHit> Raycast(QueryMemo& memo, const Vector3& origin, const Vector3& direction,
                                  float maxDistance, const QueryFilter& filter = {});
// Valid until the next call with the same memo (and the end of the frame).
const std::vector<BoxCollider*>& OverlapSphere(QueryMemo& memo, const Vector3& center, float radius,
                                               const QueryFilter& filter = {});

// Colliders alive now, enabled or not.
size_t ColliderCount();

}  // namespace physics

}  // namespace engine
