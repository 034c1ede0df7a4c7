#pragma once
// The guide's trigger messages, carried by "GUIDE_ACTION". Numbers are stored in the guide
// tables and member names are referred to by guide steps, so both stay exactly as they
// are, misspellings included.
#include <optional>
#include <string_view>

namespace Tovu::Restaurant {

enum class GuideMessage : int {
  NONE = 0,
  ORDER_BEGIN = 1,
  ORDER_END = 2,
  PAY_BEGIN = 3,
  PAY_END = 4,
  SORTING_BEGIN = 5,
  SORTING_END = 6,
  CUTOMER_GENERATED = 7,
  CASHIER_BEGIN = 8,
  CASHIER_END = 9,
  DINE_SORTING_BEGIN = 10,
  DINE_SORTING_END = 11,
  DINING_BEGIN = 12,
  DINING_END = 13,
  MACHINE_UI_OPEN = 14,
  MACHINE_UP_LEVEL = 15,
  MACHINE_UI_CLOSE = 16,
  DEPT_UI_OPEN = 17,
  DEPT_UP_LEVEL = 18,
  DEPT_UI_CLOSE = 19,
  SHOW_TASK = 20,
  CLAIM_TASK = 21,
  CLAIM_TIPS = 22,
  DRIVE_PICK_BEGIN = 23,
  DRIVE_PICK_END = 24,
  DINE_PICK_BEGIN = 25,
  DINE_PICK_END = 26,
  AD_UI_OPEN = 27,
  AD_UI_CLOSE = 28,
  UNLOCK_MACHINE_VALID = 29,
  MAMAGE_UI_OPEN = 30,
  UNLOCK_MACHINE = 31,
  UNLOCK_RESTARANT_VALID = 32,
  EXPAND_UI_OPEN = 33,
  UNLOCK_RESTARANT = 34,
  NEW_RESTARANT = 35,
};

inline constexpr int kGuideMessageCount = 36;

// The member name ("UNLOCK_RESTARANT"); empty for a number outside the enumeration.
std::string_view ToString(GuideMessage message);
// The member of that exact name, or none.
std::optional<GuideMessage> ParseGuideMessage(std::string_view name);

}  // namespace Tovu::Restaurant
