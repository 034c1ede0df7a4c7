#include "services/ui_framework_config.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/files.h"
#include "services/version.h"
#include "support/engine_fixture.h"

namespace {

using Config = Tovu::UIFrameworkConfig;
using Tovu::ScreenMatchMode;
using engine::log::Level;

// An engine on an empty data folder that a test fills with resources.
class OwnData : public test::EngineTest {
 protected:
  test::FixtureOptions Options() override {
    test::FixtureOptions o;
    o.dataPath = data_.path();
    return o;
  }
  void Resource(const std::string& path, const std::string& json) {
    ASSERT_TRUE(engine::files::WriteTextAtomic(data_.path() / "Resources" / (path + ".json"), json));
  }

 private:
  test::TempDir data_;
};

class UIFrameworkConfig : public OwnData {};

TEST_F(UIFrameworkConfig, WithoutAResourceTheDefaultsApply) {
  auto c = Config::Instance();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->DesignResolutionX, 1136);
  EXPECT_EQ(c->DesignResolutionY, 640);
  EXPECT_EQ(c->UIScreenMatchMode, ScreenMatchMode::MatchWidthOrHeight);
  EXPECT_EQ(c->UIPackage_FolderPath, "FGUI/");
  EXPECT_EQ(c->UIPackage_DefaultPackagePath, "FGUI/_Example");
  EXPECT_EQ(c->UIPackage_DefaultPackageName, "_Example");
  EXPECT_EQ(Config::Instance(), c);
  EXPECT_EQ(Config::AssetPath(), "UIConfig/UIFrameworkConfig");
}

TEST_F(UIFrameworkConfig, InitializeReplacesOnlyWithSettingsFound) {
  auto before = Config::Instance();
  Config::Initialize("UIConfig/Missing");
  EXPECT_EQ(Config::Instance(), before);
  Resource("UIConfig/Other", R"({"$type": "UIFrameworkConfig", "DesignResolutionX": 800, "UIScreenMatchMode": 2})");
  Config::Initialize("UIConfig/Other");
  auto after = Config::Instance();
  EXPECT_EQ(after->DesignResolutionX, 800);
  EXPECT_EQ(after->DesignResolutionY, 640);  // left out: the default
  EXPECT_EQ(after->UIScreenMatchMode, ScreenMatchMode::MatchHeight);
}

TEST_F(UIFrameworkConfig, AnotherKindOfResourceGivesNoConfig) {
  ExpectError("no config exist");
  Resource("UIConfig/UIFrameworkConfig", R"({"$type": "Text", "text": "hello"})");
  EXPECT_EQ(Config::Instance(), nullptr);
  EXPECT_TRUE(Logged(Level::Error, "no config exist"));
  // The next read tries again.
  Resource("UIConfig/UIFrameworkConfig", R"({"$type": "UIFrameworkConfig", "DesignResolutionX": 900})");
  ASSERT_NE(Config::Instance(), nullptr);
  EXPECT_EQ(Config::Instance()->DesignResolutionX, 900);
}

TEST_F(UIFrameworkConfig, BadSizesAndModesAreReplaced) {
  struct Case {
    const char* json;
    int x, y;
    ScreenMatchMode mode;
    const char* error;
    const char* warning;
  };
  const Case cases[] = {
      {R"({"DesignResolutionX": 0, "DesignResolutionY": 1280})", 1136, 640, ScreenMatchMode::MatchWidthOrHeight,
       "design resolution 0 x 1280 is not positive", nullptr},
      {R"({"DesignResolutionX": 720, "DesignResolutionY": -5, "UIScreenMatchMode": 1})", 1136, 640,
       ScreenMatchMode::MatchWidth, "design resolution 720 x -5 is not positive", nullptr},
      {R"({"DesignResolutionX": 720, "DesignResolutionY": 1280, "UIScreenMatchMode": 7})", 720, 1280,
       ScreenMatchMode::MatchWidthOrHeight, nullptr, "UIFrameworkConfig screen match mode 7 is unknown; using 0"},
  };
  ExpectError("is not positive; using 1136 x 640");
  for (const Case& c : cases) {
    ClearLog();
    auto config = Config::FromJson(engine::json::Parse(c.json));
    EXPECT_EQ(config->DesignResolutionX, c.x) << c.json;
    EXPECT_EQ(config->DesignResolutionY, c.y) << c.json;
    EXPECT_EQ(config->UIScreenMatchMode, c.mode) << c.json;
    if (c.error) {
      EXPECT_TRUE(Logged(Level::Error, c.error)) << c.json;
    }
    if (c.warning) {
      ExpectWarning(c.warning);
    }
  }
}

// The settings and build number the game ships.
class ShippedSettings : public test::EngineTest {};

TEST_F(ShippedSettings, AreTheGamesOwn) {
  auto c = Config::Instance();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->DesignResolutionX, 720);
  EXPECT_EQ(c->DesignResolutionY, 1280);
  EXPECT_EQ(c->UIScreenMatchMode, ScreenMatchMode::MatchWidthOrHeight);
  EXPECT_EQ(c->UIPackage_FolderPath, "FGUI/");
  EXPECT_EQ(c->UIPackage_DefaultPackagePath, "FGUI/Hollowmere");
  EXPECT_EQ(c->UIPackage_DefaultPackageName, "Hollowmere");
  const std::string version = Tovu::Version::CurVersionString();
  ASSERT_NE(Tovu::Version::CurBuildNumber(), nullptr);
  EXPECT_GT(Tovu::Version::CurBuildNumber()->BUILD_NUMBER, 0);
  EXPECT_EQ(version, "0.1.0." + std::to_string(Tovu::Version::CurBuildNumber()->BUILD_NUMBER));
}

class Version : public OwnData {};

TEST_F(Version, TheLastPartIsTheBuildNumber) {
  Resource("BuildNumber", R"({"$type": "BuildNumber", "BUILD_NUMBER": 27})");
  EXPECT_EQ(Tovu::Version::CurBuildNumber(), nullptr);
  EXPECT_EQ(Tovu::Version::CurVersionString(), "0.1.0.27");
  EXPECT_EQ(Tovu::Version::CurBuildNumber()->BUILD_NUMBER, 27);
  Tovu::Version::SetCurBuildNumber(std::make_shared<Tovu::BuildNumber>(Tovu::BuildNumber{31}));
  EXPECT_EQ(Tovu::Version::CurVersionString(), "0.1.0.31");
}

TEST_F(Version, WithoutABuildNumberItIsZeroWithAWarning) {
  EXPECT_EQ(Tovu::Version::CurVersionString(), "0.1.0.0");
  EXPECT_EQ(CountLogged(Level::Warning, "no BuildNumber resource"), 1u);
  EXPECT_EQ(Tovu::Version::CurVersionString(), "0.1.0.0");
  EXPECT_EQ(CountLogged(Level::Warning, "no BuildNumber resource"), 1u);  // said once
  ExpectWarning("no BuildNumber resource; the build number is 0");
}

}  // namespace
