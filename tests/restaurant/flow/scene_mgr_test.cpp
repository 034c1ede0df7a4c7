#include <gtest/gtest.h>

#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/analytics_mgr.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_mgr.h"
#include "restaurant/flow/scene_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/progress/task_data_mgr.h"
#include "restaurant/world/bus_data_mgr.h"
#include "restaurant/world/camera_mgr.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/drive_vic_data_mgr.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/park_vic_data_mgr.h"
#include "restaurant/world/ux_mgr.h"
#include "services/rewarded_ad_mgr.h"
#include "services/sound_mgr.h"
#include "support/game_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using Names = std::vector<std::string>;

const std::filesystem::path kFinished = test::FixturesPath() / "game/first_guide_finished.json";

class SceneMGR : public test::GameFixture {};

// The logic object carries the world's per-scene managers, the tap input, analytics, the
// rewarded ads and the sound; it and the two roots outlive scene loads.
TEST_F(SceneMGR, TheWorldBuildMakesTheLogicObjectTheRootsAndTheManagers) {
  ASSERT_TRUE(Boot());
  engine::Entity* logic = engine::find::ByName(R::SceneMGR::kLogicName);
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->scene(), engine::scenes::kPersistentScene);
  EXPECT_NE(logic->GetComponent<R::DyUIMGR>(), nullptr);
  EXPECT_NE(logic->GetComponent<R::CustomerDataMGR>(), nullptr);
  EXPECT_NE(logic->GetComponent<R::DriveVicDataMGR>(), nullptr);
  EXPECT_NE(logic->GetComponent<R::ParkVicDataMGR>(), nullptr);
  EXPECT_NE(logic->GetComponent<R::BusDataMGR>(), nullptr);
  EXPECT_NE(logic->GetComponent<R::CameraMGR>(), nullptr);
  EXPECT_NE(logic->GetComponent<R::UxMGR>(), nullptr);
  EXPECT_NE(logic->GetComponent<R::AnalyticsMGR>(), nullptr);
  EXPECT_NE(logic->GetComponent<Tovu::RewardedAdMGR>(), nullptr);
  ASSERT_NE(Tovu::SoundMGR::Instance(), nullptr);
  // The music loops from the sound manager's first frame, on its own object.
  const auto* music = Tovu::SoundMGR::Instance()->entity().GetComponent<engine::AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying() && music->loop && music->clip);

  EXPECT_TRUE(R::DyModelMGR::Instance().root);
  EXPECT_TRUE(R::DyUIMGR::Instance()->root);
  EXPECT_TRUE(R::ImproveDataMGR::Instance().IsInitialized());
  EXPECT_EQ(R::MachineMGR::Instance().controls.size(), 1u);  // the first machine of a first start
  EXPECT_TRUE(R::AdDataMGR::Exists());
  EXPECT_FALSE(R::TaskDataMGR::Instance().datas.empty());
  EXPECT_EQ(R::TaskDataMGR::Instance().enableList.size(), R::TaskDataMGR::maxTaskNum);
  EXPECT_TRUE(R::SceneMGR::Instance().IsBuilt());
  for (const auto& l : LogLines()) EXPECT_NE(l.level, engine::log::Level::Warning) << l.text;
}

// Without a finished first guide only the resource bar opens and the car spawners stay
// off: the guide starts them.
// The scene start leaves the spawners off; the first guide's steps start them: the
// shipped guide's first step the drive-through, a later one the car park.
TEST_F(SceneMGR, AFirstStartOpensTheResourceBarAndRunsTheFirstGuidesFirstStep) {
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "GuideUI"}));
  const R::GuideDataMGR& guides = R::GuideDataMGR::Instance();
  ASSERT_TRUE(guides.firstData);
  EXPECT_EQ(guides.curData, guides.firstData.get());
  EXPECT_EQ(guides.firstData->stepIndex, 0);
  EXPECT_FALSE(guides.firstData->finished);
  RunFor(60);
  EXPECT_TRUE(R::DriveVicDataMGR::Instance()->autoGenerate);
  EXPECT_FALSE(R::ParkVicDataMGR::Instance()->autoGenerate);
  EXPECT_GT(R::DriveVicDataMGR::Instance()->curIndex, 0);
  EXPECT_EQ(R::ParkVicDataMGR::Instance()->curIndex, 0);
}

