#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/flow/game_mgr.h"
#include "restaurant/flow/scene_mgr.h"
#include "support/game_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using Names = std::vector<std::string>;

const std::filesystem::path kFinished = test::FixturesPath() / "game/first_guide_finished.json";

class GameMGR : public test::GameFixture {
 protected:
  static size_t Count(const std::string& screen) {
    const Names s = Stack();
    return static_cast<size_t>(std::count(s.begin(), s.end(), screen));
  }
};

// The save's offline time is the boot's clock reading; a pause takes the snapshot, so the
// resume measures the time in the background, from the whole second of the pause.
TEST_F(GameMGR, AResumeMoreThanAMinuteAwayPutsTheReturnScreenOnTop) {
  const struct {
    int64_t away;
    Names stack;
  } cases[] = {
      {60, {"ResourceBarUI", "MainUI"}},
      {61, {"ResourceBarUI", "ReturnUI"}},
      {2 * 3600, {"ResourceBarUI", "ReturnUI"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.away);
    clock = StartClock();
    UseSave(kFinished);
    ASSERT_TRUE(c.away == cases[0].away ? Boot() : Reboot());
    ASSERT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
    Pause();
    AdvanceClock(c.away);
    Resume();
    EXPECT_EQ(Stack(), c.stack);
    Frames(2);
    EXPECT_EQ(Stack(), c.stack);  // once
  }
}

TEST_F(GameMGR, AResumeDuringTheFirstGuideNeverOpensTheReturnScreen) {
  ASSERT_TRUE(Boot());
  Pause();
  AdvanceClock(10 * 3600);
  Resume();
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "GuideUI"}));
}

// While the updater screen waits nothing is built: a pause keeps the loaded record and
// writes nothing, and a resume leaves the return screen to the world build, which opens
// exactly one.
TEST_F(GameMGR, APauseOrResumeBeforeTheWorldIsBuiltChangesNothing) {
  UseSave(kFinished);
  const std::string saved = ReadSave();
  SetNetwork(false);
  ASSERT_TRUE(engine::scenes::LoadNow("Boot", engine::scenes::LoadMode::Single));
  RunFor(2);
  const R::SceneSaveInfo loaded = R::DatabaseMGR::Instance().sceneInfo;
  Pause();
  AdvanceClock(2 * 3600);
  Resume();
  EXPECT_EQ(Stack(), (Names{"UpdaterUI"}));
  EXPECT_EQ(R::DatabaseMGR::Instance().sceneInfo.ToJson(), loaded.ToJson());
  EXPECT_TRUE(Logged(engine::log::Level::Info, "the restaurant is not built yet"));
  Quit();
  EXPECT_EQ(ReadSave(), saved);

  SetNetwork(true);
  ASSERT_TRUE(StepUntil([] { return Stack() == Names{"ResourceBarUI", "ReturnUI"}; }));
  Frames(2);
  EXPECT_EQ(Count("ReturnUI"), 1u);
}

TEST_F(GameMGR, TheQuitSavesTheGameAsItStands) {
  UseSave(kFinished);
  ASSERT_TRUE(Boot());
  RunFor(120);
  const double money = R::DataMGR::Instance().dollar;
  EXPECT_GT(money, 1000);
  Quit();
  R::SceneSaveInfo written;
  std::string error;
  ASSERT_TRUE(R::SceneSaveInfo::FromJson(ReadSave(), written, error)) << error;
  EXPECT_DOUBLE_EQ(std::stod(written.data.dollar), money);
  EXPECT_EQ(written.restarantID, "R1");
}

// The boost clocks run from the world build, so the quit's save holds the boost with its
// own snapshot time, and the next start takes the time away off it.
TEST_F(GameMGR, ABoostRunningAtTheQuitIsTheTimeAwayShorterAtTheNextStart) {
  UseSave(kFinished);
  ASSERT_TRUE(Boot());
  R::AdDataMGR& boosts = R::AdDataMGR::Instance();
  for (int i = 0; i < 3; ++i) boosts.ShowAD(R::WatchADType::PROFITS);
  const int32_t left = boosts.GetData(R::WatchADType::PROFITS).awardTimer;
  ASSERT_EQ(left, 3 * 3600);
  Quit();
  AdvanceClock(2 * 3600);
  ASSERT_TRUE(Reboot());
  const int32_t now = R::AdDataMGR::Instance().GetData(R::WatchADType::PROFITS).awardTimer;
  EXPECT_LE(now, left - 2 * 3600);
  EXPECT_GE(now, left - 2 * 3600 - 2);  // the boot's own seconds
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "ReturnUI"}));
}

// A quit in the frame that built the world, before anything else asked for the boosts:
// the save still records the boost as it stands at its own snapshot time, so time away is
// never counted twice.
TEST_F(GameMGR, AQuitRightAfterTheStartRecordsTheBoostOfItsOwnTime) {
  UseSave(kFinished);
  std::string text = ReadSave();
  const std::string from = "\"awardTimer\": 0";
  text.replace(text.find(from), from.size(), "\"awardTimer\": 10800");  // the profits boost: 3 h
  WriteSave(text);
  AdvanceClock(2 * 3600);
  ASSERT_TRUE(engine::scenes::LoadNow("Boot", engine::scenes::LoadMode::Single));
  ASSERT_TRUE(StepUntil([] { return R::SceneMGR::Instance().IsBuilt(); }));
  Quit();
  R::SceneSaveInfo written;
  std::string error;
  ASSERT_TRUE(R::SceneSaveInfo::FromJson(ReadSave(), written, error)) << error;
  EXPECT_NEAR(written.adProfitsTimer.awardTimer, 3600, 2);
  AdvanceClock(2 * 3600);
  ASSERT_TRUE(Reboot());
  EXPECT_EQ(R::AdDataMGR::Instance().GetData(R::WatchADType::PROFITS).awardTimer, 0);
}

}  // namespace
