#include "restaurant/screens/return_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/message_id.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/core/bus_recorder.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/offline_data_mgr.h"
#include "restaurant/screens/screen_game.h"

namespace {

namespace R = Tovu::Restaurant;
using hmtest::Names;
using test::UIDriver;

// The running game from a save of a finished first guide (1000 dollars), started
// `away` seconds after its offline time.
class ReturnUI : public hmtest::ScreenGame {
 protected:
  bool BootAway(int64_t away, int diamonds = 15) {
    WriteEditedSave([diamonds](hmtest::Json& save) { save["data"]["diamond"] = diamonds; });
    clock = R::LocalClock::AddSeconds(StartClock(), away);
    return booted_++ ? Reboot() : Boot();
  }
  // Lets the advertisement service load one, so x2 is pressable.
  void WaitForTheAd() { ASSERT_TRUE(StepUntil([] { return UIDriver::Enabled("ReturnUI", "button_double"); })); }
  static double Shown() { return R::OfflineDataMGR::Instance().GetProfits(); }
  // The restaurant's profit a minute, without the profits boost.
  static double PerMinute() { return R::MachineDataMGR::Instance().GetProfits(false); }
  // A finger on the button: refused when anything covers it.
  static bool Press(const char* button) { return UIDriver::Click("ReturnUI", button); }
  static std::string Amount(double v) { return R::NumTool::ToStr(v, 1); }

 private:
  int booted_ = 0;
};

TEST_F(ReturnUI, ShowsTheTimeAwayAndWhatItEarnedUpToTenHours) {
  const struct {
    int64_t away;
    const char* text;
  } cases[] = {{2 * 86400 + 5 * 3600 + 7 * 60, "Away 2d 5h "}, {59 * 60 + 59, "Away 59m59s"}, {3600, "Away 1h 0m"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(BootAway(c.away));
    EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "ReturnUI"}));
    EXPECT_EQ(UIDriver::Text("ReturnUI", "text_offlineTimer"), c.text);
    EXPECT_EQ(UIDriver::Page("ReturnUI", "c1"), 2);
    EXPECT_GT(Shown(), 0);
    EXPECT_EQ(UIDriver::Text("ReturnUI", "text_offlineProfits"), Amount(Shown()));
  }
  ASSERT_TRUE(BootAway(10 * 3600));
  const double capped = Shown();
  ASSERT_TRUE(BootAway(11 * 3600));
  EXPECT_DOUBLE_EQ(Shown(), capped);
}

// The first collect pays once: every button is spent, whichever is pressed after it.
TEST_F(ReturnUI, ContinuePaysTheShownAmountOnceBurstsTheMoneyAndLeavesForTheMainScreen) {
  ASSERT_TRUE(BootAway(2 * 3600));
  WaitForTheAd();
  hmtest::BusRecorder bus({R::MESSAGE_ID::FX_ACTION});
  const double before = Money(), p = Shown();
  ASSERT_TRUE(UIDriver::Click("ReturnUI", "button_continue"));
  EXPECT_DOUBLE_EQ(Money(), before + p);
  EXPECT_EQ(bus.Count(R::MESSAGE_ID::FX_ACTION), 1u);
  EXPECT_EQ(bus.Last<R::FxType>(R::MESSAGE_ID::FX_ACTION), R::FxType::FT_EXPLODE_MONEY_BIG);
  // The leaving screen still takes every press, and pays for none.
  for (const char* b : {"button_continue", "button_double", "button_triple"})
    EXPECT_TRUE(UIDriver::Click("ReturnUI", b)) << b;
  EXPECT_DOUBLE_EQ(Money(), before + p);
  EXPECT_EQ(R::DataMGR::Instance().diamond, 15);
  RunFor(0.5f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  const auto events = engine::analytics::fake::EventNames();
  EXPECT_EQ(std::count(events.begin(), events.end(), "cv_ad_return_05_click_x1"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "cv_ad_return_01_show_ui"), 1);
}

TEST_F(ReturnUI, DoublePaysTwiceShowsItForASecondThenLeaves) {
  ASSERT_TRUE(BootAway(2 * 3600));
  WaitForTheAd();
  hmtest::BusRecorder bus({R::MESSAGE_ID::FX_ACTION});
  const double before = Money(), p = Shown();
  ASSERT_TRUE(UIDriver::Click("ReturnUI", "button_double"));
  EXPECT_DOUBLE_EQ(Money(), before + 2 * p);
  EXPECT_EQ(UIDriver::Page("ReturnUI", "c2"), 1);
  EXPECT_EQ(UIDriver::Text("ReturnUI", "text_offlineProfits"), Amount(2 * p));
  EXPECT_FALSE(UIDriver::Click("ReturnUI", "button_double"));
  ExpectWarning("cannot press 'ReturnUI/button_double': it is not shown");
  EXPECT_DOUBLE_EQ(Money(), before + 2 * p);
  RunFor(0.9f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "ReturnUI"}));
  RunFor(0.5f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_EQ(bus.Count(R::MESSAGE_ID::FX_ACTION), 0u);
}

