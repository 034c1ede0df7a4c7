/*
 * Runs cars along the entrance path and checks how they get a stall or an underground place and
 * how they give it back. A generated car drives up and waits in TO_SELECT; once StartChiosePark
 * has switched choosing on, it becomes SELECTED and later OCCUPYIED, until LeavPark or LeavUGPark
 * frees its place. The stalls are kept in ParkMGR and the underground count in UndergroundParkMGR,
 * so the tests check the cars against both. StartLogic has to come before cars are generated, and
 * the tests set lots before it.
 */
#include "restaurant/world/park_vic_data_mgr.h"

#include <gtest/gtest.h>

#include <set>

#include "car_fixture.h"
#include "platform/engine/log.h"
#include "restaurant/core/global_tables.h"
#include "restaurant/world/ask_car_park.h"
#include "restaurant/world/park_mgr.h"

namespace {

using namespace cartest;
using R::OccupyState;

class ParkVicDataMGR : public CarTest {
 protected:
  // Compares for equality, so a car that has already moved past the wanted state lets the whole
  // time run out and gives false. The pointer must stay valid during the wait.
  bool Reaches(R::VicControl* car, OccupyState state, float seconds = 30) {
    return RunUntil([&] { return car->parkState == state; }, seconds);
  }
};

TEST_F(ParkVicDataMGR, TheLongestWaitingCarGetsARandomFreeStallInUseWithinATenthOfASecond) {
  lots = 2;  // stalls 0 and 1 of six
  StartLogic();
  customers->Init();
  R::VicControl* a = park->Generate();
  // The gap lets each car get ahead before the next appears, which fixes their order in the queue.
  Run(3);
  R::VicControl* b = park->Generate();
  Run(3);
  R::VicControl* c = park->Generate();
  ASSERT_TRUE(Reaches(a, OccupyState::TO_SELECT));
  // Choosing is still off here, so the first car holds the waiting point and the others stay
  // blocked behind it.
  Run(5);
  EXPECT_TRUE(b->block && c->block) << "queued behind the waiting car";

  park->StartChiosePark();
  // One pass of the chooser, a tenth of a second, plus a little slack for the frame step.
  Run(0.12f);
  EXPECT_EQ(a->parkState, OccupyState::SELECTED) << "the first one first";
  ASSERT_TRUE(Reaches(b, OccupyState::TO_SELECT));
  Run(0.12f);
  EXPECT_EQ(b->parkState, OccupyState::SELECTED);
  ASSERT_TRUE(Reaches(c, OccupyState::TO_SELECT));
  Run(1);
  EXPECT_EQ(c->parkState, OccupyState::TO_SELECT) << "no stall in use is free, and nothing underground";
  // Stalls are drawn at random, so either car may have either stall; only the pair as a set is
  // fixed.
  EXPECT_EQ(std::set<int>({a->stallIndex, b->stallIndex}), std::set<int>({0, 1}));
  EXPECT_EQ(R::ParkMGR::Instance().Get(a->stallIndex)->vicID, "park_0");

  ASSERT_TRUE(Reaches(b, OccupyState::OCCUPYIED));
  // Frees the stall at once, while the car still has its stallIndex; the check on the third car
  // below relies on that.
  park->LeavPark(b->id);  // its driver is back
  EXPECT_TRUE(R::ParkMGR::Instance().Get(b->stallIndex)->empty) << "free before the car has gone";
  Run(0.12f);
  EXPECT_EQ(c->parkState, OccupyState::SELECTED);
  EXPECT_EQ(c->stallIndex, b->stallIndex);
}

TEST_F(ParkVicDataMGR, CarsGoUndergroundOnlyWhenNoStallInUseIsFree) {
  lots = 8;  // six stalls and two underground places
  StartLogic();
  customers->Init();
  // Fills the stalls directly in the registry, under an id that belongs to no car, so that no
  // stall is left to choose.
  for (int i = 0; i < 6; ++i) R::ParkMGR::Instance().Occupy(i, "someone");
  park->StartChiosePark();
  R::VicControl* car = park->Generate();
  ASSERT_TRUE(Reaches(car, OccupyState::SELECTED));
  EXPECT_EQ(car->parkState, OccupyState::SELECTED);
  // A car sent underground gets no stall, and its index stays at -1.
  EXPECT_EQ(car->stallIndex, -1);
  // The place is counted at the choice, before the car has arrived, so that a following car cannot
  // be promised the same one.
  EXPECT_EQ(R::UndergroundParkMGR::Instance().occupyNum, 1);
  ASSERT_TRUE(RunUntil([&] { return car->parkState == OccupyState::OCCUPYIED; }));
  EXPECT_EQ(car->CurrentNode()->nodeType, NodeType::UNDERGROUND_PARK);
  ASSERT_EQ(customers->controls.size(), 1u);
  EXPECT_EQ(customers->controls[0]->id, "cutomer_ugpark_0");
  EXPECT_EQ(customers->controls[0]->vicID, car->id);

  R::AskCarPark().leavUGPark(car->id);
  EXPECT_EQ(R::UndergroundParkMGR::Instance().occupyNum, 0);
  // The reference turns false when the car is destroyed; a raw pointer could not tell. It has to
  // be taken while the car still exists.
  const engine::Ref<R::VicControl> gone = car;
  ASSERT_TRUE(RunUntil([&] { return !gone; }));
  EXPECT_TRUE(park->controls.empty());
}

TEST_F(ParkVicDataMGR, AFullCarParkQueuesCarsUntilTheProbeStopsTheSpawns) {
  lots = 0;
  diningFlow = 30;  // a car every 2 s
  StartLogic();
  park->StartAutoGenerate();
  park->StartChiosePark();
  // At 2 s a car, 45 spawns fall due in this time, but the queue reaches the probe after a few.
  Run(90);
  const int spawned = park->curIndex;
  EXPECT_GE(spawned, 3);
  EXPECT_LE(spawned, 5) << "the queue on the 20-unit entrance path holds a few cars";
  EXPECT_EQ(park->controls[0]->parkState, OccupyState::TO_SELECT);
  for (size_t i = 1; i < park->controls.size(); ++i) EXPECT_TRUE(park->controls[i]->block) << i;
  // Another 60 spawns fall due here and none of them may raise curIndex.
  Run(120);
  EXPECT_EQ(park->curIndex, spawned) << "every due spawn is skipped";
}

TEST_F(ParkVicDataMGR, NoPlaceIsGivenWhileSwitchedOffAndTheFlagIsSeenWithinATenthOfASecond) {
  lots = 2;
  StartLogic();
  customers->Init();
  R::VicControl* car = park->Generate();
  ASSERT_TRUE(Reaches(car, OccupyState::TO_SELECT));
  Run(5);
  EXPECT_EQ(car->parkState, OccupyState::TO_SELECT);
  park->StartChiosePark();
  Run(0.12f);
  EXPECT_EQ(car->parkState, OccupyState::SELECTED);
  park->StopChiosePark();
  // One of the two stalls is still free, so it is the switch alone that keeps this car waiting.
  R::VicControl* next = park->Generate();
  ASSERT_TRUE(Reaches(next, OccupyState::TO_SELECT));
  Run(5);
  EXPECT_EQ(next->parkState, OccupyState::TO_SELECT);
}

TEST_F(ParkVicDataMGR, SpawningFollowsTheDiningFlowAndPausesWhileItIsNotPositive) {
  diningFlow = 0;
  StartLogic();
  park->StartAutoGenerate();
  Run(30);
  EXPECT_EQ(park->curIndex, 0);
  ExpectWarning("dining traffic flow 0.000000: no cars");
  // 60 / 6 gives 10 s between cars. Spawning was not started again: the running loop notices the
  // new flow by itself.
  diningFlow = 6;  // every 10 s
  Run(10.3f);
  EXPECT_EQ(park->curIndex, 1);
  park->StopAutoGenerate();
  // Time for three more cars at this flow, had spawning not been stopped.
  Run(30);
  EXPECT_EQ(park->curIndex, 1);
}

TEST_F(ParkVicDataMGR, AfterARestaurantSwitchTheProbeWatchesTheNewEntrance) {
  R::PathsConf other = worldtest::SmallNetwork();
  other.parkEnterPath = P({N(50, 0), N(50, 10), N(50, 20, NodeType::WAIT_PARK)});
  WriteNetwork(other, "Path_Mid");
  StartLogic();
  // Held as a reference to show below that Reset moves the same probe and does not build a second
  // one.
  const engine::Ref<R::VicCheck> probe = park->vicCheck;
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->transform().position(), engine::Vector3(30, 0, -20));
  // The table hands out const records; the cast lets the current scene point to the other network,
  // as if the restaurant had changed.
  const_cast<R::SceneConf&>(*R::SceneConfs::Instance().Find("Min")).path = "Path_Mid";
  park->Reset();
  EXPECT_EQ(park->vicCheck, probe);
  EXPECT_EQ(probe->transform().position(), engine::Vector3(50, 0, 0));
  // Stands 7 units up the new entrance path, far from the old one at x 30, so only a probe that
  // has moved can see it.
  StandingCar({50, 0, 7});
  Frame(kStep);
  EXPECT_TRUE(probe->isChecked);
}

TEST_F(ParkVicDataMGR, UnknownIdsAreLoggedAndChangeNothing) {
  StartLogic();
  R::VicControl* car = park->Generate();
  ExpectError("Remove vic id error: park_7");
  ExpectError("LeavPark vic id error: park_8");
  ExpectError("LeavUGPark vic id error: park_9");
  park->RemoveControl("park_7");
  park->LeavPark("park_8");
  park->LeavUGPark("park_9");
  ASSERT_EQ(park->controls.size(), 1u);
  EXPECT_EQ(park->GetFirstVicTr(), &car->transform());
  EXPECT_EQ(car->id, "park_0");

  park->StartAutoGenerate();
  park->StartChiosePark();
  // Removes the cars, so the pointer taken above must not be used from here on. Both switches go
  // off and numbering starts from park_0 again.
  park->Reset();
  EXPECT_FALSE(park->autoGenerate || park->enableChoisePark);
  EXPECT_TRUE(park->controls.empty());
  EXPECT_EQ(park->GetFirstVicTr(), nullptr);
  EXPECT_EQ(park->Generate()->id, "park_0");
}

}  // namespace
