/*
 * Drives the packing dispatcher and the staff registry on simulated time and checks which station
 * packs which order, and when. Order ids go into forSorting, Start launches the dispatcher, an
 * idle employee of the sorting department takes an order, and the finished id lands in sorted,
 * where GetPackage collects it. Staff therefore has to be generated before an order can move on.
 * The tests that rebuild or strip the staff check that stations, effects and running jobs stay
 * tied to the right employee.
 */
#include <gtest/gtest.h>

#include "restaurant/world/ask_indicators.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/employee_mgr.h"
#include "restaurant/world/sorting_data_mgr.h"
#include "world_test.h"

namespace {

using namespace worldtest;
class SortingDataMGR : public AgentTest {
 protected:
  // When each packing job started (its countdown shown) and on which station.
  struct Start {
    int station;
    double at;
  };
  // Filled by the deptTimer handler in the order the jobs begin, so starts[n] is the n-th packing
  // job of the test.
  std::vector<Start> starts;
  void SetUp() override {
    AgentTest::SetUp();
    // The handler captures this and writes into starts, so it must not be called once the fixture
    // is gone.
    R::AskIndicators().deptTimer = [this](R::DeptType t, float, int i) {
      // Countdowns of other departments are dropped; otherwise they would shift the indices the
      // tests read from starts.
      if (t == R::DeptType::DT_SORTING) starts.push_back({i, engine::time::NowPrecise()});
    };
  }
};
class EmployeeMGR : public AgentTest {};

TEST_F(SortingDataMGR, TwoPackersTakeThreeOrdersAtOnceATenthLaterAndWhenOneIsFree) {
  serviceTime = 1;
  auto& staff = R::EmployeeMGR::Instance();
  staff.GenerateEmployee(R::DeptType::DT_SORTING, 0);
  staff.GenerateEmployee(R::DeptType::DT_SORTING, 1);
  staff.GenerateEmployee(R::DeptType::DT_CASHIER, 0);  // never packs
  auto& packing = R::SortingDataMGR::Instance();
  // Three orders for two packers: the third has to wait until a station is free again.
  packing.forSorting = {"cutomer_0", "drive_0", "cutomer_1"};
  packing.Start();
  ASSERT_EQ(starts.size(), 1u);  // the first pass runs inside the start call
  EXPECT_EQ(starts[0].station, 0);
  EXPECT_TRUE(staff.Find(R::DeptType::DT_SORTING, 0)->isWorking);
  double freed = -1;
  while (engine::time::NowPrecise() < 2.5) {
    Frame(0.01f);
    // The check on freed keeps the first frame in which a packed order shows up; later orders must
    // not move the time.
    if (freed < 0 && !packing.sorted.empty()) freed = engine::time::NowPrecise();
  }
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[1].station, 1);
  // The second order waits for the next pass, a tenth later; the tolerance is one 0.01 s frame
  // plus rounding.
  EXPECT_NEAR(starts[1].at, 0.1, 0.011);
  EXPECT_EQ(starts[2].station, 0);  // the lowest free station
  // The start may fall in the same frame in which the packer became free, hence the tiny allowance
  // below freed.
  EXPECT_GT(starts[2].at, freed - 1e-9);
  EXPECT_LE(starts[2].at - freed, 0.11 + 1e-6);  // the first pass after it was freed
  EXPECT_EQ(packing.sorted, (std::vector<std::string>{"cutomer_0", "drive_0", "cutomer_1"}));
  EXPECT_EQ(fastOrders, 3);
  EXPECT_EQ(Guided(R::GuideMessage::SORTING_BEGIN), 3);
  EXPECT_EQ(Guided(R::GuideMessage::SORTING_END), 3);
  EXPECT_FALSE(staff.Find(R::DeptType::DT_SORTING, 0)->isWorking);
  EXPECT_FALSE(staff.Find(R::DeptType::DT_CASHIER, 0)->isWorking);
}

TEST_F(SortingDataMGR, AnOrderIsReadyOnlyOncePacked) {
  serviceTime = 1;
  R::EmployeeMGR::Instance().GenerateEmployee(R::DeptType::DT_SORTING, 0);
  auto& packing = R::SortingDataMGR::Instance();
  packing.forSorting = {"a", "b"};
  packing.Start();
  EXPECT_FALSE(packing.GetPackage("a"));  // being packed
  EXPECT_FALSE(packing.GetPackage("b"));  // queued
  // Order "a" takes 1 s from the start call; "b" can begin only after that, with the one packer.
  RunFor(1.1f);
  EXPECT_TRUE(packing.GetPackage("a"));
  // The first call took the id out of sorted, so an order is handed over once.
  EXPECT_FALSE(packing.GetPackage("a"));
  packing.sorted = {"x", "y", "x"};
  // With a duplicate id just the first match goes and the rest keep their order: x, y, x becomes
  // y, x.
  EXPECT_TRUE(packing.GetPackage("x"));
  EXPECT_EQ(packing.sorted, (std::vector<std::string>{"y", "x"}));
}

TEST_F(SortingDataMGR, WithoutPackersOrdersStayQueued) {
  auto& packing = R::SortingDataMGR::Instance();
  packing.forSorting = {"a"};
  packing.Start();
  RunFor(5);
  EXPECT_EQ(packing.forSorting.size(), 1u);
  EXPECT_TRUE(packing.sorted.empty());
  // The second call only warns; the dispatcher from the first call goes on.
  packing.Start();
  ExpectWarning("SortingDataMGR::Start called again; the dispatcher runs already");
}

