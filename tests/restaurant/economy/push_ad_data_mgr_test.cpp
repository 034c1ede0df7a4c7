#include "restaurant/economy/push_ad_data_mgr.h"

#include <gtest/gtest.h>

#include <set>

#include "economy_fixture.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/ask_world.h"
#include "restaurant/economy/improve_data_mgr.h"

namespace {

using namespace econtest;
using R::PushADType;

class PushAdDataMGR : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    AllowWarning("no analytics component; event dropped: cv_ad_");  // none made here
  }
  R::PushAdDataMGR& offers() { return R::PushAdDataMGR::Instance(); }
  size_t Shown() {
    size_t n = 0;
    for (const auto& d : offers().datas) n += d.enable;
    return n;
  }
  size_t ListEvents() const { return bus.Count(R::MESSAGE_ID::REFRESH_SLIDEAD_LIST); }
  R::GlobalDataConf& globals() { return R::GlobalDataConf::Instance(); }
};

TEST_F(PushAdDataMGR, TheRollShowsAnOfferAtOnceAndNeverOneTwice) {
  offers();
  EXPECT_EQ(Shown(), 0u);
  Frame();
  EXPECT_EQ(Shown(), 1u);
  EXPECT_EQ(ListEvents(), 1u);
  // With every offer on show (and staying), rolls change nothing.
  for (auto& d : offers().datas) {
    d.Enable();
    d.exitDuration = 1000;
  }
  bus.events.clear();
  RunFor(65);
  EXPECT_EQ(Shown(), 3u);
  EXPECT_EQ(ListEvents(), 0u);
}

TEST_F(PushAdDataMGR, TheCountdownEndsOnItsTwoHundredthStep) {
  R::PushAdData offer(PushADType::ACCELEARTE);
  offer.Enable();
  EXPECT_FLOAT_EQ(offer.GetDisableProgress(), 100);
  for (int step = 1; step < 200; ++step) offer.UpateDisable();
  EXPECT_TRUE(offer.enable);
  EXPECT_GT(offer.exitDuration, 0);
  offer.UpateDisable();
  EXPECT_FALSE(offer.enable);
  EXPECT_LT(offer.exitDuration, 0);  // about -2e-5 in 32-bit steps of 0.05
  EXPECT_FLOAT_EQ(offer.GetDisableProgress(), 0);
  EXPECT_EQ(ListEvents(), 2u);  // shown, gone
  offer.UpateDisable();
  EXPECT_EQ(ListEvents(), 2u);
}

TEST_F(PushAdDataMGR, BusAndAccelerationLeaveAfterTenSecondsTheVipStays) {
  offers();
  Frame();
  for (auto& d : offers().datas) d.Disable();
  EXPECT_EQ(offers().datas[0].exitDuration, -1);
  EXPECT_FLOAT_EQ(offers().GetDisableProgress(PushADType::ACCELEARTE), 0);
  offers().GetData(PushADType::EXTRACT).Enable();
  offers().GetData(PushADType::VIP).Enable();
  bus.events.clear();
  RunFor(9.9f);
  EXPECT_TRUE(offers().GetData(PushADType::EXTRACT).enable);
  EXPECT_NEAR(offers().GetDisableProgress(PushADType::EXTRACT), 1, 0.6);
  RunFor(0.2f);
  EXPECT_FALSE(offers().GetData(PushADType::EXTRACT).enable);
  EXPECT_EQ(ListEvents(), 1u);
  RunFor(9);  // before the next roll
  EXPECT_TRUE(offers().GetData(PushADType::VIP).enable);
  EXPECT_FLOAT_EQ(offers().GetDisableProgress(PushADType::VIP), 100);
}

