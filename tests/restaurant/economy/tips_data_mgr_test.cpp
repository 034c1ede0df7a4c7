#include "restaurant/economy/tips_data_mgr.h"

#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/world_links.h"

namespace {

using namespace econtest;

// The tips panel as the world would hand it over: its page and its button.
struct PanelState {
  std::vector<std::pair<double, int>> pages;  // game time, page
  std::function<void()> click;
};

class FakePanel : public R::TipsPanelView {
 public:
  explicit FakePanel(PanelState& s) : s_(s) {}
  void SetPage(int page) override { s_.pages.emplace_back(engine::time::NowPrecise(), page); }
  void SetOnClick(std::function<void()> handler) override { s_.click = std::move(handler); }

 private:
  PanelState& s_;
};

class TipsDataMGR : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    auto& g = R::GlobalDataConf::Instance();
    g.tips_reward_min = 30;
    g.tips_reward_max = 31;
    R::World().tipsPanel = [this](engine::Entity&) { return std::make_unique<FakePanel>(panel); };
    R::World().earnMoneyTips = [this](double v) { popups.push_back(v); };
  }
  R::TipsUI* MakeTipsUI() {
    auto* ui = engine::Entity::Create("tips")->AddComponent<R::TipsUI>();
    Frame();
    return ui;
  }
  PanelState panel;
  std::vector<double> popups;
};

TEST_F(TipsDataMGR, AClaimPaysHalfAMinuteOfProfitTimesTheTipsRatio) {
  auto& tips = R::TipsDataMGR::Instance();
  const double before = R::DataMGR::Instance().dollar;
  EXPECT_TRUE(Near(tips.Claim(), 108));
  EXPECT_TRUE(Near(R::DataMGR::Instance().dollar - before, 108));
  EXPECT_EQ(tips.claimTimes, 1);
  EXPECT_EQ(bus.Args<R::GuideMessage>(R::MESSAGE_ID::GUIDE_ACTION),
            std::vector<R::GuideMessage>{R::GuideMessage::CLAIM_TIPS});
  auto& improvements = R::ImproveDataMGR::Instance();
  improvements.Init();
  improvements.GetData("I_TIPS")->level = 3;
  EXPECT_TRUE(Near(tips.Claim(), 108 * 1.6f));
}

TEST_F(TipsDataMGR, TheButtonPaysOnlyAfterTheFirstGuide) {
  R::TipsUI* ui = MakeTipsUI();
  ASSERT_TRUE(panel.click);
  const double before = R::DataMGR::Instance().dollar;
  panel.click();
  EXPECT_EQ(R::DataMGR::Instance().dollar, before);
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 0);
  EXPECT_TRUE(popups.empty());
  EXPECT_TRUE(panel.pages.empty());

  FinishFirstGuide();
  panel.click();
  EXPECT_TRUE(Logged(engine::log::Level::Info, "tips "));
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_TRUE(Near(popups[0], 108));
  ASSERT_EQ(panel.pages.size(), 1u);
  EXPECT_EQ(panel.pages[0].second, 1);
  (void)ui;
}

TEST_F(TipsDataMGR, EachClaimSetsTheNormalLookBackThirtySecondsLater) {
  FinishFirstGuide();
  R::TipsUI* ui = MakeTipsUI();
  const double t0 = engine::time::NowPrecise();
  ui->OnTips();
  RunFor(10);
  ui->OnTips();  // the package makes the claimed button untouchable; the code does not
  RunFor(31);
  ASSERT_EQ(panel.pages.size(), 4u);
  EXPECT_EQ(panel.pages[1].second, 1);
  EXPECT_EQ(panel.pages[2].second, 0);
  EXPECT_NEAR(panel.pages[2].first - t0, 30, 0.05);
  EXPECT_EQ(panel.pages[3].second, 0);
  EXPECT_NEAR(panel.pages[3].first - t0, 40, 0.05);
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 2);
}

TEST_F(TipsDataMGR, AGonePanelIsLeftAlone) {
  FinishFirstGuide();
  R::TipsUI* ui = MakeTipsUI();
  ui->OnTips();
  engine::Destroy(&ui->entity());
  RunFor(31);
  EXPECT_EQ(panel.pages.size(), 1u);
}

TEST_F(TipsDataMGR, NoProfitStillCountsAndShows) {
  FinishFirstGuide();
  R::MachineDataMGR::Instance().Find("M1")->lockMode = R::LockMode::LOCKED;
  R::TipsUI* ui = MakeTipsUI();
  ui->OnTips();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], 0);
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 1);
  EXPECT_EQ(bus.Count(R::MESSAGE_ID::GUIDE_ACTION), 1u);
}

TEST_F(TipsDataMGR, WithoutAPanelAClaimStillPays) {
  R::World().tipsPanel = nullptr;
  R::World().earnMoneyTips = nullptr;
  FinishFirstGuide();
  R::TipsUI* ui = MakeTipsUI();
  ui->OnTips();
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 1);
  RunFor(31);
}

}  // namespace
