#include "restaurant/economy/tips_data_mgr.h"

#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "restaurant/economy/improve_data_mgr.h"

namespace {

using namespace econtest;

class TipsDataMGR : public TipsTest {};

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