TEST_F(PushAdDataMGR, TheAccelerationRunsFor120Ticks) {
  auto& o = offers();
  EXPECT_FLOAT_EQ(o.GetAcecelarteRat(), 1);
  o.WatchAd(PushADType::ACCELEARTE);
  EXPECT_EQ(o.accTime, 120);
  EXPECT_EQ(o.watchAccTimes, 1);
  for (int i = 0; i < 119; ++i) o.UpdateAcc();
  EXPECT_FLOAT_EQ(o.GetAcecelarteRat(), 2);
  o.ClaimAccelerate();  // again while it runs: back to 120
  EXPECT_EQ(o.accTime, 120);
  EXPECT_EQ(o.watchAccTimes, 2);
  RunFor(118.5f);  // the clock ticks at once, then every second: 119 ticks
  EXPECT_FLOAT_EQ(o.GetAcecelarteRat(), 2);
  RunFor(1);
  EXPECT_FLOAT_EQ(o.GetAcecelarteRat(), 1);
  EXPECT_EQ(o.accTime, 0);
}

TEST_F(PushAdDataMGR, TheVipPaysSecondsOfBoostedProfit) {
  globals().vipAd_reward_min = 240;
  globals().vipAd_reward_max = 241;
  auto& o = offers();
  EXPECT_TRUE(Near(o.ComputeVipProfits(), 864));  // 216 × 4 minutes × 1
  R::AdDataMGR::Instance().GetData(R::WatchADType::PROFITS).multiple = 2;
  auto& improvements = R::ImproveDataMGR::Instance();
  improvements.Init();
  improvements.GetData("I_VIP")->level = 2;
  globals().vipAd_reward_max = 61;
  globals().vipAd_reward_min = 60;
  EXPECT_TRUE(Near(o.ComputeVipProfits(), 432 * 1.4f));
  const double before = R::DataMGR::Instance().dollar;
  o.WatchAd(PushADType::VIP);
  EXPECT_TRUE(Near(R::DataMGR::Instance().dollar - before, 432 * 1.4f));
  EXPECT_EQ(o.watchVipTimes, 1);
  EXPECT_EQ(o.curPushADType, PushADType::VIP);
  EXPECT_EQ(bus.Args<R::FxType>(R::MESSAGE_ID::FX_ACTION), std::vector<R::FxType>{R::FxType::FT_EXPLODE_MONEY_BIG});
}

TEST_F(PushAdDataMGR, TheExtraBusBringsDrawnGuests) {
  globals().extra_guests_min = 3;
  globals().extra_guests_max = 5;
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(offers().GenerateExtraNum());
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
  EXPECT_EQ(offers().GetExtraCustomerNum(), offers().extraNum);

  int buses = 0;
  R::AskWorld().generateBus = [&] { ++buses; };
  offers().WatchAd(PushADType::EXTRACT);
  EXPECT_EQ(buses, 1);
  EXPECT_EQ(offers().watchExtraTimes, 1);
  // Without a bus spawner the reward still counts; a warning says why no bus came.
  R::AskWorld().generateBus = R::WorldAnswers{}.generateBus;
  offers().ClaimExtra();
  EXPECT_EQ(offers().watchExtraTimes, 2);
  ExpectWarning("ClaimExtra: no bus spawner, the extra guests do not come");
}

TEST_F(PushAdDataMGR, EmptyRangesDrawTheirLowerBound) {
  globals().vipAd_reward_min = 120;
  globals().vipAd_reward_max = 120;
  globals().extra_guests_min = 6;
  globals().extra_guests_max = 2;
  EXPECT_TRUE(Near(offers().ComputeVipProfits(), 432));
  EXPECT_EQ(offers().GenerateExtraNum(), 6);
  EXPECT_EQ(CountLogged(engine::log::Level::Warning, "is empty"), 2u);
  ExpectWarning("GlobalData vipAd_reward_min/vipAd_reward_max: the range 120..120 is empty; drawing 120");
  ExpectWarning("GlobalData extra_guests_min/extra_guests_max: the range 6..2 is empty; drawing 6");
}

}  // namespace