// x3 is decided at opening: short of diamonds it stays disabled even when they arrive.
TEST_F(ReturnUI, TripleCostsTheDiamondsAndPaysThreeTimesOnlyWhenTheyWereThereAtOpening) {
  ASSERT_TRUE(BootAway(2 * 3600, 10));
  EXPECT_FALSE(UIDriver::Enabled("ReturnUI", "button_triple"));
  R::DataMGR::Instance().AddDiamond(20);
  RunFor(1.5f);
  EXPECT_FALSE(UIDriver::Click("ReturnUI", "button_triple"));
  ExpectWarning("cannot press 'ReturnUI/button_triple': it is not enabled");

  ASSERT_TRUE(BootAway(2 * 3600, 15));
  const double before = Money(), p = Shown();
  ASSERT_TRUE(UIDriver::Click("ReturnUI", "button_triple"));
  EXPECT_EQ(R::DataMGR::Instance().diamond, 0);
  EXPECT_DOUBLE_EQ(Money(), before + 3 * p);
  EXPECT_EQ(UIDriver::Page("ReturnUI", "c2"), 2);
  EXPECT_EQ(UIDriver::Text("ReturnUI", "text_offlineProfits"), Amount(3 * p));
  RunFor(1.5f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
}

TEST_F(ReturnUI, DoubleWaitsForALoadedAdvertisement) {
  engine::ads::fake::SetLoadsFail(true);
  ASSERT_TRUE(BootAway(2 * 3600));
  RunFor(3);
  EXPECT_FALSE(UIDriver::Enabled("ReturnUI", "button_double"));
  engine::ads::fake::SetLoadsFail(false);
  WaitForTheAd();
}

// A later resume replaces the screen during its one-second wait: the old exit never
// touches the new screen.
TEST_F(ReturnUI, AScreenReplacedBeforeItsExitLeavesItsSuccessorAlone) {
  ASSERT_TRUE(BootAway(2 * 3600));
  WaitForTheAd();
  ASSERT_TRUE(UIDriver::Click("ReturnUI", "button_double"));
  Pause();
  AdvanceClock(2 * 3600);
  Resume();
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "ReturnUI"}));
  RunFor(2);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "ReturnUI"}));
  EXPECT_EQ(UIDriver::Page("ReturnUI", "c2"), 0) << "the new screen, not yet collected";
}

// What the screen owes stays owed until it is collected. A pause with the screen open
// keeps it: the resume's screen owes it and the time since the pause, and so again after
// a pause of less than a minute. Collected, it is paid once.
TEST_F(ReturnUI, APauseWithTheScreenOpenKeepsWhatItOwesUntilItIsCollected) {
  ASSERT_TRUE(BootAway(2 * 3600));
  EXPECT_DOUBLE_EQ(Shown(), PerMinute() * 120);
  Pause();
  AdvanceClock(2 * 60);
  Resume();
  ASSERT_EQ(Stack(), (Names{"ResourceBarUI", "ReturnUI"}));
  EXPECT_EQ(UIDriver::Text("ReturnUI", "text_offlineTimer"), "Away 2h 2m");
  EXPECT_DOUBLE_EQ(Shown(), PerMinute() * 122);
  EXPECT_EQ(UIDriver::Text("ReturnUI", "text_offlineProfits"), Amount(Shown()));
  RunFor(1);
  Pause();
  AdvanceClock(30);
  Resume();
  ASSERT_EQ(Stack(), (Names{"ResourceBarUI", "ReturnUI"}));
  EXPECT_DOUBLE_EQ(Shown(), PerMinute() * 122.5);

  const double before = Money(), owed = Shown();
  ASSERT_TRUE(Press("button_continue"));
  EXPECT_DOUBLE_EQ(Money(), before + owed);
  RunFor(0.5f);
  ASSERT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  Pause();
  AdvanceClock(2 * 60);
  Resume();
  ASSERT_EQ(Stack(), (Names{"ResourceBarUI", "ReturnUI"}));
  EXPECT_DOUBLE_EQ(Shown(), PerMinute() * 2) << "the collected absence is not owed again";
}

// A quit with the screen open keeps what it owes for the next start, whose screen owes
// both absences, each counting the profits boost as it ran then; the boost clocks lose
// only the time since the quit.
TEST_F(ReturnUI, AQuitWithTheScreenOpenOwesBothAbsencesAtTheNextStart) {
  WriteEditedSave([](hmtest::Json& save) { save["adProfitsTimer"]["awardTimer"] = 3 * 3600; });
  AdvanceClock(2 * 3600);
  ASSERT_TRUE(Boot());
  EXPECT_DOUBLE_EQ(Shown(), PerMinute() * 240) << "two hours, all boosted";
  const int32_t boost = R::AdDataMGR::Instance().GetData(R::WatchADType::PROFITS).awardTimer;
  EXPECT_NEAR(boost, 3600, 2);
  Quit();
  AdvanceClock(30 * 60);
  ASSERT_TRUE(Reboot());
  ASSERT_EQ(Stack(), (Names{"ResourceBarUI", "ReturnUI"}));
  EXPECT_EQ(UIDriver::Text("ReturnUI", "text_offlineTimer"), "Away 2h 30m");
  EXPECT_DOUBLE_EQ(Shown(), PerMinute() * 300) << "the boost ran through the half hour too";
  EXPECT_NEAR(R::AdDataMGR::Instance().GetData(R::WatchADType::PROFITS).awardTimer, boost - 30 * 60, 2);

  WaitForTheAd();
  const double before = Money(), owed = Shown();
  ASSERT_TRUE(Press("button_double"));
  EXPECT_DOUBLE_EQ(Money(), before + 2 * owed);
  RunFor(1.5f);
  Quit();
  AdvanceClock(30);
  ASSERT_TRUE(Reboot());
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"})) << "paid: nothing is owed any more";
}

}  // namespace
