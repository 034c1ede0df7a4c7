#pragma once
// Small helpers of the agents and the packing service.
#include <functional>
#include <string>

#include "platform/engine/physics.h"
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

// The agent of type T a collider stands for: its owner when it has a live one (found
// without a type search), else the first T on its entity.
template <class T>
T* AgentOf(const engine::BoxCollider& c) {
  if (c.hasOwner())
    if (engine::Component* o = c.liveOwner()) return c.ownerKind() == T::kAgentKind ? static_cast<T*>(o) : nullptr;
  return c.entity().GetComponent<T>();
}

}  // namespace Tovu::Restaurant
