#include "restaurant/core/global_tables.h"

#include "platform/engine/log.h"
#include "restaurant/core/design_table.h"
#include "restaurant/core/restarant_data_mgr.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "Tables";
}

GlobalDataConf::GlobalDataConf() {
  DesignTable table("GlobalData");
  Load(table);
}

void GlobalDataConf::Load(DesignTable& table) {
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    machine_upcost_k = r.Float("machine_upcost_k");
    machine_upcost_r = r.Float("machine_upcost_r");
    triple_profits_cost = r.Int("triple_profits_cost");
    daily_task_cd = r.Int("daily_task_cd");
    daily_task_reward_num = r.Int("daily_task_reward_num");
    vipAd_reward_max = r.Int("vipAd_reward_max");
    vipAd_reward_min = r.Int("vipAd_reward_min");
    tips_reward_max = r.Int("tips_reward_max");
    tips_reward_min = r.Int("tips_reward_min");
    double_capacity_last = r.Int("double_capacity_last");
    extra_guests_max = r.Int("extra_guests_max");
    extra_guests_min = r.Int("extra_guests_min");
    camera_size_default = r.Float("camera_size_default");
    camera_size_max = r.Float("camera_size_max");
    camera_size_min = r.Float("camera_size_min");
    camera_speed = r.Float("camera_speed");
    cashier1 = r.Float("cashier1");
    cashier2 = r.Float("cashier2");
    cashier3 = r.Float("cashier3");
    move_speed_customer = r.Float("move_speed_customer");
    move_speed_car = r.Float("move_speed_car");
    dining_time = r.Int("dining_time");
    eatin_walk_time = r.Int("eatin_walk_time");
    expected_customer_num = r.Float("expected_customer_num");
    product_refresh_time = r.Float("product_refresh_time");
    employee_model = r.Text("employee_model");
    bus_models = r.Text("bus_models");
    customer_models = r.List("customer_models");
    car_models = r.List("car_models");
    queue_dis_char = r.Float("queue_dis_char");
    queue_dis_car = r.Float("queue_dis_car");
    ad_inc_ratio = r.Float("ad_inc_ratio");
  }
}

SceneConfs::SceneConfs() {
  DesignTable table("SceneData");
  Load(table);
}

void SceneConfs::Load(DesignTable& table) {
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    SceneConf c;
    c.ID = r.Text("ID");
    c.inner_scene = r.Text("inner_scene");
    c.path = r.Text("path");
    c.camera_pos_default = r.Vec3("camera_pos_default");
    c.camera_rotation_default = r.Vec3("camera_rotation_default");
    c.camera_border_min = r.Vec3("camera_border_min");
    c.camera_border_max = r.Vec3("camera_border_max");
    c.route_anim_list = r.List("route_anim");
    c.machine_pos = r.Vec3List("machine_pos");
    c.machine_rotation = r.Vec3List("machine_rotation");
    c.cashier_pos = r.Vec3List("cashier_pos");
    c.sorter_pos = r.Vec3List("sorter_pos");
    c.cashier_rotation = r.Vec3List("cashier_rotation");
    c.sorter_rotation = r.Vec3List("sorter_rotation");
    if (confs.count(c.ID)) {
      engine::log::Error("SceneData.csv repeats the scene " + c.ID + "; the first row is kept", kTag);
      continue;
    }
    std::string id = c.ID;
    confs.emplace(std::move(id), std::move(c));
  }
}

const SceneConf* SceneConfs::Find(const std::string& id) const {
  const auto it = confs.find(id);
  return it == confs.end() ? nullptr : &it->second;
}

const SceneConf* SceneConfs::GetCurSceneConf() const {
  const std::string& type = RestarantDataMGR::Instance().GetCurrentData().conf->scene_type;
  const SceneConf* c = Find(type);
  if (!c) engine::log::Error("GetCurSceneConf: no scene row " + type, kTag);
  return c;
}

RestarantConfs::RestarantConfs() {
  DesignTable table("RestaurantData");
  Load(table);
}

void RestarantConfs::Load(DesignTable& table) {
  confs.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const auto r = table.row(i);
    RestarantConf c;
    c.ID = r.Text("ID");
    c.name = r.Text("name");
    c.des = r.Text("des");
    c.icon1 = r.Text("icon1");
    c.scene_type = r.Text("scene_type");
    c.outer_scene = r.Text("outer_scene");
    c.cost = r.Big("cost");
    c.unlock_prestige = r.Int("unlock_prestige");
    c.seat_maxlv = r.Int("seat_maxlv");
    c.parking_maxlv = r.Int("parking_maxlv");
    c.machine_num = r.Int("machine_num");
    c.cash = r.Big("cash");
    c.ratio = r.Float("ratio");
    c.cashier = r.Int("cashier");
    c.sorter = r.Int("sorter");
    c.car_rate = r.Float("car_rate");
    c.next = r.Text("next");
    // The count sets how many machine and toggle columns are read; it never reaches
    // past the columns the table has.
    if (c.machine_num < 0) {
      engine::log::Error("RestaurantData.csv row " + std::to_string(i + 5) + ": machine_num " +
                             std::to_string(c.machine_num) + " is negative",
                         kTag);
      c.machine_num = 0;
    }
    for (int m = 1; m <= c.machine_num; ++m) {
      const std::string mk = "machine" + std::to_string(m), tk = "toggle" + std::to_string(m);
      if (!r.Has(mk) || !r.Has(tk)) {
        engine::log::Error("RestaurantData.csv row " + std::to_string(i + 5) + ": machine_num " +
                               std::to_string(c.machine_num) + " but no column " + (r.Has(mk) ? tk : mk),
                           kTag);
        c.machine_num = m - 1;
        break;
      }
      c.machineIDs.push_back(r.Text(mk));
      c.machineToglles.push_back(r.Text(tk));
    }
    for (int s = 1; s <= 10; ++s) c.stars.push_back(r.Int("star" + std::to_string(s)));
    confs.push_back(std::move(c));
  }
}

const RestarantConf* RestarantConfs::Find(const std::string& id) const {
  for (const auto& c : confs)
    if (c.ID == id) return &c;
  return nullptr;
}

}  // namespace Tovu::Restaurant
