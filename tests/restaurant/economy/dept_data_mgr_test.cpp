#include "restaurant/economy/dept_data_mgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "economy_fixture.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/economy/ad_data_mgr.h"
#include "restaurant/economy/ask_world.h"
#include "restaurant/economy/push_ad_data_mgr.h"

namespace {

using namespace econtest;
using R::DeptType;
using R::GuideMessage;

class DeptDataMGR : public EconomyTest {
 protected:
  R::DeptDataMGR& depts() { return R::DeptDataMGR::Instance(); }
  R::DeptData& dept(DeptType t) { return *depts().Find(t); }
};

TEST_F(DeptDataMGR, FreshStartThroughputOfTheMinimalChain) {
  auto& d = depts();
  EXPECT_FLOAT_EQ(d.GetStaffEfficiency(), 6);
  for (DeptType t : {DeptType::DT_ORDER, DeptType::DT_PAY, DeptType::DT_SORTING, DeptType::DT_CASHIER})
    EXPECT_FLOAT_EQ(d.GetDeptTime(t), 10) << R::EnumName(t);
  EXPECT_FLOAT_EQ(d.GetDinningUnitTime(), 20);
  EXPECT_FLOAT_EQ(d.GetDriveTrafficFlow(), 36);
  EXPECT_FLOAT_EQ(d.GetDiningTrafficFlow(), 18);
  EXPECT_FLOAT_EQ(d.GetDiningCustomerFlow(), 21.6f);
  EXPECT_FLOAT_EQ(d.GetCustomerFlow(), 57.6f);
  EXPECT_FLOAT_EQ(d.GetDiningStaffEfficiency(), 6);
  EXPECT_FLOAT_EQ(d.GetTotalStaffEfficiency(), 12);
  EXPECT_FLOAT_EQ(d.GetParkingEfficiency(), 4.8f);
  EXPECT_FLOAT_EQ(d.GetDiningEfficiency(), 12);
  EXPECT_TRUE(Near(d.getOrderEfficiency(), 10.8));
  EXPECT_EQ(d.GetStaffEfficiencyGradle(), 2);  // 12 / 57.6 = 0.21
  EXPECT_EQ(d.GetRating(), 3);
  EXPECT_FLOAT_EQ(d.GetRatingProgress(), 0.75f);  // stars 4, 5, ... 13
}

TEST_F(DeptDataMGR, OrderEfficiencyFollowsBoostsAndLevels) {
  auto& d = depts();
  // The acceleration doubles staff speed and halves meals: 12 + min(12, 8).
  R::PushAdDataMGR::Instance().ClaimAccelerate();
  EXPECT_FLOAT_EQ(d.GetDeptTime(DeptType::DT_CASHIER), 5);
  EXPECT_FLOAT_EQ(d.GetDinningUnitTime(), 10);
  EXPECT_FLOAT_EQ(d.GetParkingEfficiency(), 8);
  EXPECT_FLOAT_EQ(d.GetDiningEfficiency(), 24);
  EXPECT_TRUE(Near(d.getOrderEfficiency(), 20));
  R::PushAdDataMGR::Instance().accTime = 0;

  // Twice the cars change nothing while the staff is the limit.
  R::AdDataMGR::Instance().GetData(R::WatchADType::CAR_RAT).multiple = 2;
  EXPECT_FLOAT_EQ(d.GetDriveTrafficFlow(), 72);
  EXPECT_TRUE(Near(d.getOrderEfficiency(), 10.8));
  R::AdDataMGR::Instance().GetData(R::WatchADType::CAR_RAT).multiple = 1;

  // Staff at level 3, 6 lots and 6 seats: 8 + min(8, 8).
  dept(DeptType::DT_STAFFS).level = 3;
  dept(DeptType::DT_PARKING).level = 3;
  dept(DeptType::DT_DINING).level = 3;
  EXPECT_FLOAT_EQ(d.GetStaffEfficiency(), 8);
  EXPECT_EQ(d.GetNum(DeptType::DT_PARKING), 6);
  EXPECT_TRUE(Near(d.getOrderEfficiency(), 16));
}

TEST_F(DeptDataMGR, UpLevelPaysPlacesModelsAndRefreshesTheRating) {
  std::vector<std::tuple<R::ControlType, int, bool>> placed;
  R::AskWorld().loadDyModel = [&](R::ControlType t, int n, bool add) { placed.emplace_back(t, n, add); };
  SetDollars(300);
  auto& dining = dept(DeptType::DT_DINING);
  EXPECT_EQ(dining.maxLevel, 5);  // R1's seat_maxlv, not the row's 8
  EXPECT_EQ(dining.getUpcost(), 200);
  dining.UpLevel();
  EXPECT_EQ(dining.level, 2);
  EXPECT_EQ(R::DataMGR::Instance().dollar, 100);
  EXPECT_EQ(placed, (decltype(placed){{R::ControlType::CT_DINING_SEATS, 5, true}}));
  EXPECT_EQ(bus.Args<GuideMessage>(R::MESSAGE_ID::GUIDE_ACTION), std::vector<GuideMessage>{GuideMessage::DEPT_UP_LEVEL});
  // Rating 4 fills the first star.
  EXPECT_EQ(bus.Args<float>(R::MESSAGE_ID::REFRESH_RATING).back(), 1.0f);

  // Not enough dollars for the next 400: nothing at all.
  const size_t sent = bus.events.size();
  dining.UpLevel();
  EXPECT_EQ(dining.level, 2);
  EXPECT_EQ(bus.events.size(), sent);
}

TEST_F(DeptDataMGR, FractionalGrowthAddsOnlyTheNewSeats) {
  // A dining row with 4 seats and 1.5 more per level: 4, 5 (5.5), 7.
  auto conf = *dept(DeptType::DT_DINING).conf;
  conf.growth = 1.5f;
  R::DeptData dining(conf, 5);
  EXPECT_EQ(dining.getNum(1), 4);
  EXPECT_EQ(dining.getNum(2), 5);
  EXPECT_EQ(dining.getNum(3), 7);
  std::vector<int> added;
  R::AskWorld().loadDyModel = [&](R::ControlType, int n, bool) { added.push_back(n); };
  SetDollars(1e6);
  dining.UpLevel();
  added.clear();
  dining.UpLevel();
  EXPECT_EQ(added, (std::vector<int>{6, 7}));
  EXPECT_EQ(R::DeptData(conf, 5).getNum(0), 2);  // growth below level 1 truncates toward zero
}

TEST_F(DeptDataMGR, CapsHoldEvenForLevelsAboveThem) {
  SetDollars(1e9);
  auto& staff = dept(DeptType::DT_STAFFS);
  for (int i = 0; i < 20; ++i) staff.UpLevel();
  EXPECT_EQ(staff.level, 8);
  EXPECT_TRUE(staff.CheckMaxLevel());
  // R1 caps parking at 5 while its costs go on to level 8: at the cap the next level
  // looks affordable, yet nothing is bought.
  auto& parking = dept(DeptType::DT_PARKING);
  for (int i = 0; i < 10; ++i) parking.UpLevel();
  EXPECT_EQ(parking.level, 5);
  EXPECT_TRUE(parking.CheckMaxLevel());
  EXPECT_TRUE(parking.isUpgradeValid());
  ExpectWarning("no world: the models of CT_PARKING_LOTS 5 are not placed");
  // A level past the cap (an edited save) is neither raised nor a free level.
  parking.level = 7;
  const double before = R::DataMGR::Instance().dollar;
  parking.UpLevel();
  EXPECT_EQ(parking.level, 7);
  EXPECT_TRUE(parking.CheckMaxLevel());
  EXPECT_EQ(R::DataMGR::Instance().dollar, before);
  // A cost list shorter than the level gives cost 0; the cap still stops the purchase.
  parking.level = 9;
  EXPECT_EQ(parking.getUpcost(), 0);
  parking.UpLevel();
  EXPECT_EQ(parking.level, 9);
}

TEST_F(DeptDataMGR, StaffUpgradePlaysThePackersAndCashiers) {
  std::vector<DeptType> played;
  R::AskWorld().playEmployeeFx = [&](DeptType t) { played.push_back(t); };
  SetDollars(1000);
  dept(DeptType::DT_STAFFS).UpLevel();
  EXPECT_EQ(played, (std::vector<DeptType>{DeptType::DT_SORTING, DeptType::DT_CASHIER}));
}

TEST_F(DeptDataMGR, LoadModelPlacesCurrentCountsThenStaff) {
  std::vector<std::string> calls;
  R::AskWorld().loadDyModel = [&](R::ControlType t, int n, bool add) {
    calls.push_back(R::EnumName(t) + " " + std::to_string(n) + (add ? " add" : " set"));
  };
  R::AskWorld().generateEmployee = [&](DeptType t, int i) { calls.push_back(R::EnumName(t) + " " + std::to_string(i)); };
  dept(DeptType::DT_PARKING).level = 2;
  depts().LoadModel();
  EXPECT_EQ(calls, (std::vector<std::string>{"CT_PARKING_LOTS 5 set", "CT_DINING_SEATS 4 set", "DT_SORTING 0",
                                             "DT_CASHIER 0"}));
}

TEST_F(DeptDataMGR, RestoresFromTheSaveAndSnapshotsBack) {
  auto save = StartSave();
  for (auto& d : save.deptInfos.infos)
    if (d.type == DeptType::DT_STAFFS) d.level = 4;
  std::erase_if(save.deptInfos.infos, [](const R::DeptInfo& d) { return d.type == DeptType::DT_DINING; });
  WriteSave(save);
  ExpectError("DeptDataMGR not find type:DT_DINING");
  // The missing record leaves dining at level 1; the departments after it still restore.
  EXPECT_EQ(dept(DeptType::DT_STAFFS).level, 4);
  EXPECT_EQ(dept(DeptType::DT_DINING).level, 1);
  EXPECT_EQ(dept(DeptType::DT_PARKING).level, 1);
  EXPECT_FLOAT_EQ(bus.Args<float>(R::MESSAGE_ID::REFRESH_RATING).at(0), 3.0f);  // rating 6, the third star

  R::DeptInfos snap;
  snap.UpdateData();
  ASSERT_EQ(snap.infos.size(), 7u);
  EXPECT_EQ(snap.infos.back().type, DeptType::DT_STAFFS);
  EXPECT_EQ(snap.infos.back().level, 4);

  // A restaurant switch brings every department back to level 1 without a rating.
  const size_t ratings = bus.Count(R::MESSAGE_ID::REFRESH_RATING);
  depts().Reset();
  EXPECT_EQ(dept(DeptType::DT_STAFFS).level, 1);
  EXPECT_EQ(bus.Count(R::MESSAGE_ID::REFRESH_RATING), ratings);
}

TEST_F(DeptDataMGR, RatingProgressAgainstTheStars) {
  auto& stars = const_cast<R::RestarantConf&>(*R::RestarantDataMGR::Instance().GetCurrentData().conf).stars;
  stars = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  const std::vector<std::pair<int, float>> cases = {{0, 0}, {5, 0.5f}, {10, 1}, {15, 1.5f}, {95, 9.5f},
                                                    {100, 10}, {1000, 10}, {-1, 0}};
  for (auto [rating, progress] : cases) EXPECT_FLOAT_EQ(depts().RatingToProgress(rating), progress) << rating;
  stars = {0, 0, 5, 5, 5, 6, 7, 8, 9, 10};  // equal thresholds never divide by zero
  EXPECT_FLOAT_EQ(depts().RatingToProgress(0), 1);
  EXPECT_FLOAT_EQ(depts().RatingToProgress(5), 3);
}

TEST_F(DeptDataMGR, FreePlacesAndTheirGrades) {
  int surface = 0, underground = 0, seated = 0;
  R::AskWorld().parkingOccupied = [&] { return surface; };
  R::AskWorld().undergroundOccupied = [&] { return underground; };
  R::AskWorld().diningOccupied = [&] { return seated; };
  auto& d = depts();
  EXPECT_EQ(d.GetParkingFreeGradle(), 0);
  // 10 lots: 3 free is good, 2 middling, 0 bad.
  auto& parking = dept(DeptType::DT_PARKING);
  const_cast<R::DeptConf*>(parking.conf)->initial = 10;
  const std::vector<std::tuple<int, int, int>> cases = {{5, 2, 0}, {6, 2, 1}, {7, 3, 2}};
  for (auto [s, u, grade] : cases) {
    surface = s;
    underground = u;
    EXPECT_EQ(d.GetParkingFreeGradle(), grade) << s << "+" << u;
  }
  EXPECT_FLOAT_EQ(d.GetParkingFree(), 0);
  EXPECT_FLOAT_EQ(d.GetParkingOccupancyRat(), 1);
  seated = 3;
  EXPECT_FLOAT_EQ(d.GetDiningFree(), 1);
  EXPECT_FLOAT_EQ(d.GetDinnigOccupancyRat(), 0.75f);
  EXPECT_EQ(d.GetDiningFreeGradle(), 1);  // 1 of 4 free
}

TEST_F(DeptDataMGR, LookupsAndCounters) {
  auto& d = depts();
  ASSERT_NE(d.GetDataByID("D_PARKING"), nullptr);
  EXPECT_EQ(d.GetDataByID("D_PARKING")->type, DeptType::DT_PARKING);
  ExpectError("IDtoType D_NOPE");
  ExpectError("GetDataByID D_NOPE");
  EXPECT_EQ(d.GetDataByID("D_NOPE"), nullptr);
  EXPECT_EQ(d.GetNum(DeptType::DT_STAFFS), 0);
  SetDollars(199);
  EXPECT_FALSE(d.IsUpgradeValid(DeptType::DT_DINING));
  SetDollars(200);
  EXPECT_TRUE(d.IsUpgradeValid(DeptType::DT_DINING));
  d.AddFastCustomerOrder();
  d.AddFastCustomerOrder();
  d.AddDiningCustomerOrder();
  d.Reset();
  EXPECT_EQ(d.fastCustomerOrder, 2);  // kept across a restaurant switch
  EXPECT_EQ(d.diningCustomerOrder, 1);
}

TEST(DeptNumUtil, GradesRanksAndColours) {
  using U = Tovu::Restaurant::DeptNumUtil;
  EXPECT_EQ(U::GetSortIndex({5, 7, 5}), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(U::GetEffGrade({10, 9, 6, 5.9}), (std::vector<int>{0, 0, 1, 2}));
  EXPECT_EQ(U::GetAllColorGrade({10, 5, 5, 3, 4, 1, 2, 3}), (std::vector<int>{0, 2, 2, 2, 1, 2, 1, 1}));
  EXPECT_EQ(U::GetAllColorGrade({10, 10, 10, 3, 4, 1, 2, 3}), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(U::GetColorGrade2(1, 2), 1);
  EXPECT_EQ(U::GetThresholdGrad(std::nanf("")), 2);
}

}  // namespace
