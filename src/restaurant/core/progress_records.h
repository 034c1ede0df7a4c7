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

#include "platform/engine/math.h"
#include "restaurant/core/game_enums.h"
#include "restaurant/core/guide_message.h"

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

// One step of a guide: one row of "GuideData.csv".
struct GuideConf {
  GuideType guideType = GuideType::FIRST;     // the guide the row belongs to
  std::string ID;                             // for the table's authors only
  bool enableDuration = false;                // the step ends by time
  float duration = 0;                         // seconds; 0 at once, below 0 never
  GuideMessage trigger = GuideMessage::NONE;  // the message that starts the step
  std::string triggerID;   // machine id or department table id of a level trigger
  int32_t triggerNum = 0;  // the level a level trigger needs, exactly
  bool enableDialog = false;
  std::string des;  // the dialog's text
  bool clickToNext = false;
  bool clickToClose = false;
  bool enableCamera = false;
  engine::Vector3 lookAtPos;
  float cameraSize = 0;
  float moveSmoothTime = 0;  // seconds of glide and zoom, and the follow glide time
  CameraFallowType fallowType = CameraFallowType::NONE;
  bool enableArrow = false;
  engine::Vector3 arrowPos;
  bool enableTask = false;
  bool closeTask = false;
  bool enableMainUI = false;
  bool enableMask = false;
  MaskType maskType = MaskType::NONE;
  bool enableHighlight = false;
  engine::Rect highlightSize;  // centre x, y as fractions of the screen; width, height of its width
  bool enableFinger = false;
  std::string enableToggle;  // the one scene object that may be tapped during the step; "" none
  bool closeAD = false;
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
