#include "restaurant/core/started_work.h"

#include "services/coroutine_utils.h"

namespace Tovu::Restaurant {

void StartedWork::On(std::string_view event, std::function<void(const std::vector<Obj>*)> handler) {
  if (ended()) return;
  EventManager::Instance()->RegisterEvent(
      event, owner_, EventHandler([alive = alive_, handler = std::move(handler)](const std::vector<Obj>* args) {
        if (*alive) handler(args);
      }));
  events_.emplace_back(event);
}

std::function<void()> StartedWork::Guard(std::function<void()> action) const {
  return [alive = alive_, action = std::move(action)] {
    if (*alive) action();
  };
}

engine::TimerHandle StartedWork::Every(float period, std::function<void()> action, float firstDelay) {
  if (ended()) return {};
  return timers_.emplace_back(engine::timers::Every(period, Guard(std::move(action)), firstDelay));
}

engine::TimerHandle StartedWork::Once(float delay, std::function<void()> action) {
  if (ended()) return {};
  return timers_.emplace_back(engine::timers::Once(delay, Guard(std::move(action))));
}

engine::RoutineHandle StartedWork::StartRoutine(engine::Routine routine, std::string name) {
  if (ended()) return {};
  return routines_.emplace_back(CoroutineUtils::LaunchCoroutine(std::move(routine), std::move(name)));
}

void StartedWork::End(bool unregister) {
  if (ended()) return;
  *alive_ = false;
  if (unregister && EventManager::Exists()) {
    EventManager* bus = EventManager::Instance();
    for (const std::string& event : events_) bus->UnRegisterEvent(event, owner_);
  }
  for (engine::TimerHandle& t : timers_) t.Dispose();
  for (const engine::RoutineHandle& r : routines_) r.Stop();
  events_.clear();
  timers_.clear();
  routines_.clear();
}

}  // namespace Tovu::Restaurant
