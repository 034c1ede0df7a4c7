#pragma once
// Loom: carries work from any thread to the main thread, and runs short jobs on a small
// worker pool.
//
//   Loom::Initialize();                                   // once, on the main thread
//   Loom::QueueOnMainThread([] { ... });                  // from any thread: next frame
//   Loom::QueueOnMainThread([] { ... }, 0.5f);            // once the game clock is 0.5 s on
//   Loom::OnMainThreadUpdate([] { ... });                 // every frame from now on
//   Loom::RunAsync([] { ... });                           // on a worker; returns at once
//
// Once per frame (its frame callback) the dispatcher, holding one lock throughout, runs:
//   1. the actions queued without delay, in queuing order;
//   2. the delayed actions that were queued before this run and are due
//      (game clock >= due time), in queuing order;
//   3. the per-frame actions, in registration order.
// Work queued during the run waits for a later frame, except that a per-frame action
// registered in steps 1 or 2 already runs in step 3. Each action runs on its own: an
// error is logged and the rest of the batch and the later steps still run, so work
// queued by other threads is never lost. A delay is read from the game clock of the
// calling thread at the call; 0 means "no delay", a negative delay is due at once.
// Threads that queue while the run is going on wait for it to end, so an action must
// never wait for a thread that queues work.
//
// The dispatcher is the component on the object "Loom" (kept across scene loads), made
// by the first Initialize, Current, queuing call or RunAsync on the main thread; a Loom
// component placed by hand takes over when created. From another thread Initialize
// creates nothing and logs an error: call it on the main thread first. Once the
// dispatcher is disabled or destroyed no other is made: queued work and per-frame
// registrations are then dropped with a warning.
//
// RunAsync hands the job to a pool of maxThreads workers with a first-in-first-out
// backlog: it never blocks its caller, at most maxThreads jobs run at a time, a further
// job starts when one of them ends, and a job's error is logged and frees its slot.
// An empty action or job is a programming error (ArgumentNull).
#include <deque>
#include <functional>
#include <vector>

#include "platform/engine/entity.h"

namespace Tovu {

class Loom : public engine::Component {
  ENGINE_COMPONENT(Loom)

 public:
  using Action = std::function<void()>;
  struct DelayedQueueItem {
    float time = 0;  // game clock seconds at or after which the action is due
    Action action;
  };

  static constexpr int maxThreads = 8;
  // Worker jobs running now.
  static int NumThreads();

  // Initialize, then the dispatcher in use (null when there is none).
  static Loom* Current();
  static void Initialize();
  static void Initial() { Initialize(); }

  static void QueueOnMainThread(Action action);
  static void QueueOnMainThread(Action action, float time);
  static void OnMainThreadUpdate(Action action);
  static void RunAsync(Action a);

  void OnCreate() override;
  void OnDisable() override;
  void OnDestroyed() override;
  void OnFrame() override;

 private:
  std::vector<Action> _actions;
  std::vector<DelayedQueueItem> _delayed;
  std::deque<Action> _updateAction;  // stable while the step runs and may append
  std::vector<Action> _currentActions;
  std::vector<DelayedQueueItem> _currentDelayed;
};

}  // namespace Tovu
