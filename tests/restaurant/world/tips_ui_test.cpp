#include "restaurant/world/tips_ui.h"

#include <gtest/gtest.h>

#include "driver/ui_driver.h"
#include "platform/ui/toolkit.h"
#include "restaurant/economy/economy_fixture.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/tips_data_mgr.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/earn_money_ui.h"

namespace {

using namespace econtest;

// The tips panel of the game's UI package on a world-space panel, as the world
// indicators build it, beside their tips pop-up.
class TipsUI : public TipsTest {
 protected:
  void SetUp() override {
    TipsTest::SetUp();
    ui::Package::AddPackage("FGUI/Hollowmere");
    auto* indicators = engine::Entity::Create("LogicNew")->AddComponent<R::DyUIMGR>();
    engine::Entity* popup =
        indicators->CreateInSceneUI("UI_InScene_Earning", {}, R::InSceneUIType::IS_NONE, true);
    indicators->tipsEarning = popup->AddComponent<R::EarnMoneyUI>();
    popupView = test::UIView(popup->GetComponent<ui::Panel>()->ui(), "tips pop-up");
  }
  // The amount the tips pop-up shows; "" while it has not shown.
  std::string PopUp() const { return popupView.Page("c1") == 1 ? popupView.Text("money") : std::string(); }
  R::TipsUI* MakeTipsPanel() {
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
  test::UIView popupView;
};

TEST_F(TipsUI, TheButtonPaysOnlyAfterTheFirstGuide) {
  R::TipsUI* tips = MakeTipsPanel();
  ASSERT_TRUE(tips->button_tips);
  const double before = Dollars();
  EXPECT_TRUE(view.Click("button_tips"));
  EXPECT_EQ(Dollars(), before);
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 0);
  EXPECT_EQ(PopUp(), "");
  EXPECT_EQ(view.Page("c1"), 0);

  FinishFirstGuide();
  EXPECT_TRUE(view.Click("button_tips"));
  EXPECT_TRUE(Logged(engine::log::Level::Info, "tips "));
  EXPECT_TRUE(Near(Dollars() - before, 108));
  EXPECT_EQ(PopUp(), R::NumTool::ToStr(Dollars() - before, 1));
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
  tips->OnTips();  // the code itself does not block a second claim
  RunFor(19.9f);
  EXPECT_EQ(view.Page("c1"), 1);
  RunFor(0.2f);  // 30 s after the first claim, 20 s after the second
  EXPECT_EQ(view.Page("c1"), 0);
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
  RunFor(31);
  EXPECT_EQ(R::TipsDataMGR::Instance().claimTimes, 1);
}

TEST_F(TipsUI, NoProfitStillCountsAndShows) {
  FinishFirstGuide();
  R::MachineDataMGR::Instance().Find("M1")->lockMode = R::LockMode::LOCKED;
  R::TipsUI* tips = MakeTipsPanel();
  tips->OnTips();
  EXPECT_EQ(PopUp(), R::NumTool::ToStr(0, 1));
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
  RunFor(31);
}

}  // namespace
