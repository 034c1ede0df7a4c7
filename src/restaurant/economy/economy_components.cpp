/*
 * Makes two economy component types and two of rewarded advertising known to the engine registry,
 * each through one template call that takes no further argument.
 */
#include "restaurant/economy/economy_components.h"

#include "platform/engine/registry.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/economy/machine_control.h"
#include "services/rewarded_ad_mgr.h"
#include "services/test_rewarded_ad.h"

namespace Tovu::Restaurant {

void RegisterEconomyComponents() {
  engine::registry::Register<AnalyticsMGR>();
  engine::registry::Register<MachineControl>();
  engine::registry::Register<RewardedAdMGR>();
  engine::registry::Register<TestRewardedAd>();
}

}  // namespace Tovu::Restaurant
