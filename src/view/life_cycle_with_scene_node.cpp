#include "view/life_cycle_with_scene_node.h"

#include "platform/engine/log.h"

namespace Tovu::FGUI {

void LifeCycleWithSceneNode::Construct() {
  _isAlterable = true;
  // Owned by this object, without a notification: only the able flag is used.
  _ableIngMove = std::make_unique<Permission>(this, Permission::Action());
  _ableIngRotate = std::make_unique<Permission>(this, Permission::Action());
  _ableIngScale = std::make_unique<Permission>(this, Permission::Action());
  SetIsAltered(false, true);
  LifeCycleDisplayObject::Construct();
}

bool LifeCycleWithSceneNode::SetIsAltered(bool isAltered, bool isDebugLog) {
  if (_isAlterable) {
    InnerSetIsAltered(isAltered);
    return true;
  }
  if (isDebugLog) engine::log::Warning("cannot alter because !IsAlterable");
  return false;
}

bool LifeCycleWithSceneNode::GetIsAlterable(bool isFalseDebugLog) const {
  if (isFalseDebugLog && !_isAlterable) engine::log::Info("!IsAlterable");
  return _isAlterable;
}

void LifeCycleWithSceneNode::Permit(const std::unique_ptr<Permission>& p, bool allowed) {
  if (!p) return;
  p->SetAble(allowed);
  p->ForceSetDoing(false);  // the doing flag is not used here
}

engine::Transform* LifeCycleWithSceneNode::Node() const {
  engine::Entity* e = Go.getLive();
  return e ? &e->transform() : nullptr;
}

void LifeCycleWithSceneNode::MoveDelta(float dx, float dy, float dz) {
  if (IsMoveable()) Position(Position() + engine::Vector3(dx, dy, dz));
}

void LifeCycleWithSceneNode::MoveTo(float x, float y, float z) {
  if (IsMoveable()) Position(engine::Vector3(x, y, z));
}

void LifeCycleWithSceneNode::RotateDelta(const engine::Vector3& eulerAnglesDelta) {
  if (IsRotateable()) Rotation(Rotation() * engine::Quaternion::Euler(eulerAnglesDelta));
}

void LifeCycleWithSceneNode::ScaleDelta(float dx, float dy, float dz) {
  if (IsScaleable()) LocalScale(LocalScale() + engine::Vector3(dx, dy, dz));
}

engine::Vector3 LifeCycleWithSceneNode::Position() const {
  engine::Transform* t = Node();
  return t ? t->position() : engine::Vector3::Zero();
}

void LifeCycleWithSceneNode::Position(const engine::Vector3& position) {
  engine::Transform* t = Node();
  if (t && IsMoveable() && position != t->position() && SetIsAltered(true, true))
    t->setPosition(position);
}

engine::Quaternion LifeCycleWithSceneNode::Rotation() const {
  engine::Transform* t = Node();
  return t ? t->rotation() : engine::Quaternion::Identity();
}

void LifeCycleWithSceneNode::Rotation(const engine::Quaternion& rotation) {
  engine::Transform* t = Node();
  if (t && rotation != t->rotation() && SetIsAltered(true, true)) t->setRotation(rotation);
}

engine::Vector3 LifeCycleWithSceneNode::LocalScale() const {
  engine::Transform* t = Node();
  return t ? t->localScale() : engine::Vector3::Zero();
}

void LifeCycleWithSceneNode::LocalScale(const engine::Vector3& localScale) {
  engine::Transform* t = Node();
  if (t && localScale != t->localScale() && SetIsAltered(true, true)) t->setLocalScale(localScale);
}

void LifeCycleWithSceneNode::UpdateAlterGameOjectString(
    IAlterGameOjectWithString& alterWithString) const {
  alterWithString.Position(Position().ToString());
  alterWithString.Rotation(Rotation().ToString());
  alterWithString.Scale(LocalScale().ToString());
}

void LifeCycleWithSceneNode::ForceSetPositionNotNotify(const engine::Vector3& pos) {
  if (engine::Transform* t = Node()) t->setPosition(pos);
}

void LifeCycleWithSceneNode::ForceSetRotationNotNotify(const engine::Quaternion& rotation) {
  if (engine::Transform* t = Node()) t->setRotation(rotation);
}

void LifeCycleWithSceneNode::ForceSetLocalScaleNotNotify(const engine::Vector3& localScale) {
  if (engine::Transform* t = Node()) t->setLocalScale(localScale);
}

void LifeCycleWithSceneNode::InnerSetEnable(bool isEnable) {
  if (engine::Entity* e = Go.getLive()) e->SetActive(isEnable);
}

void LifeCycleWithSceneNode::InnerSetVisibility(bool isVisible) {
  if (engine::Entity* e = Go.getLive()) e->SetActive(isVisible);
}

void LifeCycleWithSceneNode::InnerDispose() {
  if (engine::Entity* e = Go.getLive()) engine::Destroy(e);
}

}  // namespace Tovu::FGUI
