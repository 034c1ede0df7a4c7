#pragma once
// Enumerations of the design tables and the save file, with their member names as
// the tables spell them. Values are stored by number in the save.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "restaurant/core/fx_type.h"

namespace Tovu::Restaurant {

enum class LockMode : int32_t { LOCKED = 0, TO_UNLOCK = 1, UNLOCKED = 2 };

enum class DeptType : int32_t {
  DT_NONE = 0,
  DT_BILLBOARD = 1,
  DT_ORDER = 2,
  DT_PAY = 3,
  DT_SORTING = 4,
  DT_CASHIER = 5,
  DT_DINING = 6,
  DT_PARKING = 7,
  DT_STAFFS = 8,
};

// 0 is the value of an empty kind cell; it names no member.
enum class ImproveType : int32_t {
  IMT_MACHINE_PRICE_RATIO = 1,
  IMT_DEPT_EFFICIENCY_RATIO = 2,
  IMT_ONE_CAR_MUTI_PERSOPN_PR = 3,
  IMT_ONLINE_TIPS_PROFIT = 4,
  IMT_VIP_AD_PROFIT = 5,
};

enum class ControlType : int32_t {
  CT_MACHINES = 1,
  CT_PARKING_LOTS = 2,
  CT_DINING_SEATS = 3,
  CT_SORTING_EMPLOYEES = 4,
  CT_CAHISER_EMPLOYEES = 5,
};

enum class InSceneUIType : int32_t {
  IS_NONE = 0,
  IS_TIPS = 1,
  IS_EARNING = 2,
  IS_DEPTTIMER = 3,
  IS_PICKUP_DINNING = 4,
  IS_PICKUP_DRIVETHRU = 5,
};

// Member names by value, one table per enumeration.
template <class E>
struct EnumNames;

#define HM_ENUM_NAMES(E, N, ...)                                                   \
  template <>                                                                      \
  struct EnumNames<E> {                                                            \
    static constexpr std::array<std::pair<std::string_view, E>, N> kEntries{{__VA_ARGS__}}; \
  };

HM_ENUM_NAMES(LockMode, 3, {"LOCKED", LockMode::LOCKED}, {"TO_UNLOCK", LockMode::TO_UNLOCK},
              {"UNLOCKED", LockMode::UNLOCKED})
HM_ENUM_NAMES(DeptType, 9, {"DT_NONE", DeptType::DT_NONE}, {"DT_BILLBOARD", DeptType::DT_BILLBOARD},
              {"DT_ORDER", DeptType::DT_ORDER}, {"DT_PAY", DeptType::DT_PAY}, {"DT_SORTING", DeptType::DT_SORTING},
              {"DT_CASHIER", DeptType::DT_CASHIER}, {"DT_DINING", DeptType::DT_DINING},
              {"DT_PARKING", DeptType::DT_PARKING}, {"DT_STAFFS", DeptType::DT_STAFFS})
HM_ENUM_NAMES(ImproveType, 5, {"IMT_MACHINE_PRICE_RATIO", ImproveType::IMT_MACHINE_PRICE_RATIO},
              {"IMT_DEPT_EFFICIENCY_RATIO", ImproveType::IMT_DEPT_EFFICIENCY_RATIO},
              {"IMT_ONE_CAR_MUTI_PERSOPN_PR", ImproveType::IMT_ONE_CAR_MUTI_PERSOPN_PR},
              {"IMT_ONLINE_TIPS_PROFIT", ImproveType::IMT_ONLINE_TIPS_PROFIT},
              {"IMT_VIP_AD_PROFIT", ImproveType::IMT_VIP_AD_PROFIT})
HM_ENUM_NAMES(ControlType, 5, {"CT_MACHINES", ControlType::CT_MACHINES},
              {"CT_PARKING_LOTS", ControlType::CT_PARKING_LOTS}, {"CT_DINING_SEATS", ControlType::CT_DINING_SEATS},
              {"CT_SORTING_EMPLOYEES", ControlType::CT_SORTING_EMPLOYEES},
              {"CT_CAHISER_EMPLOYEES", ControlType::CT_CAHISER_EMPLOYEES})
HM_ENUM_NAMES(FxType, 12, {"FT_OFFER_HIGHLIGHT", FxType::FT_OFFER_HIGHLIGHT},
              {"FT_CLICK_BUTTON", FxType::FT_CLICK_BUTTON}, {"FT_EXPLODE_MONEY_BIG", FxType::FT_EXPLODE_MONEY_BIG},
              {"FT_EXPLODE_DIAMOND", FxType::FT_EXPLODE_DIAMOND}, {"FT_EARN_MONEY", FxType::FT_EARN_MONEY},
              {"FT_GATHER_DIAMOND", FxType::FT_GATHER_DIAMOND}, {"FT_GATHER_MONEY", FxType::FT_GATHER_MONEY},
              {"FT_IMPROVE", FxType::FT_IMPROVE}, {"FT_PB_INCREASE", FxType::FT_PB_INCREASE},
              {"FT_UNLOCK_HIGHLIGHT", FxType::FT_UNLOCK_HIGHLIGHT}, {"FT_AD_HIGHLIGHT", FxType::FT_AD_HIGHLIGHT},
              {"FT_TASK_FINISH", FxType::FT_TASK_FINISH})
HM_ENUM_NAMES(InSceneUIType, 6, {"IS_NONE", InSceneUIType::IS_NONE}, {"IS_TIPS", InSceneUIType::IS_TIPS},
              {"IS_EARNING", InSceneUIType::IS_EARNING}, {"IS_DEPTTIMER", InSceneUIType::IS_DEPTTIMER},
              {"IS_PICKUP_DINNING", InSceneUIType::IS_PICKUP_DINNING},
              {"IS_PICKUP_DRIVETHRU", InSceneUIType::IS_PICKUP_DRIVETHRU})
#undef HM_ENUM_NAMES

// The member name of a value; its number as text when no member has it.
template <class E>
std::string EnumName(E value) {
  for (const auto& [name, v] : EnumNames<E>::kEntries)
    if (v == value) return std::string(name);
  return std::to_string(static_cast<int32_t>(value));
}

// Whether a number is the value of a member.
template <class E>
bool IsEnumValue(int64_t number) {
  for (const auto& [name, v] : EnumNames<E>::kEntries)
    if (static_cast<int64_t>(v) == number) return true;
  return false;
}

// A member by its exact (case-sensitive) name, or by the decimal text of a member's
// value; nothing for any other text.
template <class E>
std::optional<E> EnumFromName(std::string_view text) {
  for (const auto& [name, v] : EnumNames<E>::kEntries)
    if (name == text) return v;
  if (text.empty() || text.size() > 10) return std::nullopt;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  int64_t n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    n = n * 10 + (text[i] - '0');
  }
  if (text[0] == '-') n = -n;
  if (!IsEnumValue<E>(n)) return std::nullopt;
  return static_cast<E>(n);
}

}  // namespace Tovu::Restaurant
