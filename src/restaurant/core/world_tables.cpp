#include "restaurant/core/world_tables.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "restaurant/core/design_table.h"
#include "restaurant/core/restarant_data_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Tables";
}

// --- ControlData ---

ControlConfs::ControlConfs() {
  DesignTable table("ControlData");
  Load(table);
}

void ControlConfs::Load(DesignTable& table) {
  confs.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    ControlConf c;
    c.ID = r.Text("ID");
    c.scene = r.Text("scene");
    c.controlType = r.Enum<ControlType>("type");
    c.current_num = r.Int("current_num");
    c.load_ids = r.List("load_ids");
    c.hide_ids = r.List("hide_ids");
    confs.push_back(std::move(c));
  }
  for (const auto& c : confs) {
    if (std::find(sceneTypes.begin(), sceneTypes.end(), c.scene) != sceneTypes.end()) continue;
    sceneTypes.push_back(c.scene);
    engine::log::Info("Init SceneType   " + c.scene, kTag);
  }
  constexpr ControlType kOrder[] = {ControlType::CT_MACHINES, ControlType::CT_DINING_SEATS,
                                    ControlType::CT_PARKING_LOTS, ControlType::CT_SORTING_EMPLOYEES,
                                    ControlType::CT_CAHISER_EMPLOYEES};
  for (ControlType type : kOrder) {
    for (const auto& scene : sceneTypes) {
      const std::vector<std::string>* previous = nullptr;
      for (auto& c : confs) {
        if (c.controlType != type || c.scene != scene) continue;
        if (previous) c.visible_ids = *previous;
        c.visible_ids.insert(c.visible_ids.end(), c.load_ids.begin(), c.load_ids.end());
        for (const auto& id : c.hide_ids) {
          const auto it = std::find(c.visible_ids.begin(), c.visible_ids.end(), id);
          if (it != c.visible_ids.end()) c.visible_ids.erase(it);
        }
        previous = &c.visible_ids;
      }
    }
  }
}

const ControlConf* ControlConfs::Find(ControlType type, int num, const std::string& scene) const {
  for (const auto& c : confs)
    if (c.controlType == type && c.current_num == num && c.scene == scene) return &c;
  return nullptr;
}

// --- DynModelData ---

DyModelConfs::DyModelConfs() {
  DesignTable table("DynModelData");
  Load(table);
}

void DyModelConfs::Load(DesignTable& table) {
  confs.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    DyModelConf c;
    c.ID = r.Text("ID");
    c.path = r.Text("path");
    c.local_pos = r.Vec3("local_pos");
    c.local_euler = r.Vec3("local_euler");
    c.local_scale = r.Vec3("local_scale");
    confs.push_back(std::move(c));
  }
  for (const auto& c : confs)
    if (std::find(paths.begin(), paths.end(), c.path) == paths.end()) paths.push_back(c.path);
}

const DyModelConf* DyModelConfs::Find(const std::string& id) const {
  for (const auto& c : confs)
    if (c.ID == id) return &c;
  return nullptr;
}

// --- FxData ---

FxConfs::FxConfs() {
  DesignTable table("FxData");
  Load(table);
}

void FxConfs::Load(DesignTable& table) {
  confs.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    FxConf c;
    c.ID = r.Text("ID");
    c.path = r.Text("path");
    c.type = r.Enum<FxType>("type");
    confs.push_back(std::move(c));
  }
}

const FxConf* FxConfs::FindByType(FxType type) const {
  for (const auto& c : confs)
    if (c.type == type) return &c;
  return nullptr;
}

// --- InSceneUIData ---

InSceneConfs::InSceneConfs() {
  DesignTable table("InSceneUIData");
  Load(table);
}

void InSceneConfs::Load(DesignTable& table) {
  confs.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    InSceneConf c;
    c.ID = r.Text("ID");
    c.path = r.Text("path");
    c.type = r.Enum<InSceneUIType>("type");
    c.scene = r.Text("scene");
    c.pos_tips = r.Vec3("pos_tips");
    c.pos_order = r.Vec3("pos_order");
    c.pos_pay = r.Vec3("pos_pay");
    c.pos_pickup_dining = r.Vec3("pos_pickup_dining");
    c.pos_pickup_drivethru = r.Vec3("pos_pickup_drivethru");
    c.pos_sorting = r.Vec3List("pos_sorting");
    c.pos_cashier = r.Vec3List("pos_cashier");
    confs.push_back(std::move(c));
  }
}

const InSceneConf* InSceneConfs::GetConf(InSceneUIType type) const {
  const std::string& scene = RestarantDataMGR::Instance().GetCurrentData().conf->scene_type;
  for (const auto& c : confs)
    if (c.type == type && c.scene == scene) return &c;
  return nullptr;
}

}  // namespace Tovu::Restaurant
