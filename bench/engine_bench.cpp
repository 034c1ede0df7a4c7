// One engine frame with N agents: each has a frame callback, a routine that waits
// 0.1 s in a loop and a box collider; one caster sweeps 100 spheres (radius 0.5, reach 6)
// per physics step from random points of the floor.
// Frames are stepped at the fixed step, so every frame holds exactly one physics step.
// It fails when an agent missed its frames or routine, or the casts hit nothing.
// Beside the frame the same run measures its floor: N virtual calls on objects allocated
// in one loop, plus as many bare coroutine resumes as the frame resumed routines;
// "floor_us" is that floor and "vs_floor" the frame's multiple of it, both in CPU time.
//
// BM_CastStatic: casts against N static boxes (3 units apart on a square, turned, a few
// under a parent), made from a physics step like the game's look-aheads; the "per_cast"
// counter shows how the cost of one query grows with the world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <coroutine>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"

namespace {

using namespace engine;

class Agent : public Component {
  ENGINE_COMPONENT(Agent)
 public:
  float walked = 0;
  int ticks = 0;
  void OnFirstFrame() override { StartRoutine(Tick()); }
  void OnFrame() override { walked += time::Delta(); }
  Routine Tick() {
    for (;;) {
      co_await WaitSeconds{0.1f};
      ++ticks;
    }
  }
};

// Sweeps `casts` spheres (radius 0.5, reach 6) per physics step from random points of
// the floor; with `withRays` every other one is a ray cast.
class Caster : public Component {
  ENGINE_COMPONENT(Caster)
 public:
  float extent = 10;
  int casts = 100;
  int mask = layers::Mask(layers::kAgents);
  bool withRays = false;
  int hits = 0;
  std::mt19937 rng{11};
  void OnPhysicsStep() override {
    std::uniform_real_distribution<float> pos(-extent, extent), turn(0, 2 * kPi);
    for (int i = 0; i < casts; ++i) {
      const float a = turn(rng);
      const Vector3 origin{pos(rng), 1, pos(rng)};
      const Vector3 dir{std::sin(a), 0, std::cos(a)};
      hits += (withRays && i % 2 == 0 ? physics::Raycast(origin, dir, 6, {mask})
                                      : physics::SphereCast(origin, 0.5f, dir, 6, {mask}))
                  .has_value();
    }
  }
};

// The floor: a bare virtual call per object and a bare coroutine resume per routine step.
struct Ticker {
  virtual ~Ticker() = default;
  virtual void Tick(float dt) = 0;
};
struct WalkingTicker final : Ticker {
  float walked = 0;
  void Tick(float dt) override { walked += dt; }
};

struct BareRoutine {
  struct promise_type {
    BareRoutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  std::coroutine_handle<promise_type> h;
};

BareRoutine Spin(int* ticks) {
  for (;;) {
    co_await std::suspend_always{};
    ++*ticks;
  }
}

// CPU time of this thread, so that a busy machine weighs on the frame and its floor alike.
double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Microseconds of one floor frame: `objects` virtual calls and `resumes` resumes.
double FloorMicros(int objects, int resumes) {
  std::vector<std::unique_ptr<Ticker>> tickers;
  std::vector<BareRoutine> routines;
  int ticks = 0;
  for (int i = 0; i < objects; ++i) {
    tickers.push_back(std::make_unique<WalkingTicker>());
    routines.push_back(Spin(&ticks));
  }
  for (auto& r : routines) r.h.resume();  // to the first wait
  constexpr int kFrames = 1000;
  size_t next = 0;
  const double start = ThreadMicros();
  for (int f = 0; f < kFrames; ++f) {
    for (auto& t : tickers) t->Tick(kFixedStep);
    for (int r = 0; r < resumes; ++r) {
      routines[next].h.resume();
      if (++next == routines.size()) next = 0;
    }
    benchmark::ClobberMemory();
  }
  const double micros = (ThreadMicros() - start) / kFrames;
  benchmark::DoNotOptimize(ticks);
  for (auto& r : routines) r.h.destroy();
  return micros;
}

// An engine run on a fresh persistent folder, for the length of one benchmark.
class BenchRun {
 public:
  BenchRun() {
    char pattern[] = "/tmp/hm-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    folder_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path() / "hm-bench";
    log::SetStderrLevel(log::Level::Warning);
    EngineOptions o;
    o.dataPath = HM_PACKAGED_DATA;
    o.persistentPath = folder_;
    Engine::Start(o);
  }
  ~BenchRun() {
    Engine::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  BenchRun(const BenchRun&) = delete;
  BenchRun& operator=(const BenchRun&) = delete;

 private:
  std::filesystem::path folder_;
};

void BM_FrameStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int casts = static_cast<int>(state.range(1));
  BenchRun run;
  // Agents 3 units apart on a square, like a busy restaurant floor.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const float spacing = 3.0f;
  std::vector<Agent*> agents;
  for (int i = 0; i < n; ++i) {
    Entity* e = Entity::Create("agent");
    e->setLayer(layers::kAgents);
    e->transform().setPosition({(i % side - side / 2) * spacing, 0, (i / side - side / 2) * spacing});
    e->transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    auto* box = e->AddComponent<BoxCollider>();
    box->setCenter({0, 1, 0});
    box->setSize({0.6f, 2, 0.6f});
    agents.push_back(e->AddComponent<Agent>());
  }
  auto* caster = Entity::Create("caster")->AddComponent<Caster>();
  caster->extent = side * spacing * 0.5f;
  caster->casts = casts;
  Engine::Run(10, kFixedStep);  // past the first frames

