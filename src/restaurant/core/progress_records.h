#pragma once
// The plain data of tasks and guides that the save file, the economy and the world read:
// the kinds, the save's records and a guide step's row. The managers that fill them are
// in progress/ and hand them over through AskProgress().
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

enum class GuideType : int32_t { FIRST = 0, TIPS = 1, UNLOCK_MACHINE = 2, UNLOCK_RESTARANT = 3, NEW_RESTARANT = 4 };

template <>
struct EnumNames<GuideType> {
  static constexpr std::array<std::pair<std::string_view, GuideType>, 5> kEntries{
      {{"FIRST", GuideType::FIRST},
       {"TIPS", GuideType::TIPS},
       {"UNLOCK_MACHINE", GuideType::UNLOCK_MACHINE},
       {"UNLOCK_RESTARANT", GuideType::UNLOCK_RESTARANT},
       {"NEW_RESTARANT", GuideType::NEW_RESTARANT}}};
};

enum class TaskMode : int32_t { DISABLE = 0, ENABLE = 1, FINISHED = 2, CLAIM = 3 };

template <>
struct EnumNames<TaskMode> {
  static constexpr std::array<std::pair<std::string_view, TaskMode>, 4> kEntries{{{"DISABLE", TaskMode::DISABLE},
                                                                                  {"ENABLE", TaskMode::ENABLE},
                                                                                  {"FINISHED", TaskMode::FINISHED},
                                                                                  {"CLAIM", TaskMode::CLAIM}}};
};

// One guide: its kind and whether it has ended.
struct GuideData {
  GuideType type = GuideType::FIRST;
  bool finished = false;
};

// One step of a guide, as the tap input reads it.
struct GuideConf {
  std::string enableToggle;  // the one scene object that may be tapped during the step
};

// The save's record of one guide other than the first.
struct GuideInfo {
  GuideType type = GuideType::FIRST;
  bool finished = false;
};

struct GuideInfos {
  std::vector<GuideInfo> infos;  // in guide-type order
};

struct TaskInfo {
  std::string ID;
  TaskMode mode = TaskMode::DISABLE;
  int32_t taskNum = 0;
};

struct TaskInfos {
  std::vector<TaskInfo> infos;  // in task-table order
};

}  // namespace Tovu::Restaurant
