// The frame loop: the game clock, the per-frame callback lists, the frame hooks, and the
// order in which a run begins, steps and ends.
#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/engine/engine_internal.h"
#include "platform/engine/log.h"
#include "platform/engine/per_run.h"
#include "platform/engine/prefs.h"
#include "platform/engine/random.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {
constexpr const char* kTag = "engine";

struct FrameHook {
  uint64_t id;
  FramePhase phase;
  std::function<void(float)> fn;
};

struct Loop {
  std::thread::id mainThread = std::this_thread::get_id();
  double now = 0;
  float delta = 0;
  int64_t frame = 0;
  double physicsAccumulator = 0;
  bool inStep = false;

  // Callback lists. While one is walked, a freed component's place only goes empty
  // (null); the lists are compacted once no walk is running.
  std::vector<Component*> firstFrameQueue;
  std::vector<Component*> firstFrameWalk;  // the queue being walked
  std::vector<Component*> frameList, lateList, physicsList;
  int walks = 0;
  bool holes = false;

  std::vector<FrameHook> hooks;
  uint64_t nextHookId = 1;
};

std::unique_ptr<Loop> g_loop;  // null when no engine is started
uint32_t g_generation = 0;     // of the current (or last) run
std::atomic<float> g_nowAnyThread{0.0f};

std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

Loop& L() {
  detail::RequireStarted();
  return *g_loop;
}

void RunHooks(FramePhase phase, float dt) {
  auto& hooks = g_loop->hooks;
  const size_t n = hooks.size();
  for (size_t i = 0; i < n; ++i) {
    if (hooks[i].phase != phase || !hooks[i].fn) continue;
    auto fn = hooks[i].fn;  // a hook may remove itself
    ENGINE_GUARD("frame hook", "Engine", fn(dt));
  }
}

void Compact(Loop& l) {
  if (l.walks || !l.holes) return;
  l.holes = false;
  for (auto* list : {&l.firstFrameQueue, &l.frameList, &l.lateList, &l.physicsList}) std::erase(*list, nullptr);
}

void RunList(std::vector<Component*>& list, unsigned bit) {
  Loop& l = *g_loop;
  ++l.walks;
  const size_t n = list.size();  // components added meanwhile start next time
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || c->isDestroying() || !c->isActiveAndEnabled()) continue;
    switch (bit) {
      case detail::kCbFrame: ENGINE_GUARD("OnFrame", c->typeName(), c->OnFrame()); break;
      case detail::kCbLate: ENGINE_GUARD("OnLateFrame", c->typeName(), c->OnLateFrame()); break;
      case detail::kCbPhysics: ENGINE_GUARD("OnPhysicsStep", c->typeName(), c->OnPhysicsStep()); break;
    }
  }
  --l.walks;
  Compact(l);
}

void RunPhysics(float dt) {
  Loop& l = *g_loop;
  l.physicsAccumulator += dt;
  int steps = 0;
  while (l.physicsAccumulator + 1e-7 >= kFixedStep && steps < kMaxPhysicsSteps) {
    l.physicsAccumulator -= kFixedStep;
    ++steps;
    l.delta = kFixedStep;
    RunHooks(FramePhase::BeforePhysicsStep, kFixedStep);
    RunList(l.physicsList, detail::kCbPhysics);
  }
  // Time beyond the cap is dropped rather than carried into a spiral.
  if (steps == kMaxPhysicsSteps && l.physicsAccumulator > kFixedStep) l.physicsAccumulator = 0;
  l.delta = dt;
}
}  // namespace

void LogCallbackError(std::string_view where, std::string_view type, const std::exception_ptr& e) {
  std::string what = "unknown error";
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
  }
  log::Error(std::string(where) + " of " + std::string(type) + " failed: " + what, kTag);
}

