#pragma once
// LifeCycleWithSceneNode: the life cycle of a scene object. Showing and enabling set the
// object active, hiding and disabling deactivate it, disposing destroys it. Its position,
// rotation and scale change through permitted operations only, and every permitted
// change marks it altered:
//   - everything needs IsAlterable (set by Construct);
//   - moving (MoveDelta, MoveTo, writing Position) needs the move permission;
//   - RotateDelta and ScaleDelta need the rotate and scale permissions, but writing
//     Rotation or LocalScale directly does not consult them;
//   - a new value that equals the current one (approximately) changes nothing;
//   - the ForceSet*NotNotify operations bypass every check and leave the flag alone.
// The permissions exist from Construct on; before that they count as not given. Without
// a scene object (or once it is destroyed) reads give zero (no rotation) and changes do
// nothing. Main thread only.
#include <memory>
#include <string>

#include "framework/data_holder.h"
#include "view/life_cycle.h"
#include "platform/engine/entity.h"
#include "platform/engine/math.h"

namespace Tovu::FGUI {

class IAlterable {
 public:
  virtual ~IAlterable() = default;
  virtual bool IsAltered() const = 0;
  virtual bool IsAlterable() const = 0;
  virtual void IsAlterable(bool isAlterable) = 0;
  virtual bool SetIsAltered(bool isAltered, bool isDebugLog = true) = 0;
};

class IMoveable {
 public:
  virtual ~IMoveable() = default;
  virtual bool IsMoveable() const = 0;
  virtual void IsMoveable(bool isMoveable) = 0;
  virtual void MoveDelta(float dx, float dy, float dz) = 0;
  virtual void MoveTo(float x, float y, float z) = 0;
};

class IRotateAble {
 public:
  virtual ~IRotateAble() = default;
  virtual bool IsRotateable() const = 0;
  virtual void IsRotateable(bool isRotateable) = 0;
  virtual void RotateDelta(const engine::Vector3& eulerAnglesDelta) = 0;
};

class IScaleAble {
 public:
  virtual ~IScaleAble() = default;
  virtual bool IsScaleable() const = 0;
  virtual void IsScaleable(bool isScaleable) = 0;
  virtual void ScaleDelta(float dx, float dy, float dz) = 0;
};

// The texts UpdateAlterGameOjectString fills.
class IAlterGameOjectWithString {
 public:
  virtual ~IAlterGameOjectWithString() = default;
  virtual const std::string& Position() const = 0;
  virtual void Position(std::string text) = 0;
  virtual const std::string& Rotation() const = 0;
  virtual void Rotation(std::string text) = 0;
  virtual const std::string& Scale() const = 0;
  virtual void Scale(std::string text) = 0;
};

class IAlterGameOject {
 public:
  virtual ~IAlterGameOject() = default;
  virtual engine::Vector3 Position() const = 0;
  virtual void Position(const engine::Vector3& position) = 0;
  virtual engine::Quaternion Rotation() const = 0;
  virtual void Rotation(const engine::Quaternion& rotation) = 0;
  virtual engine::Vector3 LocalScale() const = 0;
  virtual void LocalScale(const engine::Vector3& localScale) = 0;
  virtual void UpdateAlterGameOjectString(IAlterGameOjectWithString& alterWithString) const = 0;
  virtual void ForceSetPositionNotNotify(const engine::Vector3& pos) = 0;
  virtual void ForceSetRotationNotNotify(const engine::Quaternion& rotation) = 0;
  virtual void ForceSetLocalScaleNotNotify(const engine::Vector3& localScale) = 0;
};

class LifeCycleWithSceneNode : public LifeCycleDisplayObject,
                               public IAlterable,
                               public IMoveable,
                               public IRotateAble,
                               public IScaleAble,
                               public IAlterGameOject {
 public:
  using Permission = AbleAndDoIng<LifeCycleWithSceneNode*>;

  engine::Ref<engine::Entity> Go;

  // IsAlterable on, the three permissions created and given, not altered; then the
  // display object's construction.
  void Construct() override;

  // IAlterable. Writing IsAltered stores it as it is, alterable or not.
  bool IsAltered() const override { return _isAltered; }
  virtual void IsAltered(bool isAltered) { _isAltered = isAltered; }
  bool IsAlterable() const override { return _isAlterable; }
  void IsAlterable(bool isAlterable) override { _isAlterable = isAlterable; }
  // Stores the flag when alterable (true); otherwise false, with the warning
  // "cannot alter because !IsAlterable" when `isDebugLog`.
  bool SetIsAltered(bool isAltered, bool isDebugLog = true) override;
  // IsAlterable; logs "!IsAlterable" when it is false and `isFalseDebugLog`.
  bool GetIsAlterable(bool isFalseDebugLog = true) const;

  // The permissions (none before Construct).
  Permission* AbleIngMove() const { return _ableIngMove.get(); }
  Permission* AbleIngRotate() const { return _ableIngRotate.get(); }
  Permission* AbleIngScale() const { return _ableIngScale.get(); }

  // Reading: the permission is given and the object alterable. Writing sets only the
  // permission.
  bool IsMoveable() const override { return Allowed(_ableIngMove); }
  void IsMoveable(bool isMoveable) override { Permit(_ableIngMove, isMoveable); }
  bool IsRotateable() const override { return Allowed(_ableIngRotate); }
  void IsRotateable(bool isRotateable) override { Permit(_ableIngRotate, isRotateable); }
  bool IsScaleable() const override { return Allowed(_ableIngScale); }
  void IsScaleable(bool isScaleable) override { Permit(_ableIngScale, isScaleable); }

  void MoveDelta(float dx, float dy, float dz) override;
  void MoveTo(float x, float y, float z) override;
  // Turns the object about its own axes: rotation * Euler(delta).
  void RotateDelta(const engine::Vector3& eulerAnglesDelta) override;
  void ScaleDelta(float dx, float dy, float dz) override;

  // World position, world rotation, local scale.
  engine::Vector3 Position() const override;
  void Position(const engine::Vector3& position) override;
  engine::Quaternion Rotation() const override;
  void Rotation(const engine::Quaternion& rotation) override;
  engine::Vector3 LocalScale() const override;
  void LocalScale(const engine::Vector3& localScale) override;
  // "(1.00, 2.00, 3.00)" for the vectors, "(x, y, z, w)" with five decimals for the rotation.
  void UpdateAlterGameOjectString(IAlterGameOjectWithString& alterWithString) const override;
  void ForceSetPositionNotNotify(const engine::Vector3& pos) override;
  void ForceSetRotationNotNotify(const engine::Quaternion& rotation) override;
  void ForceSetLocalScaleNotNotify(const engine::Vector3& localScale) override;

 protected:
  virtual void InnerSetIsAltered(bool isAltered) { _isAltered = isAltered; }
  void InnerSetEnable(bool isEnable) override;
  void InnerSetVisibility(bool isVisible) override;
  // Destroys the scene object.
  void InnerDispose() override;

 private:
  bool Allowed(const std::unique_ptr<Permission>& p) const {
    return p && p->IsAble() && _isAlterable;
  }
  static void Permit(const std::unique_ptr<Permission>& p, bool allowed);
  engine::Transform* Node() const;

  bool _isAltered = false;
  bool _isAlterable = false;
  std::unique_ptr<Permission> _ableIngMove;
  std::unique_ptr<Permission> _ableIngRotate;
  std::unique_ptr<Permission> _ableIngScale;
};

}  // namespace Tovu::FGUI
