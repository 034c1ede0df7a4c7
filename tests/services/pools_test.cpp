#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "framework/exceptions.h"
#include "platform/engine/engine.h"
#include "services/pool_manager.h"
#include "services/scene_node_pool_manager.h"
#include "support/engine_fixture.h"

namespace {

class SceneNodePoolManager : public test::EngineTest {
 protected:
  test::FixtureOptions Options() override {
    test::FixtureOptions o;
    o.dataPath = data.path();
    std::filesystem::create_directories(data.path() / "Resources/Prefabs");
    std::ofstream(data.path() / "Resources/Prefabs/Coin.json") << R"({"$type": "Template", "name": "Coin"})";
    std::filesystem::create_directories(data.path() / "Scenes");
    std::ofstream(data.path() / "Scenes/Other.json") << R"({"objects": []})";
    return o;
  }
  test::TempDir data;
};

TEST_F(SceneNodePoolManager, ReleasedObjectsComeBackOldestFirstNamedAnew) {
  auto* pools = Tovu::SceneNodePoolManager::Instance();
  EXPECT_EQ(pools, Tovu::SceneNodePoolManager::Instance());
  EXPECT_EQ(pools->entity().name(), "PoolManager");
  engine::Entity* parent = engine::Entity::Create("Floor");
  engine::Entity* a = pools->Spawn("Prefabs/Coin", "coin", &parent->transform(), {1, 2, 3});
  engine::Entity* b = pools->Spawn("Prefabs/Coin", "coin", &parent->transform(), {4, 5, 6});
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b) << "nothing was released: a second object";
  EXPECT_EQ(a->name(), "coin_" + std::to_string(a->instanceId()));
  EXPECT_EQ(a->transform().parent(), &parent->transform());
  EXPECT_EQ(a->transform().position(), engine::Vector3(1, 2, 3));
  EXPECT_TRUE(pools->IsSpawn(a));

  pools->Desapwn(a);
  pools->Desapwn(b);
  EXPECT_FALSE(pools->IsSpawn(a));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform().parent()->entity().name(), "Prefabs/Coin");
  EXPECT_EQ(a->transform().parent()->parent(), &pools->entity().transform());

  ASSERT_TRUE(engine::scenes::LoadNow("Other", engine::scenes::LoadMode::Single));  // released ones wait across loads
  engine::Entity* again = pools->Spawn("Prefabs/Coin", "gold", nullptr, {7, 8, 9});
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->name(), "gold_" + std::to_string(a->instanceId()));
  EXPECT_EQ(pools->Spawn("Prefabs/Coin", "gold", nullptr, {}), b);
}

TEST_F(SceneNodePoolManager, MisuseIsReportedAndASecondManagerRemovesItself) {
  auto* pools = Tovu::SceneNodePoolManager::Instance();
  engine::Entity* stranger = engine::Entity::Create("Stranger");
  EXPECT_THROW(pools->Desapwn(stranger), Tovu::KeyNotFound);
  pools->RemoveOutTag(stranger);
  ExpectError("remove out mark error, gameObject has not been marked");
  engine::Entity* a = pools->Spawn("Prefabs/Coin", "coin", nullptr, {});
  EXPECT_THROW(pools->MarkTagAsOut(a, "Prefabs/Coin"), Tovu::DuplicateKey);
  EXPECT_FALSE(pools->Spawn("Prefabs/Missing", "x", nullptr, {}));
  ExpectError("there is no template at 'Prefabs/Missing'");

  engine::Entity* second = engine::Entity::Create("AnotherPool");
  second->AddComponent<Tovu::SceneNodePoolManager>();
  Frame();
  EXPECT_EQ(engine::find::ByName("AnotherPool"), nullptr);
  EXPECT_EQ(Tovu::SceneNodePoolManager::Instance(), pools);
  // A freed manager's address may be handed to the next one: compare identities.
  const uint64_t first = pools->instanceId();
  engine::Destroy(&pools->entity());
  Frame();
  auto* fresh = Tovu::SceneNodePoolManager::Instance();
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh->instanceId(), first);
}

struct Probe {
  int id = 0;
};
struct Other {};

class PoolManager : public test::EngineTest {};

TEST_F(PoolManager, OnePoolPerTypeHandingOutReleasedObjectsFirstInFirstOut) {
  auto* m = Tovu::PoolManager::Instance();
  auto& pool = m->GetPool<Probe>();
  EXPECT_EQ(&pool, &m->GetPool<Probe>());
  EXPECT_NE(static_cast<void*>(&pool), static_cast<void*>(&m->GetPool<Other>()));
  auto fresh = pool.Spwan();
  ASSERT_TRUE(fresh);
  auto a = std::make_shared<Probe>(Probe{1});
  auto b = std::make_shared<Probe>(Probe{2});
  pool.Despwan(a);
  pool.Despwan(b);
  EXPECT_EQ(pool.Spwan(), a);
  EXPECT_EQ(pool.Spwan(), b);
  EXPECT_NE(pool.Spwan(), nullptr) << "empty again: a new one";
}

}  // namespace
