#pragma once
// Tips: a claim pays a random number of seconds of profit, times the tips improvement.
// The tips button in the scene (TipsUI, world/) claims them.
#include <cstdint>

#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

class TipsDataMGR {
 public:
  static TipsDataMGR& Instance() { return Instances::Get<TipsDataMGR>(); }

  int32_t claimTimes = 0;  // since start-up

  // Pays the tips and returns the amount.
  double Claim();

 private:
  friend class Instances;
  TipsDataMGR() = default;
};

}  // namespace Tovu::Restaurant
