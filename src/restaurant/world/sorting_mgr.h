#pragma once
// The count of customers holding a place on the pick-up path of the current restaurant.
// Main thread only.
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class SortingMGR {
 public:
  static constexpr Lifetime kLifetime = Lifetime::Restaurant;
  // The pick-up path's count of one restaurant.
  static constexpr RestaurantEnd kRestaurantEnd = RestaurantEnd::PickUp;
  static SortingMGR& Instance();

  int queueNum = 0;

  bool IsQueueValid() const;
  void AddToQueue() { ++queueNum; }
  void RemoveFromQueue() {
    if (queueNum > 0) --queueNum;
  }
  void Reset() { queueNum = 0; }

 private:
  friend class Instances;
  SortingMGR() = default;
};

}  // namespace Tovu::Restaurant
