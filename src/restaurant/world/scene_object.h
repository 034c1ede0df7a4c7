#pragma once
// Editable scene objects: every SceneObject takes the next number of the run when it is
// created (0 first; numbers are never given twice) and carries a record of its local
// placement; SceneObjectManager keeps registered objects by number and clears the
// custom objects of a scene (the children of "SceneRoot/Custom").
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/obj.h"
#include "framework/singleton.h"
#include "platform/engine/entity.h"
#include "platform/engine/math.h"
#include "platform/engine/per_run.h"
#include "platform/engine/physics.h"

namespace Tovu::Restaurant {

struct SceneObjectData {
  int uniqueId = 0;
  engine::Vector3 localPos;
  engine::Vector3 localEuler;  // degrees
  engine::Vector3 localScale;
  bool valid = false;  // a placement has been set

  void SetInfo(const engine::Vector3& pos, const engine::Vector3& euler, const engine::Vector3& scale);
  // "", goName, then the position, Euler angles and scale as "(x, y, z)" with four
  // decimals per component.
  std::vector<std::string> GetInfo(const std::string& goName) const;
};

class SceneObjectDataExtensions {
 public:
  // "x,y,z" (spaces around the whole text and the numbers allowed) as a vector; empty
  // text, another number of parts, or a part that is no finite number gives (0, 0, 0).
  static engine::Vector3 Parse(std::string_view value);
};

class SceneObject : public engine::Component {
  ENGINE_COMPONENT(SceneObject)

 public:
  // The next number to give; back to 0 when the engine shuts down (a new run).
  static inline engine::PerRun<int> s_currentUniqueId;

  std::optional<SceneObjectData> data;

  engine::BoxCollider* BoxCollider() const { return boxCollider_.getLive(); }
  const SceneObjectData* Data() const { return data ? &*data : nullptr; }
  // The record's number, or −1 without a record.
  int UniqueId() const { return data ? data->uniqueId : -1; }

  // Takes the number and the first box collider on the object or below it.
  void OnCreate() override;
  // Without a record nothing; else the record and the object's local pose take them.
  void SetSceneObjectData(const engine::Vector3& pos, const engine::Vector3& euler, const engine::Vector3& scale);
  void OnTouchDown();
  void OnTouchDrag();

 private:
  engine::Ref<engine::BoxCollider> boxCollider_;
};

class SceneObjectManager : public Singleton<SceneObjectManager, ISeparateMode> {
  ENGINE_COMPONENT(SceneObjectManager)

 public:
  const std::map<int, engine::Ref<SceneObject>>& SceneObjectsMap() const { return sceneMap_; }

  // An empty or destroyed object is ignored; a number already registered is logged
  // ("SceneMap has duplicate object:<n>.") and keeps its first object.
  void AddSceneObject(SceneObject* sceneObject);
  // None when the number is not registered (or its object is gone).
  SceneObject* GetSceneObject(int uniqueId) const;
  // Empties the map and destroys the children of the cached "SceneRoot/Custom".
  void ClearSceneObjects();
  void Clear() { ClearSceneObjects(); }
  // The module event bus's handler shape; the arguments are ignored.
  void LoadSceneObjects(const std::vector<Obj>* args) { ClearSceneObjects(); }

  void OnDestroyed() override { ClearSceneObjects(); }

 private:
  std::map<int, engine::Ref<SceneObject>> sceneMap_;
};

}  // namespace Tovu::Restaurant
