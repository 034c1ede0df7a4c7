#include "restaurant/economy/offline_data_mgr.h"

#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/economy/machine_data_mgr.h"

namespace {

using namespace econtest;

class OfflineDataMGR : public EconomyTest {
 protected:
  // A save taken now with `boostSeconds` of profits boost left, then `awaySeconds` away.
  R::OfflineDataMGR& ReturnAfter(int64_t awaySeconds, int32_t boostSeconds) {
    auto save = StartSave();
    save.adProfitsTimer.awardTimer = boostSeconds;
    WriteSave(save);
    Advance(awaySeconds);
    return R::OfflineDataMGR::Instance();
  }
};

TEST_F(OfflineDataMGR, EarningsCountBoostedMinutesTwice) {
  // 216 a minute at the table defaults.
  struct Case {
    int64_t minutes;
    int32_t boost;
    double w;
  };
  const Case cases[] = {{30, 3600, 60}, {100, 3600, 160}, {1000, 0, 600}, {1000, 21600, 960}, {0, 3600, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + " min away, " + std::to_string(c.boost) + " s boost");
    auto& offline = ReturnAfter(c.minutes * 60, c.boost);
    EXPECT_DOUBLE_EQ(offline.offlineTimeSpan.TotalMinutes(), static_cast<double>(c.minutes));
    EXPECT_TRUE(Near(offline.GetProfits(), 216 * c.w));
    EXPECT_TRUE(Near(offline.GetMaxProfits(), 216 * c.w));
    RestartGame();
  }
}

// Time away still owed from an uncollected return screen comes first: the 600 minutes
// count over both, and each part counts the boost that ran in it (the owed part as it
// was worth, the time since with the boost of the snapshot).
TEST_F(OfflineDataMGR, OwedTimeAwayAddsToTheTimeSinceTheSnapshotUnderOneCap) {
  struct Case {
    const char* what;
    int32_t owedMinutes, owedWorth;  // minutes of profit the owed part is worth
    int64_t minutes;                 // since the snapshot
    int32_t boost;                   // seconds left at the snapshot
    double w;
  } cases[] = {
      {"plain", 120, 120, 30, 0, 150},
      {"both boosted", 120, 240, 30, 3600, 300},
      {"the cap reached in the time since", 590, 590, 30, 0, 600},
      {"the cap used up by the owed part", 700, 1200, 60, 3600, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto save = StartSave();
    save.owedOfflineTimer = {c.owedMinutes * 60, c.owedWorth * 60};
    save.adProfitsTimer.awardTimer = c.boost;
    WriteSave(save);
    Advance(c.minutes * 60);
    auto& offline = R::OfflineDataMGR::Instance();
    EXPECT_DOUBLE_EQ(offline.offlineTimeSpan.TotalMinutes(), static_cast<double>(c.owedMinutes + c.minutes));
    EXPECT_DOUBLE_EQ(offline.sinceSnapshot.TotalMinutes(), static_cast<double>(c.minutes));
    EXPECT_TRUE(Near(offline.GetProfits(), 216 * c.w));
    RestartGame();
  }
}

// What the snapshot keeps: nothing until a return screen shows the time away, then that
// time and its worth, and nothing again once it is collected, in the save record too.
TEST_F(OfflineDataMGR, TheTimeAwayIsOwedFromItsShowingUntilItIsCollected) {
  auto save = StartSave();
  save.owedOfflineTimer = {600, 900};
  save.adProfitsTimer.awardTimer = 1800;
  WriteSave(save);
  Advance(3600);
  auto& offline = R::OfflineDataMGR::Instance();
  EXPECT_TRUE(offline.Owed().IsNone());
  offline.Owe();
  const R::OwedOfflineTimer owed = offline.Owed();
  EXPECT_EQ(owed.awayTimer, 600 + 3600);
  EXPECT_EQ(owed.profitTimer, 900 + 2 * 1800 + 1800);
  offline.Collected();
  EXPECT_TRUE(offline.Owed().IsNone());
  EXPECT_TRUE(R::DatabaseMGR::Instance().sceneInfo.owedOfflineTimer.IsNone());
}

TEST_F(OfflineDataMGR, TheAmountIsKeptUntilTheNextRefresh) {
  auto& offline = ReturnAfter(30 * 60, 3600);
  const double first = offline.GetProfits();
  EXPECT_TRUE(Near(first, 12960));
  R::MachineDataMGR::Instance().Find("M1")->level = 5;  // 36 a sale
  EXPECT_EQ(offline.GetProfits(), first);
  EXPECT_TRUE(Near(offline.GetMaxProfits(), 36 * 10.8 * 60));
  Advance(30 * 60);
  offline.UpdateData();
  EXPECT_DOUBLE_EQ(offline.offlineTimeSpan.TotalMinutes(), 60);
  EXPECT_TRUE(Near(offline.GetProfits(), 36 * 10.8 * 120));
}

TEST_F(OfflineDataMGR, AZeroAmountIsComputedAgain) {
  auto& offline = ReturnAfter(30 * 60, 0);
  R::MachineDataMGR::Instance().Find("M1")->lockMode = R::LockMode::LOCKED;
  EXPECT_EQ(offline.GetProfits(), 0);
  R::MachineDataMGR::Instance().Find("M1")->lockMode = R::LockMode::UNLOCKED;
  EXPECT_TRUE(Near(offline.GetProfits(), 216 * 30));
}

TEST_F(OfflineDataMGR, AClockSetBackGivesNoTimeAway) {
  auto& offline = ReturnAfter(-3 * 3600, 3600);
  EXPECT_EQ(offline.offlineTimeSpan.TotalSeconds(), 0);
  EXPECT_EQ(offline.GetMaxProfits(), 0);
  // Back past the snapshot again, the span counts from the snapshot.
  Advance(3 * 3600 + 90);
  offline.UpdateData();
  EXPECT_DOUBLE_EQ(offline.offlineTimeSpan.TotalSeconds(), 90);
}

TEST_F(OfflineDataMGR, WithoutASaveThereIsNoTimeAway) {
  auto& offline = R::OfflineDataMGR::Instance();
  EXPECT_EQ(offline.offlineTimeSpan.TotalSeconds(), 0);
  EXPECT_EQ(offline.GetProfits(), 0);
}

TEST_F(OfflineDataMGR, CollectsAndTheTripledCollectsDiamonds) {
  auto& offline = ReturnAfter(30 * 60, 0);
  auto& wallet = R::DataMGR::Instance();
  const double before = wallet.dollar;
  offline.AddProfits(3 * offline.GetProfits());
  EXPECT_TRUE(Near(wallet.dollar - before, 3 * 216 * 30));
  const int cost = R::GlobalDataConf::Instance().triple_profits_cost;
  wallet.diamond = cost - 1;
  EXPECT_FALSE(offline.CheckDiamond());
  wallet.diamond = cost;
  EXPECT_TRUE(offline.CheckDiamond());
  offline.CostDiamond();
  EXPECT_EQ(wallet.diamond, 0);
}

}  // namespace
