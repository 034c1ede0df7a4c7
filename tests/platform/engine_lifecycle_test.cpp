#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/registry.h"
#include "platform/engine/timer.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
std::vector<std::string>* g_trace = nullptr;

class Probe : public Component {
  ENGINE_COMPONENT(Probe)
 public:
  Probe() = default;
  explicit Probe(std::string t) : tag(std::move(t)) {}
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
  void OnPause(bool paused) override { Trace(paused ? "pause" : "resume"); }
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

// As its entity dies: a new entity under it, whose destroy (or its probe's) it asks at once.
class DestroysItsAdoptee : public Component {
  ENGINE_COMPONENT(DestroysItsAdoptee)
 public:
  bool componentOnly = false;
  void OnDestroyed() override {
    Entity* late = Entity::Create("adopted");
    auto* p = late->AddComponent<Probe>("adopted");
    late->transform().SetParent(&transform());
    if (componentOnly)
      Destroy(p);
    else
      Destroy(late);
  }
};

// Asks for the at-once destroy of `target` from one of its enable-state callbacks.
class DestroysNowIn : public Component {
  ENGINE_COMPONENT(DestroysNowIn)
 public:
  enum When { kCreate, kEnable, kDisable };
  DestroysNowIn(When w, Entity* t) : when(w), target(t) {}
  When when;
  Entity* target;
  void OnCreate() override { Go(kCreate); }
  void OnEnable() override { Go(kEnable); }
  void OnDisable() override { Go(kDisable); }
  void Go(When now) {
    if (now != when || !target) return;
    Entity* t = target;
    target = nullptr;
    DestroyNow(t);
  }
};

// Moves every child of its entity to the root as the entity dies.
class LetsGoOfItsChildren : public Component {
  ENGINE_COMPONENT(LetsGoOfItsChildren)
 public:
  void OnDestroyed() override {
    while (transform().childCount() > 0) transform().GetChild(0)->SetParent(nullptr);
  }
};

// Sets its own entity's active flag back from inside the callback that reports the change.
class Flipper : public Component {
  ENGINE_COMPONENT(Flipper)
 public:
  bool onEnable = false;  // else on disable
  bool armed = true;
  void OnEnable() override { Flip(true); }
  void OnDisable() override { Flip(false); }
  void Flip(bool enabling) {
    if (!armed || enabling != onEnable) return;
    armed = false;
    entity().SetActive(!enabling);
  }
};

// On creation, activates the first child of its entity, or moves that one's first child
// to the root.
class Activator : public Component {
  ENGINE_COMPONENT(Activator)
 public:
  bool move = false;
  void Load(const Json& props) override { move = json::GetBool(props, "move"); }
  void OnCreate() override {
    Transform* holder = transform().GetChild(0);
    if (move)
      holder->GetChild(0)->SetParent(nullptr);
    else
      holder->entity().SetActive(true);
  }
};

// Pauses the application on creation; disables `other` when paused.
class Pauser : public Component {
  ENGINE_COMPONENT(Pauser)
 public:
  Component* other = nullptr;
  void Load(const Json& props) override { pauseOnCreate = json::GetBool(props, "pause"); }
  void OnCreate() override {
    if (pauseOnCreate) app::Pause();
  }
  void OnPause(bool paused) override {
    if (paused && other) other->setEnabled(false);
  }
  bool pauseOnCreate = false;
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

TEST_F(EngineLifecycle, AChildMadeAndDestroyedInOnDestroyedIsToldOnceAndNeverReadAfterItIsFreed) {
  for (bool componentOnly : {false, true}) {
    trace.clear();
    Entity* e = Entity::Create("dying");
    e->AddComponent<DestroysItsAdoptee>()->componentOnly = componentOnly;
    Frame();
    Destroy(e);
    Frame();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"adopted:create", "adopted:enable", "adopted:disable",
                                               "adopted:destroyed"}))
        << "component only: " << componentOnly;
    EXPECT_EQ(Engine::EntityCount(), 0u);
  }
}

// The probe's callbacks in `trace`: enable and disable alternate, starting with enable, and
// destroyed comes at most once, last.
void ExpectSoundCallbacks(const std::vector<std::string>& trace, const std::string& tag, const std::string& what) {
  bool enabled = false;
  int destroyed = 0;
  for (const std::string& line : trace) {
    if (line == tag + ":enable") {
      EXPECT_FALSE(enabled) << what << ": enabled twice";
      enabled = true;
    } else if (line == tag + ":disable") {
      EXPECT_TRUE(enabled) << what << ": disabled while not enabled";
      enabled = false;
    } else if (line == tag + ":destroyed") {
      EXPECT_FALSE(enabled) << what << ": destroyed while enabled";
      ++destroyed;
    } else if (line.rfind(tag + ":", 0) == 0) {
      EXPECT_EQ(destroyed, 0) << what << ": " << line << " after destroyed";
    }
  }
  EXPECT_LE(destroyed, 1) << what;
}

