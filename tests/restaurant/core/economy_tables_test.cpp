/*
 * Loads department, machine and improvement tables from small CSV files and checks the config
 * objects built from their rows, above all how numbered columns such as up_cost1, up_cost2 become
 * one list. A test first puts its table in place, with WriteTable or CopyMinimalChain, and
 * announces expected errors with ExpectError before the call that raises them. Only then does it
 * fetch the singleton through Instance() and compare fields. The list rules differ by table:
 * department costs match the level count, machine segments start with a placeholder, and
 * improvement costs end with a zero.
 */
#include <gtest/gtest.h>

#include "restaurant/core/economy_tables.h"
#include "table_fixture.h"

namespace {

namespace R = Tovu::Restaurant;
using R::DeptType;
// The fixtures share their names with the classes under test, so the bodies must write
// R::DeptsConfs, R::MachineConfs or R::ImproveConfs to reach the real tables.
class DeptsConfs : public hmtest::TableTest {};
class MachineConfs : public hmtest::TableTest {};
class ImproveConfs : public hmtest::TableTest {};

const char* kDeptKeys = "ID,toggle_name,initial,growth,max_level,type,up_cost1,up_cost2,up_cost3,up_cost4,"
                        "up_cost5,up_cost6,up_cost7,up_cost8,up_cost9,up_cost10";

TEST_F(DeptsConfs, CostListHoldsOneEntryPerLevel) {
  // Money cells accept a K suffix: 1K reads as 1000 and 1.5K as 1500. A row may stop early, as
  // D_STAFFS does after three of the ten cost columns.
  WriteTable("DeptData", kDeptKeys,
             {"D_DINING,Seat_A;Seat_B,4,1.5,10,DT_DINING,0,100,200,300,400,500,600,700,800,1K",
              "D_STAFFS,Staff,6,1,3,DT_STAFFS,0,1.5K,2K"});
  const auto& confs = R::DeptsConfs::Instance().confs;
  ASSERT_EQ(confs.size(), 2u);
  EXPECT_EQ(confs[0].up_costs.size(), 10u);
  EXPECT_EQ(confs[0].up_costs[9], 1000);
  EXPECT_EQ(confs[0].toggle_names, (std::vector<std::string>{"Seat_A", "Seat_B"}));
  EXPECT_FLOAT_EQ(confs[0].growth, 1.5f);
  // max_level is 3 here, so the list has three entries and is not padded to the ten columns of the
  // header.
  EXPECT_EQ(confs[1].up_costs, (std::vector<double>{0, 1500, 2000}));
  EXPECT_EQ(confs[1].type, DeptType::DT_STAFFS);
}

TEST_F(DeptsConfs, MinimalChainDepartments) {
  CopyMinimalChain();
  const auto& d = R::DeptsConfs::Instance();
  ASSERT_EQ(d.confs.size(), 7u);
  for (DeptType t : {DeptType::DT_ORDER, DeptType::DT_PAY, DeptType::DT_SORTING, DeptType::DT_CASHIER}) {
    const R::DeptConf* c = d.FindByType(t);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->initial, 1);
    EXPECT_EQ(c->growth, 0);
    EXPECT_EQ(c->max_level, 1);
    EXPECT_EQ(c->up_costs, std::vector<double>{0});
  }
  const R::DeptConf* staff = d.FindByType(DeptType::DT_STAFFS);
  EXPECT_EQ(staff->initial, 6);
  EXPECT_EQ(staff->growth, 1);
  EXPECT_EQ(staff->max_level, 8);
  // One cost per level gives eight entries; index 4 holds up_cost5, because the columns count from
  // 1.
  EXPECT_EQ(staff->up_costs.size(), 8u);
  EXPECT_EQ(staff->up_costs[4], 1600);
  for (DeptType t : {DeptType::DT_DINING, DeptType::DT_PARKING}) {
    EXPECT_EQ(d.FindByType(t)->initial, 4);
    EXPECT_EQ(d.FindByType(t)->max_level, 8);
  }
}

