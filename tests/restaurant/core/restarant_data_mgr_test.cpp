#include <gtest/gtest.h>

#include "bus_recorder.h"
#include "restaurant/core/ask_economy.h"
#include "restaurant/core/ask_scene_flow.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/database_mgr.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "save_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using R::LockMode;

const char* kKeys =
    "ID,name,des,icon1,scene_type,outer_scene,cost,unlock_prestige,seat_maxlv,parking_maxlv,machine_num,cash,ratio,"
    "cashier,sorter,car_rate,next,machine1,machine2,toggle1,toggle2,star1,star2,star3,star4,star5,star6,star7,star8,"
    "star9,star10";

// A chain of four restaurants with ratios 1, 1.5, 2, 3 and one row the chain never reaches.
class RestarantDataMGR : public hmtest::TableTest {
 protected:
  void SetUp() override {
    hmtest::TableTest::SetUp();
    CopyMinimalChain();
    WriteTable("RestaurantData", kKeys,
               {"R1,,,,Min,Out1,0,0,5,5,2,100,1,1,1,6,R2,M1,M2,T1,T2,4,5,6,7,8,9,10,11,12,13",
                "R2,,,,Min,Out2,5K,20,8,8,2,1K,1.5,2,2,8,R3,M1,M2,T1,T2,4,5,6,7,8,9,10,11,12,13",
                "R3,,,,Min,Out3,50K,40,8,8,2,10K,2,4,2,8,R4,M1,M2,T1,T2,4,5,6,7,8,9,10,11,12,13",
                "R4,,,,Min,Out4,500K,60,8,8,2,100K,3,1,1,8,,M1,M2,T1,T2,4,5,6,7,8,9,10,11,12,13",
                "RX,,,,Min,OutX,0,0,8,8,2,1,1,1,1,8,,M1,M2,T1,T2,4,5,6,7,8,9,10,11,12,13"});
  }
  void SaveAt(const std::string& id) {
    auto record = hmtest::ValidRecord();
    record.restarantID = id;
    hmtest::WriteFile(hmtest::SaveFile(persistentPath()), record.ToJson());
  }
  LockMode Mode(const std::string& id) { return R::RestarantDataMGR::Instance().datas.at(id).lockMode; }
};

TEST_F(RestarantDataMGR, AFirstRunUnlocksTheFirstAndOffersTheSecond) {
  auto& c = R::RestarantDataMGR::Instance();
  EXPECT_EQ(c.curID, "R1");
  EXPECT_EQ(c.nextIDList, (std::vector<std::string>{"R1", "R2", "R3", "R4"}));
  EXPECT_EQ(c.datas.size(), 5u);  // RX is kept, though not in the chain
  EXPECT_EQ(Mode("R1"), LockMode::UNLOCKED);
  EXPECT_EQ(Mode("R2"), LockMode::TO_UNLOCK);
  EXPECT_EQ(Mode("R3"), LockMode::LOCKED);
  EXPECT_EQ(Mode("RX"), LockMode::LOCKED);
  EXPECT_EQ(c.GetCurrentData().conf->outer_scene, "Out1");
  EXPECT_EQ(c.GetSceneConf()->inner_scene, "SampleScene_Min");
}

TEST_F(RestarantDataMGR, ASavedThirdRestaurantUnlocksTheFirstThree) {
  SaveAt("R3");
  auto& c = R::RestarantDataMGR::Instance();
  EXPECT_EQ(c.curID, "R3");
  EXPECT_EQ(Mode("R1"), LockMode::UNLOCKED);
  EXPECT_EQ(Mode("R2"), LockMode::UNLOCKED);
  EXPECT_EQ(Mode("R3"), LockMode::UNLOCKED);
  EXPECT_EQ(Mode("R4"), LockMode::TO_UNLOCK);
  EXPECT_TRUE(c.hasUnlocked("R2"));
  EXPECT_FALSE(c.hasUnlocked("R4"));
  EXPECT_EQ(c.GetUnlockPrestige(), 60);
}

TEST_F(RestarantDataMGR, AnUnknownSavedRestaurantStartsAtTheFirst) {
  SaveAt("R9");
  ExpectError("saved restaurant R9 is not in the table; starting at R1");
  EXPECT_EQ(R::RestarantDataMGR::Instance().curID, "R1");
}

// A damaged save's id reaches the log line shortened, never whole.
TEST_F(RestarantDataMGR, AnUnknownSavedRestaurantIsLoggedShortened) {
  SaveAt("R9" + std::string(900000, 'x'));
  ExpectError("saved restaurant R9" + std::string(78, 'x') + "... is not in the table; starting at R1");
  EXPECT_EQ(R::RestarantDataMGR::Instance().curID, "R1");
  for (const auto& line : LogLines()) EXPECT_LT(line.text.size(), 200u) << line.text.substr(0, 200);
}

