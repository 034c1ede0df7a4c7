#include "view/life_cycle_with_scene_node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "view/mono_life_cycle_container.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::Entity;
using engine::Quaternion;
using engine::Vector3;
using engine::log::Level;
using Tovu::Obj;
using Container = Tovu::FGUI::MonoLifeCycleContainer;
using Node = Tovu::FGUI::LifeCycleWithSceneNode;

class ChefNode : public Node {
 public:
  int shown = 0, hidden = 0;

 protected:
  void OnShown() override { ++shown; }
  void OnHide() override { ++hidden; }
};

struct Texts : Tovu::FGUI::IAlterGameOjectWithString {
  std::string p, r, s;
  const std::string& Position() const override { return p; }
  void Position(std::string t) override { p = std::move(t); }
  const std::string& Rotation() const override { return r; }
  void Rotation(std::string t) override { r = std::move(t); }
  const std::string& Scale() const override { return s; }
  void Scale(std::string t) override { s = std::move(t); }
};

class LifeCycleWithSceneNode : public test::EngineTest {
 protected:
  // A constructed node over a fresh object at the origin.
  std::shared_ptr<Node> Make() {
    auto n = std::make_shared<Node>();
    n->Go = engine::Ref<Entity>(Entity::Create("node"));
    n->Construct();
    return n;
  }
  Entity& Go(const Node& n) { return *n.Go; }
  size_t Warnings() const { return CountLogged(Level::Warning, ""); }
};

TEST_F(LifeCycleWithSceneNode, ConstructGivesEveryPermissionAndPermittedMovesMarkItAltered) {
  auto n = Make();
  EXPECT_TRUE(n->IsAlterable());
  EXPECT_TRUE(n->IsMoveable());
  EXPECT_TRUE(n->IsRotateable());
  EXPECT_TRUE(n->IsScaleable());
  EXPECT_FALSE(n->IsAltered());
  EXPECT_FALSE(n->AbleIngMove()->IsDoIng());
  EXPECT_GT(n->UID(), 0);

  n->MoveDelta(0, 0, 0);
  EXPECT_FALSE(n->IsAltered());  // no change, no mark
  n->MoveDelta(1, 0, 0);
  EXPECT_TRUE(Go(*n).transform().position() == Vector3(1, 0, 0));
  EXPECT_TRUE(n->IsAltered());
  n->IsAltered(false);
  n->MoveDelta(0, 0, 0);
  EXPECT_FALSE(n->IsAltered());

  n->MoveTo(0, 2, 0);
  n->ScaleDelta(1, 0, 0);
  n->Go->transform().setRotation(Quaternion::Euler(0, 90, 0));
  n->RotateDelta({90, 0, 0});  // about its own axes
  EXPECT_TRUE(n->Position() == Vector3(0, 2, 0));
  EXPECT_TRUE(n->LocalScale() == Vector3(2, 1, 1));
  EXPECT_TRUE(n->Rotation() == Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0));

  Texts texts;
  n->UpdateAlterGameOjectString(texts);
  EXPECT_EQ(texts.p, "(0.00, 2.00, 0.00)");
  EXPECT_EQ(texts.s, "(2.00, 1.00, 1.00)");
  EXPECT_EQ(texts.r, n->Rotation().ToString());
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(LifeCycleWithSceneNode, ANonAlterableObjectRefusesChangesAndOnlyDirectWritesWarn) {
  auto n = Make();
  n->IsAlterable(false);
  EXPECT_FALSE(n->IsMoveable());
  n->MoveTo(5, 5, 5);
  n->RotateDelta({0, 45, 0});
  n->ScaleDelta(1, 1, 1);
  EXPECT_EQ(Warnings(), 0u);
  EXPECT_TRUE(n->Position() == Vector3::Zero());

  n->Rotation(Quaternion::Euler(0, 30, 0));
  ExpectWarning("cannot alter because !IsAlterable");
  EXPECT_TRUE(n->Rotation() == Quaternion::Identity());
  EXPECT_FALSE(n->SetIsAltered(true, false));
  EXPECT_EQ(CountLogged(Level::Warning, "cannot alter because !IsAlterable"), 1u);
  EXPECT_FALSE(n->GetIsAlterable());
  EXPECT_TRUE(Logged(Level::Info, "!IsAlterable"));

  // Forced writes pass every check and leave the mark alone.
  n->ForceSetPositionNotNotify({3, 0, 0});
  n->ForceSetRotationNotNotify(Quaternion::Euler(0, 10, 0));
  n->ForceSetLocalScaleNotNotify({2, 2, 2});
  EXPECT_TRUE(n->Position() == Vector3(3, 0, 0));
  EXPECT_TRUE(n->Rotation() == Quaternion::Euler(0, 10, 0));
  EXPECT_TRUE(n->LocalScale() == Vector3(2, 2, 2));
  EXPECT_FALSE(n->IsAltered());
}

