#pragma once
// Engine internals shared by the engine's own sources; game code uses engine.h.
// Each part of the engine keeps its state private to its own source file; these are the
// calls the other parts make into it. Engine::Start and Engine::Shutdown (engine.cpp)
// begin and end the parts, and Engine::Step runs a frame, in the order written there.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace engine {

// Reports an exception escaping a callback.
void LogCallbackError(std::string_view where, std::string_view type, const std::exception_ptr& e);

#define ENGINE_GUARD(where, type, stmt)                      \
  try {                                                      \
    stmt;                                                    \
  } catch (...) {                                            \
    LogCallbackError(where, type, std::current_exception()); \
  }

namespace detail {

// Throws when no engine is started.
void RequireStarted();

// Counts engine starts, from 1. Routine and timer handles carry the run they were made
// in, so a handle from an earlier run reaches nothing.
uint32_t RunGeneration();
// An id of this run for a handle that is a plain number (gesture tokens, frame hooks):
// the run's generation above the run's own count (below 2^32), so an id kept from an
// earlier run matches none of this one, and ids of one run keep the order of their counts.
uint64_t RunScopedId(uint64_t count);

// The frame loop and the game clock (engine.cpp).
class FrameLoop {
 public:
  static double Now();
  // The first frame in which a wait that starts now may end.
  static int64_t WaitFrame();
  // A new component waits for its first frame.
  static void QueueFirstFrame(Component* c);
  // Freed components leave the callback lists; while a list is walked, their places
  // only go empty.
  static void DropFreed();
  // First-frame callbacks of the components created since; they join the callback lists.
  static void RunFirstFrames();
};

// Every entity in creation order, and the end-of-frame destroys (objects.cpp).
class ObjectRegistry {
 public:
  static void Begin();
  // Destroys every entity with its destroy callbacks (shutdown, before the reset hooks).
  static void DestroyAll();
  // Frees what is left without callbacks.
  static void End();
  static Entity* NewEntity(std::string name, int scene);
  static const std::vector<std::unique_ptr<Entity>>& Entities();
  static void RequestDestroy(Entity* e);
  static void RequestDestroy(Component* c);
  // A marked entity that moves is queued on its own: it dies wherever it went.
  static void MarkedEntityMoved(Entity* e);
  // At once, unless a create or enable-state callback runs: then (with an error line)
  // at the end of the frame, like Destroy.
  static void DestroyNow(Entity* e);
  // Destroys everything queued, including what the destroy callbacks queue in turn.
  static void RunDestroys();

 private:
  static void TellDestroyed(Component* c);
  static std::vector<Entity*> TellSubtree(Entity* e);
};

// Component lifecycle inside the entity tree (entity.cpp).
class EntityTree {
 public:
  // OnCreate, then OnEnable when the component is active.
  static void FinishCreate(Component* c);
  static void NotifyEnable(Component* c);
  static void NotifyDisable(Component* c);
  // Counts the changes that can put entities or components where they were not (new
  // parents, new components), so a walk can tell that its callbacks changed nothing.
  static uint64_t Edits();
  static void Edited();
  // Told it is enabled (OnEnable delivered, no OnDisable since).
  static bool ToldEnabled(const Component* c);
  // "OnCreate", "OnEnable" or "OnDisable" while one runs (the innermost), else none.
  static const char* RunningStateCallback();
  static void MoveSubtreeToScene(Entity* e, int scene);
};

// The physics world's side of the transforms (physics.cpp).
class Colliders {
 public:
  // The colliders on a transform whose world pose went stale; `first` is its list head.
  static void Moved(uint32_t first);
};

// Routines and their hosts (routine.cpp).
class Routines {
 public:
  static void Begin();
  // Stops every routine and frees its frames; routines may still start afterwards.
  static void Clear();
  static void End();
  static RoutineHandle Launch(Component* host, Routine r, std::string name);
  // Routines hosted by `host` that have not ended, in start order.
  static std::vector<RoutineTask*>& Hosted(Component& host);
  static void KillHosted(Component* host);
  static void KillHosted(Component* host, std::string_view name);
  static void StopIfHostedBy(Component* host, const RoutineHandle& handle);
  // Resumes the routines whose wait is over, in start order.
  static void RunDue();
};

// Main-thread timers (timer.cpp).
class Timers {
 public:
  static void Begin();
  // Drops every timer; timers may still start afterwards.
  static void Clear();
  static void End();
  static void RunDue();
};

// Loaded scenes and pending scene loads (scene.cpp).
class Scenes {
 public:
  static void Begin();
  static void End();
  static void RunPending();
  // An entity put under another takes that one's scene only while it is loaded.
  static bool IsLoaded(int scene);
};

// The application around the game (app.cpp).
class Application {
 public:
  static void Begin(const EngineOptions& options);
  static void End();
};

}  // namespace detail
}  // namespace engine
