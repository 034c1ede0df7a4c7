#include "restaurant/screens/main_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "restaurant/core/bus_recorder.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/screen_registry.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/push_ad_data_mgr.h"
#include "platform/services/ads.h"
#include "restaurant/screens/push_ad_items.h"
#include "restaurant/screens/screen_game.h"
#include "services/rewarded_ad_mgr.h"

namespace {

namespace R = Tovu::Restaurant;
using hmtest::Names;
using test::UIDriver;

// The running game from a save of a finished first guide, back within the minute: the
// main screen over the resource bar.
class MainUI : public hmtest::ScreenGame {
 protected:
  void SetUp() override {
    ScreenGame::SetUp();
    ASSERT_TRUE(BootWithSave());
    ASSERT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  }
  static std::shared_ptr<R::MainUI> Main() { return Screen<R::MainUI>("MainUI"); }
  // A screen pushed over the main screen, hiding it.
  static void Cover() {
    struct Over : R::BaseUI {
      Over() { name = "Over"; }
    };
    R::UIMGR::Instance().Push(std::make_shared<Over>(), R::UIMode::HIDE);
  }
};

TEST_F(MainUI, OpensInFrontOfTheResourceBarWithItsButtonsRectanglesForTheGuide) {
  // A new main screen replaces the one the boot opened, and comes in.
  R::UIMGR::Instance().Push(std::make_shared<R::MainUI>(), R::UIMode::NONE);
  ASSERT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  auto main = Main();
  ASSERT_TRUE(main->view);
  EXPECT_EQ(main->view->sortingOrder(), 101);
  EXPECT_TRUE(main->trans_in->playing());
  for (auto [rect, path] : {std::pair{main->GetButtonADRect(), "button_ad"},
                            std::pair{main->GetButtonManageRect(), "button_manage"},
                            std::pair{main->GetButtonExpandRect(), "button_expand"}}) {
    SCOPED_TRACE(path);
    const engine::Rect button = UIDriver::Rect("MainUI", path);
    using Box = std::array<float, 4>;
    EXPECT_EQ((Box{rect.x, rect.y, rect.width, rect.height}), (Box{button.x, button.y, button.width, button.height}));
    EXPECT_GT(rect.width, 0);
  }
}

TEST_F(MainUI, TheBoostClockReadsHoursAndMinutesFromAnHourOnElseMinutesAndSeconds) {
  auto main = Main();
  R::AdData& boost = R::AdDataMGR::Instance().GetData(R::WatchADType::PROFITS);
  for (auto [left, text] : {std::pair{3600, "1h 0m"}, std::pair{3599, "59m59s"}, std::pair{7500, "2h 5m"}}) {
    boost.awardTimer = left;
    main->UpdateGoldenBB();
    EXPECT_EQ(UIDriver::Page("MainUI", "c1"), 1);
    EXPECT_EQ(UIDriver::Text("MainUI", "text_timer"), text);
  }
  boost.awardTimer = 0;
  main->UpdateGoldenBB();
  EXPECT_EQ(UIDriver::Page("MainUI", "c1"), 0);
}

TEST_F(MainUI, TheAccelerationClockReadsMinutesAndSecondsAndKeepsItsLastTextAtZero) {
  auto main = Main();
  R::PushAdDataMGR::Instance().accTime = 120;
  main->UpdateAccTimer();
  EXPECT_EQ(UIDriver::Page("MainUI", "c2"), 1);
  EXPECT_EQ(UIDriver::Text("MainUI", "accTimer/timer"), "02:00");
  R::PushAdDataMGR::Instance().accTime = 0;
  main->UpdateAccTimer();
  EXPECT_EQ(UIDriver::Page("MainUI", "c2"), 0);
  EXPECT_EQ(main->timer->text(), "02:00");
}

// The next restaurant affordable: the expansion button breathes and its message goes out
// once a second, only while the screen shows.
TEST_F(MainUI, AnUnlockableRestaurantBreathesAndCallsItsGuideOncePerSecondWhileShown) {
  hmtest::BusRecorder bus({R::MESSAGE_ID::GUIDE_ACTION});
  const auto valid = [&bus] {
    size_t n = 0;
    for (const auto& e : bus.events) n += e.args.at(0).As<R::GuideMessage>() == R::GuideMessage::UNLOCK_RESTARANT_VALID;
    return n;
  };
  RunFor(1.5f);
  EXPECT_EQ(valid(), 0u);
  EXPECT_FALSE(Main()->highlight_expand->visible());
  Cover();
  R::DataMGR::Instance().AddDollar(2e6);  // R2: 1M and 25 prestige; the save has 30
  RunFor(3);
  EXPECT_EQ(valid(), 0u) << "hidden";
  R::UIMGR::Instance().Pop();
  EXPECT_TRUE(Main()->trans_in->playing()) << "shown again";
  RunFor(3.05f);
  EXPECT_EQ(valid(), 3u);
  EXPECT_TRUE(Main()->highlight_expand->visible());
  EXPECT_TRUE(Main()->trans_expand_breath->playing());
  EXPECT_TRUE(Logged(engine::log::Level::Info, "GUIDE_ACTION:UNLOCK_RESTARANT_VALID"));
  R::DataMGR::Instance().AddDollar(-2e6);
  RunFor(1.1f);
  EXPECT_FALSE(Main()->highlight_expand->visible());
  EXPECT_FALSE(Main()->trans_expand_breath->playing());
}

// Each button opens its screen, by name, over the main screen, which hides below it and
// comes back when that screen goes.
TEST_F(MainUI, EachButtonOpensItsScreenOverTheHiddenMainScreen) {
  struct Opened : R::BaseUI {
    explicit Opened(const char* screen) { name = screen; }
  };
  const std::pair<const char*, const char*> buttons[] = {{"button_manage", "ManageUI"},
                                                         {"button_expand", "ExpandUI"},
                                                         {"button_improve", "ImproveUI"},
                                                         {"button_setting", "SettingUI"},
                                                         {"button_ad", "WatchAdUI"}};
  for (auto [button, screen] : buttons)
    R::ScreenRegistry::Instance().Add(screen, [screen] { return std::make_shared<Opened>(screen); });
  RunFor(0.5f);
  for (auto [button, screen] : buttons) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(UIDriver::Click("MainUI", button));
    EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI", screen}));
    EXPECT_TRUE(Main()->isHide);
    EXPECT_FALSE(Main()->view->visible());
    R::UIMGR::Instance().Pop();
    EXPECT_FALSE(Main()->isHide);
  }
}

