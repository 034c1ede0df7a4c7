/*
 * Checks the two timed ad boosts, PROFITS and CAR_RAT: how a take adds time, how takes count
 * toward the daily claim and its cool-down, and how saved timers shrink by the time away. Each
 * boost has its own AdData with an award timer, a cool-down timer and counters. The tests call the
 * manager or set a timer directly, let frames or seconds pass, and read the fields back.
 */
#include "restaurant/economy/ad_data_mgr.h"

#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/core/global_tables.h"

namespace {

using namespace econtest;
using R::WatchADType;

class AdDataMGR : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    AllowWarning("no analytics component; event dropped: cv_ad_watchad_");  // none made here
  }
  R::AdDataMGR& ads() { return R::AdDataMGR::Instance(); }
  R::AdData& profits() { return ads().GetData(WatchADType::PROFITS); }
  R::AdData& cars() { return ads().GetData(WatchADType::CAR_RAT); }
};

TEST_F(AdDataMGR, ATakeAddsAnHourUpToSixAndRunsFromTheNextTick) {
  ads().ShowAD(WatchADType::PROFITS);
  EXPECT_EQ(profits().awardTimer, 3600);
  EXPECT_EQ(profits().multiple, 1);  // not before the next tick
  Frame();
  // The tick that switches the multiple from 1 to 2 also takes the first second off.
  EXPECT_EQ(profits().awardTimer, 3599);
  EXPECT_EQ(profits().multiple, 2);
  EXPECT_EQ(cars().multiple, 1);
  RunFor(10);
  EXPECT_EQ(profits().awardTimer, 3589);

  // Six more hours on 3589 would make 25189; the timer stops at 21600 while totalWatchTimes still
  // counts seven.
  for (int i = 0; i < 6; ++i) ads().ShowAD(WatchADType::PROFITS);
  EXPECT_EQ(profits().awardTimer, 21600);  // seven takes, not 25200
  EXPECT_EQ(profits().totalWatchTimes, 7);
  EXPECT_FLOAT_EQ(ads().getTimerProgress(WatchADType::PROFITS), 100);
  // A take close to the limit is accepted in part: 600 of its 3600 seconds fit.
  cars().awardTimer = 21000;
  ads().ShowAD(WatchADType::CAR_RAT);
  EXPECT_EQ(cars().awardTimer, 21600);
}

TEST_F(AdDataMGR, TheLastSecondEndsTheBoost) {
  ads().ShowAD(WatchADType::CAR_RAT);
  Frame();
  EXPECT_EQ(cars().multiple, 2);
  cars().awardTimer = 1;
  RunFor(1);
  EXPECT_EQ(cars().awardTimer, 0);
  EXPECT_EQ(cars().multiple, 1);
  EXPECT_FLOAT_EQ(cars().getTimerProgress(), 0);
}

TEST_F(AdDataMGR, TakesCountTowardTheDailyClaimOutsideTheCoolDown) {
  auto& wallet = R::DataMGR::Instance();
  const auto& g = R::GlobalDataConf::Instance();
  // Creates the manager before the frame, so the immediate first tick is spent here and RunFor(3)
  // below takes off exactly three seconds.
  ads();
  Frame();  // the clock's first tick comes at once
  for (int i = 0; i < 5; ++i) ads().ShowAD(WatchADType::PROFITS);
  // The count toward the claim stops at 3 after five takes, while the total goes on to 6 with the
  // take made in the cool-down.
  EXPECT_EQ(profits().watchTimes, 3);
  ads().claim(WatchADType::PROFITS);
  EXPECT_EQ(wallet.diamond, g.daily_task_reward_num);
  EXPECT_EQ(profits().watchTimes, 0);
  EXPECT_EQ(profits().cdTimer, g.daily_task_cd);
  // During the cool-down a take still adds time but does not count.
  ads().ShowAD(WatchADType::PROFITS);
  EXPECT_EQ(profits().watchTimes, 0);
  EXPECT_EQ(profits().totalWatchTimes, 6);
  RunFor(3);
  EXPECT_EQ(profits().cdTimer, g.daily_task_cd - 3);
  // The claim itself checks nothing: it pays at any count, even during a cool-down.
  ads().claim(WatchADType::CAR_RAT);
  ads().claim(WatchADType::CAR_RAT);
  // One claim for PROFITS and two for CAR_RAT.
  EXPECT_EQ(wallet.diamond, 3 * g.daily_task_reward_num);
  profits().cdTimer = 1;
  RunFor(1);
  EXPECT_EQ(profits().cdTimer, 0);
  ads().ShowAD(WatchADType::PROFITS);
  EXPECT_EQ(profits().watchTimes, 1);
}

TEST_F(AdDataMGR, OneBoostWithoutTimeLeftCanBeTaken) {
  EXPECT_TRUE(ads().IsActive());
  ads().ShowAD(WatchADType::PROFITS);
  EXPECT_TRUE(ads().IsActive());
  ads().ShowAD(WatchADType::CAR_RAT);
  // False needs both timers running; one at 0 is enough for true.
  EXPECT_FALSE(ads().IsActive());
  profits().awardTimer = 1;
  RunFor(1);
  EXPECT_TRUE(ads().IsActive());
}

TEST_F(AdDataMGR, TimeAwayComesOffTheSavedTimers) {
  // A clock set back takes nothing off and adds nothing.
  struct Case {
    int64_t away;
    int32_t award, cd;
    int32_t wantAward, wantCd;
  };
  // The first factor is int64_t because the product, 3153600000, does not fit in a 32-bit int.
  const int64_t years100 = int64_t{100} * 365 * 86400;
  // In the first case 10800 - 7200 leaves 3600 and 10000 - 7200 leaves 2800. Timers stop at 0
  // instead of going negative.
  const Case cases[] = {{7200, 10800, 10000, 3600, 2800}, {7200, 3600, 100, 0, 0},
                        {-3600, 3600, 100, 3600, 100},    {years100, 21600, 14400, 0, 0},
                        {59, 60, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.away) + " s away");
    auto save = StartSave();
    save.adProfitsTimer = {c.award, c.cd, 2};
    save.adCarTimer = {c.award, 0, 1};
    WriteSave(save);
    Advance(c.away);
    EXPECT_EQ(profits().awardTimer, c.wantAward);
    EXPECT_EQ(profits().cdTimer, c.wantCd);
    EXPECT_EQ(profits().watchTimes, 2);
    EXPECT_EQ(cars().awardTimer, c.wantAward);
    EXPECT_EQ(cars().watchTimes, 1);
    EXPECT_EQ(profits().multiple, 1);  // until the first tick
    // Drops the state this case loaded, so the next one starts from its own save.
    RestartGame();
  }
}

TEST_F(AdDataMGR, TheSnapshotTakesTheLiveTimers) {
  ads().ShowAD(WatchADType::PROFITS);
  ads().ShowAD(WatchADType::PROFITS);
  ads().claim(WatchADType::CAR_RAT);
  R::ADTimer p, c;
  R::AskEconomy().adTimers(p, c);
  // Two takes with no frame between them, so no second has come off the 2 * 3600.
  EXPECT_EQ(p.awardTimer, 7200);
  EXPECT_EQ(p.watchTimes, 2);
  EXPECT_EQ(c.cdTimer, R::GlobalDataConf::Instance().daily_task_cd);
}

}  // namespace
