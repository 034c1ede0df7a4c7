// Framework benchmarks. Run: build/release/bench/framework_bench
// Each fails when the work it times did not all happen (a dispatcher that drops actions).
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_check.h"
#include "framework/delegate.h"
#include "framework/loom.h"
#include "framework/mono_event_proxy.h"
#include "framework/obj.h"
#include "framework/timer_manager.h"
#include "platform/engine/engine.h"

namespace {

// Four threads queue actions for the main thread while the main thread (benchmark
// thread 0) also drains them with a frame step every 1024 of its own queuing calls, so
// the queuers meet the frame's lock as they would in the game.
std::atomic<int64_t> g_queued{0}, g_ran{0};

void BM_LoomQueueFrom4Threads(benchmark::State& state) {
  if (state.thread_index() == 0) g_queued = g_ran = 0;  // before the threads start together
  int own = 0;
  for (auto _ : state) {
    Tovu::Loom::QueueOnMainThread([] { g_ran.fetch_add(1, std::memory_order_relaxed); });
    g_queued.fetch_add(1, std::memory_order_relaxed);
    if (state.thread_index() == 0 && ++own % 1024 == 0) engine::Engine::Step(1.0f / 60.0f);
  }
  // Every thread has stopped queuing once the loop is left.
  if (state.thread_index() == 0) {
    engine::Engine::Step(1.0f / 60.0f);
    bench::Require(state, g_ran.load() == g_queued.load(),
                   "the main thread did not run every queued action");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoomQueueFrom4Threads)->Threads(4)->UseRealTime();

// One frame running a batch of queued actions.
void BM_LoomRunBatch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int sink = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < n; ++i) Tovu::Loom::QueueOnMainThread([&sink] { ++sink; });
    state.ResumeTiming();
    engine::Engine::Step(1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(sink);
  bench::Require(state, sink == state.iterations() * n, "the frame did not run every queued action");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoomRunBatch)->Arg(1000);

struct Receiver {
  int hits = 0;
  void On(int v) { hits += v; }
};

void BM_MulticastInvoke(benchmark::State& state) {
  Receiver r[8];
  Tovu::MulticastDelegate<void(int)> m;
  for (auto& x : r) m.Add(Tovu::Delegate<void(int)>::Bind<&Receiver::On>(&x));
  for (auto _ : state) m.Invoke(1);
  benchmark::DoNotOptimize(r[0].hits);
  bench::Require(state, r[7].hits == state.iterations(), "not every receiver was called");
}
BENCHMARK(BM_MulticastInvoke);

void BM_ObjBoxAndRead(benchmark::State& state) {
  int sum = 0;
  for (auto _ : state) {
    const std::vector<Tovu::Obj> args{Tovu::Obj(42)};
    sum += args[0].As<int>();
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ObjBoxAndRead);

// One frame of 1,000 updaters spread over the three phases (physics step, frame, late
// frame), every one due every frame. Steps of 0.02 s give exactly one physics step.
void BM_UpdatersThreePhasesFrame(benchmark::State& state) {
  constexpr int kUpdaters = 1000;
  Tovu::MonoEventProxy* proxy = Tovu::MonoEventProxy::Instance();
  const std::shared_ptr<Tovu::UpdaterManager> phases[] = {proxy->StepUpdaterMgr, proxy->UpdaterMgr,
                                                          proxy->LateFrameUpdaterMgr};
  int64_t calls = 0;
  std::vector<int64_t> uids;
  for (int i = 0; i < kUpdaters; ++i)
    uids.push_back(phases[i % 3]
                       ->AddUpdater([&calls](Tovu::IUpdater*, const Tovu::Obj&) {
                         ++calls;
                         return true;
                       })
                       ->UidUpdater());
  engine::Engine::Step(0.02f);  // the proxy's first frame
  calls = 0;
  for (auto _ : state) engine::Engine::Step(0.02f);
  bench::Require(state, calls == static_cast<int64_t>(state.iterations()) * kUpdaters,
                 "not every updater ran in every frame");
  for (int i = 0; i < kUpdaters; ++i) phases[i % 3]->RemoveUpdater(uids[static_cast<size_t>(i)]);
  state.SetItemsProcessed(state.iterations() * kUpdaters);
}
BENCHMARK(BM_UpdatersThreePhasesFrame);

// One frame of a manager holding 1,000 keyed timers that are still counting, half of
// them with an open blocking window.
void BM_KeyedTimersFrame(benchmark::State& state) {
  constexpr int kTimers = 1000;
  Pondra::TimerManager* mgr = Pondra::TimerManager::CreateInstance("bench");
  int opened = 0;
  for (int key = 0; key < kTimers; ++key) {
    Pondra::Timer::Action start;
    if (key % 2 == 0) start = [&opened] { ++opened; };
    mgr->AddTimer(key, std::make_shared<Pondra::Timer>(
                           1e9f, [] {}, start, [] {}));
  }
  engine::Engine::Step(0.02f);  // the manager's first frame, which opens the windows
  for (auto _ : state) engine::Engine::Step(0.02f);
  bench::Require(state,
                 mgr->TimerCount() == kTimers && opened == kTimers / 2 && mgr->GetTimer(kTimers - 1)->timer > 0.02f,
                 "the timers are not all there and counting");
  engine::DestroyNow(&mgr->entity());
  state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_KeyedTimersFrame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  engine::EngineOptions options;
  options.persistentPath = std::filesystem::temp_directory_path() / "hm-framework-bench";
  engine::Engine::Start(options);
  Tovu::Loom::Initialize();
  const int code = bench::Run();
  engine::Engine::Shutdown();
  benchmark::Shutdown();
  return code;
}