TEST_F(DeptsConfs, LookupsByIDToggleAndType) {
  CopyMinimalChain();
  const auto& d = R::DeptsConfs::Instance();
  EXPECT_EQ(d.IDtoType("D_PARKING"), DeptType::DT_PARKING);
  // An unknown ID logs one error and yields DT_NONE, while an unknown toggle below only logs at
  // Info level and returns false.
  ExpectError("IDtoType D_NOPE");
  EXPECT_EQ(d.IDtoType("D_NOPE"), DeptType::DT_NONE);
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "IDtoType D_NOPE"), 1u);

  DeptType type = DeptType::DT_NONE;
  EXPECT_TRUE(d.TryGetTypeByToggle("Toggle_Dining", type));
  EXPECT_EQ(type, DeptType::DT_DINING);
  EXPECT_FALSE(d.TryGetTypeByToggle("Toggle_M1", type));
  EXPECT_TRUE(Logged(engine::log::Level::Info, "TryGetTypeByToggle failed: Toggle_M1"));

  // The preset text shows that a failed lookup leaves the output argument as it was.
  std::string name = "unchanged";
  EXPECT_FALSE(d.TryGetToggleName(DeptType::DT_BILLBOARD, name));
  EXPECT_EQ(name, "unchanged");
  EXPECT_TRUE(d.TryGetToggleName(DeptType::DT_STAFFS, name));
  EXPECT_EQ(name, "Toggle_Staffs");
}

TEST_F(DeptsConfs, GetNextWrapsAroundTheTable) {
  CopyMinimalChain();  // ORDER, PAY, SORTING, CASHIER, DINING, PARKING, STAFFS
  const auto& d = R::DeptsConfs::Instance();
  // Neighbours follow the row order of the table, so the step after the last row, STAFFS, lands on
  // the first, ORDER.
  EXPECT_EQ(d.GetNext(DeptType::DT_STAFFS, true), DeptType::DT_ORDER);
  EXPECT_EQ(d.GetNext(DeptType::DT_ORDER, false), DeptType::DT_STAFFS);
  EXPECT_EQ(d.GetNext(DeptType::DT_DINING, true), DeptType::DT_PARKING);
  // DT_BILLBOARD has no row: going forward then gives the first row and going back gives the last.
  EXPECT_EQ(d.GetNext(DeptType::DT_BILLBOARD, true), DeptType::DT_ORDER);
  EXPECT_EQ(d.GetNext(DeptType::DT_BILLBOARD, false), DeptType::DT_STAFFS);
}

TEST_F(DeptsConfs, BadTypeNamesAndMissingCostColumnsAreReported) {
  WriteTable("DeptData", "ID,toggle_name,initial,growth,max_level,type,up_cost1,up_cost2",
             {"D_X,X,1,0,1,dt_order,0", "D_Y,Y,1,0,2000000000,DT_PAY,0,5"});
  // D_X is the first data row yet is reported as row 5, so the number does not count from the
  // data. Type names are case-sensitive, and a bad one leaves DT_NONE.
  ExpectError("DeptData.csv row 5 column type: \"dt_order\" is not a known name");
  ExpectError("max_level 2000000000 but no column up_cost3");
  const auto& confs = R::DeptsConfs::Instance().confs;
  EXPECT_EQ(confs[0].type, DeptType::DT_NONE);
  // Reading stops at the first missing column, up_cost3, so a huge max_level yields two costs.
  // max_level itself keeps the value read, so it is no safe bound for indexing up_costs.
  EXPECT_EQ(confs[1].up_costs.size(), 2u);
  EXPECT_EQ(confs[1].max_level, 2000000000);
}

