// The whole game played by the runner's player bot from an empty save, on the shipped
// content.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bot.h"
#include "platform/engine/json.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/event_manager.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/progress_records.h"
#include "restaurant/economy/offline_data_mgr.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "support/game_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using Names = std::vector<std::string>;
using test::UIDriver;

class Playthrough : public test::GameFixture {};

// The bot finishes the tutorial (tapping the machine's upgrade before the guide points at
// it, so the level passes the step's number), the guide's end writes the save, and two
// hours later the return screen pays what it shows, once.
TEST_F(Playthrough, TheBotFinishesTheFirstGuideAndTwoHoursLaterTheReturnScreenPaysOnce) {
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "GuideUI"}));
  runner::PlayerBot bot;
  const R::GuideDataMGR& guides = R::GuideDataMGR::Instance();
  ASSERT_TRUE(StepUntil(
      [&] {
        bot.Tick();
        return guides.firstData->finished;
      },
      60 * 600))
      << "the first guide did not finish within ten game minutes";
  EXPECT_EQ(bot.report().guidesFinished, 1);
  EXPECT_GE(bot.report().upgrades, 2);
  // The guide's end opened the main screen; the bot may already have tapped on.
  EXPECT_EQ((Names{Stack().at(0), Stack().at(1)}), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_TRUE(engine::Json::parse(ReadSave()).value("firstGuideFinished", false));

  Quit();
  AdvanceClock(2 * 3600);
  ASSERT_TRUE(Reboot());
  ASSERT_EQ(Stack(), (Names{"ResourceBarUI", "ReturnUI"}));
  const double profits = R::OfflineDataMGR::Instance().GetProfits();
  EXPECT_GT(profits, 0);
  EXPECT_EQ(UIDriver::Text("ReturnUI", "text_offlineProfits"), R::NumTool::ToStr(profits, 1));
  const double before = R::DataMGR::Instance().dollar;
  ASSERT_TRUE(UIDriver::Click("ReturnUI", "button_continue"));
  // A second collect of any kind, during "out", pays nothing more.
  EXPECT_TRUE(UIDriver::Click("ReturnUI", "button_continue"));
  EXPECT_FALSE(UIDriver::Click("ReturnUI", "button_double"));
  ExpectWarning("cannot press 'ReturnUI/button_double': it is not enabled");
  EXPECT_DOUBLE_EQ(R::DataMGR::Instance().dollar, before + profits);
  RunFor(1);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
}

// A bot hour from an empty save, paused once and resumed two game hours later: the bot
// opens every screen a player meets in that time, finishes the tips guide, claims tasks
// past the first three, and reports what the game recorded.
TEST_F(Playthrough, ABotHourWithAPauseOpensEveryScreenAndReportsWhatTheGameDid) {
  ASSERT_TRUE(Boot());
  runner::PlayerBot bot;
  R::EventOwner listener;
  int levelUps = 0, improvements = 0;
  R::EventManager::Instance()->RegisterEvent(R::MESSAGE_ID::LEVEL_UP, listener,
                                             [&](const std::vector<Tovu::Obj>* args) {
                                               ASSERT_TRUE(args && !args->empty());
                                               ++((*args)[0].As<std::string>() == "improvement" ? improvements
                                                                                                : levelUps);
                                             });
  std::set<std::string> opened;
  // The coarsest frame the world still plays honestly at keeps the hour cheap.
  constexpr float kDt = 1.0f / 10;
  auto play = [&](double seconds) {
    const double until = engine::time::NowPrecise() + seconds;
    while (engine::time::NowPrecise() < until) {
      Frame(kDt);
      bot.Tick();
      for (const std::string& name : Stack()) opened.insert(name);
    }
  };
  play(1800);
  Pause();
  AdvanceClock(2 * 3600);
  Resume();
  play(1800);

  // The task screen is left out: only a guide step opens it, and no step of the shipped
  // guides does.
  for (const char* screen : {"MainUI", "MachineUI", "DeptUI", "ManageUI", "ImproveUI", "ExpandUI", "NewSceneUI",
                             "SettingUI", "WatchAdUI", "ReturnUI", "AccelerateUI", "ExtraUI", "VipUI"})
    EXPECT_TRUE(opened.count(screen)) << screen << " never opened";
  const R::GuideDataMGR& guides = R::GuideDataMGR::Instance();
  ASSERT_TRUE(guides.multiDatas.count(R::GuideType::TIPS));
  EXPECT_TRUE(guides.multiDatas.at(R::GuideType::TIPS).finished);
  const runner::BotReport report = bot.report();
  EXPECT_GT(report.claims, 3);
  EXPECT_EQ(report.upgrades, levelUps);
  EXPECT_EQ(report.improvements, improvements);
  EXPECT_GT(report.improvements, 0);

  Quit();
  int claimed = 0;
  const engine::Json save = engine::Json::parse(ReadSave());
  for (const auto& task : save.at("taskInfos").at("infos"))
    claimed += task.at("mode").get<int>() == static_cast<int>(R::TaskMode::CLAIM);
  EXPECT_EQ(report.claims, claimed);
}

}  // namespace
