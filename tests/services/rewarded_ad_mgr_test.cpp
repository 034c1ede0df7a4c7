#include "services/rewarded_ad_mgr.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "platform/engine/engine.h"
#include "platform/services/ads.h"
#include "platform/ui/toolkit.h"
#include "services/service_settings.h"
#include "services/test_rewarded_ad.h"
#include "support/engine_fixture.h"

namespace {

namespace ads = engine::ads;

class RewardedAdMGR : public test::EngineTest {
 protected:
  Tovu::RewardedAdMGR* Make() { return engine::Entity::Create("Ads")->AddComponent<Tovu::RewardedAdMGR>(); }
  // Steps frames of `dt` until the ad service has been asked for `loads` ads; the game
  // times at which each new request came.
  std::vector<double> RunUntilLoads(int loads, float dt = 0.01f) {
    std::vector<double> at;
    int seen = ads::fake::LoadCount();
    for (int guard = 0; guard < 100000 && seen < loads; ++guard) {
      Frame(dt);
      if (ads::fake::LoadCount() > seen) {
        seen = ads::fake::LoadCount();
        at.push_back(engine::time::NowPrecise());
      }
    }
    return at;
  }
  // Information lines of the component, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& l : LogLines())
      if (l.tag == "RewardedAdMGR") out.push_back(l.text);
    return out;
  }
};
TEST_F(RewardedAdMGR, StartsTheServiceAndKeepsAnAdLoaded) {
  Tovu::RewardedAdMGR* m = Make();
  EXPECT_EQ(Tovu::RewardedAdMGR::Instance(), m);
  EXPECT_FALSE(m->IsLoaded());
  Frame();  // first frame: configuration and initialisation
  EXPECT_TRUE(ads::fake::PauseOnBackground());
  EXPECT_EQ(ads::fake::Configuration().childDirected, ads::ChildDirectedTreatment::Unspecified);
  EXPECT_EQ(ads::fake::Configuration().testDeviceIds,
            (std::vector<std::string>{"SIMULATOR", std::string(Tovu::Settings::kAdTestDeviceId)}));
  EXPECT_FALSE(m->IsLoaded());
  Frames(2);  // initialised, then back on the main thread: the first request
  EXPECT_TRUE(ads::fake::Initialized());
  ASSERT_EQ(ads::fake::LoadCount(), 1);
  EXPECT_FALSE(m->IsLoaded());
  Frame();
  EXPECT_TRUE(m->IsLoaded());

  const auto& load = ads::fake::Loads()[0];
  EXPECT_EQ(load.adUnitId, Tovu::Settings::kRewardedAdUnitId);
  EXPECT_EQ(load.request.testDevices,
            (std::vector<std::string>{"SIMULATOR", std::string(Tovu::Settings::kAdRequestTestDeviceId)}));
  EXPECT_EQ(load.request.keywords, std::vector<std::string>{std::string(Tovu::Settings::kAdTargetingKeyword)});
  EXPECT_FALSE(load.request.tagForChildDirectedTreatment);
  EXPECT_EQ(load.request.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"------------Initialization complete", "Requesting a rewarded ad.",
                                               "Ad Loaded"}));
  static_assert(std::is_same_v<Tovu::AdmobMGR, Tovu::RewardedAdMGR>);
}

TEST_F(RewardedAdMGR, FailedLoadsRetryAfterOneSecondThenFive) {
  ads::fake::FailNextLoads(6);
  Tovu::RewardedAdMGR* m = Make();
  const std::vector<double> at = RunUntilLoads(7);  // six failures, then the one that loads
  ASSERT_EQ(at.size(), 7u);
  const double waits[] = {1, 1, 1, 1, 1, 5};
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(at[i + 1] - at[i], waits[i], 0.05) << "retry " << i + 1;
  EXPECT_EQ(m->requestFailedTimes, 6);
  EXPECT_EQ(m->deltaTime, 5);
  Frames(2);
  EXPECT_TRUE(m->IsLoaded());
  EXPECT_EQ(m->requestFailedTimes, 0);
  EXPECT_EQ(m->deltaTime, 1);
  EXPECT_TRUE(Logged(engine::log::Level::Info, "failed times 6"));

  // After a success the next failure waits one second again.
  ads::fake::FailNextLoads(1);
  m->RequestAndLoadRewardedAd();
  const std::vector<double> again = RunUntilLoads(ads::fake::LoadCount() + 1);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(m->deltaTime, 1);
}

