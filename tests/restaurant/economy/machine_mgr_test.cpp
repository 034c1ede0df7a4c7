#include "restaurant/economy/machine_mgr.h"

#include <gtest/gtest.h>

#include <map>

#include "economy_fixture.h"
#include "platform/engine/entity.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/world_links.h"

namespace {

using namespace econtest;

// A stand-in scene-model manager: each placed machine is a model with one child whose
// particle systems count their plays.
class MachineMGR : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    R::World().generateMachine = [this](const std::string& id) -> R::MachineControl* {
      if (id == "M9") return nullptr;  // not in the restaurant's list
      engine::Entity* model = engine::Entity::Create("machine_" + id);
      engine::Entity* body = engine::Entity::Create("body");
      body->transform().SetParent(&model->transform());
      engine::Entity::Create("extra")->transform().SetParent(&model->transform());
      auto* control = model->AddComponent<R::MachineControl>();
      control->id = id;
      return control;
    };
    R::World().particlesUnder = [this](engine::Entity& root) {
      asked.push_back(root.name() + " of " + root.transform().parent()->entity().name());
      std::string key = root.transform().parent()->entity().name();
      return std::vector<std::function<void()>>{[this, key] { ++plays[key]; }, [this, key] { ++plays[key]; }};
    };
  }
  std::vector<std::string> asked;
  std::map<std::string, int> plays;
};

TEST_F(MachineMGR, PlaysTheParticlesOfTheMachineThatGainedALevel) {
  auto& mgr = R::MachineMGR::Instance();
  mgr.Generate("M1");
  mgr.Generate("M2");
  mgr.Generate("M9");
  ASSERT_EQ(mgr.controls.size(), 2u);
  Frame();  // the controls collect their particles on their first frame
  EXPECT_EQ(asked, (std::vector<std::string>{"body of machine_M1", "body of machine_M2"}));

  SetDollars(1000);
  R::MachineDataMGR::Instance().Find("M1")->UpLevel();
  EXPECT_EQ(plays, (std::map<std::string, int>{{"machine_M1", 2}}));

  // A model destroyed with the scene is skipped; Reset forgets them all.
  engine::Destroy(&mgr.controls[0]->entity());
  Frame();
  mgr.PlayFx("M1");
  EXPECT_EQ(plays["machine_M1"], 2);
  mgr.PlayFx("M2");
  EXPECT_EQ(plays["machine_M2"], 2);
  mgr.Reset();
  EXPECT_TRUE(mgr.controls.empty());
}

TEST_F(MachineMGR, LoadModelPlacesEveryUnlockedMachine) {
  auto& data = R::MachineDataMGR::Instance();
  data.Find("M3")->lockMode = R::LockMode::UNLOCKED;
  data.LoadModel();
  auto& controls = R::MachineMGR::Instance().controls;
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0]->id, "M1");
  EXPECT_EQ(controls[1]->id, "M3");
}

TEST_F(MachineMGR, WithoutModelsNothingIsKeptOrPlayed) {
  R::World().generateMachine = nullptr;
  R::MachineMGR::Instance().Generate("M1");
  EXPECT_TRUE(R::MachineMGR::Instance().controls.empty());
  // A model without children has no particles to collect.
  auto* bare = engine::Entity::Create("bare")->AddComponent<R::MachineControl>();
  Frame();
  EXPECT_TRUE(bare->psList.empty());
  bare->PlayParticle();
  EXPECT_TRUE(asked.empty());
}

}  // namespace