TEST_F(LifeCycleWithSceneNode, DirectRotationAndScaleWritesIgnoreTheirPermissions) {
  auto n = Make();
  n->IsMoveable(false);
  n->IsRotateable(false);
  n->IsScaleable(false);
  EXPECT_TRUE(n->IsAlterable());
  n->Position({1, 0, 0});
  n->MoveDelta(1, 0, 0);
  n->RotateDelta({0, 90, 0});
  n->ScaleDelta(1, 1, 1);
  EXPECT_TRUE(n->Position() == Vector3::Zero());
  EXPECT_TRUE(n->Rotation() == Quaternion::Identity());
  EXPECT_TRUE(n->LocalScale() == Vector3::One());
  EXPECT_FALSE(n->IsAltered());

  n->Rotation(Quaternion::Euler(0, 90, 0));
  n->LocalScale({3, 3, 3});
  EXPECT_TRUE(n->Rotation() == Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(n->LocalScale() == Vector3(3, 3, 3));
  EXPECT_TRUE(n->IsAltered());

  n->IsMoveable(true);
  n->MoveTo(4, 0, 0);
  EXPECT_TRUE(n->Position() == Vector3(4, 0, 0));
  EXPECT_FALSE(n->AbleIngMove()->IsDoIng());
}

TEST_F(LifeCycleWithSceneNode, VisibilityAndEnableSetTheObjectActiveAndDisposeDestroysIt) {
  auto n = Make();
  n->SetVisibility(false);
  EXPECT_FALSE(Go(*n).activeSelf());
  n->SetEnable(true);
  EXPECT_TRUE(Go(*n).activeSelf());
  n->Initialize();  // shows and enables: already active
  EXPECT_TRUE(Go(*n).activeSelf());
  n->Reset();
  EXPECT_FALSE(Go(*n).activeSelf());

  Entity* go = n->Go.get();
  n->Dispose();
  EXPECT_TRUE(go->isDestroying());
  Frame();
  EXPECT_FALSE(n->Go);
  // Without its object every operation does nothing.
  n->MoveTo(1, 1, 1);
  n->SetVisibility(true);
  EXPECT_TRUE(n->Position() == Vector3::Zero());
}

TEST_F(LifeCycleWithSceneNode, BeforeConstructNothingIsPermitted) {
  auto n = std::make_shared<Node>();
  n->Go = engine::Ref<Entity>(Entity::Create("raw"));
  EXPECT_EQ(n->AbleIngMove(), nullptr);
  EXPECT_FALSE(n->IsMoveable());
  n->IsAlterable(true);
  EXPECT_FALSE(n->IsMoveable());  // an absent permission counts as not given
  n->IsMoveable(true);
  n->MoveDelta(1, 0, 0);
  n->RotateDelta({0, 90, 0});
  n->ScaleDelta(1, 0, 0);
  EXPECT_TRUE(n->Position() == Vector3::Zero());
  EXPECT_TRUE(n->LocalScale() == Vector3::One());
  EXPECT_EQ(n->UID(), -1);
}

class MonoLifeCycleContainer : public test::EngineTest {};

TEST_F(MonoLifeCycleContainer, CreatesConstructsAndInitialisesOnTheFirstFrame) {
  Entity* unnamed = Entity::Create();
  auto chef = Container::CreateLifeComp<ChefNode>(unnamed, Obj(42));
  ASSERT_NE(chef, nullptr);
  EXPECT_EQ(unnamed->name(), "ChefNode");
  EXPECT_EQ(chef->Go.get(), unnamed);
  EXPECT_EQ(chef->GetInitializeData(), Obj(42));
  EXPECT_GT(chef->UID(), 0);
  auto* container = unnamed->GetComponent<Container>();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->CompLifeCycle(), chef);
  EXPECT_TRUE(container->IsAutoInitializeCompWhenStart);
  EXPECT_FALSE(chef->IsInitialized());

  Entity* named = Entity::Create("Stove");
  Container::CreateLifeComp<ChefNode>(named, Obj());
  EXPECT_EQ(named->name(), "Stove");
  Entity* authored = Entity::Create("New Game Object");
  Container::CreateLifeComp<ChefNode>(authored, Obj());
  EXPECT_EQ(authored->name(), "ChefNode");

  Frame();
  EXPECT_TRUE(chef->IsInitialized());
  EXPECT_EQ(chef->IsVisiBle(), true);
  EXPECT_EQ(chef->IsEnable(), true);
  EXPECT_EQ(chef->shown, 1);

  EXPECT_EQ(Container::CreateLifeComp<ChefNode>(nullptr, Obj()), nullptr);
  EXPECT_TRUE(Logged(Level::Error, "go == null"));
  ExpectError("go == null");
}

