#include "restaurant/flow/dev_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/network_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/gesture.h"
#include "platform/engine/log.h"
#include "platform/ui/root.h"
#include "resources/resources_manager.h"
#include "resources/scene_resources_manager.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "services/service_settings.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace R = Tovu::Restaurant;
using engine::log::Level;

constexpr float kDt = 1.0f / 60.0f;

template <class T>
T* Add(const char* name = "Harness") {
  return engine::Entity::Create(name)->AddComponent<T>();
}

std::vector<std::string> InfoLines(const std::vector<engine::log::Line>& lines, std::string_view tag) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.level == Level::Info && l.tag == tag) out.push_back(l.text);
  return out;
}

using TestData = test::EngineTest;
using TestVic = test::EngineTest;

// A packaged data folder of its own: the game's tables and resources and a
// "brackenfold.json".
class Test : public test::EngineTest {
 protected:
  test::FixtureOptions Options() override {
    for (const char* folder : {"GameData", "Resources"})
      fs::copy(test::PackagedDataPath() / folder, data_.path() / folder, fs::copy_options::recursive);
    std::ofstream(data_.path() / "brackenfold.json") << R"({"restarantID": "R1"})";
    test::FixtureOptions o;
    o.dataPath = data_.path();
    return o;
  }
  test::TempDir data_;
};

TEST_F(Test, ReadsTheControlTableOnItsFirstFrame) {
  Add<R::Test>();
  Frame(kDt);  // a missing or broken table would log an error here
  EXPECT_FALSE(Logged(Level::Error, ""));
}

TEST_F(Test, TestNumtoolReadsEveryMagnitudeBackAndFlagsOnlyTheOnesThatChange) {
  Add<R::Test>()->TestNumtool();
  const std::vector<std::string> lines = InfoLines(LogLines(), "Test");
  ASSERT_EQ(lines.size(), static_cast<size_t>(R::Test::kLastMagnitude + 1));
  EXPECT_EQ(lines.front(), "4.20\t4.20");
  size_t changed = 0;
  for (const std::string& line : lines) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const bool same = line.substr(0, tab) == line.substr(tab + 1);
    changed += !same;
    EXPECT_EQ(Logged(Level::Error, line), !same) << line;
  }
  EXPECT_EQ(CountLogged(Level::Error, ""), changed);
  EXPECT_TRUE(lines.back().find("ZZ") != std::string::npos) << lines.back();  // the last unit
}

TEST_F(Test, TestTimersEndsItsPeriodicTimerAtOnceAndWaitsForThePointerRelease) {
  R::Test* t = Add<R::Test>();
  Frame(kDt);
  t->TestTimers();
  RunFor(1.9f, kDt);
  EXPECT_FALSE(Logged(Level::Info, "hahha"));
  EXPECT_FALSE(Logged(Level::Info, "Dispose"));
  engine::input::InjectButtonDown(0, {10, 10});
  Frame(kDt);
  EXPECT_FALSE(Logged(Level::Info, "sdfsf"));
  RunFor(0.2f, kDt);
  EXPECT_EQ(CountLogged(Level::Info, "Dispose"), 1u);

  engine::input::InjectButtonUp(0, {10, 10});
  Frame(kDt);
  EXPECT_EQ(CountLogged(Level::Info, "sdfsf"), 1u);
  engine::input::InjectButtonDown(0, {10, 10});
  Frame(kDt);
  engine::input::InjectButtonUp(0, {10, 10});
  RunFor(3.0f, kDt);
  EXPECT_EQ(CountLogged(Level::Info, "sdfsf"), 1u);
  EXPECT_EQ(CountLogged(Level::Info, "Dispose"), 1u);
  EXPECT_FALSE(Logged(Level::Info, "hahha"));
}

