/*
 * Loads design tables that a test writes or copies from the minimal chain, and checks what the
 * table classes derive from them: visible lists, distinct paths, and lookups by type, count and
 * scene. Each test puts its tables in place before it first calls Instance(), so that the
 * singleton reads them.
 */
#include <gtest/gtest.h>

#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/core/world_tables.h"
#include "table_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using Ids = std::vector<std::string>;
class ControlConfs : public hmtest::TableTest {};
class DyModelConfs : public hmtest::TableTest {};
class FxConfs : public hmtest::TableTest {};
class InSceneConfs : public hmtest::TableTest {};

// load_ids and hide_ids are lists separated by ';': the first adds to the visible list, the second
// takes away from it.
const char* kControlKeys = "ID,scene,type,current_num,load_ids,hide_ids";

TEST_F(ControlConfs, VisibleListsFollowTheRowsOfOneTypeAndScene) {
  // confs keeps the order of the file, so the machine rows of scene A are at 0, 1 and 3. A row
  // starts from the visible list of the previous row with the same type and scene: c2 takes a;b,
  // adds c, removes a and ends with b;c.
  WriteTable("ControlData", kControlKeys,
             {"c1,A,CT_MACHINES,1,a;b,", "c2,A,CT_MACHINES,2,c,a", "x1,B,CT_MACHINES,1,z,",
              "c3,A,CT_MACHINES,3,d,q", "s1,A,CT_DINING_SEATS,1,s,", "x2,B,CT_MACHINES,2,a;a,a"});
  const auto& confs = R::ControlConfs::Instance().confs;
  EXPECT_EQ(confs[0].visible_ids, (Ids{"a", "b"}));
  EXPECT_EQ(confs[1].visible_ids, (Ids{"b", "c"}));
  EXPECT_EQ(confs[3].visible_ids, (Ids{"b", "c", "d"}));  // hiding q, which is not there, changes nothing
  EXPECT_EQ(confs[4].visible_ids, (Ids{"s"}));            // other types do not inherit
  EXPECT_EQ(confs[2].visible_ids, (Ids{"z"}));            // nor do other scenes
  // x2 starts from z, becomes z;a;a after loading and z;a once one a is removed.
  EXPECT_EQ(confs[5].visible_ids, (Ids{"z", "a"}));       // hiding removes the first occurrence only
  EXPECT_EQ(R::ControlConfs::Instance().sceneTypes, (Ids{"A", "B"}));
  EXPECT_EQ(CountLogged(engine::log::Level::Info, "Init SceneType   A"), 1u);
  EXPECT_EQ(CountLogged(engine::log::Level::Info, "Init SceneType   B"), 1u);
  // Comparing addresses shows that Find returns the stored row, not a copy.
  EXPECT_EQ(R::ControlConfs::Instance().Find(R::ControlType::CT_MACHINES, 2, "A"), &confs[1]);
  EXPECT_EQ(R::ControlConfs::Instance().Find(R::ControlType::CT_MACHINES, 4, "A"), nullptr);
}

TEST_F(ControlConfs, MinimalChainHasEveryCountOfSeatsAndLots) {
  CopyMinimalChain();
  const auto& c = R::ControlConfs::Instance();
  for (int n = 4; n <= 11; ++n) {
    const auto* seats = c.Find(R::ControlType::CT_DINING_SEATS, n, "Min");
    ASSERT_NE(seats, nullptr) << n;
    EXPECT_EQ(seats->visible_ids.size(), static_cast<size_t>(n));
    ASSERT_NE(c.Find(R::ControlType::CT_PARKING_LOTS, n, "Min"), nullptr) << n;
  }
}

TEST_F(DyModelConfs, SharedPathsAreListedOnce) {
  WriteTable("DynModelData", "ID,path,local_pos,local_euler,local_scale",
             {"a,Models/Scenery/Seat,\"(1,2,3)\",\"(0,90,0)\",\"(1,1,1)\"", "b,Models/Scenery/Lot,,,",
              "c,Models/Scenery/Seat,,,"});
  const auto& d = R::DyModelConfs::Instance();
  // Paths stand in order of first appearance; row c repeats the path of a and adds nothing.
  EXPECT_EQ(d.paths, (Ids{"Models/Scenery/Seat", "Models/Scenery/Lot"}));
  EXPECT_EQ(d.Find("a")->local_pos, engine::Vector3(1, 2, 3));
  EXPECT_EQ(d.Find("a")->local_euler, engine::Vector3(0, 90, 0));
  // An empty cell gives a default Vector3, for the scale too.
  EXPECT_EQ(d.Find("b")->local_scale, engine::Vector3());
}

TEST_F(FxConfs, RowsByType) {
  CopyMinimalChain();
  const auto& fx = R::FxConfs::Instance();
  EXPECT_EQ(fx.confs.size(), 12u);
  const R::FxConf* earn = fx.FindByType(R::FxType::FT_EARN_MONEY);
  ASSERT_NE(earn, nullptr);
  EXPECT_EQ(earn->path, "Fx/EarnMoney");
}

TEST_F(InSceneConfs, GetConfPicksTheCurrentScene) {
  // The copy overwrites files of the same name, so it has to come before WriteTable.
  CopyMinimalChain();
  WriteTable("InSceneUIData",
             "ID,path,type,scene,pos_tips,pos_order,pos_pay,pos_pickup_dining,pos_pickup_drivethru,pos_sorting,"
             "pos_cashier",
             {"other,UI_Other,IS_TIPS,Max,\"(9,9,9)\"", "tips,UI_InScene_Tips,IS_TIPS,Min,\"(3,2,-1)\",,,,,"
                                                       "\"(1,0,0);(2,0,0)\",\"(5,0,0)\""});
  const auto& s = R::InSceneConfs::Instance();
  // The row of scene Max has the same type and comes first in the file; a search by type alone
  // would return it.
  const R::InSceneConf* tips = s.GetConf(R::InSceneUIType::IS_TIPS);
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->ID, "tips");
  EXPECT_EQ(tips->pos_tips, engine::Vector3(3, 2, -1));
  EXPECT_EQ(tips->pos_sorting.size(), 2u);
  EXPECT_EQ(tips->pos_cashier.size(), 1u);
  EXPECT_EQ(s.GetConf(R::InSceneUIType::IS_EARNING), nullptr);
}

}  // namespace