TEST_F(RewardedAdMGR, ShowingRewardsThenReloads) {
  Tovu::RewardedAdMGR* m = Make();
  Frames(4);
  ASSERT_TRUE(m->IsLoaded());
  std::vector<std::string> order;
  m->OnUserEarnedRewardEvent.push_back([&] { order.push_back("stale"); });
  // Users replace the listeners with their own one.
  m->OnUserEarnedRewardEvent.clear();
  m->OnUserEarnedRewardEvent.push_back([&] {
    order.push_back(LogLines().back().text);  // the component's own handler ran first
  });
  ClearLog();
  m->ShowRewardedAd();
  EXPECT_EQ(ads::fake::ShowCount(), 1);
  EXPECT_FALSE(m->IsLoaded());
  Frame();
  EXPECT_EQ(order, std::vector<std::string>{"Ad earn reward"});
  // Closing asks for the next ad before it says so; that ad is not ready yet.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Ad Opening", "Ad earn reward", "Requesting a rewarded ad.",
                                               "Ad Closed"}));
  EXPECT_FALSE(m->IsLoaded());
  Frame();
  EXPECT_TRUE(m->IsLoaded());
  EXPECT_EQ(m->requestFailedTimes, 0);
}

TEST_F(RewardedAdMGR, NothingIsShownWithoutALoadedAd) {
  ads::fake::SetLoadsFail(true);
  Tovu::RewardedAdMGR* m = Make();
  bool rewarded = false;
  m->OnUserEarnedRewardEvent.push_back([&] { rewarded = true; });
  m->ShowRewardedAd();
  Frames(5);
  m->ShowRewardedAd();
  Frames(2);
  EXPECT_FALSE(rewarded);
  EXPECT_EQ(ads::fake::ShowCount(), 0);
  EXPECT_EQ(CountLogged(engine::log::Level::Info, "Rewarded ad is not ready yet."), 2u);
}

TEST_F(RewardedAdMGR, AFailedShowIsOnlyLogged) {
  Tovu::RewardedAdMGR* m = Make();
  Frames(4);
  ads::fake::SetShowsFail(true);
  bool rewarded = false;
  m->OnUserEarnedRewardEvent.push_back([&] { rewarded = true; });
  m->ShowRewardedAd();
  Frames(2);
  EXPECT_FALSE(rewarded);
  EXPECT_TRUE(Logged(engine::log::Level::Info, "Ad Failed To Show"));
  EXPECT_TRUE(m->IsLoaded());  // still there for the next try
}

TEST_F(RewardedAdMGR, AGoneComponentStopsRetrying) {
  ads::fake::SetLoadsFail(true);
  Tovu::RewardedAdMGR* m = Make();
  Frames(4);
  EXPECT_EQ(ads::fake::LoadCount(), 1);
  engine::Destroy(&m->entity());
  Frame();
  EXPECT_EQ(Tovu::RewardedAdMGR::Instance(), nullptr);
  RunFor(10);
  EXPECT_EQ(ads::fake::LoadCount(), 1);
}

}  // namespace

namespace {

class TestRewardedAd : public test::EngineTest {};

TEST_F(TestRewardedAd, ShowsTheWatchAdScreenOnAWorldSpacePanel) {
  auto* e = engine::Entity::Create("AdTest");
  e->AddComponent<Tovu::TestRewardedAd>();
  EXPECT_EQ(e->GetComponent<ui::Panel>(), nullptr);
  Frame();
  auto* panel = e->GetComponent<ui::Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->packageName, "Hollowmere");
  EXPECT_EQ(panel->componentName, "UI_FullScreen_WatchAd");
  EXPECT_EQ(panel->renderMode, ui::RenderMode::WorldSpace);
  EXPECT_NE(ui::Package::GetByName("Hollowmere"), nullptr);
  ASSERT_NE(panel->ui(), nullptr) << "the boost screen's component";
  EXPECT_NE(panel->ui()->GetChild("button_watchAd"), nullptr);
}

}  // namespace
