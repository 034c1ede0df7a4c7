#include <gtest/gtest.h>

#include "restaurant/core/global_tables.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "table_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
class GlobalDataConf : public hmtest::TableTest {};
class SceneConfs : public hmtest::TableTest {};
class RestarantConfs : public hmtest::TableTest {};

TEST_F(GlobalDataConf, ReadsEveryTunableOfTheMinimalChain) {
  CopyMinimalChain();
  const auto& g = R::GlobalDataConf::Instance();
  EXPECT_FLOAT_EQ(g.machine_upcost_k, 1.15f);
  EXPECT_FLOAT_EQ(g.machine_upcost_r, 1);
  EXPECT_EQ(g.triple_profits_cost, 10);
  EXPECT_EQ(g.daily_task_cd, 14400);
  EXPECT_EQ(g.daily_task_reward_num, 5);
  EXPECT_EQ(g.vipAd_reward_max, 301);
  EXPECT_EQ(g.vipAd_reward_min, 180);
  EXPECT_EQ(g.tips_reward_max, 61);
  EXPECT_EQ(g.tips_reward_min, 30);
  EXPECT_EQ(g.extra_guests_max, 8);
  EXPECT_EQ(g.extra_guests_min, 4);
  EXPECT_FLOAT_EQ(g.camera_size_default, 12);
  EXPECT_FLOAT_EQ(g.camera_size_min, 8);
  EXPECT_FLOAT_EQ(g.camera_size_max, 20);
  EXPECT_FLOAT_EQ(g.cashier1, 0.5f);
  EXPECT_FLOAT_EQ(g.cashier2, 0.8f);
  EXPECT_FLOAT_EQ(g.cashier3, 1.0f);
  EXPECT_EQ(g.dining_time, 20);
  EXPECT_EQ(g.eatin_walk_time, 10);
  EXPECT_FLOAT_EQ(g.expected_customer_num, 1.2f);
  EXPECT_FLOAT_EQ(g.product_refresh_time, 10);
  EXPECT_EQ(g.employee_model, "Models/Staff/Staff01");
  EXPECT_EQ(g.bus_models, "Models/Bus/Bus01");
  EXPECT_EQ(g.customer_models, (std::vector<std::string>{"Models/Customer/Customer01", "Models/Customer/Customer02"}));
  EXPECT_EQ(g.car_models.size(), 2u);
  EXPECT_FLOAT_EQ(g.queue_dis_char, 0.8f);
  EXPECT_FLOAT_EQ(g.queue_dis_car, 6);
}

TEST_F(GlobalDataConf, TheLastRowWinsAndListCellsDropEmptyEntries) {
  WriteTable("GlobalData", "ID,dining_time,car_models,customer_models",
             {"first,20,Models/Car/A;Models/Car/B,x", "second,30,Models/Car/A;;Models/Car/C,"});
  ExpectError("GlobalData.csv has no column ");
  const auto& g = R::GlobalDataConf::Instance();
  EXPECT_EQ(g.dining_time, 30);
  EXPECT_EQ(g.car_models, (std::vector<std::string>{"Models/Car/A", "Models/Car/C"}));
  EXPECT_TRUE(g.customer_models.empty());
  // A missing column is reported once for the table, not once per row.
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "no column machine_upcost_k"), 1u);
}

TEST_F(GlobalDataConf, AMalformedCellNamesTableRowAndColumn) {
  CopyMinimalChain();
  auto text = hmtest::TableText("ID,dining_time,machine_upcost_k", {"g,twenty,1.15"});
  WriteRaw("GlobalData", text);
  ExpectError("GlobalData.csv row 5 column dining_time: \"twenty\" is not an integer");
  ExpectError("has no column");
  EXPECT_EQ(R::GlobalDataConf::Instance().dining_time, 0);
  EXPECT_FLOAT_EQ(R::GlobalDataConf::Instance().machine_upcost_k, 1.15f);
}

TEST_F(SceneConfs, ReadsLayoutsByIDAndFindsTheCurrentScene) {
  CopyMinimalChain();
  const auto& s = R::SceneConfs::Instance();
  ASSERT_EQ(s.confs.size(), 1u);
  const R::SceneConf* min = s.Find("Min");
  ASSERT_NE(min, nullptr);
  EXPECT_EQ(min->inner_scene, "SampleScene_Min");
  EXPECT_EQ(min->path, "Path_Min");
  EXPECT_EQ(min->route_anim_list, (std::vector<std::string>{"Route_M1", "Route_M2", "Route_M3"}));
  ASSERT_EQ(min->machine_pos.size(), 3u);
  EXPECT_EQ(min->machine_pos[0], engine::Vector3(-4, 0, 2));
  EXPECT_EQ(min->cashier_pos.size(), 2u);
  EXPECT_EQ(min->sorter_rotation.size(), 2u);
  EXPECT_EQ(min->camera_border_max, engine::Vector3(20, 0, 20));
  EXPECT_EQ(s.GetCurSceneConf(), min);
}

