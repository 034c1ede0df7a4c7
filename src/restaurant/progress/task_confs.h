#pragma once
// The task table "TaskData.csv": short goals with a reward, in the order they are enabled.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "restaurant/core/game_enums.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class DesignTable;

// 0 is the value of an empty type cell; it names no member.
enum class TaskType : int32_t {
  TT_MACHINE_LEVEL = 1,
  TT_MACHINE_UNLOCK = 2,
  TT_DEPT_LEVEL = 3,
  TT_DEPT_EMPLOYEE = 4,
  TT_RESTAURANT_UNLOCK = 5,
  TT_ADMIT_CUSTOMER = 6,
  TT_ADMIT_FAST_CUSTOMER = 7,
  TT_ADMIT_DINE_IN_CUSTOMER = 8,
  TT_VIEW_AD = 9,
  TT_VIEW_SPECIAL_AD = 10,
  TT_COLLECT_TIPS = 11,
};

template <>
struct EnumNames<TaskType> {
  static constexpr std::array<std::pair<std::string_view, TaskType>, 11> kEntries{
      {{"TT_MACHINE_LEVEL", TaskType::TT_MACHINE_LEVEL},
       {"TT_MACHINE_UNLOCK", TaskType::TT_MACHINE_UNLOCK},
       {"TT_DEPT_LEVEL", TaskType::TT_DEPT_LEVEL},
       {"TT_DEPT_EMPLOYEE", TaskType::TT_DEPT_EMPLOYEE},
       {"TT_RESTAURANT_UNLOCK", TaskType::TT_RESTAURANT_UNLOCK},
       {"TT_ADMIT_CUSTOMER", TaskType::TT_ADMIT_CUSTOMER},
       {"TT_ADMIT_FAST_CUSTOMER", TaskType::TT_ADMIT_FAST_CUSTOMER},
       {"TT_ADMIT_DINE_IN_CUSTOMER", TaskType::TT_ADMIT_DINE_IN_CUSTOMER},
       {"TT_VIEW_AD", TaskType::TT_VIEW_AD},
       {"TT_VIEW_SPECIAL_AD", TaskType::TT_VIEW_SPECIAL_AD},
       {"TT_COLLECT_TIPS", TaskType::TT_COLLECT_TIPS}}};
};

// The kind of a reward; 0 (an empty cell) pays like diamonds.
enum class MoneyType : int32_t { MT_DIAMOND = 1, MT_CASH = 2 };

template <>
struct EnumNames<MoneyType> {
  static constexpr std::array<std::pair<std::string_view, MoneyType>, 2> kEntries{
      {{"MT_DIAMOND", MoneyType::MT_DIAMOND}, {"MT_CASH", MoneyType::MT_CASH}}};
};

struct TaskConf {
  std::string ID;  // unique in the table
  std::string des;
  TaskType type = static_cast<TaskType>(0);
  std::string relateID;  // machine (types 1, 2), department table id (3, 4) or restaurant (5)
  int32_t goal = 0;
  MoneyType reward_type = static_cast<MoneyType>(0);
  double reward_num = 0;        // dollars, or diamonds (truncated)
  int32_t reward_prestige = 0;  // paid with a diamond reward only
};

class TaskConfs {
 public:
  // Read on first use and kept for the run.
  static TaskConfs& Instance() { return Instances::Get<TaskConfs>(); }

  // Empty when the table has a broken cell, lacks a column or repeats an ID: a task
  // that cannot progress would hold one of the three slots for good.
  std::vector<TaskConf> confs;

 private:
  friend class Instances;
  TaskConfs();
  void Load(DesignTable& table);
};

}  // namespace Tovu::Restaurant