TEST_F(Test, LoadResourceCorotineLogsThePathsAndTheFile) {
  R::Test* t = Add<R::Test>();
  t->StartRoutine(t->LoadResourceCorotine());
  RunFor(0.2f, kDt);
  const std::string path = engine::app::DataPath().generic_string() + "/brackenfold.json";
  EXPECT_TRUE(Logged(Level::Info, path));
  EXPECT_TRUE(Logged(Level::Info, engine::app::PersistentDataPath().generic_string()));
  EXPECT_TRUE(Logged(Level::Info, R"({"restarantID": "R1"})"));

  fs::remove(path);
  ClearLog();
  t->StartRoutine(t->LoadResourceCorotine());
  RunFor(0.2f, kDt);
  ExpectWarning(path + ": file not found: " + path);
  EXPECT_TRUE(Logged(Level::Info, path));
}

TEST_F(Test, TestGeneratUIPutsTheMainScreenFullScreenUnderANewRootChild) {
  Add<R::Test>()->TestGeneratUI();
  ui::Root& root = ui::Root::Instance();
  EXPECT_EQ(root.designWidth(), 720);
  EXPECT_EQ(root.designHeight(), 1280);
  EXPECT_EQ(root.matchMode(), ui::ScreenMatchMode::MatchWidthOrHeight);
  auto holder = root.GetChild<ui::Component>("UI");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->numChildren(), 1);
  auto main = holder->GetChildAt(0);
  EXPECT_EQ(main->size(), root.size());
  EXPECT_EQ(main->xy(), engine::Vector2(0, 0));
}

TEST_F(TestData, AddDollarAddsOneSaleASecondWhileTheDeveloperToolsAreOn) {
  Tovu::Settings::SetDevToolsEnabled(true);
  R::EventManager::Instance()->Initialize();
  R::DataMGR& wallet = R::DataMGR::Instance();
  const double start = wallet.dollar;
  const double sale = R::MachineDataMGR::Instance().GetPrice(true);
  ASSERT_GT(sale, 0);
  R::TestData* cheat = Add<R::TestData>();
  Frame(kDt);
  EXPECT_DOUBLE_EQ(wallet.dollar, start);  // nothing on its own
  cheat->StartRoutine(cheat->AddDollar());
  EXPECT_DOUBLE_EQ(wallet.dollar, start + sale);  // the first at once
  RunFor(3.0f, kDt);
  EXPECT_DOUBLE_EQ(wallet.dollar, start + 4 * sale);

  Tovu::Settings::SetDevToolsEnabled(false);
  RunFor(3.0f, kDt);
  EXPECT_DOUBLE_EQ(wallet.dollar, start + 4 * sale);  // the end of the pending wait ends it
  ExpectWarning("developer tools are off: TestData.AddDollar ends");
}

TEST_F(TestVic, BootsItsSceneFromTheBundlesAndRuns60GameSecondsWithoutAnError) {
  R::RegisterDevHarnessComponents();
  ASSERT_TRUE(engine::scenes::LoadNow("TestVic", engine::scenes::LoadMode::Single));
  ASSERT_NE(engine::find::FirstOfType<R::TestVic>(), nullptr);

  RunFor(60.0f, kDt);
  EXPECT_EQ(R::NetworkManager::Instance().connectionHandler->HandlerCount(R::Protocols::LOGIN_ACK), 1u);
  EXPECT_TRUE(R::EventManager::Instance()->IsInitialized());
  EXPECT_EQ(ui::DefaultFont(), "Font/impact");
  EXPECT_EQ(Tovu::Bundle::ResourcesManager::LoadPattern->ResourcesLoadPattern(), Tovu::Bundle::emLoadPattern::AssetBundle);
  EXPECT_EQ(Tovu::Bundle::SceneResourcesManager::LoadPattern->SceneLoadPattern(), Tovu::Bundle::emLoadPattern::AssetBundle);
  EXPECT_TRUE(engine::scenes::IsLoaded("TestVic"));
  EXPECT_TRUE(engine::scenes::IsLoaded(R::TestVic::kSceneName));
  EXPECT_NE(engine::find::ByName("SceneRoot/Custom"), nullptr);
}

}  // namespace