namespace detail {

void AtNextShutdown(std::function<void()> reset) { Engine::AddResetHook(std::move(reset)); }

uint32_t RunGeneration() { return g_generation; }

uint64_t RunScopedId(uint64_t count) { return (static_cast<uint64_t>(g_generation) << 32) | (count & 0xffffffffu); }

void RequireStarted() {
  if (!g_loop) throw std::logic_error("the engine is not started");
}

double FrameLoop::Now() { return L().now; }

int64_t FrameLoop::WaitFrame() {
  const Loop& l = L();
  return l.inStep ? l.frame + 1 : l.frame;
}

void FrameLoop::QueueFirstFrame(Component* c) {
  c->inFirstFrameQueue_ = true;
  L().firstFrameQueue.push_back(c);
}

void FrameLoop::DropFreed() {
  Loop& l = *g_loop;
  auto freed = [](Component* c) { return c && !c->life()->alive; };
  for (auto* list : {&l.firstFrameWalk, &l.firstFrameQueue, &l.frameList, &l.lateList, &l.physicsList}) {
    if (l.walks) {
      for (Component*& c : *list)
        if (freed(c)) {
          c = nullptr;
          l.holes = true;
        }
    } else {
      std::erase_if(*list, freed);
    }
  }
}

void FrameLoop::RunFirstFrames() {
  Loop& l = *g_loop;
  auto& walk = l.firstFrameWalk;
  walk.swap(l.firstFrameQueue);
  ++l.walks;
  for (size_t i = 0; i < walk.size(); ++i) {
    Component* c = walk[i];
    if (!c) continue;
    if (c->isDestroying()) {
      c->inFirstFrameQueue_ = false;
      walk[i] = nullptr;
      continue;
    }
    if (!c->isActiveAndEnabled()) continue;  // waits on
    walk[i] = nullptr;
    c->inFirstFrameQueue_ = false;
    c->hadFirstFrame_ = true;
    if (c->callbacks_ & kCbFrame) l.frameList.push_back(c);
    if (c->callbacks_ & kCbLate) l.lateList.push_back(c);
    if (c->callbacks_ & kCbPhysics) l.physicsList.push_back(c);
    ENGINE_GUARD("OnFirstFrame", c->typeName(), c->OnFirstFrame());
  }
  --l.walks;
  // Components created meanwhile wait for the next frame, after the waiting ones.
  std::erase(walk, nullptr);
  walk.insert(walk.end(), l.firstFrameQueue.begin(), l.firstFrameQueue.end());
  l.firstFrameQueue.swap(walk);
  walk.clear();
  Compact(l);
}

}  // namespace detail

// ---------------------------------------------------------------- the frame

void Engine::Step(float dt) {
  Loop& l = L();
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  l.inStep = true;
  l.now += dt;
  l.delta = dt;
  g_nowAnyThread.store(static_cast<float>(l.now));
  detail::FrameLoop::RunFirstFrames();
  RunHooks(FramePhase::AfterFirstFrame, dt);
  detail::Scenes::RunPending();
  RunPhysics(dt);
  RunHooks(FramePhase::AfterPhysics, dt);
  RunList(l.frameList, detail::kCbFrame);
  RunHooks(FramePhase::AfterFrame, dt);
  detail::Routines::RunDue();
  detail::Timers::RunDue();
  RunHooks(FramePhase::AfterTimers, dt);
  RunList(l.lateList, detail::kCbLate);
  RunHooks(FramePhase::AfterLateFrame, dt);
  detail::ObjectRegistry::RunDestroys();
  std::erase_if(l.hooks, [](const FrameHook& h) { return !h.fn; });
  ++l.frame;
  l.inStep = false;
}

void Engine::Run(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

// ---------------------------------------------------------------- a run

void Engine::Start(const EngineOptions& options) {
  if (g_loop) throw std::logic_error("the engine is already started");
  g_loop = std::make_unique<Loop>();
  if (++g_generation == 0) g_generation = 1;  // 0 stays for empty handles
  g_nowAnyThread.store(0.0f);
  detail::Application::Begin(options);
  detail::ObjectRegistry::Begin();
  detail::Scenes::Begin();
  detail::Routines::Begin();
  detail::Timers::Begin();
  random::Seed(options.seed);
  prefs::Load();
  RegisterEngineComponents();
}

void Engine::Shutdown() {
  if (!g_loop) return;
  detail::ObjectRegistry::DestroyAll();
  detail::Routines::Clear();
  detail::Timers::Clear();  // a reset hook may still dispose its timer handle
  auto hooks = std::move(ResetHooks());
  ResetHooks().clear();
  for (auto& h : hooks) ENGINE_GUARD("reset hook", "Engine", h());
  prefs::Unload();
  g_loop.reset();  // the engine reads as stopped while the rest is freed
  detail::ObjectRegistry::End();
  detail::Routines::End();
  detail::Timers::End();
  detail::Scenes::End();
  detail::Application::End();
}

bool Engine::IsStarted() { return g_loop != nullptr; }

void Engine::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

uint64_t Engine::AddFrameHook(FramePhase phase, std::function<void(float)> hook) {
  Loop& l = L();
  const uint64_t id = detail::RunScopedId(l.nextHookId++);
  l.hooks.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemoveFrameHook(uint64_t id) {
  if (!g_loop) return;
  for (auto& h : g_loop->hooks)
    if (h.id == id) h.fn = nullptr;
}

size_t Engine::EntityCount() { return g_loop ? detail::ObjectRegistry::Entities().size() : 0; }

namespace time {
float Now() { return g_loop ? static_cast<float>(g_loop->now) : 0.0f; }
double NowPrecise() { return g_loop ? g_loop->now : 0.0; }
float Delta() { return g_loop ? g_loop->delta : 0.0f; }
float FixedDelta() { return kFixedStep; }
int64_t FrameCount() { return g_loop ? g_loop->frame : 0; }
float NowAnyThread() { return g_nowAnyThread.load(); }
}  // namespace time

bool IsMainThread() { return g_loop && std::this_thread::get_id() == g_loop->mainThread; }

}  // namespace engine
