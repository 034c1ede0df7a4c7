#include "services/attribution_mgr.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/attribution.h"
#include "services/service_settings.h"
#include "support/engine_fixture.h"

namespace {

namespace fake = engine::attribution::fake;

class AttributionMGR : public test::EngineTest {
 protected:
  test::FixtureOptions Options() override {
    // A packaged data folder of our own, so a test can supply the build's key resource.
    test::FixtureOptions o;
    o.dataPath = data.path();
    return o;
  }
  test::TempDir data;
};

TEST_F(AttributionMGR, StartsTheServiceOnItsFirstFrameWithTheBuildsKey) {
  const std::string key = "TestKeyOnly0123456789ab";
  std::filesystem::create_directories(data.path() / "Resources/Settings");
  std::ofstream(data.path() / "Resources/Settings/Attribution.json")
      << R"({"$type": "AttributionSettings", "DevKey": ")" << key << R"("})";
  auto* mgr = engine::Entity::Create("Logic")->AddComponent<Tovu::AttributionMGR>();
  EXPECT_FALSE(fake::Initialized()) << "not inside creation";
  Frame();
  EXPECT_TRUE(fake::Initialized());
  EXPECT_TRUE(fake::Started());
  EXPECT_EQ(fake::DevKey(), key);
  EXPECT_EQ(fake::AppId(), Tovu::Settings::kAttributionAppId);
  EXPECT_TRUE(Logged(engine::log::Level::Info, "the attribution service has started"));
  for (const auto& line : LogLines()) EXPECT_EQ(line.text.find(key), std::string::npos) << "the key is never logged";
  (void)mgr;
}

TEST_F(AttributionMGR, WithoutAKeyItStillStartsAndSaysSo) {
  engine::Entity::Create("Logic")->AddComponent<Tovu::AttributionMGR>();
  Frame();
  EXPECT_TRUE(fake::Started());
  EXPECT_EQ(fake::DevKey(), "");
  ExpectWarning("no attribution developer key is set for this build");
}

TEST_F(AttributionMGR, EachCallbackMakesOneServiceLogEntryWithItsNameAndTheTextUnchanged) {
  AllowWarning("no attribution developer key is set for this build");
  engine::Entity::Create("Logic")->AddComponent<Tovu::AttributionMGR>();
  Frame();
  fake::SendConversionData(R"({"install":"Organic","campaign":"x"})");
  fake::FailConversionData("timeout");
  fake::SendAppOpenAttribution("deep link");
  fake::FailAppOpenAttribution("no link");
  Frame();
  using Entry = fake::LogEntry;
  const auto& log = fake::LogEntries();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].operation, "OnConversionDataReceived");
  EXPECT_EQ(log[0].text, R"({"install":"Organic","campaign":"x"})");
  EXPECT_EQ(log[1].operation, "OnConversionDataFailed");
  EXPECT_EQ(log[1].text, "timeout");
  EXPECT_EQ(log[2].operation, "OnAppOpenAttribution");
  EXPECT_EQ(log[3].operation, "OnAppOpenAttributionFailed");
  EXPECT_FALSE(Logged(engine::log::Level::Info, "Organic")) << "conversion data stays out of the engine log";
  (void)sizeof(Entry);
}

}  // namespace
