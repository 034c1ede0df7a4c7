/*
 * Checks how scene objects are numbered, placed, written as text and read back, and how their
 * manager registers and clears them. Each object carries a record with its number and pose; the
 * manager files objects under that number, and its clearing works on the children of the custom
 * root held by the object cache. The four suites are aliases of one fixture, so inside a test the
 * real classes are reached through R. Numbers begin at 0 for each run, which lets the tests expect
 * exact values.
 */
#include "restaurant/world/scene_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/registry.h"
#include "restaurant/world/cached_objects_manager.h"
#include "restaurant/world/world_components.h"
#include "support/wired_test.h"

namespace {

using namespace engine;
namespace R = Tovu::Restaurant;

// Creating the component is what draws a number, so the order of Make calls within a test decides
// the numbers that it expects.
R::SceneObject* Make(const std::string& name) { return Entity::Create(name)->AddComponent<R::SceneObject>(); }

bool Near(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-4f; }

using SceneObject = test::WiredTest;
using SceneObjectData = test::WiredTest;
using SceneObjectDataExtensions = test::WiredTest;
using SceneObjectManager = test::WiredTest;

TEST_F(SceneObject, NumbersStartAt0ForEveryRunAndAreNeverGivenTwice) {
  EXPECT_EQ(Make("A")->UniqueId(), 0);
  R::SceneObject* b = Make("B");
  EXPECT_EQ(b->UniqueId(), 1);
  // Scene data makes them too; a destroyed object's number is not given again.
  R::RegisterWorldComponents();
  // B is gone before C is built. Reusing the lowest free number would give C the 1 again, but 2 is
  // expected.
  Destroy(&b->entity());
  Frame();
  const auto built = BuildEntities(Json::parse(R"([{"name": "C", "components": [{"type": "SceneObject"}]}])"),
                                   nullptr, scenes::ActiveScene());
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0]->GetComponent<R::SceneObject>()->UniqueId(), 2);
  // The counter holds the next number to give: after 0, 1 and 2 it stands at 3.
  EXPECT_EQ(*R::SceneObject::s_currentUniqueId, 3);
  ASSERT_NE(built[0]->GetComponent<R::SceneObject>()->Data(), nullptr);
  // A new object has a record from the start, but it is not valid until a placement fills it.
  EXPECT_FALSE(built[0]->GetComponent<R::SceneObject>()->Data()->valid);

  // A new run must put the static counter back, otherwise this A would be given 3.
  Restart();
  EXPECT_EQ(Make("A")->UniqueId(), 0);
}

TEST_F(SceneObject, TakesTheFirstBoxColliderOnItOrBelowIt) {
  Entity* crate = Entity::Create("Crate");
  Entity* lid = Entity::Create("Lid");
  // The lid and its collider are in place before the SceneObject is added, so the result does not
  // depend on when the search below the crate is made.
  lid->transform().SetParent(&crate->transform(), false);
  auto* box = lid->AddComponent<BoxCollider>();
  EXPECT_EQ(crate->AddComponent<R::SceneObject>()->BoxCollider(), box);
  EXPECT_EQ(Make("Bare")->BoxCollider(), nullptr);
}

TEST_F(SceneObject, APlacementSetsTheRecordAndTheLocalPose) {
  R::SceneObject* so = Make("Lamp");
  // The arguments are position, rotation in Euler degrees and scale, all relative to the parent.
  so->SetSceneObjectData({1, 2, 3}, {0, 90, 0}, {2, 2, 2});
  ASSERT_NE(so->Data(), nullptr);
  EXPECT_TRUE(so->Data()->valid);
  EXPECT_TRUE(Near(so->Data()->localPos, {1, 2, 3}));
  EXPECT_TRUE(Near(so->transform().localPosition(), {1, 2, 3}));
  EXPECT_EQ(so->transform().localRotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Near(so->transform().localScale(), {2, 2, 2}));

  so->OnTouchDown();
  so->OnTouchDrag();
  EXPECT_TRUE(Logged(log::Level::Info, "Touch Down:0"));
  EXPECT_TRUE(Logged(log::Level::Info, "Drag:0"));

  // Without a record: number −1 and a placement changes nothing.
  so->data.reset();
  EXPECT_EQ(so->UniqueId(), -1);
  so->SetSceneObjectData({9, 9, 9}, {}, Vector3::One());
  EXPECT_TRUE(Near(so->transform().localPosition(), {1, 2, 3}));
  so->OnTouchDown();
  EXPECT_TRUE(Logged(log::Level::Info, "Touch Down:-1"));
}

TEST_F(SceneObjectData, GetInfoWritesFourDecimalsPerComponent) {
  R::SceneObjectData d;
  // The vectors come in the order position, rotation, scale. In a fresh record the scale is zero
  // too, not one.
  EXPECT_EQ(d.GetInfo("Crate"), (std::vector<std::string>{"", "Crate", "(0.0000, 0.0000, 0.0000)",
                                                           "(0.0000, 0.0000, 0.0000)", "(0.0000, 0.0000, 0.0000)"}));
  // Two edge cases of the format: negative zero must be written without its sign, and 90.12345 is
  // rounded to 90.1235 rather than cut to 90.1234.
  d.SetInfo({1.5f, -0.25f, -0.0f}, {0, 90.12345f, 0}, {1, 1, 1});
  EXPECT_TRUE(d.valid);
  EXPECT_EQ(d.GetInfo("Crate"), (std::vector<std::string>{"", "Crate", "(1.5000, -0.2500, 0.0000)",
                                                           "(0.0000, 90.1235, 0.0000)", "(1.0000, 1.0000, 1.0000)"}));
}

