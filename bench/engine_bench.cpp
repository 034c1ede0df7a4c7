// One engine frame with N agents: each has a frame callback, a routine that waits
// 0.1 s in a loop and a box collider; one caster sweeps 100 spheres (radius 0.5, reach 6)
// per physics step from random points of the floor.
// Frames are stepped at the fixed step, so every frame holds exactly one physics step.
// It fails when an agent missed its frames or routine, or the casts hit nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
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

class Caster : public Component {
  ENGINE_COMPONENT(Caster)
 public:
  float extent = 10;
  int casts = 100;
  int hits = 0;
  std::mt19937 rng{11};
  void OnPhysicsStep() override {
    std::uniform_real_distribution<float> pos(-extent, extent), turn(0, 2 * kPi);
    for (int i = 0; i < casts; ++i) {
      const float a = turn(rng);
      const Vector3 origin{pos(rng), 1, pos(rng)};
      hits += physics::SphereCast(origin, 0.5f, {std::sin(a), 0, std::cos(a)}, 6, {layers::Mask(layers::kAgents)})
                  .has_value();
    }
  }
};

std::filesystem::path TempFolder() {
  char pattern[] = "/tmp/hm-bench-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path() / "hm-bench";
}

void BM_FrameStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int casts = static_cast<int>(state.range(1));
  const auto folder = TempFolder();
  log::SetStderrLevel(log::Level::Warning);
  EngineOptions o;
  o.dataPath = HM_PACKAGED_DATA;
  o.persistentPath = folder;
  Engine::Start(o);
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
  for (auto _ : state) Engine::Step(kFixedStep);

  bool allRan = true;
  for (const Agent* a : agents) allRan &= a->walked > 0 && a->ticks > 0;
  bench::Require(state, allRan, "an agent missed its frame callbacks or its routine");
  if (casts > 0) bench::Require(state, caster->hits > hitsBefore, "the sphere casts hit no agent");
  state.counters["casts"] = casts;
  Engine::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// {objects, sphere casts per physics step}; the last shows the share of the casts.
BENCHMARK(BM_FrameStep)
    ->ArgNames({"objects", "casts"})
    ->Args({100, 100})
    ->Args({1000, 100})
    ->Args({10000, 100})
    ->Args({10000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

HM_BENCHMARK_MAIN();
