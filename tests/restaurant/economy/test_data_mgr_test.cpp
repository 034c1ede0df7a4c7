#include "restaurant/economy/test_data_mgr.h"

#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "platform/engine/log.h"
#include "restaurant/core/message_id.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "services/service_settings.h"

namespace {

using namespace econtest;

// Counts the quit callbacks, where the launcher's quit save hangs.
struct QuitProbe : engine::Component {
  int quits = 0;
  void OnQuit() override { ++quits; }
};

class TestDataMGR : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    Tovu::Settings::SetDevToolsEnabled(true);  // whatever the build's default
  }
  R::TestDataMGR& dev() { return R::TestDataMGR::Instance(); }
};

TEST_F(TestDataMGR, GmAddAddsAnHourOfTheCurrentProfitsBoostIncluded) {
  bus.Listen({R::MESSAGE_ID::REFRESH_DOLLAR});
  SetDollars(100);
  dev().AddDollar();  // 216 a minute
  EXPECT_TRUE(Near(R::DataMGR::Instance().dollar, 100 + 60 * 216));
  ASSERT_EQ(bus.Count(R::MESSAGE_ID::REFRESH_DOLLAR), 1u);
  EXPECT_EQ(bus.Args<std::string>(R::MESSAGE_ID::REFRESH_DOLLAR).back(), "13.06K");

  R::AdDataMGR::Instance().GetData(R::WatchADType::PROFITS).multiple = 2;
  dev().AddDollar();
  EXPECT_TRUE(Near(R::DataMGR::Instance().dollar, 100 + 60 * 216 + 60 * 432));
}

TEST_F(TestDataMGR, GmClearQuitsAndTheQuitCallbacksRun) {
  auto* probe = engine::Entity::Create("Launcher")->AddComponent<QuitProbe>();
  dev().Clear();
  EXPECT_TRUE(engine::app::IsQuitting());
  EXPECT_EQ(probe->quits, 1);
}

TEST_F(TestDataMGR, WithTheDeveloperToolsOffBothCommandsAreIgnored) {
  Tovu::Settings::SetDevToolsEnabled(false);
  SetDollars(100);
  dev().AddDollar();
  dev().Clear();
  EXPECT_TRUE(Near(R::DataMGR::Instance().dollar, 100));
  EXPECT_FALSE(engine::app::IsQuitting());
  ExpectWarning("developer tools are off: gm_add ignored");
  ExpectWarning("developer tools are off: gm_clear ignored");

  Restart();  // a new run starts from the build's default
  EXPECT_EQ(Tovu::Settings::DevToolsEnabled(), Tovu::Settings::kDevToolsDefault);
}

}  // namespace
