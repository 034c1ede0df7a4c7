#include "restaurant/world/vic_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car_fixture.h"
#include "platform/engine/log.h"
#include "restaurant/core/bus_recorder.h"
#include "restaurant/core/data_mgr.h"
#include "restaurant/core/message_id.h"
#include "restaurant/progress/guide_data_mgr.h"
#include "restaurant/world/dept_timer_ui.h"
#include "restaurant/world/earn_money_ui.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/pick_ui.h"
#include "restaurant/world/sorting_data_mgr.h"

namespace {

using namespace cartest;
using engine::Vector3;
using R::GuideMessage;
using R::OccupyState;

class VicControl : public CarTest {
 protected:
  // A car on a straight node list of the test's own along +z from `z0`.
  R::VicControl* CarOnLine(float x, float z0, float z1) {
    auto& line = lines_.emplace_back(std::vector<R::NodeConf>{N(x, z0), N(x, z1)});
    auto* car = R::DyModelMGR::Instance().CreateCar<R::VicControl>({x, 0, z0}, engine::Quaternion::Identity());
    car->AddPath(line);
    return car;
  }
  static std::vector<GuideMessage> Guide(const hmtest::BusRecorder& r) {
    std::vector<GuideMessage> out;
    for (const auto& e : r.events) out.push_back(e.args.at(0).As<GuideMessage>());
    return out;
  }
  std::vector<R::NodeList> lines_;
};

TEST_F(VicControl, ADriveThroughCarOrdersPaysAndPicksUpItsPackedOrderInTurn) {
  hmtest::BusRecorder guide({R::MESSAGE_ID::GUIDE_ACTION});
  serviceTime = 2;
  price = 10;
  StartLogic(true);
  const double money = R::DataMGR::Instance().dollar;
  R::VicControl* car = drive->Generate();
  auto& packing = R::SortingDataMGR::Instance();

  ASSERT_TRUE(RunUntil([&] { return !car->move; }));  // at the order window
  EXPECT_EQ(car->CurrentNode()->nodeType, NodeType::ORDER);
  EXPECT_TRUE(indicators->orderDeptTimer->running());
  Run(1.9f);
  EXPECT_TRUE(packing.forSorting.empty()) << "queued at the end of the order time";
  Run(0.2f);
  ASSERT_EQ(packing.forSorting.size(), 1u);
  EXPECT_EQ(packing.forSorting.front(), "drive_0");
  packing.forSorting.clear();

  ASSERT_TRUE(RunUntil([&] { return !car->move; }));  // at the pay window
  EXPECT_EQ(car->CurrentNode()->nodeType, NodeType::PAY);
  EXPECT_TRUE(indicators->payDeptTimer->running());
  EXPECT_DOUBLE_EQ(R::DataMGR::Instance().dollar, money);
  Run(2.1f);
  EXPECT_DOUBLE_EQ(R::DataMGR::Instance().dollar, money + 10) << "the payment is a sale";
  EXPECT_EQ(indicators->payEarning->text_money->text(), "10.00");

  ASSERT_TRUE(RunUntil([&] { return !car->move; }));  // at the pick-up window
  EXPECT_EQ(car->CurrentNode()->nodeType, NodeType::SORTING);
  EXPECT_FALSE(car->enableRaycast);
  Run(3);
  EXPECT_FALSE(car->move) << "waits for its packed order";
  packing.sorted.push_back("drive_0");
  Run(0.12f);
  EXPECT_TRUE(car->move) << "checks every 0.1 s";
  EXPECT_TRUE(packing.sorted.empty());
  EXPECT_EQ(indicators->pickUpDrive->uiController->selectedIndex(), 1);

  const engine::Ref<R::VicControl> gone = car;
  ASSERT_TRUE(RunUntil([&] { return !gone; }));
  EXPECT_TRUE(drive->controls.empty());
  EXPECT_EQ(Guide(guide), (std::vector<GuideMessage>{GuideMessage::ORDER_BEGIN, GuideMessage::ORDER_END,
                                                     GuideMessage::PAY_BEGIN, GuideMessage::PAY_END,
                                                     GuideMessage::DRIVE_PICK_BEGIN, GuideMessage::DRIVE_PICK_END}));

  // Once the guide manager says it has finished, only the "end" messages go out.
  R::GuideDataMGR::Instance().finished = true;
  guide.events.clear();
  car = drive->Generate();
  ASSERT_TRUE(RunUntil([&] { return car->CurrentNode()->nodeType == NodeType::SORTING && !car->move; }));
  packing.sorted.push_back(car->id);
  Run(0.7f);
  EXPECT_EQ(Guide(guide), (std::vector<GuideMessage>{GuideMessage::ORDER_END, GuideMessage::PAY_END,
                                                     GuideMessage::DRIVE_PICK_END}));
}

TEST_F(VicControl, CarsQueueBehindOneWaitingAtThePickUpWindow) {
  serviceTime = 0.5f;
  StartLogic();
  R::VicControl* first = drive->Generate();
  Run(2);
  R::VicControl* second = drive->Generate();
  ASSERT_TRUE(RunUntil([&] { return first->CurrentNode()->nodeType == NodeType::SORTING; }));
  Run(10);
  EXPECT_TRUE(second->block) << "held behind the first";
  const float gap = first->transform().position().z - second->transform().position().z;
  EXPECT_GT(gap, 6.0f);
  EXPECT_LE(gap, 6.55f) << "about queue_dis_car apart";
  R::SortingDataMGR::Instance().sorted.push_back(first->id);
  R::SortingDataMGR::Instance().sorted.push_back(second->id);
  const engine::Ref<R::VicControl> a = first, b = second;
  ASSERT_TRUE(RunUntil([&] { return !a && !b; }));
}

TEST_F(VicControl, ACarStopsBehindAStandingCarAndMovesOnInThePhysicsStepAfterItStarts) {
  StartLogic();
  R::VicControl* ahead = CarOnLine(0, 20, 200);
  ahead->move = false;  // stands: its collider goes on in its next frame
  R::VicControl* car = CarOnLine(0, 0, 200);
  ASSERT_TRUE(RunUntil([&] { return car->block; }));
  Run(0.5f);
  const float z = car->transform().position().z;
  EXPECT_NEAR(20 - z, 6.5f, 0.15f) << "sweep of radius 1 over queue_dis_car - 3 from the collider centre";

  ahead->move = true;
  Frame(kStep);  // ahead moves; its collider was still on in this frame's physics step
  EXPECT_TRUE(car->block);
  EXPECT_FLOAT_EQ(car->transform().position().z, z);
  Frame(kStep);
  EXPECT_FALSE(car->block) << "the first physics step after the car ahead started";
  EXPECT_GT(car->transform().position().z, z);
}

// A car that follows so closely that its look-ahead starts inside the car ahead still
// queues behind it when that one stops, and does not hold it back when it drives on.
TEST_F(VicControl, ACarHoweverCloseBehindOneThatStopsStopsBehindIt) {
  StartLogic();
  const float gaps[] = {3.4f, 2.0f, 0.5f};  // origin to origin
  for (size_t i = 0; i < std::size(gaps); ++i) {
    SCOPED_TRACE(gaps[i]);
    const float x = 10.0f * static_cast<float>(i);
    R::VicControl* ahead = CarOnLine(x, 20, 200);
    R::VicControl* car = CarOnLine(x, 20 - gaps[i], 200);
    Run(0.2f);
    ahead->move = false;
    Run(1);
    const float stood = ahead->transform().position().z;
    EXPECT_TRUE(car->block);
    EXPECT_LT(car->transform().position().z, stood) << "it stays behind";
    ahead->move = true;
    Run(0.2f);
    EXPECT_GT(ahead->transform().position().z, stood) << "the car behind holds nobody back";
    ahead->move = false;
    car->move = false;
  }
}

TEST_F(VicControl, CarsAndCustomersNeverStopForEachOther) {
  StartLogic();
  // A customer standing on the lane, collider on.
  auto* walker = R::DyModelMGR::Instance().CreateCustomer({0, 0, 10}, engine::Quaternion::Identity());
  walker->move = false;
  R::VicControl* car = CarOnLine(0, 0, 40);
  // A customer looking ahead towards a standing car.
  StandingCar({6, 0, 10});
  auto& line = lines_.emplace_back(std::vector<R::NodeConf>{N(6, 0), N(6, 40)});
  auto* customer = R::DyModelMGR::Instance().CreateCustomer({6, 0, 0}, engine::Quaternion::Identity());
  customer->AddPath(line);
  customer->enableRaycast = true;
  bool carBlocked = false, customerBlocked = false;
  for (int i = 0; i < 1500; ++i) {
    Frame(kStep);
    carBlocked |= car && car->block;
    customerBlocked |= customer->block;
  }
  EXPECT_FALSE(carBlocked);
  EXPECT_FALSE(customerBlocked);
  EXPECT_GT(customer->transform().position().z, 20.0f) << "walked past the car";
}

TEST_F(VicControl, AParkingCarParksLetsItsDriverOutAndLeavesWhenTheDriverIsBack) {
  lots = 1;
  StartLogic();
  customers->Init();
  park->StartChiosePark();
  R::VicControl* car = park->Generate();
  EXPECT_EQ(car->vicType, R::VicType::PARK);
  // The place comes in the same frame as its arrival at the waiting point.
  ASSERT_TRUE(RunUntil([&] { return car->parkState != OccupyState::NONE; }));
  EXPECT_EQ(car->parkState, OccupyState::SELECTED);
  EXPECT_FALSE(car->enableRaycast) << "no look-ahead from the waiting point on";
  ASSERT_TRUE(RunUntil([&] { return car->parkState == OccupyState::OCCUPYIED; }));
  EXPECT_EQ(car->stallIndex, 0);
  EXPECT_FALSE(car->move);
  EXPECT_EQ(car->CurrentNode()->nodeType, NodeType::PARKED);
  ASSERT_EQ(customers->controls.size(), 1u);
  EXPECT_EQ(customers->controls[0]->vicID, "park_0");
  EXPECT_EQ(customers->controls[0]->backMode, R::CustomerBackMode::BACK_PARK);

  Run(5);
  EXPECT_FALSE(car->move) << "stands until its driver is back";
  park->LeavPark("park_0");  // what the driver does at its car
  EXPECT_TRUE(car->move);
  EXPECT_TRUE(R::ParkMGR::Instance().Get(0)->empty) << "the stall is free at once";
  const engine::Ref<R::VicControl> gone = car;
  ASSERT_TRUE(RunUntil([&] { return !gone; }));
  EXPECT_TRUE(park->controls.empty()) << "removed at the end of its exit path";
}

TEST_F(VicControl, ACarWhoseDriverCannotGetOutDrivesOnInsteadOfHoldingItsStall) {
  R::PathsConf net = worldtest::SmallNetwork();
  net.parkStalls[0].customerLeavePath = {N(8, -25)};  // nobody can walk from here
  WriteNetwork(net);
  ExpectError("GetDirFromPath(): path list count<2");
  ExpectError("no driver got out of park_0");
  lots = 1;
  StartLogic();
  park->StartChiosePark();
  R::VicControl* car = park->Generate();
  ASSERT_TRUE(RunUntil([&] { return car->parkState == OccupyState::OCCUPYIED; }));
  EXPECT_TRUE(car->move);
  EXPECT_TRUE(R::ParkMGR::Instance().Get(0)->empty);
}

TEST_F(VicControl, TestLeaveParkSendsTheCarOffAfterThreeSeconds) {
  lots = 1;
  StartLogic();
  customers->Init();
  park->StartChiosePark();
  R::VicControl* car = park->Generate();
  ASSERT_TRUE(RunUntil([&] { return car->parkState == OccupyState::OCCUPYIED; }));
  car->StartRoutine(car->testLeavePark());
  Run(2.9f);
  EXPECT_FALSE(car->move);
  Run(0.2f);
  EXPECT_TRUE(car->move);
}

}  // namespace
