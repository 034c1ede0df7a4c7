#pragma once
// The tunables (GlobalData), the scene layouts (SceneData) and the restaurant chain
// (RestaurantData). Each holder reads its table on first use and keeps it for the run;
// rows are never changed, so other parts may keep pointers to them.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class DesignTable;

class GlobalDataConf {
 public:
  static GlobalDataConf& Instance() { return Instances::Get<GlobalDataConf>(); }

  float machine_upcost_k = 0;  // base of the machine level-cost curve
  float machine_upcost_r = 0;  // exponent factor of that curve
  int triple_profits_cost = 0;  // diamonds for the tripled offline collect
  int daily_task_cd = 0;         // seconds of a boost's claim cool-down
  int daily_task_reward_num = 0;  // diamonds of a boost's daily claim
  int vipAd_reward_max = 0;       // seconds of profit, exclusive
  int vipAd_reward_min = 0;
  int tips_reward_max = 0;  // seconds of profit, exclusive
  int tips_reward_min = 0;
  int double_capacity_last = 0;  // kept, unused
  int extra_guests_max = 0;      // inclusive
  int extra_guests_min = 0;
  float camera_size_default = 0;
  float camera_size_max = 0;
  float camera_size_min = 0;
  float camera_speed = 0;
  float cashier1 = 0;  // dining traffic factor with 1 cashier
  float cashier2 = 0;  // with 2
  float cashier3 = 0;  // with any other count
  float move_speed_customer = 0;
  float move_speed_car = 0;
  int dining_time = 0;      // seconds
  int eatin_walk_time = 0;  // seconds
  float expected_customer_num = 0;  // customers per parked car
  float product_refresh_time = 0;   // seconds
  std::string employee_model;
  std::string bus_models;  // one template path
  std::vector<std::string> customer_models;
  std::vector<std::string> car_models;
  float queue_dis_char = 0;
  float queue_dis_car = 0;
  float ad_inc_ratio = 0;  // kept, unused

 private:
  friend class Instances;
  GlobalDataConf();
  // Fills the fields from every row in turn, so the last row wins.
  void Load(DesignTable& table);
};

struct SceneConf {
  std::string ID;           // the scene type
  std::string inner_scene;  // loaded alone on entry
  std::string path;         // path-network file stem, e.g. "Path_Min"
  engine::Vector3 camera_pos_default;
  engine::Vector3 camera_rotation_default;  // kept, unused
  engine::Vector3 camera_border_min;
  engine::Vector3 camera_border_max;
  std::vector<std::string> route_anim_list;  // column route_anim, one clip per machine index
  std::vector<engine::Vector3> machine_pos;
  std::vector<engine::Vector3> machine_rotation;
  std::vector<engine::Vector3> cashier_pos;
  std::vector<engine::Vector3> sorter_pos;
  std::vector<engine::Vector3> cashier_rotation;
  std::vector<engine::Vector3> sorter_rotation;
};

class SceneConfs {
 public:
  static SceneConfs& Instance() { return Instances::Get<SceneConfs>(); }

  std::map<std::string, SceneConf> confs;  // by ID; a repeated ID keeps the first row

  // The row of the current restaurant's scene type; nullptr (logged) when none.
  const SceneConf* GetCurSceneConf() const;
  const SceneConf* Find(const std::string& id) const;

 private:
  friend class Instances;
  SceneConfs();
  void Load(DesignTable& table);
};

struct RestarantConf {
  std::string ID;
  std::string name;
  std::string des;
  std::string icon1;
  std::string scene_type;   // a SceneData ID
  std::string outer_scene;  // added to the inner scene
  double cost = 0;          // dollars to unlock
  int unlock_prestige = 0;
  int seat_maxlv = 0;     // dining level cap here
  int parking_maxlv = 0;  // parking level cap here
  double cash = 0;        // dollars on entering
  float ratio = 0;        // price factor of this link of the chain
  int cashier = 0;
  int sorter = 0;
  float car_rate = 0;  // cars per minute
  std::string next;    // next restaurant's ID, empty for the last
  int machine_num = 0;
  std::vector<std::string> machineIDs;      // columns machine1..machine<machine_num>
  std::vector<std::string> machineToglles;  // columns toggle1..toggle<machine_num>
  std::vector<int> stars;                   // columns star1..star10
};

class RestarantConfs {
 public:
  static RestarantConfs& Instance() { return Instances::Get<RestarantConfs>(); }

  std::vector<RestarantConf> confs;  // file order

  const RestarantConf* Find(const std::string& id) const;
 private:
  friend class Instances;
  RestarantConfs();
  void Load(DesignTable& table);
};

}  // namespace Tovu::Restaurant