TEST_F(RestarantDataMGR, RatioIsTheProductAlongTheChain) {
  auto& c = R::RestarantDataMGR::Instance();
  EXPECT_DOUBLE_EQ(c.GetRatio(), 1);
  c.curID = "R2";
  EXPECT_DOUBLE_EQ(c.GetRatio(), 1.5);
  c.curID = "R4";
  EXPECT_DOUBLE_EQ(c.GetRatio(), 9);
  c.curID = "RX";  // not in the chain: the whole chain
  EXPECT_DOUBLE_EQ(c.GetRatio(), 9);
}

TEST_F(RestarantDataMGR, CashierFactorByCount) {
  auto& c = R::RestarantDataMGR::Instance();
  EXPECT_FLOAT_EQ(c.GetCashierRat(), 0.5f);
  c.curID = "R2";
  EXPECT_FLOAT_EQ(c.GetCashierRat(), 0.8f);
  EXPECT_EQ(c.GetCashierNum(), 2);
  EXPECT_EQ(c.GetSorterNum(), 2);
  c.curID = "R3";  // four cashiers
  EXPECT_FLOAT_EQ(c.GetCashierRat(), 1.0f);
}

TEST_F(RestarantDataMGR, UnlockChecksMoneyAndPrestige) {
  auto& c = R::RestarantDataMGR::Instance();
  auto& w = R::DataMGR::Instance();
  EXPECT_FALSE(c.isUnlockValid());
  EXPECT_EQ(c.GetUnlockPrestige(), 20);
  w.dollar = 5000;
  EXPECT_FALSE(c.isUnlockValid());  // prestige 0 < 20
  w.prestige = 20;
  EXPECT_TRUE(c.isUnlockValid());
  EXPECT_TRUE(c.isUnlockValid("R2"));
  EXPECT_FALSE(c.isUnlockValid("R3"));
  EXPECT_FALSE(c.isUnlockValid("nope"));
  c.curID = "R4";
  EXPECT_FALSE(c.isUnlockValid());
  EXPECT_EQ(c.GetUnlockPrestige(), 0);
}

TEST_F(RestarantDataMGR, UnlockPaysAdvancesSavesReportsAndHandsOver) {
  hmtest::FixClock(hmtest::Date(2024, 5, 1, 13, 4, 59));
  hmtest::BuildFirstGuide(true);
  hmtest::BusRecorder bus({R::MESSAGE_ID::GUIDE_ACTION, R::MESSAGE_ID::REFRESH_DOLLAR});
  std::vector<std::string> calls;
  R::AskEconomy().restaurantUnlocked = [&](const std::string& id) { calls.push_back("analytics " + id); };
  R::AskSceneFlow().startRestaurantSwitch = [&](const std::string& id) { calls.push_back("switch " + id); };
  auto& c = R::RestarantDataMGR::Instance();
  auto& w = R::DataMGR::Instance();
  w.dollar = 7000;  // prestige 0: the chain does not check it
  c.Unlock();
  EXPECT_EQ(c.curID, "R2");
  EXPECT_EQ(w.dollar, 2000);
  EXPECT_EQ(bus.Last<std::string>(R::MESSAGE_ID::REFRESH_DOLLAR), "2.00K");
  EXPECT_EQ(Mode("R1"), LockMode::UNLOCKED);
  EXPECT_EQ(Mode("R2"), LockMode::UNLOCKED);
  EXPECT_EQ(Mode("R3"), LockMode::TO_UNLOCK);
  EXPECT_EQ(bus.Last<R::GuideMessage>(R::MESSAGE_ID::GUIDE_ACTION), R::GuideMessage::UNLOCK_RESTARANT);
  EXPECT_EQ(calls, (std::vector<std::string>{"analytics R2", "switch R2"}));
  EXPECT_TRUE(c.IsSwitching());

  // The save names the new restaurant with its own starting state, not the old levels.
  R::SceneSaveInfo saved;
  std::string error;
  R::DatabaseMGR::Instance().WaitForSave();
  ASSERT_TRUE(R::SceneSaveInfo::FromJson(hmtest::ReadAll(hmtest::SaveFile(persistentPath())), saved, error)) << error;
  EXPECT_EQ(saved.restarantID, "R2");
  EXPECT_EQ(saved.data.dollar, "1000");
  ASSERT_EQ(saved.machineInfos.infos.size(), 3u);
  EXPECT_EQ(saved.machineInfos.infos[0].lockMode, LockMode::UNLOCKED);
  EXPECT_EQ(saved.machineInfos.infos[1].lockMode, LockMode::TO_UNLOCK);
  for (const auto& d : saved.deptInfos.infos) EXPECT_EQ(d.level, 1);

  // Until the new restaurant's wallet is set, later saves keep recording its start.
  w.dollar = 3;
  R::DatabaseMGR::Instance().SaveSceneInfo();
  EXPECT_EQ(R::DatabaseMGR::Instance().sceneInfo.data.dollar, "1000");
  w.Reset();
  EXPECT_FALSE(c.IsSwitching());
  w.AddDollar(5);
  R::DatabaseMGR::Instance().SaveSceneInfo();
  EXPECT_EQ(R::DatabaseMGR::Instance().sceneInfo.data.dollar, "1005");
}

