#include "restaurant/world/agent_util.h"

#include <cmath>
#include <vector>

#include "platform/engine/log.h"
#include "restaurant/world/economy_for_world.h"

namespace Tovu::Restaurant {

float DeptServiceTime(DeptType type) { return WorldAsksEconomy().deptTime(type); }

float DiningServiceTime() { return WorldAsksEconomy().dinningUnitTime(); }

engine::Routine WaitService(std::function<float()> seconds, std::function<void(float)> started, std::string what) {
  constexpr float kRetry = 0.2f;
  float t = seconds();
  bool reported = false;
  while (!(std::isfinite(t) && t >= 0.0f)) {
    if (!reported) {
      engine::log::Error("service time of " + what + " is not usable: " + std::to_string(t), "World");
      reported = true;
    }
    co_await engine::WaitSeconds{kRetry};
    t = seconds();
  }
  if (started) started(t);
  co_await engine::WaitSeconds{t};
}

}  // namespace Tovu::Restaurant
