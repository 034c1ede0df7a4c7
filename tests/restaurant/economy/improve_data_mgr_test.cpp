#include "restaurant/economy/improve_data_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "economy_fixture.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/economy/dept_data_mgr.h"
#include "restaurant/economy/machine_data_mgr.h"

namespace {

using namespace econtest;

class ImproveDataMGR : public EconomyTest {
 protected:
  R::ImproveDataMGR& improvements() {
    auto& m = R::ImproveDataMGR::Instance();
    if (!m.IsInitialized()) m.Init();
    return m;
  }
  R::ImproveData& improvement(const std::string& id) { return *improvements().GetData(id); }
};

TEST_F(ImproveDataMGR, RatiosByKindAndLevel) {
  auto& m = R::ImproveDataMGR::Instance();
  // Before the scene start builds them every ratio has its level-0 value.
  EXPECT_FLOAT_EQ(m.GetImproveRat("M1"), 1);
  EXPECT_FLOAT_EQ(m.GetMultiCustomerProb(), 1.2f);
  m.Init();
  EXPECT_EQ(m.datas.size(), 5u);
  EXPECT_FLOAT_EQ(m.GetImproveRat("M1"), 1);
  EXPECT_FLOAT_EQ(m.GetImproveRat("M2"), 1);  // named by none
  improvement("I_M1").level = 3;
  improvement("I_STAFF").level = 2;
  improvement("I_MULTI").level = 1;
  improvement("I_TIPS").level = 4;
  improvement("I_VIP").level = 5;
  EXPECT_FLOAT_EQ(m.GetImproveRat("M1"), 1.3f);
  EXPECT_FLOAT_EQ(m.GetImproveRat("D_STAFFS"), 1.2f);
  EXPECT_FLOAT_EQ(m.GetMultiCustomerProb(), 1.3f);  // from the expected 1.2 customers
  EXPECT_FLOAT_EQ(R::DataMGR::Instance().GetMultiCustomerProb(), 1.3f);
  EXPECT_FLOAT_EQ(m.GetTipsProb(), 1.8f);
  EXPECT_FLOAT_EQ(m.GetVipProb(), 2.0f);
  // The staff improvement speeds up every service.
  EXPECT_FLOAT_EQ(R::DeptDataMGR::Instance().GetStaffEfficiency(), 7.2f);
}

TEST_F(ImproveDataMGR, BuyingLevelsWithDiamonds) {
  auto& imp = improvement("I_M1");
  auto& wallet = R::DataMGR::Instance();
  EXPECT_EQ(imp.GetUpCost(), 5);
  EXPECT_FALSE(imp.isValid());
  imp.UpLevel();
  EXPECT_EQ(imp.level, 0);
  wallet.diamond = 1000;
  for (int i = 0; i < 7; ++i) imp.UpLevel();
  EXPECT_EQ(imp.level, 5);
  EXPECT_EQ(wallet.diamond, 1000 - (5 + 10 + 20 + 40 + 80));
  EXPECT_FLOAT_EQ(imp.GetProgress(), 100);
  // At the cap the price is 0 and affordable, yet nothing more is bought.
  EXPECT_TRUE(imp.isMaxLevel());
  EXPECT_EQ(imp.GetUpCost(), 0);
  EXPECT_TRUE(imp.isValid());
  imp.level = 9;  // above the cap, as an edited save may hold
  imp.UpLevel();
  EXPECT_EQ(imp.level, 9);
  EXPECT_EQ(imp.GetUpCost(), 0);
  EXPECT_EQ(wallet.diamond, 1000 - 155);
  imp.level = 2;
  EXPECT_FLOAT_EQ(imp.GetProgress(), 40);
}

TEST_F(ImproveDataMGR, LevelsRestoreByPositionAndSnapshotBack) {
  auto save = StartSave();
  // Records are matched by position, whatever ID they carry; a short list leaves the
  // remaining rows at level 0.
  save.improveInfos.infos = {{"renamed", 2}, {"I_STAFF", 4}, {"I_MULTI", 1}};
  WriteSave(save);
  auto& m = improvements();
  EXPECT_EQ(m.datas[0].level, 2);
  EXPECT_EQ(m.datas[1].level, 4);
  EXPECT_EQ(m.datas[2].level, 1);
  EXPECT_EQ(m.datas[3].level, 0);
  ExpectWarning("the save holds 3 improvements for 5 rows; the others start at level 0");

  R::ImproveInfos snap;
  snap.UpdateData();
  ASSERT_EQ(snap.infos.size(), 5u);
  EXPECT_EQ(snap.infos[0].ID, "I_M1");
  EXPECT_EQ(snap.infos[0].level, 2);
  EXPECT_EQ(snap.infos[4].level, 0);
}

TEST_F(ImproveDataMGR, SnapshotBeforeInitKeepsTheSavedLevels) {
  auto save = StartSave();
  save.improveInfos.infos[0].level = 3;
  WriteSave(save);
  R::ImproveDataMGR::Instance();  // created, not yet built
  R::ImproveInfos snap;
  snap.UpdateData();
  ASSERT_EQ(snap.infos.size(), 5u);
  EXPECT_EQ(snap.infos[0].level, 3);
}

TEST_F(ImproveDataMGR, LevelsCarryOverToTheNextRestaurant) {
  improvement("I_M1").level = 3;
  auto& chain = R::RestarantDataMGR::Instance();
  SetDollars(5000);
  R::DataMGR::Instance().prestige = 20;
  chain.Unlock();
  R::MachineDataMGR::Instance().Reset();
  R::DeptDataMGR::Instance().Reset();
  R::DataMGR::Instance().Reset();
  EXPECT_EQ(chain.curID, "R2");
  EXPECT_EQ(improvement("I_M1").level, 3);
  // 2 × 10 × chain 1.5 × 1.3.
  EXPECT_TRUE(Near(R::MachineDataMGR::Instance().Find("M1")->GetPrice(false), 30 * 1.3f));
}

// A row without a kind would zero what it names; it counts as 1 and is reported.
class ImproveDataMGRBadTable : public EconomyTest {
 protected:
  test::FixtureOptions Options() override {
    std::filesystem::create_directories(data_.path() / "GameData");
    for (const auto& e : std::filesystem::directory_iterator(test::FixturesPath() / "minimal_chain" / "GameData"))
      std::filesystem::copy_file(e.path(), data_.path() / "GameData" / e.path().filename());
    std::ofstream(data_.path() / "GameData" / "ImproveData.csv", std::ios::binary | std::ios::trunc)
        << "title\ntypes\nID,name,icon,max_level,growth,improve_type,des,relateID,up_cost1,up_cost2\nnotes\n"
           "I_M1,Grill,,2,0.5,,Grill,M1,5,10\n"
           "I_STAFF,Staff,,2,0.5,,Staff,D_STAFFS,5,10\n";
    test::FixtureOptions o;
    o.dataPath = data_.path();
    return o;
  }
  test::TempDir data_;
};

TEST_F(ImproveDataMGRBadTable, RowsWithoutAKindMultiplyByOne) {
  ExpectError("ImproveData row I_M1 has no improvement kind; its ratio counts as 1");
  ExpectError("ImproveData row I_STAFF has no improvement kind; its ratio counts as 1");
  auto& m = R::ImproveDataMGR::Instance();
  m.Init();
  m.datas[0].level = 2;
  m.datas[1].level = 2;
  EXPECT_FLOAT_EQ(m.GetImproveRat("M1"), 1);
  EXPECT_TRUE(Near(R::MachineDataMGR::Instance().GetProfits(false), 216));
  EXPECT_FLOAT_EQ(R::DeptDataMGR::Instance().GetDeptTime(R::DeptType::DT_CASHIER), 10);
  // Without rows of the kinds 3, 4 and 5 the lookups give their level-0 values.
  EXPECT_FLOAT_EQ(m.GetMultiCustomerProb(), 1.2f);
  EXPECT_FLOAT_EQ(m.GetTipsProb(), 1);
  EXPECT_FLOAT_EQ(m.GetVipProb(), 1);
}

}  // namespace
