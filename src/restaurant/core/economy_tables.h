#pragma once
// What the player buys: departments (DeptData), machines (MachineData) and
// improvements (ImproveData). Rows stay in file order; the machine order is also the
// order in which machines unlock.
#include <string>
#include <vector>

#include "restaurant/core/game_enums.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class DesignTable;

struct DeptConf {
  std::string ID;
  std::vector<std::string> toggle_names;  // column toggle_name, ';' separated
  float initial = 0;                      // count or speed at level 1
  float growth = 0;                       // added per level
  int max_level = 0;
  DeptType type = DeptType::DT_NONE;
  // Entry k is the price of reaching level k + 1; entry 0 is never charged.
  std::vector<double> up_costs;
};

class DeptsConfs {
 public:
  static DeptsConfs& Instance() { return Instances::Get<DeptsConfs>(); }

  std::vector<DeptConf> confs;

  // The type of the first row with that ID; DT_NONE (logged "IDtoType " + id) when none.
  DeptType IDtoType(const std::string& id) const;
  // The type of the first row whose toggle names hold `name`.
  bool TryGetTypeByToggle(const std::string& name, DeptType& type) const;
  // The first toggle name of the first row of `type`; `toggleName` is left as it was
  // when there is none.
  bool TryGetToggleName(DeptType type, std::string& toggleName) const;
  // The type of the row after (or before) the first row of `type`, wrapping around.
  DeptType GetNext(DeptType type, bool forward) const;
  const DeptConf* FindByType(DeptType type) const;
  const DeptConf* FindByID(const std::string& id) const;

 private:
  friend class Instances;
  DeptsConfs();
  void Load(DesignTable& table);
};

struct Seg {
  std::string seg_name;
  std::string seg_des;
  double seg_ratio = 0;  // read as a 32-bit float
  int seg_max = 0;       // the level at which the segment ends
};

struct MachineConf {
  std::string ID;
  std::string name;
  std::string des;
  double cost_basic = 0;
  double price_basic = 0;
  double price_growth = 0;
  int unlock_rating = 0;
  std::string icon1;
  std::string icon2;
  double unlock_cost = 0;
  int segLevelMax = 0;  // column seg_num
  std::string model;
  std::string product_model;
  // Entry 0 is an empty placeholder; entries 1..segLevelMax are the segments.
  std::vector<Seg> segList;
};

class MachineConfs {
 public:
  static MachineConfs& Instance() { return Instances::Get<MachineConfs>(); }

  std::vector<MachineConf> configs;

  const MachineConf* Find(const std::string& id) const;

 private:
  friend class Instances;
  MachineConfs();
  void Load(DesignTable& table);
};

struct ImproveConf {
  std::string ID;
  std::string name;
  std::string icon;
  std::string des;
  int max_level = 0;
  float growth = 0;  // ratio added per level
  ImproveType improve_type = static_cast<ImproveType>(0);
  std::string relateID;  // the machine or department the ratio applies to
  // max_level + 1 entries: the diamond price of each next level, then 0 at the cap.
  std::vector<int> up_costs;
};

class ImproveConfs {
 public:
  static ImproveConfs& Instance() { return Instances::Get<ImproveConfs>(); }

  std::vector<ImproveConf> confs;

 private:
  friend class Instances;
  ImproveConfs();
  void Load(DesignTable& table);
};

}  // namespace Tovu::Restaurant
