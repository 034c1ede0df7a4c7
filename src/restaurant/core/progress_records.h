#pragma once
// The plain data of tasks and guides that the save file, the economy and the world read:
// the kinds and the save's records (a guide step's row is guide_conf.h's). The managers that fill them are
// in progress/ and hand them over through AskProgress().
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

enum class GuideType : int32_t {
  FIRST = 0,
  TIPS = 1,
  UNLOCK_MACHINE = 2,
  UNLOCK_RESTARANT = 3,
  NEW_RESTARANT = 4
};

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
  static constexpr std::array<std::pair<std::string_view, TaskMode>, 4> kEntries{
      {{"DISABLE", TaskMode::DISABLE},
       {"ENABLE", TaskMode::ENABLE},
       {"FINISHED", TaskMode::FINISHED},
       {"CLAIM", TaskMode::CLAIM}}};
};

// What the camera does during a guide step.
enum class CameraFallowType : int32_t { NONE = 0, DRIVE = 1, DINING = 2, CUSTOMER = 3 };

template <>
struct EnumNames<CameraFallowType> {
  static constexpr std::array<std::pair<std::string_view, CameraFallowType>, 4> kEntries{
      {{"NONE", CameraFallowType::NONE},
       {"DRIVE", CameraFallowType::DRIVE},
       {"DINING", CameraFallowType::DINING},
       {"CUSTOMER", CameraFallowType::CUSTOMER}}};
};

// The on-screen target of a step's mask, highlight and finger.
enum class MaskType : int32_t {
  NONE = 0,
  MACHINE_UP_LEVEL = 1,
  MACHINE_UI_CLOSE = 2,
  DEPT_UP_LEVEL = 3,
  DEPT_UI_CLOSE = 4,
  RATING = 5,
  TASK = 6,
  PRESTIGE = 7,
  AD = 8,
  AD_PROFITS = 9,
  AD_CAR = 10,
  BUTTON_MANAGE = 11,
  BUTTON_UNLOCK_MACHINE = 12,
  BUTTON_MANAGE_CLOSE = 13,
  BUTTON_EXPAND = 14,
  BUTTON_UNLOCK_RESTARANT = 15,
};

template <>
struct EnumNames<MaskType> {
  static constexpr std::array<std::pair<std::string_view, MaskType>, 16> kEntries{
      {{"NONE", MaskType::NONE},
       {"MACHINE_UP_LEVEL", MaskType::MACHINE_UP_LEVEL},
       {"MACHINE_UI_CLOSE", MaskType::MACHINE_UI_CLOSE},
       {"DEPT_UP_LEVEL", MaskType::DEPT_UP_LEVEL},
       {"DEPT_UI_CLOSE", MaskType::DEPT_UI_CLOSE},
       {"RATING", MaskType::RATING},
       {"TASK", MaskType::TASK},
       {"PRESTIGE", MaskType::PRESTIGE},
       {"AD", MaskType::AD},
       {"AD_PROFITS", MaskType::AD_PROFITS},
       {"AD_CAR", MaskType::AD_CAR},
       {"BUTTON_MANAGE", MaskType::BUTTON_MANAGE},
       {"BUTTON_UNLOCK_MACHINE", MaskType::BUTTON_UNLOCK_MACHINE},
       {"BUTTON_MANAGE_CLOSE", MaskType::BUTTON_MANAGE_CLOSE},
       {"BUTTON_EXPAND", MaskType::BUTTON_EXPAND},
       {"BUTTON_UNLOCK_RESTARANT", MaskType::BUTTON_UNLOCK_RESTARANT}}};
};

// The save's record of one guide other than the first.
struct GuideInfo {
  GuideType type = GuideType::FIRST;
  bool finished = false;
};

struct GuideInfos {
  std::vector<GuideInfo> infos;  // in guide-type order
  // Appends one record per guide other than the first, as the guide manager holds them.
  void Update();
};

struct TaskInfo {
  std::string ID;
  TaskMode mode = TaskMode::DISABLE;
  int32_t taskNum = 0;
};

struct TaskInfos {
  std::vector<TaskInfo> infos;  // in task-table order
  // Appends one record per task, in task-table order, as the task manager holds them.
  void UpdateData();
};

}  // namespace Tovu::Restaurant
