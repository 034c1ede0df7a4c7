#include <gtest/gtest.h>

#include "framework/singleton.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::Entity;
using Tovu::IDependeniceMode;
using Tovu::IManagerMode;
using Tovu::ISeparateMode;
using Tovu::kManagerRootName;

class RootManagerA : public Tovu::Singleton<RootManagerA, IDependeniceMode> {
  ENGINE_COMPONENT(RootManagerA)
 public:
  void Initialize() override { ++initialized; }
  int initialized = 0;
};

class RootManagerB : public Tovu::Singleton<RootManagerB, IDependeniceMode> {
  ENGINE_COMPONENT(RootManagerB)
};

class OwnChildManager : public Tovu::Singleton<OwnChildManager, ISeparateMode> {
  ENGINE_COMPONENT(OwnChildManager)
 public:
  void OnCreate() override {
    Singleton::OnCreate();
    // The hook may reach the manager being created.
    seenFromHook = Instance();
  }
  OwnChildManager* seenFromHook = nullptr;
};

struct OtherMode : IManagerMode {};
class OtherModeManager : public Tovu::Singleton<OtherModeManager, OtherMode> {
  ENGINE_COMPONENT(OtherModeManager)
};

class Singleton : public test::EngineTest {};
class SingletonLite : public test::EngineTest {};

Entity* Root() { return engine::find::ByName(kManagerRootName); }

TEST_F(Singleton, DependentManagersShareOnePersistentRoot) {
  ASSERT_EQ(Root(), nullptr);
  RootManagerA* a = RootManagerA::Instance();
  ASSERT_NE(a, nullptr);
  Entity* root = Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(&a->entity(), root);
  EXPECT_EQ(root->scene(), engine::scenes::kPersistentScene);
  EXPECT_EQ(a->initialized, 0);  // Instance never initialises

  RootManagerB* b = RootManagerB::Instance();
  EXPECT_EQ(&b->entity(), root);
  EXPECT_EQ(RootManagerA::Instance(), a);
  EXPECT_EQ(engine::Engine::EntityCount(), 1u);
}

TEST_F(Singleton, SeparateManagersSitOnAChildNamedAfterTheirType) {
  OwnChildManager* m = OwnChildManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->seenFromHook, m);
  EXPECT_EQ(m->entity().name(), "OwnChildManager");
  ASSERT_NE(m->transform().parent(), nullptr);
  EXPECT_EQ(&m->transform().parent()->entity(), Root());
  const size_t entities = engine::Engine::EntityCount();
  EXPECT_EQ(OwnChildManager::Instance(), m);
  EXPECT_EQ(engine::Engine::EntityCount(), entities);

  // Any marker other than the dependent one places the manager on its own child.
  EXPECT_EQ(OtherModeManager::Instance()->entity().name(), "OtherModeManager");

  // A scene load does not take them.
  ASSERT_TRUE(engine::scenes::LoadNowFromData("Next", engine::Json::parse(R"({"objects": []})"), engine::scenes::LoadMode::Single));
  Frame();
  EXPECT_TRUE(OwnChildManager::Exists());
  EXPECT_EQ(OwnChildManager::Instance(), m);
}

TEST_F(Singleton, AComponentInTheSceneIsUsedWhereItIs) {
  Entity* placed = Entity::Create("Placed");
  auto* mine = placed->AddComponent<RootManagerA>();
  EXPECT_FALSE(RootManagerA::Exists());  // Exists does not search
  EXPECT_EQ(RootManagerA::Instance(), mine);
  EXPECT_TRUE(RootManagerA::Exists());
  EXPECT_EQ(Root(), nullptr);
}

TEST_F(Singleton, ADestroyedManagerIsReplaced) {
  RootManagerA* first = RootManagerA::Instance();
  engine::Destroy(first);
  Frame();
  EXPECT_FALSE(RootManagerA::Exists());
  RootManagerA* second = RootManagerA::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(RootManagerA::Exists());
  EXPECT_EQ(&second->entity(), Root());

  // With the root gone, a new root is made.
  engine::Destroy(Root());
  Frame();
  EXPECT_FALSE(RootManagerA::Exists());
  EXPECT_EQ(Root(), nullptr);
  OwnChildManager* child = OwnChildManager::Instance();
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(&child->transform().parent()->entity(), Root());
}

TEST_F(Singleton, ANamedChildWithoutTheComponentGetsIt) {
  Entity* root = Entity::Create(kManagerRootName);
  Entity* child = Entity::Create("OwnChildManager");
  child->transform().SetParent(&root->transform());
  OwnChildManager* m = OwnChildManager::Instance();
  EXPECT_EQ(&m->entity(), child);
  EXPECT_EQ(root->transform().childCount(), 1);
}

TEST_F(Singleton, AFreshEngineStartsWithoutManagers) {
  RootManagerA::Instance();
  Restart();
  EXPECT_FALSE(RootManagerA::Exists());
  EXPECT_EQ(Root(), nullptr);
}

struct Plain : Tovu::SingletonLite<Plain> {
  int value = 0;
};

TEST_F(SingletonLite, CreatedOnFirstUseAndKept) {
  EXPECT_FALSE(Plain::Exists());
  Plain& p = Plain::Instance();
  EXPECT_TRUE(Plain::Exists());
  p.value = 5;
  EXPECT_EQ(&Plain::Instance(), &p);
  EXPECT_EQ(Plain::Instance().value, 5);
}

TEST_F(SingletonLite, ForgottenWhenTheEngineShutsDown) {
  Plain::Instance().value = 9;
  Restart();
  EXPECT_FALSE(Plain::Exists());
  EXPECT_EQ(Plain::Instance().value, 0);
}

}  // namespace