// A saved offline time at least a minute old opens the return screen, a younger one the
// main screen; either way the spawners start and the camera takes its start position.
TEST_F(SceneMGR, AFinishedFirstGuideOpensTheReturnScreenFromAMinuteAwayElseTheMainScreen) {
  for (const auto& [away, screen] : {std::pair{59, "MainUI"}, std::pair{60, "ReturnUI"}}) {
    SCOPED_TRACE(away);
    UseSave(kFinished);  // saved at StartClock()
    clock = R::LocalClock::AddSeconds(StartClock(), away);
    ASSERT_TRUE(away == 59 ? Boot() : Reboot());
    EXPECT_EQ(Stack(), (Names{"ResourceBarUI", screen}));
    EXPECT_EQ(R::GuideDataMGR::Instance().curData, nullptr);
    EXPECT_TRUE(R::GuideDataMGR::Instance().firstData->finished);
    EXPECT_TRUE(R::DriveVicDataMGR::Instance()->autoGenerate);
    EXPECT_TRUE(R::ParkVicDataMGR::Instance()->autoGenerate);
    EXPECT_TRUE(R::ParkVicDataMGR::Instance()->enableChoisePark);
    RunFor(1);
    EXPECT_FLOAT_EQ(engine::Camera::Main()->orthographicSize, R::GlobalDataConf::Instance().camera_size_default);
  }
}

TEST_F(SceneMGR, TryGetTogglePosFindsAnActiveObjectOfTheOpenScenes) {
  ASSERT_TRUE(Boot());
  engine::Vector3 pos;
  ASSERT_TRUE(R::SceneMGR::TryGetTogglePos("Toggle_M1", pos));
  EXPECT_EQ(pos, engine::find::ByName("Toggle_M1")->transform().position());
  engine::find::ByName("Toggle_M2")->SetActive(false);
  for (const char* name : {"Toggle_M2", "Toggle_Nowhere", ""}) {
    pos = {};
    EXPECT_FALSE(R::SceneMGR::TryGetTogglePos(name, pos)) << name;
    EXPECT_EQ(pos, engine::Vector3{}) << name;
    EXPECT_TRUE(Logged(engine::log::Level::Info, std::string("failed: TryGetTogglePos ") + name)) << name;
  }
}

// A scene the loader cannot load ends the flow with one error line naming it: the updater
// screen stays, nothing is built. The outer scene's load ends so too, after the inner's.
TEST_F(SceneMGR, ASceneThatCannotLoadEndsTheFlowOnTheUpdaterScreenWithOneErrorNamingIt) {
  const std::string inner = R::SceneConfs::Instance().confs["Min"].inner_scene;
  R::SceneConfs::Instance().confs["Min"].inner_scene = "SampleScene_Gone";
  ASSERT_TRUE(engine::scenes::LoadNow("Boot", engine::scenes::LoadMode::Single));
  RunFor(5);
  EXPECT_EQ(Stack(), (Names{"UpdaterUI"}));
  EXPECT_FALSE(R::SceneMGR::Instance().IsBuilt());
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "SampleScene_Gone"), 1u);
  ExpectError("LoadMGR: can't load scene (SampleScene_Gone)!");
  ClearLog();

  R::SceneMGR::Instance().InitScene(inner, "SampleScene_Lost");
  RunFor(5);
  EXPECT_TRUE(engine::scenes::IsLoaded(inner));
  EXPECT_EQ(Stack(), (Names{"UpdaterUI"}));
  EXPECT_FALSE(R::SceneMGR::Instance().IsBuilt());
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "SampleScene_Lost"), 1u);
  ExpectError("LoadMGR: can't load scene (SampleScene_Lost)!");
}

}  // namespace
