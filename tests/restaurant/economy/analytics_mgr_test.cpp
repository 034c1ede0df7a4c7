/*
 * Runs the analytics component against the fake service and checks the order of its set-up, the
 * names of the events the game sends, and what happens to events when no component exists. Game
 * code finds the component through a static Instance(), which is null before one is created and
 * again after it is destroyed. The fake keeps events in sending order, so the tests compare whole
 * lists of names.
 */
#include "restaurant/economy/analytics_mgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <type_traits>

#include "economy_fixture.h"
#include "platform/services/analytics.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/push_ad_data_mgr.h"
#include "services/service_settings.h"

namespace {

using namespace econtest;
namespace an = engine::analytics;
using Names = std::vector<std::string>;

class AnalyticsMGR : public EconomyTest {
 protected:
  // The pointer returned does not own the component, which goes when its entity is destroyed, as
  // in the last test.
  R::AnalyticsMGR* Make() { return engine::Entity::Create("LogicNew")->AddComponent<R::AnalyticsMGR>(); }
};

TEST_F(AnalyticsMGR, SetsUpTheServiceOnceItsDependenciesAnswer) {
  EXPECT_EQ(R::AnalyticsMGR::Instance(), nullptr);
  R::AnalyticsMGR* a = Make();
  EXPECT_EQ(R::AnalyticsMGR::Instance(), a);
  // Creating the component asks nothing yet. The check goes out in the first frame and its answer
  // is handled in the second, so the set-up needs two frames.
  EXPECT_EQ(an::fake::DependencyChecks(), 0);
  Frame();  // first frame: the check is asked
  EXPECT_EQ(an::fake::DependencyChecks(), 1);
  EXPECT_FALSE(a->analyticsInitialized);
  Frame();  // the answer arrives on the main thread
  EXPECT_EQ(a->dependencyStatus, an::DependencyStatus::Available);
  EXPECT_TRUE(a->analyticsInitialized);
  EXPECT_TRUE(an::fake::CollectionEnabled());
  EXPECT_EQ(an::fake::UserProperty(an::kUserPropertySignUpMethod), "Google");
  EXPECT_EQ(an::fake::UserId(), Tovu::Settings::kAnalyticsProjectId);
  EXPECT_EQ(an::fake::SessionTimeout(), std::chrono::minutes(30));
  EXPECT_TRUE(Logged(engine::log::Level::Info, "Enabling data collection."));
  EXPECT_TRUE(Logged(engine::log::Level::Info, "Set user properties."));
}

TEST_F(AnalyticsMGR, MissingDependenciesSkipTheSetUpButNotTheEvents) {
  // Has to be set before the first frame runs, since that is when the status is asked for.
  an::fake::SetDependencyStatus(an::DependencyStatus::UnavailableMissing);
  ExpectError("Could not resolve all analytics dependencies: UnavailableMissing");
  R::AnalyticsMGR* a = Make();
  // Sending does not wait for the set-up: this event is recorded alongside the one sent after the
  // check has failed.
  a->AdEvent("early");  // before the set-up
  Frames(2);
  EXPECT_FALSE(a->analyticsInitialized);
  EXPECT_FALSE(an::fake::CollectionEnabled());
  a->Guide("late");
  EXPECT_EQ(an::fake::EventNames(), (Names{"cv_ad_early", "guide_late"}));
}

TEST_F(AnalyticsMGR, EventNames) {
  R::AnalyticsMGR* a = Make();
  a->AdEvent("watchad_click");
  a->Guide("first_001");
  // The text after the prefix is kept as given, upper case included.
  a->Guide("FIRST_finished");
  a->TutorialComplete();
  a->UnlockRestarantID("R2");
  EXPECT_EQ(an::fake::EventNames(), (Names{"cv_ad_watchad_click", "guide_first_001", "guide_FIRST_finished",
                                           an::kEventTutorialComplete, "restarant_unlock_R2"}));
  EXPECT_TRUE(Logged(engine::log::Level::Info, "guide_first_001"));
  // Both names must denote one type; if they part, the test no longer compiles.
  static_assert(std::is_same_v<R::FirebaseMGR, R::AnalyticsMGR>);
}

TEST_F(AnalyticsMGR, TheRewardFunnels) {
  Make();
  // One take sends two events, the impression and then the reward without an ad.
  R::AdDataMGR::Instance().ShowAD(R::WatchADType::PROFITS);
  EXPECT_EQ(an::fake::EventNames(), (Names{"cv_ad_watchad_profit_x2_ad_impression",
                                           "cv_ad_watchad_profit_x2_reward_no_ad"}));
  R::AdDataMGR::Instance().ShowAD(R::WatchADType::CAR_RAT);
  auto& offers = R::PushAdDataMGR::Instance();
  offers.WatchAd(R::PushADType::ACCELEARTE);
  offers.WatchAd(R::PushADType::EXTRACT);
  ExpectWarning("ClaimExtra: no bus spawner, the extra guests do not come");  // no world here
  offers.WatchAd(R::PushADType::VIP);
  // Adds no name: the last three in the list below come from the three WatchAd calls.
  offers.ClaimAccelerate();  // the reward without its event
  const Names names = an::fake::EventNames();
  // Skips the two PROFITS events already compared above.
  EXPECT_EQ(Names(names.begin() + 2, names.end()),
            (Names{"cv_ad_watchad_car_x2_ad_impression", "cv_ad_watchad_car_x2_reward_no_ad",
                   "cv_ad_acc_05_reward_no_ad", "cv_ad_bus_05_reward_no_ad", "cv_ad_vip_05_reward_no_ad"}));
}

TEST_F(AnalyticsMGR, UnlockingTheNextRestaurant) {
  Make();
  SetDollars(5000);
  R::RestarantDataMGR::Instance().Unlock();
  EXPECT_EQ(an::fake::EventNames(), Names{"restarant_unlock_R2"});
}

TEST_F(AnalyticsMGR, EveryEventIsOneLineOfTheFunnelFile) {
  R::AnalyticsMGR* a = Make();
  Frames(3);
  a->AdEvent("return_01_show_ui");
  an::LogEvent("level_up", {{"level", 3}, {"machine", "M1"}});
  // Read while the component is still alive, so the lines must reach the file without waiting for
  // a shutdown.
  std::ifstream in(an::fake::EventFile());
  std::vector<engine::Json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(engine::Json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "cv_ad_return_01_show_ui");
  // An event without parameters still carries an empty object, so a reader can rely on the key
  // being there.
  EXPECT_EQ(lines[0]["params"], engine::Json::object());
  // Three frames had run when the event was sent.
  EXPECT_EQ(lines[0]["frame"], 3);
  EXPECT_EQ(lines[1]["params"]["level"], 3);
  EXPECT_EQ(lines[1]["params"]["machine"], "M1");
  ASSERT_EQ(an::fake::Events().size(), 2u);
  EXPECT_EQ(an::fake::Events()[1].parameters["level"], 3);
}

TEST_F(AnalyticsMGR, WithoutTheComponentEventsAreDroppedVisibly) {
  R::AdDataMGR::Instance().ShowAD(R::WatchADType::CAR_RAT);
  EXPECT_TRUE(an::fake::Events().empty());
  ExpectWarning("no analytics component; event dropped: cv_ad_watchad_car_x2_ad_impression");
  ExpectWarning("no analytics component; event dropped: cv_ad_watchad_car_x2_reward_no_ad");
  R::AnalyticsMGR* a = Make();
  engine::Destroy(&a->entity());
  // Destroy is followed by a frame before Instance() is checked; after it, a must not be used.
  Frame();
  EXPECT_EQ(R::AnalyticsMGR::Instance(), nullptr);
  // A free function that looks for the component itself; with none there, the warning gives the
  // full event name, prefix included.
  R::LogGuideEvent("tips_000");
  EXPECT_TRUE(an::fake::Events().empty());
  ExpectWarning("no analytics component; event dropped: guide_tips_000");
}

}  // namespace
