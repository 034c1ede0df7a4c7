// Random programs of life-cycle operations, run from every kind of callback, with the
// life-cycle rules checked at every callback and after every frame. Memory read after
// it is freed is the sanitizer's to find.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/registry.h"
#include "platform/engine/timer.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Per seed; with five seeds a full run is 15000 frames, and the loop ends early at the first
// failure.
constexpr int kFrames = 3000;
constexpr int kOpsPerKind = 3;  // operations the callbacks of one kind may ask for in a frame
// Compared with the number of tracked entries, not of distinct entities, and only where Act
// creates or instantiates. Scene loads don't look at it, so the list can grow past it.
constexpr size_t kMaxEntities = 120;

// What one component was told, kept beyond the component's life.
struct Record {
  bool created = false;
  bool firstFrame = false;
  bool enabled = false;  // OnEnable came last
  bool destroyed = false;
};

class Torture;
// Set before the first scene of a seed loads and cleared only after Restart, because the
// constructor and destructor of Torturer both read it.
Torture* g_torture = nullptr;

// The values index both budget_ and the names in KindName, so a new kind needs a name at the same
// position and a larger kKinds.
enum class Kind {
  Create, FirstFrame, Physics, Frame, Late, Enable, Disable, Pause,
  Destroyed, Routine, Timer, Between
};
constexpr size_t kKinds = 12;

class Torturer : public Component {
  ENGINE_COMPONENT(Torturer)
 public:
  Torturer();
  ~Torturer() override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPause(bool paused) override;
  void OnDestroyed() override;
  // Index into Torture::records. It stays valid because records only grows during a run.
  size_t serial = 0;

 private:
  void Told(Kind kind);
};

// Loading this makes six Torturers. Those of s2 and s21 start in an inactive hierarchy, so a later
// SetActive or SetParent can be what first activates them.
const char* const kSceneData = R"({"objects":[
  {"name":"s","components":[{"type":"Torturer"},{"type":"BoxCollider"}],"children":[
    {"name":"s1","components":[{"type":"Torturer"}]},
    {"name":"s2","active":false,"components":[{"type":"Torturer"}],"children":[
      {"name":"s21","components":[{"type":"Torturer"},{"type":"Torturer"}]}]}]},
  {"name":"t","components":[{"type":"Torturer"}]}]})";

class Torture {
 public:
  explicit Torture(uint64_t seed) : rng_(seed), scene_(json::Parse(kSceneData)) {
    tpl_ = Template::FromJson("T", json::Parse(R"({"name":"tpl","components":[{"type":"Torturer"}],
      "children":[{"name":"tplc","components":[{"type":"Torturer"},{"type":"BoxCollider"}]}]})"));
  }

  std::vector<Record> records;
  int refused = 0;  // DestroyNow calls made where they are refused
  int stateCallbacks = 0;  // OnCreate, OnEnable or OnDisable on the stack

  // Called once before each frame. Operations raise callbacks that ask for more operations, and
  // this fixed allowance per kind is what makes that chain end.
  void NewFrame() { budget_.fill(kOpsPerKind); }
  // The end of the run asks for nothing more.
  void Stop() { budget_.fill(0); }

  // Only checks and updates the record, never acts. Told calls it before MaybeAct, so an OnDisable
  // raised from inside OnEnable already finds `enabled` set.
  void Entered(Torturer* c, Kind kind) {
    Record& r = records[c->serial];
    const std::string what = std::string(KindName(kind)) + " of #" + std::to_string(c->serial);
    switch (kind) {
      case Kind::Create:
        EXPECT_FALSE(r.created) << what << ": twice";
        EXPECT_FALSE(r.destroyed) << what;
        r.created = true;
        break;
      case Kind::FirstFrame:
        // The component must still be enabled here: one disabled between OnCreate and its first
        // frame has to wait.
        EXPECT_TRUE(r.created && !r.firstFrame && !r.destroyed && r.enabled) << what;
        r.firstFrame = true;
        break;
      case Kind::Physics:
      case Kind::Frame:
      case Kind::Late:
        EXPECT_TRUE(r.firstFrame && !r.destroyed && r.enabled) << what;
        // The record holds what the component was told, this what the engine says now. Both must
        // agree before a per-frame callback runs.
        EXPECT_TRUE(c->isActiveAndEnabled() && !c->isDestroying()) << what;
        break;
      case Kind::Enable:
        EXPECT_TRUE(r.created) << what << ": before OnCreate";
        EXPECT_FALSE(r.enabled) << what << ": twice";
        EXPECT_FALSE(r.destroyed) << what << ": after OnDestroyed";
        EXPECT_FALSE(c->isDestroying()) << what;
        r.enabled = true;
        break;
      case Kind::Disable:
        // Unlike OnEnable, this may come while the component is being destroyed, since OnDestroyed
        // requires that OnDisable came first.
        EXPECT_TRUE(r.enabled && !r.destroyed) << what;
        r.enabled = false;
        break;
      case Kind::Pause:
        EXPECT_TRUE(r.created) << what << ": before OnCreate";
        EXPECT_FALSE(r.destroyed) << what << ": after OnDestroyed";
        EXPECT_TRUE(r.enabled) << what << ": while disabled";
        break;
      case Kind::Destroyed:
        // `created` is not required: a component that never became active gets OnDestroyed without
        // OnCreate.
        EXPECT_FALSE(r.destroyed) << what << ": twice";
        EXPECT_FALSE(r.enabled) << what << ": no OnDisable before";
        r.destroyed = true;
        break;
      default:
        break;
    }
  }

