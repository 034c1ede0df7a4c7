// The resume order of routines within a frame, checked on seeded random programs: time
// waits, frame waits, waits for other routines and for predicates, stops, starts and host
// destroys from inside routines and from frame callbacks. Every decision draws from one
// random source in resume order, so a routine resumed out of turn changes the whole trace.
// The expected fingerprints were recorded from the scheduler that walked every routine in
// start order each frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class Host : public Component {
  ENGINE_COMPONENT(Host)
};

struct Program;

// Logs when its frame is freed, so the moment a stopped routine lets go shows in the trace.
struct FreedMark {
  Program* p;
  int label;
  ~FreedMark();
};

struct Program {
  static constexpr int kMaxRoutines = 600;
  std::mt19937 rng;
  std::string trace;
  std::vector<Ref<Host>> hosts;
  std::vector<RoutineHandle> handles;
  int started = 0;
  int counter = 0;  // advanced by the driver every frame; WaitUntil waits on it

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  void Log(int label, const char* what) {
    trace += std::to_string(label) + what + std::to_string(time::FrameCount()) + ';';
  }
  void Start();
  void StopOne() {
    if (!handles.empty()) handles[Pick(static_cast<int>(handles.size()))].Stop();
  }
  void DestroyOne() {
    Host* h = hosts[Pick(static_cast<int>(hosts.size()))].get();
    if (h && !h->isDestroying()) Destroy(&h->entity());
  }
};

FreedMark::~FreedMark() { p->Log(label, "f"); }

float AWait(Program* p) {
  static constexpr float kWaits[] = {0.0f, 0.01f, 0.02f, 0.05f, 0.1f, 0.3f};
  return p->Pick(3) == 0 ? p->Pick(100) / 400.0f : kWaits[p->Pick(6)];
}

Routine Actor(Program* p, int label) {
  FreedMark mark{p, label};
  p->Log(label, "s");
  for (int step = 0; step < 10; ++step) {
    switch (p->Pick(9)) {
      case 0:
      case 1:
        co_await WaitSeconds{AWait(p)};
        break;
      case 2:
        co_await NextFrame{};
        break;
      case 3: {
        const RoutineHandle other = p->handles[p->Pick(static_cast<int>(p->handles.size()))];
        co_await WaitFor{other};
        break;
      }
      case 4: {
        const int until = p->counter + 1 + p->Pick(4);
        auto ready = [p, until] { return p->counter >= until; };
        co_await WaitUntil{ready};
        break;
      }
      case 5:
        p->StopOne();  // may be this one
        co_await NextFrame{};
        break;
      case 6:
        p->Start();
        p->Start();
        co_await WaitSeconds{AWait(p)};
        break;
      case 7:
        if (p->Pick(3) == 0) p->DestroyOne();  // may be this one's host
        co_await NextFrame{};
        break;
      case 8:
        if (p->Pick(4) == 0) co_return;
        co_await WaitSeconds{AWait(p)};
        break;
    }
    p->Log(label, "r");
  }
  p->Log(label, "e");
}

void Program::Start() {
  if (started >= kMaxRoutines) return;
  const int slot = Pick(static_cast<int>(hosts.size()));
  if (!hosts[slot].getLive()) hosts[slot] = Ref<Host>(Entity::Create("host")->AddComponent<Host>());
  const int label = started++;
  handles.push_back(hosts[slot]->StartRoutine(Actor(this, label)));
}

// Starts, stops and destroys from the frame and late-frame callbacks too, and steps the
// counter the predicates wait on.
class Driver : public Component {
  ENGINE_COMPONENT(Driver)
 public:
  Program* p = nullptr;
  void OnFrame() override {
    ++p->counter;
    if (p->Pick(3) == 0) p->Start();
    if (p->Pick(8) == 0) p->StopOne();
  }
  void OnLateFrame() override {
    if (p->Pick(4) == 0) p->Start();
    if (p->Pick(20) == 0) p->DestroyOne();
  }
};

class RoutineOrder : public test::EngineTest {
 protected:
  Program program;

  uint64_t Run(uint32_t seed) {
    Program& p = program;
    p.rng.seed(seed);
    for (int i = 0; i < 8; ++i) p.hosts.emplace_back(Entity::Create("host")->AddComponent<Host>());
    Entity::Create("driver")->AddComponent<Driver>()->p = &p;
    for (int i = 0; i < 20; ++i) p.Start();
    static constexpr float kSteps[] = {1.0f / 60, 0.02f, 0.0f, 0.05f, 1.0f / 30};
    for (int frame = 0; frame < 400; ++frame) {
      Frame(kSteps[p.Pick(5)]);
      if (p.Pick(10) == 0) p.Start();  // between frames, as a test or a tool does
    }
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : p.trace) h = (h ^ c) * 1099511628211ull;
    return h;
  }
};

TEST_F(RoutineOrder, SeededProgramsResumeInTheOrderOfTheWalkOverEveryRoutine) {
  struct Case {
    uint32_t seed;
    uint64_t fingerprint;
    size_t traceLength;
  };
  const Case cases[] = {
      {1, 4013021687884725744ull, 22144},
      {2, 10598245537668287601ull, 21956},
      {3, 4295694453077101502ull, 21354},
  };
  for (const Case& c : cases) {
    Restart();
    program = Program{};
    const uint64_t got = Run(c.seed);
    EXPECT_GT(program.started, 100) << "the program started few routines";
    EXPECT_EQ(got, c.fingerprint) << "seed " << c.seed;
    EXPECT_EQ(program.trace.size(), c.traceLength) << "seed " << c.seed;
  }
}

}  // namespace
