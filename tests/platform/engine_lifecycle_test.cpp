#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/timer.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
std::vector<std::string>* g_trace = nullptr;

class Probe : public Component {
  ENGINE_COMPONENT(Probe)
 public:
  std::string tag = "p";
  void OnCreate() override { Trace("create"); }
  void OnFirstFrame() override { Trace("first"); }
  void OnPhysicsStep() override { Trace("physics"); }
  void OnFrame() override { Trace("frame"); }
  void OnLateFrame() override { Trace("late"); }
  void OnEnable() override { Trace("enable"); }
  void OnDisable() override { Trace("disable"); }
  void OnDestroyed() override { Trace("destroyed"); }
  void OnQuit() override { Trace("quit"); }
  void Trace(const char* what) {
    if (g_trace) g_trace->push_back(tag + ":" + what);
  }
};

class Thrower : public Component {
  ENGINE_COMPONENT(Thrower)
 public:
  void OnFrame() override { throw std::runtime_error("boom"); }
};

class Spawner : public Component {
  ENGINE_COMPONENT(Spawner)
 public:
  bool done = false;
  void OnFrame() override {
    if (done) return;
    done = true;
    auto* p = entity().AddComponent<Probe>();
    p->tag = "late";
  }
};

// Parents a new entity, with a probe on it, under its own entity as that one dies.
class Adopter : public Component {
  ENGINE_COMPONENT(Adopter)
 public:
  void OnDestroyed() override {
    Entity* late = Entity::Create("adopted");
    late->AddComponent<Probe>()->tag = "adopted";
    late->transform().SetParent(&transform());
  }
};

// Destroys an entity at once from its frame callback.
class Killer : public Component {
  ENGINE_COMPONENT(Killer)
 public:
  Entity* victim = nullptr;
  void OnFrame() override {
    if (victim) DestroyNow(victim);
    victim = nullptr;
  }
};

class EngineLifecycle : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_trace = &trace;
  }
  void TearDown() override {
    EngineTest::TearDown();
    g_trace = nullptr;
  }
  std::vector<std::string> trace;
};

TEST_F(EngineLifecycle, CreateRunsInsideAddAndFirstFrameWaitsForTheNextFrame) {
  Entity* e = Entity::Create("a");
  auto* p = e->AddComponent<Probe>();
  EXPECT_EQ(trace, (std::vector<std::string>{"p:create", "p:enable"}));
  EXPECT_EQ(find::FirstOfType<Probe>(), p) << "findable at creation";
  trace.clear();
  Frame(0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"p:first", "p:physics", "p:frame", "p:late"}));
}

TEST_F(EngineLifecycle, ComponentCreatedDuringAFrameStartsNextFrame) {
  Entity::Create("s")->AddComponent<Spawner>();
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"p:create", "p:enable"})) << "no first frame in the frame it was made";
  trace.clear();
  Frame(0.001f);
  EXPECT_EQ(trace, (std::vector<std::string>{"late:first", "late:frame", "late:late"}));
}

TEST_F(EngineLifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoEmpty) {
  Entity* e = Entity::Create("victim");
  auto* child = Entity::Create("child");
  child->transform().SetParent(&e->transform());
  Ref<Probe> p = e->AddComponent<Probe>();
  Ref<Entity> c = child;
  Frame();
  trace.clear();
  Destroy(e);
  EXPECT_TRUE(p) << "still allocated until the end of the frame";
  EXPECT_EQ(find::ByName("victim"), nullptr) << "no longer found";
  EXPECT_EQ(find::ByName("child"), nullptr);
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"p:disable", "p:destroyed"})) << "no frame callbacks after the request";
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  EXPECT_EQ(Engine::EntityCount(), 0u);
}

TEST_F(EngineLifecycle, AnEntityParentedUnderADyingEntityDiesWithIt) {
  Entity* e = Entity::Create("dying");
  e->AddComponent<Adopter>();
  Frame();
  Destroy(e);
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"p:create", "p:enable", "adopted:disable", "adopted:destroyed"}));
  EXPECT_EQ(Engine::EntityCount(), 0u);
  for (Entity* left : find::All()) left->transform().position();  // walks up to its parent
}

TEST_F(EngineLifecycle, DestroyNowInAFrameCallbackRunsEveryOtherCallbackOnce) {
  for (int victim : {1, 2}) {  // the next one in the list, and the last one
    trace.clear();
    std::vector<Ref<Entity>> es;
    auto* killer = Entity::Create("killer")->AddComponent<Killer>();
    for (const char* tag : {"b", "c"}) {
      es.push_back(Entity::Create(tag));
      es.back()->AddComponent<Probe>()->tag = tag;
    }
    Frame();
    trace.clear();
    killer->victim = es[victim - 1].get();
    Frame();
    const std::string survivor = victim == 1 ? "c" : "b";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), survivor + ":frame"), 1) << "victim " << victim;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), survivor + ":late"), 1) << "victim " << victim;
    Destroy(&killer->entity());
    for (auto& x : es) Destroy(x.get());
    Frame();
  }
}

TEST_F(EngineLifecycle, ADestroyedComponentIsToldOnceWhenItsEntityGoesInTheSameFrame) {
  Entity* e = Entity::Create("e");
  auto* p = e->AddComponent<Probe>();
  Frame();
  trace.clear();
  Destroy(p);
  Destroy(e);
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"p:disable", "p:destroyed"}));
}

TEST_F(EngineLifecycle, AnExceptionIsLoggedAndTheLoopGoesOn) {
  Entity::Create("t")->AddComponent<Thrower>();
  Entity::Create("p")->AddComponent<Probe>();
  ExpectError("OnFrame of Thrower failed: boom");
  Frame();
  EXPECT_TRUE(Logged(log::Level::Error, "OnFrame of Thrower failed: boom"));
  EXPECT_NE(std::find(trace.begin(), trace.end(), "p:frame"), trace.end());
}

TEST_F(EngineLifecycle, InactiveEntitiesGetNoCallbacksAndStartWhenActivated) {
  Entity* e = Entity::Create("e");
  e->SetActive(false);
  e->AddComponent<Probe>();
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"p:create"}));
  trace.clear();
  e->SetActive(true);
  Frame(0.001f);
  EXPECT_EQ(trace, (std::vector<std::string>{"p:enable", "p:first", "p:frame", "p:late"}));
}

TEST_F(EngineLifecycle, PhysicsStepsFollowTheFixedStep) {
  auto* p = Entity::Create("e")->AddComponent<Probe>();
  (void)p;
  Frame(0.0f);
  trace.clear();
  Frame(0.05f);  // two steps, 0.01 carried
  Frame(0.01f);  // one more
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "p:physics"), 3);
}

TEST_F(EngineLifecycle, QuitCallsOnQuitOfActiveComponents) {
  Entity::Create("e")->AddComponent<Probe>();
  Frame();
  trace.clear();
  app::Quit();
  EXPECT_EQ(trace, (std::vector<std::string>{"p:quit"}));
  EXPECT_TRUE(app::IsQuitting());
}

TEST_F(EngineLifecycle, FrameCountStartsAtZeroAndAdvancesAfterEachFrame) {
  EXPECT_EQ(time::FrameCount(), 0);
  Frames(3, 0.5f);
  EXPECT_EQ(time::FrameCount(), 3);
  EXPECT_FLOAT_EQ(time::Now(), 1.5f);
}

}  // namespace