  // Asks for one random operation, now and then, while the frame's budget lasts.
  void MaybeAct(Torturer* host, Kind kind) {
    int& left = budget_[static_cast<size_t>(kind)];
    // The budget is tested first, so a spent one draws no random number. Otherwise one call in
    // four acts.
    if (left <= 0 || Roll(4) != 0) return;
    // Taken before Act, because Act can come back here for the same kind. Nested OnEnable calls
    // see 3, 2, 1 and then 0, where the recursion stops.
    --left;
    Act(host, kind);
  }

  // Every rule that holds between frames, and (`afterFrame`) that a frame's end leaves.
  void Check(bool afterFrame) {
    for (Entity* e : Live()) {
      const Transform* p = e->transform().parent();
      // Each entity is compared with its direct parent only. An active child of an inactive parent
      // must report false, and so must its own children in turn.
      EXPECT_EQ(e->activeInHierarchy(), e->activeSelf() && (!p || p->entity().activeInHierarchy())) << e->name();
      if (afterFrame) {
        // Destroy only marks an entity, so one asked for between frames may still be pending in
        // the check before the frame, but not in the one after it.
        EXPECT_FALSE(e->isDestroying()) << e->name() << " outlived the frame of its destroy";
        EXPECT_FALSE(scenes::SceneName(e->scene()).empty()) << e->name() << " is in a scene no longer loaded";
      }
      for (const auto& comp : e->components()) {
        auto* t = dynamic_cast<Torturer*>(comp.get());
        // Before OnCreate nothing was told, so there is nothing to compare.
        if (!t || !records[t->serial].created) continue;
        const bool told = records[t->serial].enabled;
        // A component waiting for its destroy may have had its OnDisable already, so only one
        // direction is checked: if it was last told it is enabled, it must still be active.
        if (t->isDestroying())
          EXPECT_TRUE(!told || t->isActiveAndEnabled()) << e->name();
        else
          EXPECT_EQ(told, t->isActiveAndEnabled()) << e->name() << " #" << t->serial;
      }
    }
  }

