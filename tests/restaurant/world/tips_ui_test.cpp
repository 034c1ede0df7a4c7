/*
 * Exercises the tips button from press to payment and back to its normal look. A claim pays money,
 * counts itself, reports the amount to a popup hook and turns controller c1 to page 1, and a timer
 * returns it to page 0 after 30 seconds. The tests press the real button through the UI driver or
 * call OnTips directly to get past the button's own state.
 */
#include "restaurant/world/tips_ui.h"

#include <gtest/gtest.h>

#include "driver/ui_driver.h"
#include "platform/ui/toolkit.h"
#include "restaurant/economy/economy_fixture.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/tips_data_mgr.h"
#include "restaurant/world/ask_indicators.h"

namespace {

using namespace econtest;

// The tips panel of the game's UI package on a world-space panel, as the world
// indicators build it.
class TipsUI : public TipsTest {
 protected:
  // The popup hook is replaced by one that stores the amounts, so a test can see what would have
  // been shown.
  void SetUp() override {
    TipsTest::SetUp();
    R::AskIndicators().earnMoneyTips = [this](double v) { popups.push_back(v); };
  }
  // The order matters: the package is added before CreateUI builds the component from it, and the
  // UI exists before TipsUI is added. The frame then lets TipsUI start and find its button and
  // controller.
  R::TipsUI* MakeTipsPanel() {
    ui::Package::AddPackage("FGUI/Hollowmere");
    engine::Entity* e = engine::Entity::Create("tips");
    auto* panel = e->AddComponent<ui::Panel>();
    panel->packageName = "Hollowmere";
    panel->componentName = "UI_InScene_Tips";
    panel->renderMode = ui::RenderMode::WorldSpace;
    panel->CreateUI();
    auto* tips = e->AddComponent<R::TipsUI>();
    Frame();
    view = test::UIView(panel->ui(), "tips");
    return tips;
  }
  test::UIView view;
  std::vector<double> popups;
};

TEST_F(TipsUI, TheButtonPaysOnlyAfterTheFirstGuide) {
  R::TipsUI* tips = MakeTipsPanel();
  ASSERT_TRUE(tips->button_tips);
  const double before = Dollars();
  // The press itself succeeds before the guide is done; it is the claim behind it that does
  // nothing.
  EXPECT_TRUE(view.Click("button_tips"));
  EXPECT_EQ(Dollars(), before);
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 0);
  EXPECT_TRUE(popups.empty());
  EXPECT_EQ(view.Page("c1"), 0);

  FinishFirstGuide();
  EXPECT_TRUE(view.Click("button_tips"));
  EXPECT_TRUE(Logged(engine::log::Level::Info, "tips "));
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_TRUE(Near(popups[0], 108));
  EXPECT_TRUE(Near(Dollars() - before, 108));
  EXPECT_EQ(view.Page("c1"), 1);
  // The claimed look has no button to press until it goes back.
  EXPECT_FALSE(view.Click("button_tips"));
  ExpectWarning("cannot press 'tips/button_tips': it is not shown");
  RunFor(30);
  EXPECT_EQ(view.Page("c1"), 0);
  EXPECT_TRUE(view.Click("button_tips"));
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 2);
}

TEST_F(TipsUI, EachClaimSetsTheNormalLookBackThirtySecondsLater) {
  FinishFirstGuide();
  R::TipsUI* tips = MakeTipsPanel();
  tips->OnTips();
  RunFor(10);
  // Called directly because the claimed look offers no button. From here two timers run, due 30 s
  // and 40 s after the start.
  tips->OnTips();  // the code itself does not block a second claim
  RunFor(19.9f);
  EXPECT_EQ(view.Page("c1"), 1);
  RunFor(0.2f);  // 30 s after the first claim, 20 s after the second
  EXPECT_EQ(view.Page("c1"), 0);
  // The claimed look is set by hand so that the second timer, due at 40 s, has something visible
  // to undo.
  tips->uiController->setSelectedIndex(1);
  RunFor(10);  // the second claim's timer
  EXPECT_EQ(view.Page("c1"), 0);
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 2);
}

TEST_F(TipsUI, APanelGoneBeforeItsTimerIsLeftAlone) {
  FinishFirstGuide();
  R::TipsUI* tips = MakeTipsPanel();
  tips->OnTips();
  engine::Destroy(&tips->entity());
  // Runs past the 30 s mark so that the timer comes due with its panel already destroyed.
  RunFor(31);
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 1);
}

TEST_F(TipsUI, NoProfitStillCountsAndShows) {
  FinishFirstGuide();
  // With M1 locked there is no profit to pay out, yet the popup, the claim count, the guide
  // message and the look must follow as usual.
  R::MachineDataMGR::Instance().Find("M1")->lockMode = R::LockMode::LOCKED;
  R::TipsUI* tips = MakeTipsPanel();
  tips->OnTips();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], 0);
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 1);
  EXPECT_EQ(bus.Count(R::MESSAGE_ID::GUIDE_ACTION), 1u);
  EXPECT_EQ(view.Page("c1"), 1);
}

TEST_F(TipsUI, WithoutAPanelAClaimStillPays) {
  FinishFirstGuide();
  auto* tips = engine::Entity::Create("bare")->AddComponent<R::TipsUI>();
  Frame();
  ExpectWarning("world panel bare has no UI");
  tips->OnTips();
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 1);
  // Passes the time of the reset, when there is no controller to switch back.
  RunFor(31);
}

}  // namespace
