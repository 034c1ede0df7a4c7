// Transforms: the parent and children of an entity and its local and world pose.
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/log.h"

namespace engine {

namespace {
constexpr const char* kTag = "engine";
}  // namespace

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Out of range gives null, so a caller can count up until nothing comes back.
Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[index];
}

// Goes down one name per level: "a/b" looks for a child "a" here, then for a child "b" of it. The
// first live match in sibling order is taken without going back, so a second "a" that does hold
// "b" is not tried. An empty path gives null rather than this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* ch : cur->children_)
      if (!ch->entity_->isDestroying() && ch->entity_->name() == part) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts the siblings without this one. With A, B, C, moving A to 2 first leaves B, C
// and then gives B, C, A.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

// Computed on demand: a stale pose asks the parent, which refreshes itself the same way, up to the
// first ancestor whose cache still holds.
const Pose& Transform::world() const {
  if (stale_) {
    if (!parent_) {
      world_ = Pose{localPosition_, localRotation_, localScale_};
    } else {
      const Pose& p = parent_->world();
      world_ = Pose{p.TransformPoint(localPosition_), (p.rotation * localRotation_).Normalized(),
                    Vector3::Scale(p.scale, localScale_)};
    }
    stale_ = false;
  }
  return world_;
}

void Transform::MarkStale() {
  stale_ = true;
  if (colliders_) detail::Colliders::Moved(colliders_);
  for (Transform* ch : children_) ch->Changed();
}

void Transform::setPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->world().InverseTransformPoint(p) : p;
  Changed();
}

void Transform::setRotation(const Quaternion& q) {
  // Solves parent rotation * local = q for the local rotation.
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->world().rotation) * q).Normalized() : q.Normalized();
  Changed();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  setPosition(p);
  setRotation(q);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 dir = target - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays.
  if (dir.SqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Walks up from the new parent. Meeting this transform there would close a loop, on which root()
  // and world() would never end.
  for (Transform* t = parent; t; t = t->parent_)
    if (t == this) {
      log::Error("SetParent: '" + entity_->name() + "' can not become its own descendant", kTag);
      return;
    }
  // Read before parent_ changes, as the pose still depends on the old parent.
  const Pose world = worldPose();
  if (parent_) {
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  detail::EntityTree::Edited();
  if (worldPositionStays) {
    if (parent_) {
      const Pose p = parent_->worldPose();
      localPosition_ = p.InverseTransformPoint(world.position);
      localRotation_ = (Quaternion::Inverse(p.rotation) * world.rotation).Normalized();
      // A world scale of 6 under a parent scale of 2 becomes 3; under a zero scale the world value
      // is kept, avoiding a division by zero.
      auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
      localScale_ = {div(world.scale.x, p.scale.x), div(world.scale.y, p.scale.y), div(world.scale.z, p.scale.z)};
    } else {
      localPosition_ = world.position;
      localRotation_ = world.rotation;
      localScale_ = world.scale;
    }
  }
  Changed();
  if (Engine::IsStarted()) {
    // Under an entity of a scene no longer loaded (it waits for its destroy) each keeps its own.
    if (parent_ && detail::Scenes::IsLoaded(parent_->entity_->scene()))
      detail::EntityTree::MoveSubtreeToScene(entity_, parent_->entity_->scene());
    if (entity_->isDestroying()) detail::ObjectRegistry::MarkedEntityMoved(entity_);
  }
  // A root has no parent to switch it off, so it counts as being under an active one.
  entity_->RefreshActiveInHierarchy(parent_ ? parent_->entity_->activeInHierarchy() : true);
}

}  // namespace engine