  void Act(Torturer* host, Kind kind) {
    // Read before the switch. It counts state callbacks anywhere on the stack, so an OnDestroyed
    // raised within an OnDisable is refused too.
    const bool destroyNowAllowed = stateCallbacks == 0;
    // Creating, destroying, moving and switching entities have two cases each, so each comes up 2
    // times in 18, the other operations once. `host` is null for routines, timers and calls
    // between frames.
    switch (Roll(18)) {
      case 0:
      case 1: {  // a new entity, maybe under another, maybe inactive, with components
        if (entities_.size() >= kMaxEntities) break;
        Entity* p = Roll(2) ? Pick() : nullptr;
        Entity* e = Entity::Create("e" + std::to_string(next_++));
        Track(e);
        if (p) e->transform().SetParent(&p->transform(), Roll(2));
        // Done before the components are added, so that these begin life on an inactive entity.
        if (Roll(4) == 0) e->SetActive(false);
        for (int i = Roll(3); i > 0; --i) e->AddComponent<Torturer>();
        if (Roll(3) == 0) e->AddComponent<BoxCollider>();
        break;
      }
      case 2:
        if (Entity* e = Pick()) e->AddComponent<Torturer>();
        break;
      case 3:
      case 4:
        if (Entity* e = Pick()) Destroy(e);
        break;
      case 5:
        if (Component* c = PickComponent()) Destroy(c);
        break;
      case 6:
        if (Entity* e = Pick()) {
          // Counted before the call. The test compares the total with the number of error lines
          // logged.
          if (!destroyNowAllowed) ++refused;
          DestroyNow(e);
        }
        break;
      case 7:
      case 8: {  // a move, never under its own subtree
        Entity* e = Pick();
        Entity* p = Roll(4) ? Pick() : nullptr;
        // Below is also true when p is e itself, so an entity is never made its own parent.
        if (!e || (p && Below(p, e))) break;
        e->transform().SetParent(p ? &p->transform() : nullptr, Roll(2));
        break;
      }
      case 9:
      case 10:
        if (Entity* e = Pick()) e->SetActive(Roll(2));
        break;
      case 11:
        if (Component* c = PickComponent()) c->setEnabled(Roll(2));
        break;
      case 12: {  // a scene, alone or beside the others, now or in the next frame
        const auto mode = Roll(3) ? scenes::LoadMode::Additive : scenes::LoadMode::Single;
        if (mode == scenes::LoadMode::Additive && scenes::LoadedSceneNames().size() > 3) break;
        // Entities and scenes share one counter, so no generated name comes twice in a run.
        const std::string name = "scene" + std::to_string(next_++);
        if (Roll(2))
          scenes::LoadNowFromData(name, scene_, mode);
        else
          scenes::LoadAsyncFromData(name, scene_, mode);
        break;
      }
      case 13:
        if (Entity* e = Pick()) scenes::KeepAcrossLoads(e);
        break;
      case 14:
        // A routine needs a living component to run on. Without one, or on a coin toss, a timer of
        // 0, 0.02 or 0.04 seconds is used instead.
        if (host && !host->isDestroying() && Roll(2))
          host->StartRoutine(Later(this, Roll(4)));
        else
          timers::Once(Roll(3) * 0.02f, [this] { MaybeAct(nullptr, Kind::Timer); });
        break;
      case 15:
        if (entities_.size() < kMaxEntities) {
          Entity* p = Pick();
          Track(tpl_->Instantiate(p && Roll(2) ? &p->transform() : nullptr));
        }
        break;
      case 16:  // a cast sees only what it may
        // Starts at z = -20 with x and y from -10 to 10 and heads towards +z. Colliders that are
        // disabled or waiting for destroy must not be hit, even in the middle of a callback.
        if (auto hit = physics::SphereCast({Float(), Float(), -20}, Roll(2) * 0.5f, {Float(), Float(), 1}, 100)) {
          EXPECT_TRUE(hit->collider->isActiveAndEnabled() && !hit->collider->isDestroying()) << KindName(kind);
          EXPECT_FALSE(hit->entity->isDestroying()) << KindName(kind);
        }
        break;
      case 17:
        if (app::IsPaused())
          app::Resume();
        else
          app::Pause();
        break;
    }
  }

  void Track(Entity* e) {
    if (e) entities_.emplace_back(e);
  }

  // The entities still allocated (waiting for their destroy or not); forgets the freed ones.
  std::vector<Entity*> Live() {
    // The raw pointers returned hold only until the next operation that may free an entity. An
    // entity tracked more than once appears as often in the result.
    std::erase_if(entities_, [](const Ref<Entity>& r) { return !r; });
    std::vector<Entity*> out;
    for (const auto& r : entities_) out.push_back(r.get());
    return out;
  }

  void Between() { MaybeAct(nullptr, Kind::Between); }

  float Delta() {
    // A quarter of the frames take no time, half take an ordinary 1/60 and a quarter take 0.05,
    // which is three times as long.
    static constexpr float kSteps[] = {0.0f, 1.0f / 60, 1.0f / 60, 0.05f};
    return kSteps[Roll(4)];
  }

 private:
  static Routine Later(Torture* t, int frames) {
    // With 0 frames the loop is skipped and the routine acts without waiting.
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    t->MaybeAct(nullptr, Kind::Routine);
  }

  static const char* KindName(Kind k) {
    static const char* const kNames[] = {"OnCreate",  "OnFirstFrame", "OnPhysicsStep", "OnFrame",
                                         "OnLateFrame", "OnEnable", "OnDisable", "OnPause",
                                         "OnDestroyed", "a routine", "a timer", "between frames"};
    return kNames[static_cast<int>(k)];
  }

