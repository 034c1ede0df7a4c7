#pragma once
// Small helpers of the agents and the packing service.
#include <functional>
#include <string>

#include "platform/engine/routine.h"
#include "restaurant/core/game_enums.h"

namespace Tovu::Restaurant {

// The economy's service time of a department, and the eating time (0 when absent).
float DeptServiceTime(DeptType type);
float DiningServiceTime();

// Waits one service: `seconds()` is asked for the time, `started(t)` hears it (the
// service countdown), then the routine waits t. A time that is not a finite number of
// seconds of 0 or more (an efficiency of 0 gives an endless one) is logged once and asked
// again every 0.2 s, so the service resumes as soon as the time makes sense.
engine::Routine WaitService(std::function<float()> seconds, std::function<void(float)> started, std::string what);

}  // namespace Tovu::Restaurant
