#include "restaurant/economy/machine_mgr.h"

#include <gtest/gtest.h>

#include <map>

#include "economy_fixture.h"
#include "platform/engine/entity.h"
#include "platform/engine/render.h"
#include "restaurant/economy/ask_world.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/world/economy_for_world.h"

namespace {

using namespace econtest;

// A stand-in scene-model manager: each placed machine is a model whose first child
// holds two particle systems (one a level deeper) and whose second child holds one
// more, which is not the machine's.
class MachineMGR : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    R::AskWorld().generateMachine = [this](const std::string& id) -> R::MachineControl* {
      if (id == "M9") return nullptr;  // not in the restaurant's list
      engine::Entity* model = engine::Entity::Create("machine_" + id);
      engine::Entity* body = Child(*model, id + "/body");
      Child(*body, id + "/body/steam");
      Child(*model, id + "/extra");
      // The control comes from the economy, as the scene-model manager asks for it.
      return R::WorldAsksEconomy().addMachineControl(*model, id);
    };
  }
  engine::Entity* Child(engine::Entity& parent, const std::string& path) {
    engine::Entity* e = engine::Entity::Create(path.substr(path.rfind('/') + 1));
    e->transform().SetParent(&parent.transform());
    systems[path] = e->AddComponent<engine::ParticleSystem>();
    return e;
  }
  int Plays(const std::string& path) { return systems.at(path)->playCount(); }
  std::map<std::string, engine::ParticleSystem*> systems;
};

TEST_F(MachineMGR, PlaysTheParticlesOfTheMachineThatGainedALevel) {
  auto& mgr = R::MachineMGR::Instance();
  mgr.Generate("M1");
  mgr.Generate("M2");
  mgr.Generate("M9");
  ASSERT_EQ(mgr.controls.size(), 2u);
  EXPECT_EQ(mgr.controls[1]->id, "M2");
  Frame();  // the controls collect their particles on their first frame
  EXPECT_EQ(mgr.controls[0]->psList.size(), 2u);

  SetDollars(1000);
  R::MachineDataMGR::Instance().Find("M1")->UpLevel();
  EXPECT_EQ(Plays("M1/body"), 1);
  EXPECT_EQ(Plays("M1/body/steam"), 1);
  EXPECT_EQ(Plays("M1/extra"), 0);  // not under the first child
  EXPECT_EQ(Plays("M2/body"), 0);

  // A model destroyed with the scene is skipped; Reset forgets them all.
  engine::Destroy(&mgr.controls[0]->entity());
  Frame();
  mgr.PlayFx("M1");
  mgr.PlayFx("M2");
  EXPECT_EQ(Plays("M2/body"), 1);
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
  // The product animation walks the unlocked rows up to the first locked one.
  EXPECT_EQ(R::WorldAsksEconomy().unlockedMachines(), std::vector<std::string>{"M1"});
}

TEST_F(MachineMGR, WithoutModelsNothingIsKeptOrPlayed) {
  R::AskWorld().generateMachine = R::WorldAnswers{}.generateMachine;  // no world
  R::MachineMGR::Instance().Generate("M1");
  EXPECT_TRUE(R::MachineMGR::Instance().controls.empty());
  ExpectWarning("no world: the machine M1 is not placed");
  // A model without children has no particles to collect.
  auto* bare = engine::Entity::Create("bare")->AddComponent<R::MachineControl>();
  Frame();
  EXPECT_TRUE(bare->psList.empty());
  bare->PlayParticle();
}

}  // namespace