// The side list shows the offers on show only while an advertisement is loaded, the
// newest kind in front; every rebuild logs each item's offer event again.
TEST_F(MainUI, TheSideListShowsTheOffersOnShowWhileAnAdvertisementIsLoaded) {
  R::PushAdDataMGR& offers = R::PushAdDataMGR::Instance();
  auto kinds = [] {
    std::vector<R::PushADType> out;
    for (const auto& child : Main()->slidelist->children())
      if (auto item = std::dynamic_pointer_cast<R::PushAdItem>(child)) out.push_back(item->type());
    return out;
  };
  for (auto& o : offers.datas)
    if (o.enable) o.Disable();
  engine::ads::fake::SetLoadsFail(true);
  Tovu::AdmobMGR::Instance()->RequestAndLoadRewardedAd();
  RunFor(0.1f);
  ASSERT_FALSE(Tovu::AdmobMGR::Instance()->IsLoaded());
  for (auto& o : offers.datas) o.Enable();
  EXPECT_TRUE(kinds().empty()) << "no advertisement loaded";
  EXPECT_EQ(EventCount("cv_ad_vip_01_push"), 0);

  engine::ads::fake::SetLoadsFail(false);
  Tovu::AdmobMGR::Instance()->RequestAndLoadRewardedAd();
  ASSERT_TRUE(StepUntil([] { return Tovu::AdmobMGR::Instance()->IsLoaded(); }));
  for (auto& o : offers.datas) o.Enable();  // each sends a refresh
  EXPECT_EQ(kinds(), (std::vector{R::PushADType::VIP, R::PushADType::EXTRACT, R::PushADType::ACCELEARTE}));
  for (const char* e : {"cv_ad_acc_01_push", "cv_ad_bus_01_push", "cv_ad_vip_01_push"}) EXPECT_EQ(EventCount(e), 3) << e;
}

// A destroyed main screen hears nothing more, not even in the frame it was destroyed.
TEST_F(MainUI, ADestroyedMainScreenIgnoresItsEventsAndItsTick) {
  auto main = Main();
  R::UIMGR::Instance().Delete("MainUI");
  for (const char* e : {R::MESSAGE_ID::REFRESH_TASK_LIST, R::MESSAGE_ID::REFRESH_SLIDEAD_LIST})
    R::EventManager::Instance()->SendEventMessage(e, nullptr);
  EXPECT_EQ(main->tasklist->numChildren(), 0);
  R::DataMGR::Instance().AddDollar(2e6);
  hmtest::BusRecorder bus({R::MESSAGE_ID::GUIDE_ACTION});
  RunFor(2);
  for (const auto& e : bus.events)
    EXPECT_NE(e.args.at(0).As<R::GuideMessage>(), R::GuideMessage::UNLOCK_RESTARANT_VALID);
}

}  // namespace
