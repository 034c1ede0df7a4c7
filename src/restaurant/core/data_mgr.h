#pragma once
// The wallet: money (a double), diamonds and prestige (32-bit integers). Every change
// goes through one add per currency, which keeps the amount at 0 or above and
// announces the new amount on the game event bus.
#include <cstdint>

#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class DataMGR {
 public:
  // Created on first use with Init(true).
  // The wallet lives for the run; a restaurant's end resets the money.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::Wallet;
  static DataMGR& Instance() { return Instances::Get<DataMGR>(); }

  double dollar = 0;
  int32_t diamond = 0;
  int32_t prestige = 0;
  int64_t sales = 0;  // BuyFood calls since the wallet was made

  // Money = the current restaurant's cash; with `checkDB` and a save, the saved wallet
  // (then "REFRESH_PRESTIGE" announces the prestige).
  void Init(bool checkDB);
  // Money = the new current restaurant's cash; diamonds and prestige stay. Called by
  // the scene flow when it switches restaurant.
  void Reset();

  // v may be negative. A result below 0 logs "dollar<0: " and stores 0; a non-finite
  // v or result is refused (logged, nothing changes). Sends "REFRESH_DOLLAR".
  void AddDollar(double v);
  // The same for diamonds and prestige; sums saturate at the 32-bit maximum.
  void AddDiamond(int32_t v);
  void AddPrestige(int32_t v);
  // Sends "REFRESH_DOLLAR", "REFRESH_DIAMOND" and "REFRESH_PRESTIGE" as they stand.
  void UpdateResource();
  // One sale: the price of every unlocked machine (with the profits boost), added to
  // the money and returned; counted in `sales`.
  double BuyFood();
  // Customers expected per parked car (the group-arrival improvement).
  float GetMultiCustomerProb();

 private:
  friend class Instances;
  DataMGR() { Init(true); }
};

}  // namespace Tovu::Restaurant