TEST_F(EngineLifecycle, DestroyNowFromCreateEnableOrDisableIsRefusedAndTheTargetGoesAtTheEndOfTheFrame) {
  using When = DestroysNowIn::When;
  enum class Raise { Add, SetActive, SetParent };
  struct Case {
    const char* name;
    When when;
    Raise raise;
  };
  const Case cases[] = {
      {"OnCreate", When::kCreate, Raise::Add},
      {"OnEnable on add", When::kEnable, Raise::Add},
      {"OnEnable by SetActive", When::kEnable, Raise::SetActive},
      {"OnDisable by SetActive", When::kDisable, Raise::SetActive},
      {"OnEnable by SetParent", When::kEnable, Raise::SetParent},
      {"OnDisable by SetParent", When::kDisable, Raise::SetParent},
  };
  for (const Case& c : cases)
    for (bool ofParent : {false, true}) {
      const std::string what = std::string(c.name) + (ofParent ? ", the parent" : ", its own entity");
      trace.clear();
      ClearLog();
      ExpectError("DestroyNow of '");
      // `self` (the killer's entity) and `sibling` under `p`; `q` is inactive. A move
      // that enables `self` starts it under `q`; one that disables it ends there.
      Entity* p = Entity::Create("p");
      Entity* q = Entity::Create("q");
      q->SetActive(false);
      const bool enabling = c.when != When::kDisable;
      Entity* from = c.raise == Raise::SetParent && enabling ? q : p;
      Entity* to = c.raise == Raise::SetParent && !enabling ? q : p;  // the parent in the callback
      Entity* self = Entity::Create("self");
      self->transform().SetParent(&from->transform());
      Entity* sibling = Entity::Create("sibling");
      sibling->transform().SetParent(&p->transform());
      sibling->AddComponent<Probe>("sibling");
      self->AddComponent<Probe>("self");
      Ref<Entity> target = ofParent ? to : self;
      if (c.raise == Raise::SetActive && enabling) p->SetActive(false);
      self->AddComponent<DestroysNowIn>(c.when, target.get());
      if (c.raise == Raise::SetActive) p->SetActive(enabling);
      if (c.raise == Raise::SetParent) self->transform().SetParent(&to->transform());
      ASSERT_TRUE(target) << what << ": nothing is freed inside the callback";
      EXPECT_TRUE(target->isDestroying()) << what << ": marked at once";
      Frame();
      EXPECT_FALSE(target) << what;
      EXPECT_EQ(CountLogged(log::Level::Error, "DestroyNow of '"), 1u) << what;
      ExpectSoundCallbacks(trace, "self", what);
      ExpectSoundCallbacks(trace, "sibling", what);
      for (Entity* left : find::All()) Destroy(left);
      Frame();
    }
}

TEST_F(EngineLifecycle, AnEntityMarkedForDestroyDiesWithItsSubtreeWhereverItMovedSince) {
  struct Case {
    const char* name;
    // Marks `parent` (and `child` with it) for destroy and moves `child` out of its subtree.
    std::function<void(Entity* parent, Entity* child)> markAndMove;
  };
  const Case cases[] = {
      {"moved to the root", [](Entity* parent, Entity* child) {
         Destroy(parent);
         child->transform().SetParent(nullptr);
       }},
      {"moved under a living entity", [](Entity* parent, Entity* child) {
         Destroy(parent);
         child->transform().SetParent(&Entity::Create("living")->transform());
       }},
      {"moved out in its parent's OnDestroyed", [](Entity* parent, Entity*) {
         parent->AddComponent<LetsGoOfItsChildren>();
         Destroy(parent);
       }},
      {"put under it after the request, moved out in its OnDestroyed", [](Entity* parent, Entity* child) {
         child->transform().SetParent(nullptr);
         parent->AddComponent<LetsGoOfItsChildren>();
         Destroy(parent);
         child->transform().SetParent(&parent->transform());
       }},
      {"moved out after a Single load", [](Entity*, Entity* child) {
         ASSERT_TRUE(scenes::LoadNowFromData("next", json::Parse(R"({"objects":[]})"), scenes::LoadMode::Single));
         child->transform().SetParent(nullptr);
       }},
  };
  for (const Case& c : cases) {
    trace.clear();
    Entity* parent = Entity::Create("parent");
    Entity* child = Entity::Create("child");
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Probe>("child");
    Ref<Entity> childRef = child;
    Frame();
    c.markAndMove(parent, child);
    if (childRef) {
      // Added under the marked entity after its move: it dies with it.
      Entity* late = Entity::Create("late");
      late->transform().SetParent(&childRef->transform());
      late->AddComponent<Probe>("late");
    }
    Frame();
    EXPECT_FALSE(childRef) << c.name;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "child:destroyed"), 1) << c.name;
    ExpectSoundCallbacks(trace, "child", c.name);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "late:destroyed"), 1) << c.name;
    ExpectSoundCallbacks(trace, "late", c.name);
    for (Entity* left : find::All()) Destroy(left);
    Frame();
    EXPECT_EQ(Engine::EntityCount(), 0u) << c.name;
  }
}