  // Gives 0 to n - 1, and n must be above 0, so callers rule out empty lists first. All choices
  // draw from this one generator, which ties the program to its seed.
  int Roll(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
  float Float() { return static_cast<float>(Roll(41) - 20) * 0.5f; }

  Entity* Pick() {
    if (entities_.empty()) return nullptr;
    // Null when the entry drawn belongs to a freed entity. Entities waiting for destroy can be
    // drawn as well, so operations on them are tested too.
    return entities_[static_cast<size_t>(Roll(static_cast<int>(entities_.size())))].get();
  }
  Component* PickComponent() {
    Entity* e = Pick();
    if (!e || e->components().empty()) return nullptr;
    return e->components()[static_cast<size_t>(Roll(static_cast<int>(e->components().size())))].get();
  }
  static bool Below(const Entity* x, const Entity* top) {
    // Starts at x itself, so x counts as below itself.
    for (const Transform* t = &x->transform(); t; t = t->parent())
      if (&t->entity() == top) return true;
    return false;
  }

  std::mt19937_64 rng_;
  Json scene_;
  std::shared_ptr<Template> tpl_;
  // An entry turns null once its entity is freed; Live removes such entries.
  std::vector<Ref<Entity>> entities_;
  // Zero until the first NewFrame, so callbacks raised while the start scene loads are checked but
  // ask for nothing.
  std::array<int, kKinds> budget_{};
  int next_ = 0;
};

Torturer::Torturer() {
  // The size before the push is the index of the record added next.
  serial = g_torture->records.size();
  g_torture->records.emplace_back();
}

// Freed: told it went, and not enabled.
Torturer::~Torturer() {
  const Record& r = g_torture->records[serial];
  EXPECT_TRUE(r.destroyed) << "#" << serial << " freed without OnDestroyed";
  EXPECT_FALSE(r.enabled) << "#" << serial << " freed without OnDisable";
}

// Callbacks that run inside the calls raising them, where DestroyNow is refused.
struct StateCallback {
  // A count rather than a flag, because these callbacks nest: an OnEnable may switch off another
  // entity and so raise its OnDisable.
  StateCallback() { ++g_torture->stateCallbacks; }
  ~StateCallback() { --g_torture->stateCallbacks; }
};

// Checks the callback, then maybe acts from inside it.
void Torturer::Told(Kind kind) {
  g_torture->Entered(this, kind);
  // This is how entities loaded from a scene, and the children of an instantiated template, get
  // into the list. It comes before MaybeAct, so the entity can be picked at once.
  if (kind == Kind::Create) g_torture->Track(&entity());
  g_torture->MaybeAct(this, kind);
}
void Torturer::OnCreate() {
  StateCallback in;
  Told(Kind::Create);
}
void Torturer::OnEnable() {
  StateCallback in;
  Told(Kind::Enable);
}
void Torturer::OnDisable() {
  StateCallback in;
  Told(Kind::Disable);
}
// Not a state callback, and neither are those below: DestroyNow is allowed in them unless a state
// callback is further up the stack.
void Torturer::OnPause(bool) { Told(Kind::Pause); }
void Torturer::OnFirstFrame() { Told(Kind::FirstFrame); }
void Torturer::OnPhysicsStep() { Told(Kind::Physics); }
void Torturer::OnFrame() { Told(Kind::Frame); }
void Torturer::OnLateFrame() { Told(Kind::Late); }
void Torturer::OnDestroyed() { Told(Kind::Destroyed); }

class EngineLifecycleTorture : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The scene and template data name the type as a string, so it must be registered before they
    // are loaded.
    registry::Register<Torturer>();
    AllowError("DestroyNow of '");
    // The program keeps random entities, children among them: the engine keeps their root.
    AllowWarning("KeepAcrossLoads works on root entities; keeping the root of '");
  }
};

TEST_F(EngineLifecycleTorture, RandomProgramsKeepEveryLifecycleRule) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Torture torture(seed);
    g_torture = &torture;
    scenes::LoadNowFromData("start", json::Parse(kSceneData), scenes::LoadMode::Single);
    for (int frame = 0; frame < kFrames && !HasFailure(); ++frame) {
      torture.NewFrame();
      // Acts outside any callback. The check after it sees these changes before the frame has
      // processed them.
      torture.Between();
      torture.Check(false);
      Frame(torture.Delta());
      torture.Check(true);
    }
    // Must come before Restart: the OnDisable and OnDestroyed calls it raises are still checked,
    // but may not create anything new.
    torture.Stop();
    Restart();  // the rest is destroyed, each component told, as the run ends
    EXPECT_EQ(CountLogged(log::Level::Error, "DestroyNow of '"), static_cast<size_t>(torture.refused));
    EXPECT_EQ(CountLogged(log::Level::Error, ""), static_cast<size_t>(torture.refused)) << "no other error line";
    size_t created = 0;
    for (const Record& r : torture.records) created += r.created;
    EXPECT_GT(created, 1000u) << "the program did enough";
    // The next seed starts with `refused` at 0, so the lines counted must start from none too.
    ClearLog();
    g_torture = nullptr;
    if (HasFailure()) break;
  }
}

}  // namespace
