#pragma once
// One step of a guide as the guide table gives it; progress/ fills them, the world and the
// screens read the current one through AskProgress().
#include <cstdint>
#include <string>

#include "platform/engine/math.h"
#include "restaurant/core/guide_message.h"
#include "restaurant/core/progress_records.h"

namespace Tovu::Restaurant {

// One row of "GuideData.csv".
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

}  // namespace Tovu::Restaurant