TEST_F(EngineLifecycle, ASetActiveFromInsideItsOwnCallbackLeavesTheStateTheLastCallAskedFor) {
  struct Case {
    const char* name;
    bool startActive;    // the entity before the outer call, which asks for the opposite
    bool flipperFirst;   // the flipping component before the probe and the collider, else after
  };
  const Case cases[] = {
      {"deactivated, reactivated in OnDisable", true, true},
      {"deactivated, reactivated in OnDisable of the last", true, false},
      {"activated, deactivated in OnEnable", false, true},
      {"activated, deactivated in OnEnable of the last", false, false},
  };
  for (const Case& c : cases) {
    trace.clear();
    Entity* e = Entity::Create("e");
    e->transform().setPosition({0, 0, 5});
    e->SetActive(c.startActive);
    Entity* child = Entity::Create("child");
    child->transform().SetParent(&e->transform());
    child->AddComponent<Probe>("child");
    auto addFlipper = [&] { e->AddComponent<Flipper>()->onEnable = !c.startActive; };
    if (c.flipperFirst) addFlipper();
    e->AddComponent<Probe>("own");
    auto* box = e->AddComponent<BoxCollider>();
    if (!c.flipperFirst) addFlipper();
    Frame();
    e->SetActive(!c.startActive);
    const bool wanted = c.startActive;  // the flip's call comes last
    EXPECT_EQ(e->activeSelf(), wanted) << c.name;
    EXPECT_EQ(e->activeInHierarchy(), wanted) << c.name;
    EXPECT_EQ(child->activeInHierarchy(), wanted) << c.name;
    EXPECT_EQ(box->isActiveAndEnabled(), wanted) << c.name;
    EXPECT_EQ(physics::Raycast({0, 0, 0}, {0, 0, 1}, 10).has_value(), wanted) << c.name;
    for (const char* tag : {"own", "child"}) {
      ExpectSoundCallbacks(trace, tag, c.name);
      const auto last = std::find_if(trace.rbegin(), trace.rend(), [&](const std::string& l) {
        return l == std::string(tag) + ":enable" || l == std::string(tag) + ":disable";
      });
      const bool enabled = last != trace.rend() && *last == std::string(tag) + ":enable";
      EXPECT_EQ(enabled, wanted) << c.name << ": the last callback of " << tag;
    }
    DestroyNow(e);
  }
}

TEST_F(EngineLifecycle, ComponentsBuiltFromDataAreCreatedBeforeTheyAreEnabled) {
  registry::Register<Activator>();
  registry::Register<Probe>();
  for (const char* props : {R"({"type":"Activator"})", R"({"type":"Activator","move":true})"}) {
    trace.clear();
    // The probe under the inactive holder is built before the activator's OnCreate runs,
    // and created after it.
    const std::string data = R"({"name":"a","components":[)" + std::string(props) +
                             R"(],"children":[{"name":"holder","active":false,"children":[
                               {"name":"b","components":[{"type":"Probe"}]}]}]})";
    ASSERT_FALSE(BuildEntities(json::Parse(data), nullptr, scenes::ActiveScene()).empty());
    EXPECT_EQ(trace, (std::vector<std::string>{"p:create", "p:enable"})) << props;
    for (Entity* left : find::All()) Destroy(left);
    Frame();
  }
}

TEST_F(EngineLifecycle, PauseReachesOnlyComponentsToldTheyAreEnabled) {
  registry::Register<Pauser>();
  registry::Register<Probe>();
  // Paused while a build waits to create the probe: the probe is not told.
  const Json data = json::Parse(R"({"name":"a","components":[{"type":"Pauser","pause":true}],
                                    "children":[{"name":"b","components":[{"type":"Probe"}]}]})");
  ASSERT_FALSE(BuildEntities(data, nullptr, scenes::ActiveScene()).empty());
  EXPECT_EQ(trace, (std::vector<std::string>{"p:create", "p:enable"}));
  trace.clear();
  app::Resume();
  EXPECT_EQ(trace, (std::vector<std::string>{"p:resume"}));

  // Disabled by an earlier pause callback: not told either.
  trace.clear();
  auto* pauser = Entity::Create("pauser")->AddComponent<Pauser>();
  pauser->other = Entity::Create("two")->AddComponent<Probe>("two");
  app::Pause();
  EXPECT_EQ(trace, (std::vector<std::string>{"two:create", "two:enable", "p:pause", "two:disable"}));
}

// As its entity goes inactive: disables `other`, then activates the entity again.
class Meddler : public Component {
  ENGINE_COMPONENT(Meddler)
 public:
  Component* other = nullptr;
  void OnDisable() override {
    if (!other) return;
    std::exchange(other, nullptr)->setEnabled(false);
    entity().SetActive(true);
  }
};

TEST_F(EngineLifecycle, AComponentDisabledWhileItsEntityGoesInactiveIsToldSoWhateverComesNext) {
  Entity* e = Entity::Create("e");
  auto* meddler = e->AddComponent<Meddler>();
  auto* probe = e->AddComponent<Probe>("later");
  meddler->other = probe;
  e->SetActive(false);
  EXPECT_TRUE(e->activeInHierarchy()) << "the last call asked for active";
  EXPECT_FALSE(probe->enabled());
  EXPECT_EQ(trace, (std::vector<std::string>{"later:create", "later:enable", "later:disable"}));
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