TEST_F(SortingDataMGR, AJobOfTheRestaurantLeftBehindTouchesNothingOfTheNewOne) {
  serviceTime = 2;
  auto& staff = R::EmployeeMGR::Instance();
  staff.GenerateEmployee(R::DeptType::DT_SORTING, 0);
  auto& packing = R::SortingDataMGR::Instance();
  // The old and the new order share the same id, so a late finish of the old job would be mistaken
  // for the new one if ids alone were compared.
  packing.forSorting = {"cutomer_3"};
  packing.Start();
  RunFor(0.5f);
  // The restaurant changes: models and staff rebuilt, queues emptied, ids from 0 again.
  R::DyModelMGR::Instance().Clear();
  staff.Reset();
  packing.Reset();
  staff.GenerateEmployee(R::DeptType::DT_SORTING, 0);
  packing.forSorting = {"cutomer_3"};
  // The old job ran from 0 and would end at 2.0 s. The new one starts within a tenth after 0.5 s
  // and ends at about 2.6 s. This run stops at 2.1 s, between the two ends. Start is not called
  // again, as the dispatcher outlives Reset.
  RunFor(1.6f);  // the old job has ended by now
  // Looked up afresh, because Reset dropped the employees generated before it.
  R::EmployeeControl* packer = staff.Find(R::DeptType::DT_SORTING, 0);
  ASSERT_NE(packer, nullptr);
  EXPECT_TRUE(packer->isWorking);       // still packing the new order
  EXPECT_TRUE(packing.sorted.empty());  // the old order did not turn up as the new one
  EXPECT_EQ(fastOrders, 0);
  RunFor(1.0f);
  EXPECT_EQ(packing.sorted, std::vector<std::string>{"cutomer_3"});
  EXPECT_FALSE(packer->isWorking);
  EXPECT_EQ(fastOrders, 1);
}

TEST_F(EmployeeMGR, StaffStandAtTheirPlacesAndPlayTheirDepartmentsEffects) {
  auto& staff = R::EmployeeMGR::Instance();
  staff.GenerateEmployee(R::DeptType::DT_SORTING, 1);
  staff.GenerateEmployee(R::DeptType::DT_CASHIER, 0);
  ExpectError("GenerateEmployee DT_ORDER");
  // No employee comes out of this department, so the list below holds two entries and not three.
  staff.GenerateEmployee(R::DeptType::DT_ORDER, 0);
  ASSERT_EQ(staff.controls.size(), 2u);
  R::EmployeeControl* packer = staff.controls[0].get();
  R::EmployeeControl* cashier = staff.controls[1].get();
  // The minimal chain's scene: sorter_pos (-3,0,4);(-1,0,4), cashier_pos (2,0,0);(4,0,0).
  EXPECT_EQ(packer->transform().position(), engine::Vector3(-1, 0, 4));
  EXPECT_EQ(packer->index, 1);
  EXPECT_EQ(cashier->transform().position(), engine::Vector3(2, 0, 0));
  EXPECT_EQ(cashier->transform().rotation(), engine::Quaternion::Euler(0, 180, 0));
  EXPECT_EQ(packer->transform().parent(), &R::DyModelMGR::Instance().root->transform());
  Frame();
  ASSERT_EQ(cashier->psList.size(), 1u);  // the first child's, not the second child's
  // Addressed to a department, not to one employee: the cashier's effect plays and the packer's
  // stays at 0.
  staff.PlayFx(R::DeptType::DT_CASHIER);
  EXPECT_EQ(cashier->psList[0]->playCount(), 1);
  EXPECT_EQ(packer->psList[0]->playCount(), 0);
  std::vector<engine::ParticleSystem*> all;
  cashier->entity().GetComponentsInChildren(all);
  EXPECT_EQ(all.size(), 2u);
  // The second particle system belongs to the cashier too but is not in psList, so PlayFx leaves
  // it alone.
  EXPECT_EQ(all[1]->playCount(), 0);
  staff.Reset();
  EXPECT_TRUE(staff.controls.empty());
}

TEST_F(EmployeeMGR, AMissingPlaceOrModelStillGivesAWorkingPacker) {
  ExpectError("sorter has no position or rotation entry 5");
  ExpectError("GenerateEmployee: no staff model");
  R::EmployeeMGR::Instance().GenerateEmployee(R::DeptType::DT_SORTING, 5);
  R::DyModelMGR::Instance().employees.clear();
  R::EmployeeMGR::Instance().GenerateEmployee(R::DeptType::DT_SORTING, 0);
  ASSERT_EQ(R::EmployeeMGR::Instance().controls.size(), 2u);
  EXPECT_EQ(R::EmployeeMGR::Instance().controls[0]->transform().position(), engine::Vector3());
  // Generation order decides, not the station number: the employee asked for station 5 came first
  // and is returned before the one for station 0.
  EXPECT_EQ(R::EmployeeMGR::Instance().FirstIdle(R::DeptType::DT_SORTING),
            R::EmployeeMGR::Instance().controls[0].get());
}

}  // namespace
