// The whole game played by the runner's player bot from an empty save, on the shipped
// content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot.h"
#include "platform/engine/json.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/num_tool.h"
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

}  // namespace
