#include "restaurant/economy/machine_data_mgr.h"

#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/ask_world.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/improve_data_mgr.h"

namespace {

using namespace econtest;
using R::LockMode;

class MachineDataMGR : public EconomyTest {
 protected:
  R::MachineDataMGR& machines() { return R::MachineDataMGR::Instance(); }
  R::MachineData& machine(const std::string& id) { return *machines().Find(id); }
  void BoostProfits() { R::AdDataMGR::Instance().GetData(R::WatchADType::PROFITS).multiple = 2; }
  // The segment factor of M1 at its level: its price over 2 × base.
  double SegmentFactor() {
    const auto& m = machine("M1");
    return m.GetPrice(false) / (2 * (10 + 2 * (m.level - 1)));
  }
};

TEST_F(MachineDataMGR, PricesAndProfitOfTheMinimalChain) {
  auto& m1 = machine("M1");
  EXPECT_EQ(m1.lockMode, LockMode::UNLOCKED);
  EXPECT_TRUE(Near(m1.GetPrice(false), 20));
  EXPECT_TRUE(Near(machines().GetProfits(false), 216));
  EXPECT_TRUE(Near(m1.GetProfits(), 216));
  EXPECT_EQ(machine("M2").GetPrice(true), 0);  // TO_UNLOCK
  EXPECT_EQ(machine("M3").GetPrice(true), 0);  // LOCKED

  BoostProfits();
  EXPECT_TRUE(Near(m1.GetPrice(true), 40));
  EXPECT_TRUE(Near(m1.GetPrice(false), 20));
  m1.level = 5;
  EXPECT_TRUE(Near(m1.GetPrice(false), 36));
  EXPECT_TRUE(Near(m1.GetPrice(true), 72));

  // The grill improvement at level 3 multiplies by 1.3 (a 32-bit float).
  auto& improvements = R::ImproveDataMGR::Instance();
  improvements.Init();
  improvements.GetData("I_M1")->level = 3;
  EXPECT_TRUE(Near(m1.GetPrice(false), 36 * static_cast<double>(1.3f), 1e-12));
  EXPECT_NEAR(m1.GetPrice(false), 46.799998, 1e-6);
}

TEST_F(MachineDataMGR, ASaleIsWorthEveryUnlockedMachine) {
  BoostProfits();
  machine("M2").lockMode = LockMode::UNLOCKED;
  // 2 × 10 × 2 for the grill and 2 × 100 × 2 for the fryer.
  EXPECT_TRUE(Near(R::DataMGR::Instance().BuyFood(), 440));
  EXPECT_TRUE(Near(R::DataMGR::Instance().dollar, 100 + 440));
  EXPECT_TRUE(Near(machines().GetPrice(false), 220));
}

TEST_F(MachineDataMGR, LevelCostsAndSegments) {
  auto& m1 = machine("M1");
  const std::vector<std::pair<int, double>> costs = {{1, 100}, {2, 115}, {3, 132.25}};
  for (auto [level, cost] : costs) {
    m1.level = level;
    EXPECT_TRUE(Near(m1.GetUpCost(), cost)) << level;
  }
  m1.level = 1;

  // Segments end at 10, 25 and 50 with ratios 2, 3 and 5.
  SetDollars(1e30);
  const std::vector<std::tuple<int, int, double, float>> steps = {
      {1, 1, 1, 0}, {5, 1, 1, 44.444444f}, {9, 1, 1, 88.888885f}, {10, 2, 2, 0},
      {24, 2, 2, 93.333336f}, {25, 3, 6, 1}, {49, 3, 6, 1}, {50, 3, 25, 1}};
  for (auto [level, seg, factor, progress] : steps) {
    while (m1.level < level) m1.UpLevel();
    EXPECT_EQ(m1.segLevel, seg) << level;
    EXPECT_TRUE(Near(SegmentFactor(), factor)) << level;
    EXPECT_FLOAT_EQ(m1.GetProgress(), progress) << level;
  }
  EXPECT_TRUE(m1.CheckMaxLevel());
  const double before = R::DataMGR::Instance().dollar;
  m1.UpLevel();
  EXPECT_EQ(m1.level, 50);
  EXPECT_EQ(R::DataMGR::Instance().dollar, before);
}

TEST_F(MachineDataMGR, UpLevelPaysOrDoesNothing) {
  auto& m1 = machine("M1");
  SetDollars(99);
  m1.UpLevel();
  EXPECT_EQ(m1.level, 1);
  EXPECT_FALSE(machines().isUpgradeValid("M1"));
  SetDollars(100);
  EXPECT_TRUE(machines().isUpgradeValid("M1"));
  m1.UpLevel();
  EXPECT_EQ(m1.level, 2);
  EXPECT_EQ(R::DataMGR::Instance().dollar, 0);
  // A level above the cap, as an edited save may hold, buys nothing and costs nothing.
  SetDollars(1e30);
  m1.level = 60;
  m1.UpLevel();
  EXPECT_EQ(m1.level, 60);
  EXPECT_EQ(R::DataMGR::Instance().dollar, 1e30);
  EXPECT_EQ(bus.Count(R::MESSAGE_ID::GUIDE_ACTION), 0u);  // the machine screen sends its own
}

TEST_F(MachineDataMGR, UnlockingAlongTheRestaurantList) {
  std::vector<std::string> placed;
  R::AskWorld().generateMachine = [&](const std::string& id) -> R::MachineControl* {
    placed.push_back(id);
    return nullptr;
  };
  auto& m = machines();
  EXPECT_EQ(m.toUnlockID, "M2");
  SetDollars(500);
  EXPECT_TRUE(m.isUnlockCostEnough("M2"));
  EXPECT_FALSE(m.isUnlockRatingEnough("M2"));  // rating 3 of 4
  EXPECT_FALSE(m.isUnlockValid());
  R::DeptDataMGR::Instance().Find(R::DeptType::DT_STAFFS)->level = 2;
  EXPECT_TRUE(m.isUnlockValid());
  EXPECT_FALSE(m.isUnlockValid("M9"));

  SetDollars(499);
  m.Unlock();
  EXPECT_EQ(machine("M2").lockMode, LockMode::TO_UNLOCK);
  SetDollars(500);
  m.Unlock();  // the rating is not checked here
  EXPECT_EQ(machine("M2").lockMode, LockMode::UNLOCKED);
  EXPECT_EQ(R::DataMGR::Instance().dollar, 0);
  EXPECT_EQ(placed, std::vector<std::string>{"M2"});
  EXPECT_EQ(bus.Args<R::GuideMessage>(R::MESSAGE_ID::GUIDE_ACTION),
            std::vector<R::GuideMessage>{R::GuideMessage::UNLOCK_MACHINE});
  // M2 ends R1's list: nothing is left to unlock.
  EXPECT_EQ(m.toUnlockID, "");
  EXPECT_FALSE(m.isUnlockValid());
  SetDollars(1e9);
  m.Unlock();
  EXPECT_EQ(placed.size(), 1u);
  EXPECT_EQ(machine("M3").lockMode, LockMode::LOCKED);
}

TEST_F(MachineDataMGR, UnlockOfAMachineTheRestaurantDoesNotListChangesNothing) {
  auto& m = machines();
  machine("M2").lockMode = LockMode::UNLOCKED;
  machine("M3").lockMode = LockMode::TO_UNLOCK;
  m.toUnlockID = "M3";  // R1 lists M1 and M2 only
  SetDollars(1e9);
  ExpectError("Unlock machine: M3 is not in the current restaurant's machine list");
  m.Unlock();
  EXPECT_EQ(machine("M1").lockMode, LockMode::UNLOCKED);
  EXPECT_EQ(machine("M3").lockMode, LockMode::TO_UNLOCK);
  EXPECT_EQ(R::DataMGR::Instance().dollar, 1e9);
}

TEST_F(MachineDataMGR, NextIDWrapsOverTheUnlockedMachines) {
  auto& m = machines();
  EXPECT_EQ(m.GetNextID("M1", true), "M1");
  EXPECT_EQ(m.GetNextID("M1", false), "M1");
  ExpectError("Machine GetNextID M2");
  EXPECT_EQ(m.GetNextID("M2", true), "");
  machine("M2").lockMode = LockMode::UNLOCKED;
  EXPECT_EQ(m.GetNextID("M2", true), "M1");
  EXPECT_EQ(m.GetNextID("M1", false), "M2");
  EXPECT_EQ(m.GetNextID("M1", true), "M2");
}

TEST_F(MachineDataMGR, PriceRank) {
  auto& m = machines();
  EXPECT_EQ(m.GetPriceRank("M1"), 0);  // the only one
  machine("M2").lockMode = LockMode::UNLOCKED;
  EXPECT_EQ(m.GetPriceRank("M1"), -1);
  EXPECT_EQ(m.GetPriceRank("M2"), 1);
  EXPECT_EQ(m.GetPriceRank("M3"), 0);
  machine("M3").lockMode = LockMode::UNLOCKED;
  EXPECT_EQ(m.GetPriceRank("M2"), 0);
  machine("M3").lockMode = LockMode::LOCKED;
  machine("M1").level = 46;  // 2 × 100 = 2 × (10 + 2 × 45)
  EXPECT_EQ(m.GetPriceRank("M1"), -1);
  EXPECT_EQ(m.GetPriceRank("M2"), -1);
}

TEST_F(MachineDataMGR, RestoresFromTheSaveAndSnapshotsBack) {
  auto save = StartSave();
  save.machineInfos.infos = {{"M1", 12, 2, LockMode::UNLOCKED}, {"M3", 1, 1, LockMode::TO_UNLOCK}};
  WriteSave(save);
  ExpectError("MachineDataMGR not find id:M2");
  auto& m = machines();
  // The missing record keeps M2 at its default; M3 after it is still restored.
  EXPECT_EQ(machine("M1").level, 12);
  EXPECT_EQ(machine("M1").segLevel, 2);
  EXPECT_EQ(machine("M2").lockMode, LockMode::TO_UNLOCK);
  EXPECT_EQ(machine("M3").lockMode, LockMode::TO_UNLOCK);
  EXPECT_EQ(m.toUnlockID, "M3");  // the later row wins

  R::MachineInfos snap;
  snap.UpdateData();
  ASSERT_EQ(snap.infos.size(), 3u);
  EXPECT_EQ(snap.infos[0].id, "M1");
  EXPECT_EQ(snap.infos[0].level, 12);
  EXPECT_EQ(snap.infos[0].segLevel, 2);
  EXPECT_EQ(snap.infos[2].lockMode, LockMode::TO_UNLOCK);

  m.Reset();
  EXPECT_EQ(machine("M1").level, 1);
  EXPECT_EQ(machine("M2").lockMode, LockMode::TO_UNLOCK);
  EXPECT_EQ(machine("M3").lockMode, LockMode::LOCKED);
  EXPECT_EQ(m.toUnlockID, "M2");
}

TEST_F(MachineDataMGR, TheChainRatioOfTheSecondRestaurant) {
  auto save = StartSave();
  save.restarantID = "R2";
  WriteSave(save);
  EXPECT_TRUE(Near(machine("M1").GetPrice(false), 30));
  // R2: 2 cashiers (factor 0.8), 8 cars a minute; still 10.8 orders a minute.
  EXPECT_TRUE(Near(machines().GetProfits(false), 324));
}

}  // namespace
