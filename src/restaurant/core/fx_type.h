#pragma once
// Kinds of screen and world effects, stored by number (from 1) in the effect table and
// carried by "FX_ACTION".
#include <optional>
#include <string_view>

namespace Tovu::Restaurant {

enum class FxType : int {
  FT_OFFER_HIGHLIGHT = 1,
  FT_CLICK_BUTTON = 2,
  FT_EXPLODE_MONEY_BIG = 3,
  FT_EXPLODE_DIAMOND = 4,
  FT_EARN_MONEY = 5,
  FT_GATHER_DIAMOND = 6,
  FT_GATHER_MONEY = 7,
  FT_IMPROVE = 8,
  FT_PB_INCREASE = 9,
  FT_UNLOCK_HIGHLIGHT = 10,
  FT_AD_HIGHLIGHT = 11,
  FT_TASK_FINISH = 12,
};

// The member name ("FT_GATHER_DIAMOND"); empty for a number outside the enumeration.
std::string_view ToString(FxType type);
// The member of that exact name, or none.
std::optional<FxType> ParseFxType(std::string_view name);

}  // namespace Tovu::Restaurant
