#include "restaurant/economy/tips_data_mgr.h"

#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/economy/improve_data_mgr.h"

namespace {

using namespace econtest;

// Tips of exactly 30 s of profit.
class TipsDataMGR : public EconomyTest {
 protected:
  bool WithGameResources() const override { return true; }
  void SetUp() override {
    EconomyTest::SetUp();
    auto& g = R::GlobalDataConf::Instance();
    g.tips_reward_min = 30;
    g.tips_reward_max = 31;
  }
  double Dollars() const { return R::DataMGR::Instance().dollar; }
};

TEST_F(TipsDataMGR, AClaimPaysHalfAMinuteOfProfitTimesTheTipsRatio) {
  auto& tips = R::TipsDataMGR::Instance();
  const double before = Dollars();
  EXPECT_TRUE(Near(tips.Claim(), 108));
  EXPECT_TRUE(Near(Dollars() - before, 108));
  EXPECT_EQ(tips.claimTimes, 1);
  EXPECT_EQ(bus.Args<R::GuideMessage>(R::MESSAGE_ID::GUIDE_ACTION),
            std::vector<R::GuideMessage>{R::GuideMessage::CLAIM_TIPS});
  auto& improvements = R::ImproveDataMGR::Instance();
  improvements.Init();
  improvements.GetData("I_TIPS")->level = 3;
  EXPECT_TRUE(Near(tips.Claim(), 108 * 1.6f));
}

}  // namespace
