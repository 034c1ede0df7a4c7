#include "framework/loom.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "framework/exceptions.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "platform/engine/worker_pool.h"

namespace Tovu {

namespace {
constexpr const char* kTag = "Loom";

// Guards the dispatcher pointer, the flag and every dispatcher's queues.
std::recursive_mutex& Locker() {
  static std::recursive_mutex m;
  return m;
}
Loom* g_current = nullptr;
bool g_initialized = false;

std::atomic<int> g_numThreads{0};
std::mutex g_poolMutex;
std::unique_ptr<engine::WorkerPool> g_pool;
bool g_poolClosed = false;  // while the pool is being shut down

void ResetStatics() {
  {
    std::lock_guard<std::recursive_mutex> lock(Locker());
    g_current = nullptr;
    g_initialized = false;
  }
  std::unique_ptr<engine::WorkerPool> pool;
  {
    std::lock_guard<std::mutex> lock(g_poolMutex);
    pool = std::move(g_pool);
    g_poolClosed = true;
  }
  pool.reset();  // finishes the backlog and joins; jobs may still queue meanwhile
  std::lock_guard<std::mutex> lock(g_poolMutex);
  g_poolClosed = false;
}

// Ends the dispatcher and the pool with the run. Touched on the main thread only, unlike
// the state above, which other threads share under its locks.
struct RunEnd {};
engine::PerRun<RunEnd> g_runEnd([](RunEnd&) { ResetStatics(); });

void EndWithRun() {
  if (engine::IsMainThread()) g_runEnd.Get();
}

void RunGuarded(const Loom::Action& action) {
  try {
    action();
  } catch (...) {
    engine::log::Error(
        detail::Message({"Loom action failed: ", ExceptionText(std::current_exception())}), kTag);
  }
}

void Dropped(const char* what) {
  engine::log::Warning(detail::Message({"Loom has no live dispatcher; ", what, " dropped"}), kTag);
}
}  // namespace

int Loom::NumThreads() { return g_numThreads.load(); }

void Loom::Initialize() {
  {
    std::lock_guard<std::recursive_mutex> lock(Locker());
    if (g_initialized) return;
  }
  if (!engine::Engine::IsStarted()) return;
  if (!engine::IsMainThread()) {
    engine::log::Error("Loom.Initialize must run on the main thread first; nothing was created", kTag);
    return;
  }
  EndWithRun();
  std::lock_guard<std::recursive_mutex> lock(Locker());
  if (g_initialized) return;
  g_initialized = true;
  engine::Entity* host = engine::Entity::Create("Loom");
  host->AddComponent<Loom>();
  engine::scenes::KeepAcrossLoads(host);
}

Loom* Loom::Current() {
  Initialize();
  std::lock_guard<std::recursive_mutex> lock(Locker());
  return g_current;
}

void Loom::QueueOnMainThread(Action action) { QueueOnMainThread(std::move(action), 0.0f); }

void Loom::QueueOnMainThread(Action action, float time) {
  if (!action) throw ArgumentNull("action");
  Initialize();
  const float now = engine::time::NowAnyThread();
  std::lock_guard<std::recursive_mutex> lock(Locker());
  if (!g_current) return Dropped("a queued action was");
  if (time != 0.0f)
    g_current->_delayed.push_back({now + time, std::move(action)});
  else
    g_current->_actions.push_back(std::move(action));
}

void Loom::OnMainThreadUpdate(Action action) {
  if (!action) throw ArgumentNull("action");
  Initialize();
  std::lock_guard<std::recursive_mutex> lock(Locker());
  if (!g_current) return Dropped("a per-frame action was");
  g_current->_updateAction.push_back(std::move(action));
}

void Loom::RunAsync(Action a) {
  if (!a) throw ArgumentNull("a");
  Initialize();
  std::lock_guard<std::mutex> lock(g_poolMutex);
  if (g_poolClosed) {
    engine::log::Warning("Loom is shutting down; a job was dropped", kTag);
    return;
  }
  if (!g_pool) g_pool = std::make_unique<engine::WorkerPool>(maxThreads);
  g_pool->Submit([job = std::move(a)] {
    g_numThreads.fetch_add(1);
    try {
      job();
    } catch (...) {
      engine::log::Error(
          detail::Message({"Loom job failed: ", ExceptionText(std::current_exception())}), kTag);
    }
    g_numThreads.fetch_sub(1);
  });
}

void Loom::OnCreate() {
  EndWithRun();
  std::lock_guard<std::recursive_mutex> lock(Locker());
  g_current = this;
  g_initialized = true;
}

void Loom::OnDisable() {
  std::lock_guard<std::recursive_mutex> lock(Locker());
  if (g_current == this) g_current = nullptr;
}

void Loom::OnDestroyed() { OnDisable(); }

void Loom::OnFrame() {
  std::lock_guard<std::recursive_mutex> lock(Locker());
  // Delayed items queued while this run goes on wait for the next frame.
  const size_t delayedBefore = _delayed.size();

  _currentActions.clear();
  _currentActions.swap(_actions);
  for (const Action& a : _currentActions) RunGuarded(a);
  _currentActions.clear();

  const float now = engine::time::Now();
  _currentDelayed.clear();
  size_t kept = 0;
  for (size_t i = 0; i < _delayed.size(); ++i) {
    if (i < delayedBefore && now >= _delayed[i].time) {
      _currentDelayed.push_back(std::move(_delayed[i]));
    } else {
      if (kept != i) _delayed[kept] = std::move(_delayed[i]);
      ++kept;
    }
  }
  _delayed.resize(kept);
  for (const DelayedQueueItem& d : _currentDelayed) RunGuarded(d.action);
  _currentDelayed.clear();

  const size_t perFrame = _updateAction.size();
  for (size_t i = 0; i < perFrame; ++i) RunGuarded(_updateAction[i]);
}

}  // namespace Tovu