TEST_F(SceneObjectDataExtensions, ParseReadsExactlyThreeNumbers) {
  struct Case {
    const char* text;
    Vector3 expected;
  };
  // The text must split at its commas into exactly three parts, each a whole finite number once
  // the spaces around it are dropped. Anything else gives the default vector, so a caller cannot
  // tell a failed parse from a real "0,0,0".
  const Case cases[] = {
      {"1,2,3", {1, 2, 3}},
      {"  1,2,3  ", {1, 2, 3}},
      {" 1.5 , -2 ,3e1", {1.5f, -2, 30}},
      {"+1,2,3", {1, 2, 3}},
      {"", {}},
      {"   ", {}},
      {"1,2", {}},
      {"1,2,3,4", {}},
      {"1,,3", {}},
      {"(1,2,3)", {}},  // parentheses make the parts no numbers
      {"a,2,3", {}},
      {"1,2,3x", {}},
      {"nan,1,2", {}},
      {"1,inf,2", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A distance that is NaN compares as false, so a parser that let "nan" through would fail
    // here.
    EXPECT_TRUE(Near(R::SceneObjectDataExtensions::Parse(c.text), c.expected));
  }
}

TEST_F(SceneObjectManager, KeepsTheFirstObjectOfANumberAndLogsADuplicateOnce) {
  R::SceneObjectManager* m = R::SceneObjectManager::Instance();
  EXPECT_EQ(m->entity().name(), "SceneObjectManager");
  R::SceneObject* a = Make("A");
  R::SceneObject* b = Make("B");
  m->AddSceneObject(a);
  m->AddSceneObject(a);
  // Numbers do not clash by themselves, so the clash is forced by writing to b's record.
  b->data->uniqueId = a->UniqueId();  // a clash of numbers
  m->AddSceneObject(b);
  m->AddSceneObject(nullptr);
  EXPECT_EQ(m->SceneObjectsMap().size(), 1u);
  EXPECT_EQ(m->GetSceneObject(0), a);
  // One line comes from adding a for the second time and one from b with its copied number; the
  // null adds none.
  EXPECT_EQ(CountLogged(log::Level::Info, "SceneMap has duplicate object:0."), 2u);
  EXPECT_EQ(m->GetSceneObject(7), nullptr);

  R::SceneObject* c = Make("C");
  Destroy(&c->entity());
  // The entity is marked but still exists until the frame ends, and it must already be refused.
  m->AddSceneObject(c);  // being destroyed
  EXPECT_EQ(m->SceneObjectsMap().size(), 1u);
  Destroy(&a->entity());
  Frame();
  EXPECT_EQ(m->GetSceneObject(0), nullptr);
}

TEST_F(SceneObjectManager, ClearingDestroysTheChildrenOfTheCustomRoot) {
  R::SceneObjectManager* m = R::SceneObjectManager::Instance();
  R::SceneObject* loose = Make("Loose");
  m->AddSceneObject(loose);
  m->ClearSceneObjects();  // no custom root cached: only the map empties
  EXPECT_TRUE(m->SceneObjectsMap().empty());
  // Destruction would only take effect with a frame, so Loose has to outlast one before its
  // survival means anything.
  Frame();
  EXPECT_NE(find::ByName("Loose"), nullptr);

  Entity* sceneRoot = Entity::Create("SceneRoot");
  Entity* custom = Entity::Create("Custom");
  custom->transform().SetParent(&sceneRoot->transform(), false);
  for (const char* name : {"Bench", "Plant"}) {
    R::SceneObject* so = Make(name);
    so->transform().SetParent(&custom->transform(), false);
    m->AddSceneObject(so);
  }
  // Called after SceneRoot/Custom exists, so that the path can be found and cached for the
  // manager.
  R::CachedObjectsManager::Instance()->Initialize();
  // Even with null to load, the old objects are cleared first: the map empties at once and the
  // children are gone a frame later.
  m->LoadSceneObjects(nullptr);
  EXPECT_TRUE(m->SceneObjectsMap().empty());
  Frame();
  EXPECT_EQ(custom->transform().childCount(), 0);
  // The custom root itself must stay because later objects are parented to it, and Loose stays
  // because it never was below it.
  EXPECT_NE(find::ByName("SceneRoot/Custom"), nullptr);
  EXPECT_NE(find::ByName("Loose"), nullptr);

  // Destroying the manager clears too.
  R::SceneObject* late = Make("Late");
  late->transform().SetParent(&custom->transform(), false);
  m->AddSceneObject(late);
  Destroy(&m->entity());
  // The first frame takes down the manager, whose teardown clears the objects; the second leaves
  // time for that later destruction to finish.
  Frame();
  Frame();
  EXPECT_EQ(custom->transform().childCount(), 0);
}

}  // namespace
