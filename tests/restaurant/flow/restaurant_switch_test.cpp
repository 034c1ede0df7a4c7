// The restaurant switch in the running game: the unlock pushes the new-restaurant screen,
// whose fade-in starts SceneMGR::UpdateScene and whose fade-out (on "UI_FADE_OUT") calls
// ReLoadUI.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/improve_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"
#include "restaurant/economy/machine_mgr.h"
#include "restaurant/flow/scene_mgr.h"
#include "restaurant/world/dept_timer_ui.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/earn_money_ui.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/world/path_follower.h"
#include "support/game_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using Names = std::vector<std::string>;

const std::filesystem::path kFinished = test::FixturesPath() / "game/first_guide_finished.json";
const Names kPlaying{"ResourceBarUI", "MainUI"};

class RestarantDataMGR : public test::GameFixture {
 protected:
  // Boots R1 from a save with the first guide finished, saved at the clock's reading.
  void BootR1(bool fresh = true) {
    UseSave(kFinished);
    ASSERT_TRUE(fresh ? Boot() : Reboot());
    ASSERT_EQ(Stack(), kPlaying);
  }

  // Pays what R2 asks (money and prestige given first) and unlocks it.
  void UnlockR2() {
    const R::RestarantConf* r2 = R::RestarantConfs::Instance().Find("R2");
    ASSERT_NE(r2, nullptr);
    R::DataMGR& wallet = R::DataMGR::Instance();
    wallet.AddDollar(r2->cost);
    wallet.AddPrestige(r2->unlock_prestige);
    R::RestarantDataMGR::Instance().Unlock();
    ASSERT_EQ(R::RestarantDataMGR::Instance().curID, "R2");
    ASSERT_EQ(Stack(), (Names{"NewSceneUI"}));
  }

  bool Switched() { return StepUntil([] { return Stack() == kPlaying; }, 600); }

  static R::SceneSaveInfo Written(const std::string& text) {
    R::SceneSaveInfo s;
    std::string error;
    EXPECT_TRUE(R::SceneSaveInfo::FromJson(text, s, error)) << error;
    return s;
  }

  // The state R2 is entered in: its cash, machines and departments at their table defaults.
  static void ExpectR2Start(const R::SceneSaveInfo& s) {
    EXPECT_EQ(s.restarantID, "R2");
    EXPECT_DOUBLE_EQ(std::stod(s.data.dollar), R::RestarantConfs::Instance().Find("R2")->cash);
    const auto defaults = R::DefaultMachineInfos().infos;
    ASSERT_EQ(s.machineInfos.infos.size(), defaults.size());
    for (size_t i = 0; i < defaults.size(); ++i) {
      const R::MachineInfo &m = s.machineInfos.infos[i], &d = defaults[i];
      EXPECT_TRUE(m.id == d.id && m.level == d.level && m.segLevel == d.segLevel && m.lockMode == d.lockMode) << m.id;
    }
    for (const auto& d : s.deptInfos.infos) EXPECT_EQ(d.level, 1) << R::EnumName(d.type);
  }
};

template <class T>
bool AllUnder(const engine::Entity* root) {
  for (const T* c : engine::find::AllOfType<T>())
    if (!root || c->transform().root() != &root->transform()) return false;
  return true;
}

TEST_F(RestarantDataMGR, TheSwitchLeavesNothingOfTheOldRestaurantAndPlaysTheNewOne) {
  BootR1();
  RunFor(60);
  ASSERT_FALSE(engine::find::AllOfType<R::PathFollower>().empty()) << "R1 has guests";
  R::ImproveDataMGR::Instance().datas[0].level = 2;
  const int diamonds = R::DataMGR::Instance().diamond;
  const engine::Ref<engine::Entity> oldModels = R::DyModelMGR::Instance().root;
  const engine::Ref<engine::Entity> oldPanels = R::DyUIMGR::Instance()->root;

  UnlockR2();
  const int prestige = R::DataMGR::Instance().prestige;
  // The unlock's save already holds R2 at its start, levels and all.
  ExpectR2Start(Written(ReadSave()));

  ASSERT_TRUE(Switched());
  EXPECT_TRUE(engine::scenes::IsLoaded("SampleScene_Mid"));
  EXPECT_FALSE(engine::scenes::IsLoaded("SampleScene_Min"));
  EXPECT_FALSE(oldModels);
  EXPECT_FALSE(oldPanels);
  EXPECT_TRUE(AllUnder<R::PathFollower>(R::DyModelMGR::Instance().root.get()));
  EXPECT_TRUE(AllUnder<R::EmployeeControl>(R::DyModelMGR::Instance().root.get()));
  EXPECT_TRUE(AllUnder<R::MachineControl>(R::DyModelMGR::Instance().root.get()));
  EXPECT_TRUE(AllUnder<R::EarnMoneyUI>(R::DyUIMGR::Instance()->root.get()));
  EXPECT_TRUE(AllUnder<R::DeptTimerUI>(R::DyUIMGR::Instance()->root.get()));
  EXPECT_EQ(R::EmployeeMGR::Instance().controls.size(), 4u);  // R2: two cashiers, two packers

  // Money is R2's cash; departments and machines start over; the rest carries over.
  R::DataMGR& wallet = R::DataMGR::Instance();
  EXPECT_DOUBLE_EQ(wallet.dollar, R::RestarantConfs::Instance().Find("R2")->cash);
  EXPECT_EQ(wallet.diamond, diamonds);
  EXPECT_EQ(wallet.prestige, prestige);
  for (const auto& d : R::DeptDataMGR::Instance().datas) EXPECT_EQ(d.level, 1) << R::EnumName(d.type);
  EXPECT_EQ(R::DeptDataMGR::Instance().Find(R::DeptType::DT_DINING)->maxLevel, 12);
  EXPECT_EQ(R::MachineDataMGR::Instance().datas[0].level, 1);
  EXPECT_EQ(R::MachineDataMGR::Instance().toUnlockID, "M2");
  EXPECT_EQ(R::ImproveDataMGR::Instance().datas[0].level, 2);
  // Saved again once R2 is built: the next start opens R2 as it is now.
  ExpectR2Start(Written(ReadSave()));

  const int64_t salesBefore = wallet.sales;
  RunFor(600);
  EXPECT_GT(wallet.sales, salesBefore);
  EXPECT_EQ(Stack(), kPlaying);
  const double money = wallet.dollar;
  Quit();
  const R::SceneSaveInfo last = Written(ReadSave());
  EXPECT_EQ(last.restarantID, "R2");
  EXPECT_DOUBLE_EQ(std::stod(last.data.dollar), money);
  EXPECT_GT(money, R::RestarantConfs::Instance().Find("R2")->cash);
}

