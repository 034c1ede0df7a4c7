#pragma once
// Names of the game events; each constant bears the same name as its text.
namespace Tovu::Restaurant {

struct MESSAGE_ID {
  static constexpr const char* REFRESH_DOLLAR = "REFRESH_DOLLAR";              // text: formatted money
  static constexpr const char* REFRESH_DIAMOND = "REFRESH_DIAMOND";            // int32: diamonds
  static constexpr const char* REFRESH_PRESTIGE = "REFRESH_PRESTIGE";          // int32: prestige
  static constexpr const char* REFRESH_RATING = "REFRESH_RATING";              // float: star progress 0..10
  static constexpr const char* TASK_FINISHED = "TASK_FINISHED";                // no array
  static constexpr const char* REFRESH_TASK_LIST = "REFRESH_TASK_LIST";        // no array
  static constexpr const char* REFRESH_MANAGE_LIST = "REFRESH_MANAGE_LIST";    // no array
  static constexpr const char* REFRESH_EXPAND_LIST = "REFRESH_EXPAND_LIST";    // no array
  static constexpr const char* REFRESH_IMPROVE_LIST = "REFRESH_IMPROVE_LIST";  // no array
  static constexpr const char* REFRESH_SLIDEAD_LIST = "REFRESH_SLIDEAD_LIST";  // no array
  static constexpr const char* GUIDE_ACTION = "GUIDE_ACTION";                  // GuideMessage
  static constexpr const char* UI_FADE_OUT = "UI_FADE_OUT";                    // no array
  static constexpr const char* FX_ACTION = "FX_ACTION";                        // FxType
  // After a bought level: text kind ("machine", "department", "improvement"), text id.
  static constexpr const char* LEVEL_UP = "LEVEL_UP";
  // After an unlock: text kind ("machine", "restaurant"), text id.
  static constexpr const char* UNLOCKED = "UNLOCKED";
};

}  // namespace Tovu::Restaurant