TEST_F(SceneConfs, ARepeatedSceneKeepsTheFirstRow) {
  WriteTable("SceneData",
             "ID,inner_scene,path,camera_pos_default,camera_rotation_default,camera_border_min,camera_border_max,"
             "route_anim,machine_pos,machine_rotation,cashier_pos,sorter_pos,cashier_rotation,sorter_rotation",
             {"Min,A,Path_Min", "Min,B,Path_Min"});
  ExpectError("SceneData.csv repeats the scene Min");
  EXPECT_EQ(R::SceneConfs::Instance().Find("Min")->inner_scene, "A");
}

TEST_F(RestarantConfs, ReadsTheChainRowsInFileOrder) {
  CopyMinimalChain();
  const auto& confs = R::RestarantConfs::Instance().confs;
  ASSERT_EQ(confs.size(), 2u);
  const R::RestarantConf& r1 = confs[0];
  EXPECT_EQ(r1.ID, "R1");
  EXPECT_EQ(r1.next, "R2");
  EXPECT_EQ(r1.cash, 100);
  EXPECT_EQ(r1.machine_num, 2);
  EXPECT_EQ(r1.machineIDs, (std::vector<std::string>{"M1", "M2"}));  // machine3 is ignored
  EXPECT_EQ(r1.machineToglles, (std::vector<std::string>{"Toggle_M1", "Toggle_M2"}));
  EXPECT_EQ(r1.stars, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  const R::RestarantConf& r2 = confs[1];
  EXPECT_EQ(r2.cost, 5000);
  EXPECT_EQ(r2.cash, 1000);
  EXPECT_FLOAT_EQ(r2.ratio, 1.5f);
  EXPECT_EQ(r2.unlock_prestige, 20);
  EXPECT_EQ(r2.seat_maxlv, 8);
  EXPECT_EQ(r2.cashier, 2);
  EXPECT_FLOAT_EQ(r2.car_rate, 8);
  EXPECT_TRUE(r2.next.empty());
  EXPECT_EQ(r2.machineIDs.size(), 3u);
}

TEST_F(RestarantConfs, MachineCountSetsHowManyMachineColumnsAreRead) {
  const std::string keys =
      "ID,name,des,icon1,scene_type,outer_scene,cost,unlock_prestige,seat_maxlv,parking_maxlv,machine_num,cash,"
      "ratio,cashier,sorter,car_rate,next,machine1,machine2,machine3,machine4,toggle1,toggle2,toggle3,toggle4,"
      "star1,star2,star3,star4,star5,star6,star7,star8,star9,star10";
  WriteTable("RestaurantData", keys,
             {"A,,,,Min,,,0,5,5,0,,1,1,1,6,,M1,M2,M3,M4,t1,t2,t3,t4,1,2,3,4,5,6,7,8,9,10",
              "B,,,,Min,,1.5K,0,5,5,3,,1,1,1,6,,M1,M2,M3,M4,t1,t2,t3,t4,1,2,3,4,5,6,7,8,9,10",
              "C,,,,Min,,,0,5,5,9,,1,1,1,6,,M1,M2,M3,M4,t1,t2,t3,t4"});
  ExpectError("machine_num 9 but no column machine5");
  const auto& confs = R::RestarantConfs::Instance().confs;
  ASSERT_EQ(confs.size(), 3u);
  EXPECT_TRUE(confs[0].machineIDs.empty());
  EXPECT_EQ(confs[0].stars.size(), 10u);
  EXPECT_EQ(confs[0].cost, 0);  // an empty money cell is 0
  EXPECT_EQ(confs[0].cash, 0);
  EXPECT_EQ(confs[1].machineIDs, (std::vector<std::string>{"M1", "M2", "M3"}));
  EXPECT_EQ(confs[1].cost, 1500);
  // A count beyond the table's columns stops at the last column there is.
  EXPECT_EQ(confs[2].machine_num, 4);
  EXPECT_EQ(confs[2].machineIDs.size(), 4u);
  EXPECT_EQ(confs[2].stars, (std::vector<int>(10, 0)));  // absent cells read as 0
}

}  // namespace
