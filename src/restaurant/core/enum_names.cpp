#include <array>

#include "restaurant/core/fx_type.h"
#include "restaurant/core/guide_message.h"

namespace Tovu::Restaurant {

namespace {
constexpr std::array<std::string_view, kGuideMessageCount> kGuideNames = {
    "NONE",           "ORDER_BEGIN",          "ORDER_END",        "PAY_BEGIN",
    "PAY_END",        "SORTING_BEGIN",        "SORTING_END",      "CUTOMER_GENERATED",
    "CASHIER_BEGIN",  "CASHIER_END",          "DINE_SORTING_BEGIN", "DINE_SORTING_END",
    "DINING_BEGIN",   "DINING_END",           "MACHINE_UI_OPEN",  "MACHINE_UP_LEVEL",
    "MACHINE_UI_CLOSE", "DEPT_UI_OPEN",       "DEPT_UP_LEVEL",    "DEPT_UI_CLOSE",
    "SHOW_TASK",      "CLAIM_TASK",           "CLAIM_TIPS",       "DRIVE_PICK_BEGIN",
    "DRIVE_PICK_END", "DINE_PICK_BEGIN",      "DINE_PICK_END",    "AD_UI_OPEN",
    "AD_UI_CLOSE",    "UNLOCK_MACHINE_VALID", "MAMAGE_UI_OPEN",   "UNLOCK_MACHINE",
    "UNLOCK_RESTARANT_VALID", "EXPAND_UI_OPEN", "UNLOCK_RESTARANT", "NEW_RESTARANT",
};

// Index 0 is unused: effect types start at 1.
constexpr std::array<std::string_view, 13> kFxNames = {
    "",
    "FT_OFFER_HIGHLIGHT",
    "FT_CLICK_BUTTON",
    "FT_EXPLODE_MONEY_BIG",
    "FT_EXPLODE_DIAMOND",
    "FT_EARN_MONEY",
    "FT_GATHER_DIAMOND",
    "FT_GATHER_MONEY",
    "FT_IMPROVE",
    "FT_PB_INCREASE",
    "FT_UNLOCK_HIGHLIGHT",
    "FT_AD_HIGHLIGHT",
    "FT_TASK_FINISH",
};
}  // namespace

std::string_view ToString(GuideMessage message) {
  const int i = static_cast<int>(message);
  return i >= 0 && i < kGuideMessageCount ? kGuideNames[i] : std::string_view();
}

std::optional<GuideMessage> ParseGuideMessage(std::string_view name) {
  for (int i = 0; i < kGuideMessageCount; ++i)
    if (kGuideNames[i] == name) return static_cast<GuideMessage>(i);
  return std::nullopt;
}

std::string_view ToString(FxType type) {
  const int i = static_cast<int>(type);
  return i >= 1 && i < static_cast<int>(kFxNames.size()) ? kFxNames[i] : std::string_view();
}

std::optional<FxType> ParseFxType(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (int i = 1; i < static_cast<int>(kFxNames.size()); ++i)
    if (kFxNames[i] == name) return static_cast<FxType>(i);
  return std::nullopt;
}

}  // namespace Tovu::Restaurant