TEST_F(RestarantDataMGR, UnlockWithoutMoneyOrAtTheEndDoesNothing) {
  hmtest::BuildFirstGuide(true);
  auto& c = R::RestarantDataMGR::Instance();
  auto& w = R::DataMGR::Instance();
  w.dollar = 4999;
  c.Unlock();
  EXPECT_EQ(c.curID, "R1");
  EXPECT_EQ(w.dollar, 4999);
  c.curID = "R4";
  c.UpdateLockMode();
  w.dollar = 1e9;
  c.Unlock();
  EXPECT_EQ(c.curID, "R4");
  EXPECT_EQ(w.dollar, 1e9);
  EXPECT_FALSE(std::filesystem::exists(hmtest::SaveFile(persistentPath())));
}

// The switch and the load would stall on the screen shown: an error says why.
TEST_F(RestarantDataMGR, WithoutTheSceneFlowTheHandOverIsAnError) {
  ExpectError("Unlock restarant R2: no scene flow");
  ExpectError("LoadScene SampleScene_Min and Out2: no scene flow");
  auto& c = R::RestarantDataMGR::Instance();
  R::DataMGR::Instance().dollar = 5000;
  c.Unlock();
  EXPECT_TRUE(Logged(engine::log::Level::Error, "Unlock restarant R2: no scene flow"));
  c.LoadScene();
  c.LoadScene();
  // Once per run: the missing scene flow is one fault, not one per call.
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "LoadScene SampleScene_Min and Out2: no scene flow"), 1u);
  std::pair<std::string, std::string> loaded;
  R::AskSceneFlow().loadScene = [&](const std::string& a, const std::string& b) { loaded = {a, b}; };
  c.LoadScene();
  EXPECT_EQ(loaded, std::make_pair(std::string("SampleScene_Min"), std::string("Out2")));
}

TEST_F(RestarantDataMGR, MachineTogglesBothWays) {
  auto& c = R::RestarantDataMGR::Instance();
  std::string out = "unchanged";
  EXPECT_TRUE(c.TryGetMachineIDByToggle("T2", out));
  EXPECT_EQ(out, "M2");
  EXPECT_TRUE(c.TryGetMachineToggle("M1", out));
  EXPECT_EQ(out, "T1");
  out = "unchanged";
  EXPECT_FALSE(c.TryGetMachineIDByToggle("Toggle_Dining", out));
  EXPECT_FALSE(c.TryGetMachineToggle("M3", out));
  EXPECT_EQ(out, "unchanged");
  EXPECT_TRUE(Logged(engine::log::Level::Info, "TryGetMachineIDByToggle failed: Toggle_Dining"));
  EXPECT_TRUE(Logged(engine::log::Level::Info, "TryGetMachineToggle failed: M3"));
}

TEST_F(RestarantDataMGR, ABrokenChainEndsWhereItBreaks) {
  WriteTable("RestaurantData", kKeys,
             {"A,,,,Min,,0,0,5,5,0,1,1,1,1,6,B", "B,,,,Min,,0,0,5,5,0,1,1,1,1,6,C", "C,,,,Min,,0,0,5,5,0,1,1,1,1,6,A",
              "D,,,,Min,,0,0,5,5,0,1,1,1,1,6,Z"});
  ExpectError("restaurant chain: A comes round again");
  auto& c = R::RestarantDataMGR::Instance();
  EXPECT_EQ(c.nextIDList, (std::vector<std::string>{"A", "B", "C"}));
  c.nextIDList.clear();
  ExpectError("restaurant chain: Z names no restaurant");
  c.AddNextID("D");
  EXPECT_EQ(c.nextIDList, (std::vector<std::string>{"D"}));
}

TEST_F(RestarantDataMGR, AnEmptyTableGivesAnEmptyCurrentRestaurant) {
  WriteTable("RestaurantData", kKeys, {});
  ExpectError("RestaurantData.csv has no restaurant");
  auto& c = R::RestarantDataMGR::Instance();
  EXPECT_TRUE(c.curID.empty());
  EXPECT_NE(c.GetCurrentData().conf, nullptr);
  EXPECT_DOUBLE_EQ(R::DataMGR::Instance().dollar, 0);
  ExpectError("GetSceneConf: no scene row");
  EXPECT_EQ(c.GetSceneConf(), nullptr);
}

}  // namespace
