#pragma once
// What a screen or a list row starts while it lives: game-event handlers under an owner
// of its own, main-thread timers, and routines on the global host (CoroutineUtils).
// End stops them together; from then on no handler or timer of it runs, not even one
// already due in the same frame. Dropping the holder ends them as well, but leaves the
// registrations to the bus, which may be gone already (the engine shutting down).
//
//   StartedWork work;
//   work.On(MESSAGE_ID::REFRESH_DOLLAR, [this](const std::vector<Obj>*) { Redraw(); });
//   engine::TimerHandle t = work.Every(0.5f, [this] { Redraw(); });
//   work.End();
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/obj.h"
#include "platform/engine/routine.h"
#include "platform/engine/timer.h"
#include "restaurant/core/event_manager.h"

namespace Tovu::Restaurant {

class StartedWork {
 public:
  StartedWork() = default;
  ~StartedWork() { End(false); }
  StartedWork(const StartedWork&) = delete;
  StartedWork& operator=(const StartedWork&) = delete;

  // A game-event handler with this holder's owner, until End.
  void On(std::string_view event, std::function<void(const std::vector<Obj>*)> handler);
  // Main-thread timers (engine/timer.h) that End disposes.
  engine::TimerHandle Every(float period, std::function<void()> action, float firstDelay = -1.0f);
  engine::TimerHandle Once(float delay, std::function<void()> action);
  // A routine on the global host that End stops.
  engine::RoutineHandle StartRoutine(engine::Routine routine, std::string name = {});

  // Unregisters the handlers (effective on the next frame; with `unregister` false they
  // are only silenced), disposes the timers and stops the routines. Runs once.
  void End(bool unregister = true);
  bool ended() const { return !*alive_; }

 private:
  // Wraps `action` so that it does nothing once End has run.
  std::function<void()> Guard(std::function<void()> action) const;

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  EventOwner owner_;
  std::vector<std::string> events_;
  std::vector<engine::TimerHandle> timers_;
  std::vector<engine::RoutineHandle> routines_;
};

}  // namespace Tovu::Restaurant