  const int hitsBefore = caster->hits;
  int64_t ticksBefore = 0;
  for (const Agent* a : agents) ticksBefore += a->ticks;
  const double start = ThreadMicros();
  for (auto _ : state) Engine::Step(kFixedStep);
  const double took = ThreadMicros() - start;

  bool allRan = true;
  int64_t ticks = -ticksBefore;
  for (const Agent* a : agents) {
    allRan &= a->walked > 0 && a->ticks > 0;
    ticks += a->ticks;
  }
  bench::Require(state, allRan, "an agent missed its frame callbacks or its routine");
  if (casts > 0) bench::Require(state, caster->hits > hitsBefore, "the sphere casts hit no agent");
  state.counters["casts"] = casts;
  const double iterations = static_cast<double>(state.iterations());
  const int resumes = static_cast<int>(std::lround(static_cast<double>(ticks) / iterations));
  const double floor = FloorMicros(n, resumes);
  state.counters["resumes"] = resumes;
  state.counters["floor_us"] = floor;
  state.counters["vs_floor"] = took / iterations / floor;
}

// {objects, sphere casts per physics step}; the last shows the share of the casts.
BENCHMARK(BM_FrameStep)
    ->ArgNames({"objects", "casts"})
    ->Args({100, 100})
    ->Args({1000, 100})
    ->Args({10000, 100})
    ->Args({10000, 0})
    ->Unit(benchmark::kMicrosecond);

// Destroys a crowd from its late-frame callback, after the frame's routines ran, as a
// timer or a screen does when it unloads a scene.
class Reaper : public Component {
  ENGINE_COMPONENT(Reaper)
 public:
  std::vector<Entity*> crowd;
  void OnLateFrame() override {
    for (Entity* e : crowd) Destroy(e);
    crowd.clear();
  }
};

// Destroying N routine hosts in one frame while their routines still run; "per_host" shows
// whether one host's cost grows with the crowd.
void BM_DestroyHosts(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BenchRun run;
  auto* reaper = Entity::Create("reaper")->AddComponent<Reaper>();
  int64_t cleared = 0;  // iterations after which no agent was left
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Entity*> crowd;
    for (int i = 0; i < n; ++i) {
      crowd.push_back(Entity::Create("agent"));
      crowd.back()->AddComponent<Agent>();
    }
    Engine::Step(kFixedStep);  // their routines start
    reaper->crowd = std::move(crowd);
    state.ResumeTiming();
    Engine::Step(kFixedStep);
    state.PauseTiming();
    cleared += find::ByName("agent") == nullptr;
    state.ResumeTiming();
  }
  bench::Require(state, cleared == static_cast<int64_t>(state.iterations()), "a destroyed host is still found");
  state.counters["per_host"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DestroyHosts)->ArgName("hosts")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CastStatic(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  constexpr int kCasts = 100;
  BenchRun run;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const float spacing = 3.0f;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> size(0.5f, 2.0f), yaw(0, 360);
  Entity* shelf = nullptr;
  for (int i = 0; i < n; ++i) {
    Entity* e = Entity::Create("static");
    const Vector3 at{(i % side - side / 2) * spacing, 0, (i / side - side / 2) * spacing};
    // Every tenth box sits on a shelf entity, as props do under their room.
    if (i % 10 == 0) {
      if (!shelf || i % 100 == 0) shelf = Entity::Create("shelf");
      e->transform().SetParent(&shelf->transform());
    }
    e->transform().setPosition(at);
    e->transform().setEulerAngles({0, yaw(rng), 0});
    auto* box = e->AddComponent<BoxCollider>();
    box->setCenter({0, 1, 0});
    box->setSize({size(rng), 2, size(rng)});
  }
  // Half ray casts, half sphere casts, on every layer.
  auto* caster = Entity::Create("caster")->AddComponent<Caster>();
  caster->extent = side * spacing * 0.5f;
  caster->casts = kCasts;
  caster->mask = layers::kAllLayers;
  caster->withRays = true;
  caster->rng.seed(5);
  Engine::Run(10, kFixedStep);
  if (!bench::Require(state, physics::ColliderCount() == static_cast<size_t>(n) && caster->hits > 0,
                      "the static world is not there")) {
    return;
  }

  for (auto _ : state) Engine::Step(kFixedStep);

  state.counters["per_cast"] =
      benchmark::Counter(kCasts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["hit_share"] = static_cast<double>(caster->hits) / (kCasts * (10.0 + state.iterations()));
}

BENCHMARK(BM_CastStatic)->ArgName("boxes")->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

HM_BENCHMARK_MAIN();
