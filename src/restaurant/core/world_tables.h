#pragma once
// What the 3D world shows: models per count (ControlData), placed models
// (DynModelData), effect templates (FxData) and world panels (InSceneUIData).
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "restaurant/core/game_enums.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class DesignTable;

struct ControlConf {
  std::string ID;
  std::string scene;  // a SceneData ID
  ControlType controlType = static_cast<ControlType>(0);  // column type
  int current_num = 0;
  std::vector<std::string> load_ids;  // DynModelData IDs added at this count
  std::vector<std::string> hide_ids;  // removed at this count
  // Every model standing at this count: the previous row's list (same type and scene,
  // file order) plus load_ids, minus the first occurrence of each hide id.
  std::vector<std::string> visible_ids;
};

class ControlConfs {
 public:
  static ControlConfs& Instance() { return Instances::Get<ControlConfs>(); }

  std::vector<std::string> sceneTypes;  // distinct scenes, in order of first appearance
  std::vector<ControlConf> confs;

  // The first row of that type, count and scene.
  const ControlConf* Find(ControlType type, int num, const std::string& scene) const;

 private:
  friend class Instances;
  ControlConfs();
  void Load(DesignTable& table);
};

struct DyModelConf {
  std::string ID;  // also the name of the placed model
  engine::Vector3 local_pos;
  engine::Vector3 local_euler;
  engine::Vector3 local_scale;
  std::string path;  // template path
};

class DyModelConfs {
 public:
  static DyModelConfs& Instance() { return Instances::Get<DyModelConfs>(); }

  std::vector<DyModelConf> confs;
  std::vector<std::string> paths;  // distinct paths, in order of first appearance

  const DyModelConf* Find(const std::string& id) const;

 private:
  friend class Instances;
  DyModelConfs();
  void Load(DesignTable& table);
};

struct FxConf {
  std::string ID;  // key of the loaded template
  FxType type = static_cast<FxType>(0);
  std::string path;
};

class FxConfs {
 public:
  static FxConfs& Instance() { return Instances::Get<FxConfs>(); }

  std::vector<FxConf> confs;

  const FxConf* FindByType(FxType type) const;

 private:
  friend class Instances;
  FxConfs();
  void Load(DesignTable& table);
};

struct InSceneConf {
  std::string ID;
  std::string path;  // the panel's component name in the UI package
  InSceneUIType type = InSceneUIType::IS_NONE;
  std::string scene;  // scene type
  engine::Vector3 pos_tips;
  engine::Vector3 pos_order;
  engine::Vector3 pos_pay;
  engine::Vector3 pos_pickup_dining;
  engine::Vector3 pos_pickup_drivethru;
  std::vector<engine::Vector3> pos_sorting;  // one per packing counter
  std::vector<engine::Vector3> pos_cashier;  // one per cashier counter
};

class InSceneConfs {
 public:
  static InSceneConfs& Instance() { return Instances::Get<InSceneConfs>(); }

  std::vector<InSceneConf> confs;

  // The first row of that kind for the current restaurant's scene type, or nullptr.
  const InSceneConf* GetConf(InSceneUIType type) const;

 private:
  friend class Instances;
  InSceneConfs();
  void Load(DesignTable& table);
};

}  // namespace Tovu::Restaurant
