#include "restaurant/screens/watch_ad_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ads.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/screens/screen_game.h"
#include "services/rewarded_ad_mgr.h"

namespace {

namespace R = Tovu::Restaurant;
using test::UIDriver;
using Names = std::vector<std::string>;
constexpr const char* kScreen = "WatchAdUI";

class WatchAdUI : public hmtest::ScreenGame {
 protected:
  // Once the first advertisement has loaded, as a player meets it.
  std::shared_ptr<R::WatchAdUI> OpenBoosts(bool adLoads = true) {
    EXPECT_TRUE(BootWithSave());
    if (adLoads) {
      EXPECT_TRUE(StepUntil([] { return Tovu::AdmobMGR::Instance()->IsLoaded(); }, 600));
    }
    auto screen = OpenFromMain<R::WatchAdUI>("button_ad");
    EXPECT_TRUE(screen);
    RunFor(0.3f);
    return screen;
  }
  static R::AdData& Boost(R::WatchADType type) { return R::AdDataMGR::Instance().GetData(type); }
  static int Page() { return UIDriver::Page(kScreen, "c1"); }
};

TEST_F(WatchAdUI, OpensOnTheProfitsTabAndTellsTheGuideOnceInHasPlayed) {
  ASSERT_TRUE(BootWithSave());
  auto screen = OpenFromMain<R::WatchAdUI>("button_ad");
  ASSERT_TRUE(screen);
  EXPECT_EQ(EventCount("cv_ad_watchad_click"), 1);
  EXPECT_EQ(UIDriver::Page(kScreen, "c2"), 0);
  EXPECT_EQ(UIDriver::Text(kScreen, "text_taskInfo"), "Take 3 boosts for 10 diamonds");
  EXPECT_EQ(Heard(R::GuideMessage::AD_UI_OPEN), 0);
  RunFor(0.3f);
  EXPECT_EQ(Heard(R::GuideMessage::AD_UI_OPEN), 1);
  // The guide's pointers land on the tab buttons.
  const engine::Rect profits = screen->GetTableProfitsRect(), car = screen->GetTableCarRect();
  EXPECT_EQ(engine::Vector2(profits.x, profits.y), engine::Vector2(130, 160));
  EXPECT_EQ(engine::Vector2(car.x, car.y), engine::Vector2(390, 160));
  EXPECT_EQ(engine::Vector2(car.width, car.height), engine::Vector2(200, 80));
}

// The clocks and the bar redraw at once on a tab press, and every second.
TEST_F(WatchAdUI, ShowsTheBoostTimeAsAClockAndABar) {
  OpenBoosts();
  Boost(R::WatchADType::PROFITS).awardTimer = 3725;
  ASSERT_TRUE(UIDriver::Click(kScreen, "button_tab_profits"));
  EXPECT_EQ(UIDriver::Text(kScreen, "text_timer"), "01:02:05");
  EXPECT_NEAR(UIDriver::Value(kScreen, "pb"), 3725.0 / 21600 * 100, 1e-3);
  EXPECT_TRUE(StepUntil([] { return UIDriver::Text(kScreen, "text_timer") == "01:02:03"; }, 180)) << "counts down";

  // A cool-down of a day or more shows the hours within the day.
  Boost(R::WatchADType::PROFITS).cdTimer = 25 * 3600;
  ASSERT_TRUE(UIDriver::Click(kScreen, "button_tab_profits"));
  EXPECT_EQ(Page(), R::WatchAdUI::kCoolDownPage);
  EXPECT_EQ(UIDriver::Text(kScreen, "text_cdTimer"), "01:00:00");
}

// Three boosts fill the count; the claim, shown then only, pays the daily diamonds once and
// starts the cool-down, during which boosts add time but no count. A claim outside page 3
// pays nothing.
TEST_F(WatchAdUI, ThreeBoostsFillTheCountAndOnlyAFullCountIsClaimed) {
  auto screen = OpenBoosts();
  R::AdData& profits = Boost(R::WatchADType::PROFITS);
  R::DataMGR& wallet = R::DataMGR::Instance();
  const int diamonds = wallet.diamond;
  for (int taken = 0; taken < 3; ++taken) {
    EXPECT_EQ(Page(), taken);
    EXPECT_FALSE(UIDriver::Visible(kScreen, "button_claim"));
    screen->OnBtnClaimClick();  // as if it were shown
    EXPECT_EQ(wallet.diamond, diamonds);
    ASSERT_TRUE(UIDriver::Click(kScreen, "button_watchAd"));
  }
  EXPECT_EQ(Page(), 3);
  EXPECT_EQ(profits.awardTimer, 3 * 3600);
  ASSERT_TRUE(UIDriver::Click(kScreen, "button_watchAd"));
  EXPECT_EQ(profits.awardTimer, 4 * 3600);
  EXPECT_EQ(Page(), 3) << "the count stays at three";

  ASSERT_TRUE(UIDriver::Click(kScreen, "button_claim"));
  EXPECT_EQ(wallet.diamond, diamonds + R::GlobalDataConf::Instance().daily_task_reward_num);
  EXPECT_EQ(Page(), R::WatchAdUI::kCoolDownPage);
  EXPECT_EQ(UIDriver::Text(kScreen, "text_cdTimer"), "04:00:00");
  EXPECT_FALSE(UIDriver::Visible(kScreen, "button_claim"));
  screen->OnBtnClaimClick();  // during the cool-down
  EXPECT_EQ(wallet.diamond, diamonds + 10);
  EXPECT_EQ(profits.cdTimer, 4 * 3600) << "not restarted";

  ASSERT_TRUE(UIDriver::Click(kScreen, "button_watchAd"));
  EXPECT_EQ(profits.awardTimer, 5 * 3600);
  EXPECT_EQ(profits.watchTimes, 0);
  EXPECT_TRUE(StepUntil([] { return UIDriver::Text(kScreen, "text_cdTimer") == "03:59:58"; }, 180));
}

TEST_F(WatchAdUI, TheTabsShowTheirOwnBoost) {
  OpenBoosts();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(UIDriver::Click(kScreen, "button_watchAd"));
  ASSERT_TRUE(UIDriver::Click(kScreen, "button_tab_carrate"));
  EXPECT_EQ(UIDriver::Page(kScreen, "c2"), 1);
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(UIDriver::Text(kScreen, "text_timer"), "00:00:00");
  EXPECT_EQ(UIDriver::Value(kScreen, "pb"), 0);
  ASSERT_TRUE(UIDriver::Click(kScreen, "button_watchAd"));
  EXPECT_EQ(Boost(R::WatchADType::CAR_RAT).watchTimes, 1);
  EXPECT_EQ(Page(), 1);
  ASSERT_TRUE(UIDriver::Click(kScreen, "button_tab_profits"));
  EXPECT_EQ(Page(), 3);
  EXPECT_EQ(Boost(R::WatchADType::PROFITS).awardTimer, 3 * 3600);
}

// The boost button waits for an advertisement, and turns on within a second of one
// loading.
TEST_F(WatchAdUI, WithoutALoadedAdvertisementTheBoostButtonIsDisabled) {
  engine::ads::fake::SetLoadsFail(true);
  OpenBoosts(false);
  EXPECT_FALSE(UIDriver::Enabled(kScreen, "button_watchAd"));
  EXPECT_FALSE(UIDriver::Click(kScreen, "button_watchAd"));
  ExpectWarning("cannot press 'WatchAdUI/button_watchAd': it is not enabled");
  engine::ads::fake::SetLoadsFail(false);
  ASSERT_TRUE(StepUntil([] { return Tovu::AdmobMGR::Instance()->IsLoaded(); }, 600));
  RunFor(1.0f);
  EXPECT_TRUE(UIDriver::Enabled(kScreen, "button_watchAd"));
}

TEST_F(WatchAdUI, TheExitPlaysOutAndPopsTheScreen) {
  OpenBoosts();
  ASSERT_TRUE(UIDriver::Click(kScreen, "button_exit"));
  EXPECT_EQ(Stack().back(), kScreen);
  RunFor(0.3f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_TRUE(UIDriver::Screen("MainUI").Visible(""));
  EXPECT_EQ(Heard(R::GuideMessage::AD_UI_OPEN), 1);
}

}  // namespace