// Wherever the switch stands when the game quits, the next start opens R2 at its start
// and plays it.
TEST_F(RestarantDataMGR, AQuitAtAnyFrameOfTheSwitchLeavesASaveThatLoadsIntoAPlayableRestaurant) {
  BootR1();
  UnlockR2();
  int length = 0;
  while (Stack() != kPlaying && length < 600) {
    Frame();
    ++length;
  }
  ASSERT_LT(length, 600);
  for (int quitAt = 0; quitAt <= length; ++quitAt) {
    SCOPED_TRACE(quitAt);
    BootR1(false);
    UnlockR2();
    Frames(quitAt);
    ASSERT_TRUE(QuitAndReboot());
    EXPECT_EQ(R::RestarantDataMGR::Instance().curID, "R2");
    EXPECT_TRUE(engine::scenes::IsLoaded("SampleScene_Mid"));
    EXPECT_EQ(Stack(), kPlaying);
    EXPECT_DOUBLE_EQ(R::DataMGR::Instance().dollar, R::RestarantConfs::Instance().Find("R2")->cash);
    EXPECT_EQ(R::MachineDataMGR::Instance().toUnlockID, "M2");
    RunFor(120);
    EXPECT_GT(R::DataMGR::Instance().sales, 0);
  }
}

// A resume during the switch would pop the new-restaurant screen, whose fades end the
// switch; the rule waits until the screens are reloaded.
TEST_F(RestarantDataMGR, TheResumeRuleWaitsWhileTheSwitchRuns) {
  BootR1();
  UnlockR2();
  Pause();
  AdvanceClock(2 * 3600);
  Resume();
  EXPECT_EQ(Stack(), (Names{"NewSceneUI"}));
  RunFor(0.4f);  // the fade-in is over: the new restaurant is loading
  ASSERT_EQ(Stack(), (Names{"NewSceneUI"}));
  Pause();
  AdvanceClock(2 * 3600);
  Resume();
  ASSERT_TRUE(Switched());
  Pause();
  AdvanceClock(2 * 3600);
  Resume();
  EXPECT_EQ(Stack(), (Names{"ResourceBarUI", "ReturnUI"}));
}

TEST_F(RestarantDataMGR, TheNextStartRestoresTheNewRestaurantAsItWasAtTheQuit) {
  BootR1();
  Pause();
  Resume();
  UnlockR2();
  ASSERT_TRUE(Switched());
  RunFor(60);
  R::DataMGR::Instance().AddDollar(1e6);
  R::MachineDataMGR::Instance().datas[0].UpLevel();
  R::DeptDataMGR::Instance().Find(R::DeptType::DT_STAFFS)->UpLevel();
  const double money = R::DataMGR::Instance().dollar;
  ASSERT_TRUE(QuitAndReboot());
  EXPECT_EQ(R::RestarantDataMGR::Instance().curID, "R2");
  EXPECT_TRUE(engine::scenes::IsLoaded("SampleScene_Mid"));
  EXPECT_DOUBLE_EQ(R::DataMGR::Instance().dollar, money);
  EXPECT_EQ(R::MachineDataMGR::Instance().datas[0].level, 2);
  EXPECT_EQ(R::DeptDataMGR::Instance().Find(R::DeptType::DT_STAFFS)->level, 2);
  EXPECT_EQ(Stack(), kPlaying);
}

}  // namespace