TEST_F(MonoLifeCycleContainer, TheBareFormMakesAnUnconstructedObjectThatIsNotShown) {
  Entity* go = Container::CreateLifeComp<ChefNode>();
  EXPECT_EQ(go->name(), "ChefNode");
  auto chef = Container::GetLifeComp<ChefNode>(go);
  ASSERT_NE(chef, nullptr);
  EXPECT_EQ(chef->UID(), -1);
  EXPECT_EQ(chef->GetInitializeData(), Obj());
  Frame();
  EXPECT_TRUE(chef->IsInitialized());
  EXPECT_FALSE(chef->IsVisiBle().has_value());  // no auto flags
  EXPECT_FALSE(chef->IsEnable().has_value());
  chef->MoveDelta(1, 0, 0);
  EXPECT_TRUE(go->transform().position() == Vector3::Zero());
}

TEST_F(MonoLifeCycleContainer, QuitOrDestroyDisposesOnceAndAnEmptyContainerDoesNothing) {
  Entity* go = Entity::Create("chef");
  auto chef = Container::CreateLifeComp<ChefNode>(go, Obj());
  Entity* empty = Entity::Create("empty");
  empty->AddComponent<Container>();
  Frame();
  engine::app::Quit();
  EXPECT_TRUE(chef->IsDisposed());
  EXPECT_TRUE(go->isDestroying());
  Frame();  // the destroy of its object reaches the container too
  EXPECT_EQ(CountLogged(Level::Warning, "_isDisposed is true warning"), 0u);

  // Destroyed without a quit.
  Entity* other = Entity::Create("other");
  auto cook = Container::CreateLifeComp<ChefNode>(other, Obj());
  engine::Destroy(other);
  Frame();
  EXPECT_TRUE(cook->IsDisposed());
  engine::Destroy(empty);
  Frame();
  EXPECT_EQ(CountLogged(Level::Warning, ""), 0u);
}

TEST_F(MonoLifeCycleContainer, GetLifeCompSearchesBelowOrAboveOnlyWhenAsked) {
  Entity* parent = Entity::Create("parent");
  auto chef = Container::CreateLifeComp<ChefNode>(parent, Obj());
  Entity* child = Entity::Create("child");
  child->transform().SetParent(&parent->transform());
  Entity* grandchild = Entity::Create("grandchild");
  grandchild->transform().SetParent(&child->transform());
  auto deep = Container::CreateLifeComp<ChefNode>(grandchild, Obj());

  EXPECT_EQ(Container::GetLifeComp<ChefNode>(parent), chef);
  EXPECT_EQ(Container::GetLifeComp<ChefNode>(child), nullptr);
  EXPECT_EQ(Container::GetLifeComp<ChefNode>(child, true), deep);
  EXPECT_EQ(Container::GetLifeComp<ChefNode>(child, false, true), chef);
  EXPECT_EQ(Container::GetLifeComp<ChefNode>(nullptr, true, true), nullptr);
  // A held object of another class reads as none.
  EXPECT_EQ(Container::GetLifeComp<Node>(parent), chef);
  parent->GetComponent<Container>()->CompLifeCycle(std::make_shared<Node>());
  EXPECT_EQ(Container::GetLifeComp<ChefNode>(parent), nullptr);
}

}  // namespace
