#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"
#include "resources/asset_bundle_manager.h"
#include "restaurant/core/ui_mgr.h"
#include "restaurant/flow/scene_mgr.h"
#include "restaurant/flow/updater_ui.h"
#include "support/game_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using Names = std::vector<std::string>;
using test::UIDriver;

class UpdaterUI : public test::GameFixture {
 protected:
  // The boot scene and the launcher's first frame: the updater screen is up.
  void Start() {
    ASSERT_TRUE(engine::scenes::LoadNow("Boot", engine::scenes::LoadMode::Single));
    Frame();
    updater = R::UIMGR::Instance().GetUI<R::UpdaterUI>("UpdaterUI");
    ASSERT_TRUE(updater);
  }
  // The restaurants the scene flow has built: each build makes its logic object.
  static int Built() {
    int n = 0;
    for (const engine::Entity* e : engine::find::All()) n += e->name() == R::SceneMGR::kLogicName;
    return n;
  }
  // The first start: the resource bar and the first guide's dialog.
  bool Booted() { return StepUntil([] { return Stack() == Names{"ResourceBarUI", "GuideUI"}; }); }

  std::shared_ptr<R::UpdaterUI> updater;
};

TEST_F(UpdaterUI, ShowsTenAndTheVersionThenLoadsTheRestaurantOnceAndStops) {
  Start();
  EXPECT_EQ(UIDriver::Value("UpdaterUI", "pb"), 10);
  EXPECT_EQ(UIDriver::Text("UpdaterUI", "version"), "v" + engine::app::Version());
  EXPECT_EQ(UIDriver::Page("UpdaterUI", "c1"), 0);
  ASSERT_TRUE(Booted());
  EXPECT_EQ(Built(), 1);
  EXPECT_EQ(updater->pb->value(), 100);
  EXPECT_FALSE(updater->updateTimer.IsActive());
  RunFor(2);
  EXPECT_EQ(Built(), 1);
}

TEST_F(UpdaterUI, WithoutNetworkItWaitsOnPageOneAndAsksNothingUntilTheNetworkComes) {
  SetNetwork(false);
  Start();
  RunFor(5);
  EXPECT_EQ(UIDriver::Page("UpdaterUI", "c1"), 1);
  EXPECT_FALSE(Tovu::Bundle::AssetBundleManager::Exists());
  EXPECT_FALSE(R::SceneMGR::Exists()) << "the scene flow is not asked";
  EXPECT_TRUE(updater->updateTimer.IsActive());
  SetNetwork(true);
  RunFor(0.1f);
  EXPECT_EQ(UIDriver::Page("UpdaterUI", "c1"), 0);
  EXPECT_TRUE(Tovu::Bundle::AssetBundleManager::Exists());
  ASSERT_TRUE(Booted());
  EXPECT_EQ(Built(), 1);
}

// The poll belongs to the screen object, not to its view: popping the screen leaves it
// running, and the restaurant still loads.
TEST_F(UpdaterUI, ThePollOutlivesThePoppedScreen) {
  Start();
  R::UIMGR::Instance().Pop();
  updater.reset();
  EXPECT_TRUE(Stack().empty());
  ASSERT_TRUE(Booted());
  EXPECT_EQ(Built(), 1);
}

// An installed set whose manifests are broken: the bundle manager ends its start-up
// failed; the screen goes on (the scene load then finds nothing) and names the error code.
TEST_F(UpdaterUI, AFailedLaunchIsLoggedWithItsCodeAndTheLoadGoesOn) {
  std::filesystem::create_directories(persistentPath() / "AssetBundle");
  for (const char* name : {"AssetBundle", "ResourcesManifest.cfg"})
    std::ofstream(persistentPath() / "AssetBundle" / name) << "broken";
  ExpectError("parse error");  // the broken manifest
  ExpectError("Can't load ResourcesManifest file!");
  ExpectError("the asset bundles ended their start-up with LoadResourcesManifestFailed");
  ExpectError("LoadMGR: can't load scene (SampleScene_Min)!");
  Start();
  const auto asked = [this] { return CountLogged(engine::log::Level::Error, "can't load scene (SampleScene_Min)"); };
  ASSERT_TRUE(StepUntil([&] { return asked() == 1; }));
  EXPECT_EQ(updater->pb->value(), 100);
  RunFor(2);
  EXPECT_EQ(asked(), 1u) << "asked once";
  EXPECT_EQ(Stack(), (Names{"UpdaterUI"}));  // the scene does not load; the flow stops here
}

}  // namespace