TEST_F(MachineConfs, SegmentsFollowAnEmptyPlaceholder) {
  CopyMinimalChain();
  const auto& configs = R::MachineConfs::Instance().configs;
  ASSERT_EQ(configs.size(), 3u);
  const R::MachineConf& m1 = configs[0];
  EXPECT_EQ(m1.ID, "M1");
  EXPECT_EQ(m1.name, "Grill");
  EXPECT_EQ(m1.cost_basic, 100);
  EXPECT_EQ(m1.price_basic, 10);
  EXPECT_EQ(m1.price_growth, 2);
  EXPECT_EQ(m1.segLevelMax, 3);
  // Three segments make four entries: index 0 is a zeroed placeholder, which lets segment n sit at
  // segList[n].
  ASSERT_EQ(m1.segList.size(), 4u);
  EXPECT_EQ(m1.segList[0].seg_ratio, 0);
  EXPECT_EQ(m1.segList[0].seg_max, 0);
  EXPECT_EQ(m1.segList[1].seg_ratio, 2);
  EXPECT_EQ(m1.segList[3].seg_max, 50);
  EXPECT_EQ(m1.model, "Models/Machine/M1");
  EXPECT_EQ(m1.product_model, "Models/Product/M1");
  EXPECT_EQ(configs[1].unlock_cost, 500);
  EXPECT_EQ(configs[1].unlock_rating, 4);
  EXPECT_EQ(configs[2].unlock_cost, 20000);
  // Find returns a pointer to the element inside configs, not to a copy, and null for an unknown
  // ID.
  EXPECT_EQ(R::MachineConfs::Instance().Find("M2"), &configs[1]);
  EXPECT_EQ(R::MachineConfs::Instance().Find("M9"), nullptr);
}

TEST_F(MachineConfs, ASegmentCountBeyondTheColumnsKeepsTheSegmentsThereAre) {
  WriteTable("MachineData",
             "ID,des,name,unlock_cost,cost_basic,price_basic,price_growth,unlock_rating,icon1,icon2,seg_num,model,"
             "product_model,seg_des1,seg_name1,seg_ratio1,seg_max1",
             {"M1,,Grill,0,100,10,2,0,,,4,m,p,d,n,1.5,10"});
  ExpectError("seg_num 4 but no column seg_des2");
  const R::MachineConf& m = R::MachineConfs::Instance().configs[0];
  // seg_num asked for 4, but columns exist for one segment only, so the count drops to 1 and the
  // list holds the placeholder plus that segment.
  EXPECT_EQ(m.segLevelMax, 1);
  ASSERT_EQ(m.segList.size(), 2u);
  EXPECT_DOUBLE_EQ(m.segList[1].seg_ratio, static_cast<double>(1.5f));
}

TEST_F(ImproveConfs, CostListEndsWithAZeroAtTheCap) {
  CopyMinimalChain();
  const auto& confs = R::ImproveConfs::Instance().confs;
  ASSERT_EQ(confs.size(), 5u);
  // Five costs fill indexes 0 to 4, and the closing 0 at index 5 stands for the cap, where nothing
  // is left to buy.
  EXPECT_EQ(confs[0].up_costs, (std::vector<int>{5, 10, 20, 40, 80, 0}));
  EXPECT_EQ(confs[0].improve_type, R::ImproveType::IMT_MACHINE_PRICE_RATIO);
  EXPECT_EQ(confs[0].relateID, "M1");
  EXPECT_FLOAT_EQ(confs[3].growth, 0.2f);
  EXPECT_EQ(confs[2].improve_type, R::ImproveType::IMT_ONE_CAR_MUTI_PERSOPN_PR);
}

TEST_F(ImproveConfs, AnEmptyKindStaysZeroAndTheCapFollowsTheCostColumns) {
  WriteTable("ImproveData", "ID,name,icon,max_level,growth,improve_type,des,relateID,up_cost1,up_cost2",
             {"I_A,a,,2,0.1,,d,M1,3,4", "I_B,b,,5,0.1,IMT_VIP_AD_PROFIT,d,,1,2"});
  ExpectError("max_level 5 but no column up_cost3");
  const auto& confs = R::ImproveConfs::Instance().confs;
  // I_A leaves improve_type empty, which gives the zero value; no error is announced for it.
  EXPECT_EQ(static_cast<int>(confs[0].improve_type), 0);
  EXPECT_EQ(confs[0].up_costs, (std::vector<int>{3, 4, 0}));
  // Unlike a department, an improvement has its max_level lowered, from 5 to the 2 cost columns
  // found, and the closing zero follows those two costs.
  EXPECT_EQ(confs[1].max_level, 2);
  EXPECT_EQ(confs[1].up_costs, (std::vector<int>{1, 2, 0}));
}

}  // namespace
