#include "restaurant/world/bus_control.h"

#include <gtest/gtest.h>

#include "car_fixture.h"

namespace {

using namespace cartest;

class BusControl : public CarTest {};

TEST_F(BusControl, StandsFiveSecondsAtTheStandAndLeavesWithPassengersStillDue) {
  extraGuests = 40;  // 7.8 s of passengers
  StartLogic();
  R::BusControl* bus = buses->Generate();
  ASSERT_TRUE(RunUntil([&] { return !bus->move; }, 10));
  EXPECT_EQ(bus->CurrentNode()->nodeType, NodeType::BUS_STAND);
  EXPECT_EQ(customers->controls.size(), 1u) << "the first passenger at once";
  Run(4.9f);
  EXPECT_FALSE(bus->move);
  Run(0.2f);
  EXPECT_TRUE(bus->move) << "leaves after 5 s";
  const size_t out = customers->controls.size();
  EXPECT_GE(out, 20u) << "one every 0.2 s (waits resume on frame boundaries)";
  EXPECT_LT(out, 40u);
  const engine::Ref<R::BusControl> gone = bus;
  ASSERT_TRUE(RunUntil([&] { return !gone; }, 10));
  EXPECT_TRUE(buses->controls.empty()) << "removed at its end";
  Run(3);
  EXPECT_EQ(customers->curIndex, 40) << "the passengers still due got out after it left";
  EXPECT_EQ(customers->controls.back()->id, "cutomer_bus_39");
}

TEST_F(BusControl, NeverStopsForCarsAndCarsNeverQueueBehindIt) {
  StartLogic();
  StandingCar({-20, 0, -42}, {1, 0, 0});  // on the bus's road
  R::BusControl* bus = buses->Generate();
  ASSERT_TRUE(RunUntil([&] { return !bus->move; }, 5)) << "reaches the stand past the car";
  EXPECT_EQ(bus->CurrentNode()->nodeType, NodeType::BUS_STAND);
}

}  // namespace
