/*
 * Builds entities from JSON and checks loading, refusal, lookup, parenting, resources and prefs.
 * Scenes come from files written into a temporary data folder or directly from parsed data, and
 * both end as entities that belong to a scene. A load alone marks the entities of the other scenes
 * for destruction, but they stay reachable until the next Frame, and several tests use that gap to
 * move entities in or out of a doomed parent. Ref values then tell which entities survived.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "platform/engine/prefs.h"
#include "platform/engine/random.h"
#include "platform/engine/registry.h"
#include "platform/engine/resources.h"
#include "support/engine_fixture.h"
#include "support/hostile_data.h"

namespace {

using namespace engine;

// Records what was already in place when OnCreate ran, so the tests can check the order in which
// an entity is built from data.
class Tagged : public Component {
  ENGINE_COMPONENT(Tagged)
 public:
  int value = 0;
  // The start value of -1 differs from the default of value, so an OnCreate that never ran can be
  // told from one that saw 0.
  int createdWithValue = -1;
  void Load(const Json& props) override { value = json::GetInt(props, "value"); }
  void OnCreate() override {
    createdWithValue = value;
    // Siblings built from the same data are already there when OnCreate runs.
    sawParent = entity().transform().parent() != nullptr;
  }
  bool sawParent = false;
};

// Each test gets its own packaged data folder with the scenes it writes.
class EngineScene : public test::Refusals<test::EngineTest> {
 protected:
  test::TempDir data;
  test::FixtureOptions Options() override {
    // The folders are made before the path is handed to the fixture, so the tests can write files
    // into them without further setup.
    files::CreateDirectories(data.path() / "Scenes");
    files::CreateDirectories(data.path() / "Resources" / "Cfg");
    return {data.path(), 1};
  }
  void SetUp() override {
    EngineTest::SetUp();
    // Registration is what lets "type":"Tagged" in the data become a component. A type name that
    // is not registered is skipped with a warning.
    registry::Register<Tagged>();
  }
  // The name without its extension is the one that the scene calls take.
  void WriteScene(const std::string& name, const std::string& text) {
    files::WriteTextAtomic(data.path() / "Scenes" / (name + ".json"), text);
  }
};

TEST_F(EngineScene, LoadingAloneReplacesEverythingButThePersistentSet) {
  WriteScene("A", R"({"objects":[{"name":"a1"},{"name":"a2","children":[{"name":"a2child"}]}]})");
  WriteScene("B", R"({"objects":[{"name":"b1"}]})");
  ASSERT_TRUE(scenes::LoadNow("A", scenes::LoadMode::Single));
  Entity* keep = Entity::Create("keeper");
  // Without this the keeper would go with scene A when B is loaded alone.
  scenes::KeepAcrossLoads(keep);
  EXPECT_NE(find::ByName("a2/a2child"), nullptr);

  // The call only queues the load: until the next frame isDone is false and the entities of A can
  // still be found.
  auto op = scenes::LoadAsync("B", scenes::LoadMode::Single);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone) << "carried out in the next frame";
  EXPECT_NE(find::ByName("a1"), nullptr);
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(find::ByName("a1"), nullptr);
  EXPECT_NE(find::ByName("b1"), nullptr);
  EXPECT_NE(find::ByName("keeper"), nullptr);
  EXPECT_EQ(scenes::LoadedSceneNames(), (std::vector<std::string>{"B"}));

  // An additive load leaves B in place and leaves it the active scene, even though A was loaded
  // last.
  ASSERT_TRUE(scenes::LoadNow("A", scenes::LoadMode::Additive));
  EXPECT_NE(find::ByName("b1"), nullptr);
  EXPECT_EQ(scenes::LoadedSceneNames(), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(scenes::SceneName(scenes::ActiveScene()), "B");
}

TEST_F(EngineScene, MissingOrBrokenScenesLoadNothing) {
  WriteScene("Broken", "{not json");
  EXPECT_FALSE(scenes::IsBuiltIn("Nope"));
  EXPECT_EQ(scenes::LoadAsync("Nope", scenes::LoadMode::Single), nullptr);
  // Followed as a path this would lead to the file written above, so the refusal is due to the
  // form of the name and not to a missing file.
  EXPECT_FALSE(scenes::IsBuiltIn("../Scenes/Broken"));
  ExpectError("scene 'Broken' is not valid JSON");
  // A missing scene gives no operation at all, while an existing file with bad content gives one
  // that fails when the frame carries it out.
  auto op = scenes::LoadAsync("Broken", scenes::LoadMode::Additive);
  ASSERT_TRUE(op);
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
}

// Each input passes one limit. 100000 levels are stopped by the JSON parser, which allows 256. 65
// levels get through the parser but break the entity limit of 64. 100001 flat objects are one more
// than the 100000 a scene may hold.
TEST_F(EngineScene, DeepOrCrowdedDataIsRefusedWholeWithOneErrorLine) {
  WriteScene("Home", R"({"objects":[{"name":"home"}]})");
  WriteScene("Deep", R"({"objects":[)" + test::NestedEntities(100000) + "]}");
  WriteScene("Tall", R"({"objects":[)" + test::NestedEntities(65) + "]}");
  WriteScene("Crowd", R"({"objects":[)" + test::Repeated("{}", 100001) + "]}");
  files::WriteTextAtomic(data.path() / "Resources" / "Cfg" / "Deep.json",
                         R"({"$type":"Template","children":[)" + test::NestedEntities(100000) + "]}");
  ASSERT_TRUE(scenes::LoadNow("Home", scenes::LoadMode::Single));
  struct Case {
    // Gives true when something was loaded or built, so the different result types of the loaders
    // can be checked in one loop.
    std::function<bool()> load;
    const char* line;
  };
  const Case cases[] = {
      {[] { return scenes::LoadNow("Deep", scenes::LoadMode::Single); }, "scene 'Deep' is not valid JSON (nested deeper than 256"},
      {[] { return scenes::LoadNow("Tall", scenes::LoadMode::Single); }, "scene 'Tall' is refused: entities nest deeper than 64"},
      {[] { return scenes::LoadNow("Crowd", scenes::LoadMode::Single); }, "scene 'Crowd' is refused: it holds more than 100000"},
      {[] { return resources::LoadTyped("Cfg/Deep", "Template").has_value(); }, "'Cfg/Deep' is not a JSON object (nested deeper"},
      {[] { return !BuildEntities(json::Parse(test::NestedEntities(65)), nullptr, 1).empty(); }, "entity data refused: entities nest"},
  };
  for (const auto& c : cases) ExpectRefused(c.load, c.line);
  EXPECT_NE(find::ByName("home"), nullptr) << "a refused scene leaves the loaded one in place";
  // Only "home" is left, so no refused input has built even a part of its entities.
  EXPECT_EQ(Engine::EntityCount(), 1u);
  std::string error;
  EXPECT_FALSE(Template::FromJson("Tall", json::Parse(test::NestedEntities(65)), &error));
  EXPECT_EQ(error, "template 'Tall' is refused: entities nest deeper than 64 levels");
  // At 63 levels the data is under the limit, which shows that the refusal comes from the depth
  // and not from the shape of the data.
  EXPECT_TRUE(Template::FromJson("Fine", json::Parse(test::NestedEntities(63))));
}

TEST_F(EngineScene, DataBuildsPosesLayersAndRegisteredComponents) {
  const Json data = json::Parse(R"({"name":"root","layer":8,"position":[1,2,3],"rotation":[0,90,0],
    "components":[{"type":"Tagged","value":7},{"type":"NoSuchType"}],
    "children":[{"name":"kid","position":[0,0,1],"active":false,"components":[{"type":"Tagged","value":2}]}]})");
  auto tpl = Template::FromJson("T", data);
  ASSERT_TRUE(tpl);
  Entity* e = tpl->Instantiate();
  ASSERT_NE(e, nullptr);
  // The unknown type costs only its own entry: the entity and its Tagged component are still
  // built.
  ExpectWarning("unknown component type 'NoSuchType' on 'root'; skipped");
  EXPECT_EQ(e->layer(), 8);
  auto* t = e->GetComponent<Tagged>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->createdWithValue, 7) << "properties are loaded before OnCreate";
  Entity* kid = &e->transform().GetChild(0)->entity();
  EXPECT_FALSE(kid->activeSelf());
  // The parent link is in place before OnCreate, and OnCreate runs for components on an inactive
  // entity too.
  EXPECT_TRUE(kid->GetComponent<Tagged>()->sawParent);
  // The parent's turn of 90 degrees about y takes the local (0, 0, 1) to (1, 0, 0). Added to the
  // parent's (1, 2, 3) that gives (2, 2, 3).
  EXPECT_EQ(kid->transform().position(), Vector3(2, 2, 3)) << "child pose is local to the rotated parent";
  EXPECT_EQ(find::ByName("kid"), nullptr) << "inactive entities are not found";

  // The pose passed in replaces the one in the template, so the root stands at (10, 0, 0) and not
  // at (1, 2, 3).
  Entity* second = tpl->Instantiate(Vector3(10, 0, 0), Quaternion::Identity());
  EXPECT_NE(second, e);
  EXPECT_EQ(second->transform().position(), Vector3(10, 0, 0));
  // Two instances hold four Tagged components, but both kids are inactive, which leaves the two
  // roots.
  EXPECT_EQ(find::AllOfType<Tagged>().size(), 2u) << "only active ones";
}

TEST_F(EngineScene, FindsByNamePathTagAndTypeInCreationOrder) {
  Entity* a = Entity::Create("Same");
  Entity* b = Entity::Create("Same");
  b->setTag("Player");
  Entity* c = Entity::Create("child");
  c->transform().SetParent(&b->transform());
  EXPECT_EQ(find::ByName("Same"), a);
  // The first entity named "Same" has no child, so the search has to go on to the second one
  // instead of giving up at the first match.
  EXPECT_EQ(find::ByName("Same/child"), c);
  EXPECT_EQ(find::ByTag("Player"), b);
  a->SetActive(false);
  EXPECT_EQ(find::ByName("Same"), b);
  b->SetActive(false);
  // The child's own flag is untouched. Its parent b is inactive, and that is enough to hide it.
  EXPECT_EQ(find::ByName("child"), nullptr) << "inactive in hierarchy";
}

TEST_F(EngineScene, ReparentingKeepsTheWorldPoseUnlessAskedAndRefusesCycles) {
  Entity* p = Entity::Create("p");
  p->transform().setPosition({5, 0, 0});
  p->transform().setEulerAngles({0, 90, 0});
  Entity* c = Entity::Create("c");
  c->transform().setPosition({5, 0, 1});
  c->transform().SetParent(&p->transform());
  EXPECT_EQ(c->transform().position(), Vector3(5, 0, 1));
  // The child is (0, 0, 1) away from the parent in the world. Undoing the parent's turn of 90
  // degrees about y makes that (-1, 0, 0) in local terms.
  EXPECT_EQ(c->transform().localPosition(), Vector3(-1, 0, 0));
  Entity* d = Entity::Create("d");
  d->transform().setLocalPosition({0, 0, 1});
  // With false the local position is kept and the world position changes: (0, 0, 1) turns into (1,
  // 0, 0), and the parent's (5, 0, 0) makes it (6, 0, 0).
  d->transform().SetParent(&p->transform(), false);
  EXPECT_EQ(d->transform().position(), Vector3(6, 0, 0));
  ExpectError("can not become its own descendant");
  // d is already below p, so this would close a loop. The call logs an error and p stays a root.
  p->transform().SetParent(&d->transform());
  EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST_F(EngineScene, AnEntityTakesItsParentsSceneOnlyWhileThatSceneIsLoaded) {
  const Json empty = json::Parse(R"({"objects":[]})");
  ASSERT_TRUE(scenes::LoadNowFromData("A", json::Parse(R"({"objects":[{"name":"oldRoot"},{"name":"oldOther"}]})"),
                                      scenes::LoadMode::Single));
  Entity* oldRoot = find::ByName("oldRoot");
  Entity* oldOther = find::ByName("oldOther");
  ASSERT_TRUE(oldRoot && oldOther);
  // The entities of A are now doomed but not yet gone. The two pointers taken above stay usable
  // only until the next Frame.
  ASSERT_TRUE(scenes::LoadNowFromData("B", empty, scenes::LoadMode::Single));
  const int b = scenes::ActiveScene();
  Entity* moved = Entity::Create("moved");
  // The new parent belongs to the unloaded scene A, so the entity keeps B. Had it taken A, it
  // would no longer belong to a loaded scene.
  moved->transform().SetParent(&oldRoot->transform());
  auto tpl = Template::FromJson("T", json::Parse(R"({"name":"made","children":[{"name":"inner"}]})"));
  ASSERT_TRUE(tpl);
  Entity* made = tpl->Instantiate(&oldRoot->transform());
  ASSERT_TRUE(made);
  // Moving the old root, with them below it, under another old one changes no scene.
  oldRoot->transform().SetParent(&oldOther->transform());
  for (Entity* e : {moved, made, &made->transform().GetChild(0)->entity()})
    EXPECT_EQ(e->scene(), b) << e->name() << ": scene A is no longer loaded";
  // Both are moved out before the frame that destroys the old roots, because children still below
  // them would go too.
  moved->transform().SetParent(nullptr);
  made->transform().SetParent(nullptr);
  Frame();
  // A Ref turns false once its entity is gone, so it can be tested after a frame in which a plain
  // pointer might dangle.
  Ref<Entity> movedRef = moved, madeRef = made;
  ASSERT_TRUE(movedRef && madeRef) << "moved out before the old root went";
  EXPECT_EQ(scenes::SceneName(moved->scene()), "B");

  // A scene loaded beside it lends its entities' scene to what is put under them.
  ASSERT_TRUE(
      scenes::LoadNowFromData("C", json::Parse(R"({"objects":[{"name":"cRoot"}]})"), scenes::LoadMode::Additive));
  Entity* cRoot = find::ByName("cRoot");
  // C is loaded, so here the scene does pass on, and to the whole subtree: the inner child changes
  // along with its parent.
  made->transform().SetParent(&cRoot->transform());
  EXPECT_EQ(scenes::SceneName(made->scene()), "C");
  EXPECT_EQ(scenes::SceneName(made->transform().GetChild(0)->entity().scene()), "C");

  // Loading D alone unloads B and C together, so "moved", which is in B, and "made", which is now
  // in C, both go.
  ASSERT_TRUE(scenes::LoadNowFromData("D", empty, scenes::LoadMode::Single));
  Frame();
  EXPECT_FALSE(movedRef) << "it went with its scene";
  EXPECT_FALSE(madeRef);
}

TEST_F(EngineScene, ALoadAloneDestroysEveryEntityOfAnotherSceneEvenUnderOneThatAlreadyGoes) {
  const Json empty = json::Parse(R"({"objects":[]})");
  ASSERT_TRUE(
      scenes::LoadNowFromData("A", json::Parse(R"({"objects":[{"name":"oldRoot"}]})"), scenes::LoadMode::Single));
  Entity* oldRoot = find::ByName("oldRoot");
  ASSERT_TRUE(scenes::LoadNowFromData("B", empty, scenes::LoadMode::Single));
  // Put under the old root after its destroy was asked, it keeps scene B...
  Entity* late = Entity::Create("late");
  // The old root's destroy was asked before this call, so it does not cover the newcomer. The load
  // of C has to mark "late" itself, though it sits below an entity already on its way out.
  late->transform().SetParent(&oldRoot->transform());
  Entity* kept = Entity::Create("kept");
  scenes::KeepAcrossLoads(kept);
  kept->transform().SetParent(&oldRoot->transform());
  // ...which the next load alone unloads: it goes, wherever it is moved.
  ASSERT_TRUE(scenes::LoadNowFromData("C", empty, scenes::LoadMode::Single));
  // Both are taken out from under the old root before the frame, so its end cannot decide their
  // fate. "late" goes because its scene was unloaded, and "kept" stays because it is in the
  // persistent set.
  late->transform().SetParent(nullptr);
  kept->transform().SetParent(nullptr);
  Ref<Entity> lateRef = late, keptRef = kept;
  Frame();
  EXPECT_FALSE(lateRef);
  EXPECT_TRUE(keptRef) << "the persistent set stays";
}

TEST_F(EngineScene, ResourcesArePathCheckedAndTyped) {
  files::WriteTextAtomic(data.path() / "Resources" / "Cfg" / "A.json", R"({"$type":"Settings","x":1})");
  files::WriteTextAtomic(data.path() / "Resources" / "Cfg" / "Note.txt", "hello");
  // The requested type has to match the "$type" in the file. The same file asked for as "Other"
  // gives nothing.
  EXPECT_TRUE(resources::LoadTyped("Cfg/A", "Settings"));
  EXPECT_FALSE(resources::LoadTyped("Cfg/A", "Other"));
  EXPECT_EQ(resources::LoadText("Cfg/Note").value_or(""), "hello");
  // "Cfg/../Cfg/A" and "Cfg\\A" would reach or resemble the file written above, yet they are
  // refused: the path is judged by its form and not only by what it leads to.
  for (const char* bad : {"../Scenes/x", "/etc/passwd", "Cfg/../Cfg/A", "Cfg\\A", ""})
    EXPECT_FALSE(resources::Exists(bad)) << bad;
}

TEST_F(EngineScene, PrefsPersistAcrossRunsAndTheRandomSourceIsSeeded) {
  prefs::SetString("k", "v");
  prefs::SetInt("n", 3);
  app::Quit();
  Restart();
  // Prefs outlive the run, unlike entities and scenes, which Restart discards.
  EXPECT_EQ(prefs::GetString("k"), "v");
  EXPECT_EQ(prefs::GetInt("n"), 3);

  random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(random::Range(0, 3));
  random::Seed(42);
  // The same seed has to give the same 20 draws again in the same order.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(random::Range(0, 3), first[i]);
  for (int v : first) EXPECT_TRUE(v >= 0 && v < 3);
  // The integer range leaves out its upper bound, so Range(0, 3) gives 0, 1 or 2. An empty range
  // such as 5 to 5 gives its lower bound.
  EXPECT_EQ(random::Range(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    const float f = random::Range(1.0f, 2.0f);
    // Unlike the integer form, the check on floats lets the upper bound itself through.
    EXPECT_TRUE(f >= 1.0f && f <= 2.0f);
  }
}

}  // namespace
