#include "restaurant/screens/setting_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/save_info.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/core/bus_recorder.h"
#include "restaurant/screens/screen_game.h"
#include "services/service_settings.h"

namespace {

namespace R = Tovu::Restaurant;
using test::UIDriver;
using Names = std::vector<std::string>;

class SettingUI : public hmtest::ScreenGame {
 protected:
  void OpenWithDevTools(bool on) {
    ASSERT_TRUE(BootWithSave());
    Tovu::Settings::SetDevToolsEnabled(on);
    OpenFromMain<R::SettingUI>("button_setting");
    RunFor(0.3f);
  }
};

// An hour of the current profit per press; nothing without an unlocked machine, yet the
// money is announced all the same. The other button quits, and the quit saves.
TEST_F(SettingUI, TheDeveloperButtonsAddAnHourOfProfitAndQuit) {
  OpenWithDevTools(true);
  ASSERT_TRUE(UIDriver::Visible("SettingUI", "n44/gm_add"));
  hmtest::BusRecorder dollars({"REFRESH_DOLLAR"});
  R::DataMGR& wallet = R::DataMGR::Instance();
  const double hour = 60 * R::MachineDataMGR::Instance().GetProfits(true);
  ASSERT_GT(hour, 0);
  const double before = wallet.dollar;
  ASSERT_TRUE(UIDriver::Click("SettingUI", "n44/gm_add"));
  ASSERT_TRUE(UIDriver::Click("SettingUI", "n44/gm_add"));
  EXPECT_NEAR(wallet.dollar, before + 2 * hour, 1e-6 * (before + 2 * hour));
  EXPECT_EQ(dollars.Count("REFRESH_DOLLAR"), 2u);

  for (auto& m : R::MachineDataMGR::Instance().datas) m.lockMode = R::LockMode::LOCKED;
  const double now = wallet.dollar;
  ASSERT_TRUE(UIDriver::Click("SettingUI", "n44/gm_add"));
  EXPECT_EQ(wallet.dollar, now);
  EXPECT_EQ(dollars.Count("REFRESH_DOLLAR"), 3u);

  ASSERT_TRUE(UIDriver::Click("SettingUI", "n44/gm_clear"));
  EXPECT_TRUE(engine::app::IsQuitting());
  R::SceneSaveInfo saved;
  std::string error;
  ASSERT_TRUE(R::SceneSaveInfo::FromJson(ReadSave(), saved, error)) << error;
  EXPECT_DOUBLE_EQ(std::stod(saved.data.dollar), now);
}

TEST_F(SettingUI, WithTheDeveloperToolsOffThePanelIsHidden) {
  OpenWithDevTools(false);
  EXPECT_FALSE(UIDriver::Visible("SettingUI", "n44"));
  const double money = R::DataMGR::Instance().dollar;
  EXPECT_FALSE(UIDriver::Click("SettingUI", "n44/gm_add"));
  EXPECT_FALSE(UIDriver::Click("SettingUI", "n44/gm_clear"));
  ExpectWarning("cannot press 'SettingUI/n44/gm_add': it is not shown");
  ExpectWarning("cannot press 'SettingUI/n44/gm_clear': it is not shown");
  EXPECT_EQ(R::DataMGR::Instance().dollar, money);
  EXPECT_FALSE(engine::app::IsQuitting());
}

TEST_F(SettingUI, TheExitPlaysOutAndShowsTheMainScreenAgain) {
  OpenWithDevTools(true);
  EXPECT_FALSE(UIDriver::Screen("MainUI").Visible(""));
  ASSERT_TRUE(UIDriver::Click("SettingUI", "button_exit"));
  EXPECT_EQ(Stack().back(), "SettingUI") << "while \"out\" plays";
  RunFor(0.3f);
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "MainUI"}));
  EXPECT_TRUE(UIDriver::Screen("MainUI").Visible(""));
}

}  // namespace
