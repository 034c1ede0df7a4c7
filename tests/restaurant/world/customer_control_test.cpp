/*
 * Walks single customers along short hand-made paths and checks what happens at the nodes they
 * reach: waiting for a counter, being served, picking up, eating and leaving. The tests step
 * frames of a chosen length, then read the customer's state together with the registries of
 * counters, seats, stalls and packing that it shares with the rest of the world. Where a place is
 * to be released, the test books it first, so that the release shows as a change. Most time
 * windows follow from the walking distance plus the service time, so a different speed or path
 * length shifts them.
 */
#include "restaurant/world/customer_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "driver/ui_driver.h"
#include "platform/engine/layers.h"
#include "restaurant/core/global_tables.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/world/cashiers_mgr.h"
#include "restaurant/world/sorting_mgr.h"
#include "restaurant/world/customer_data_mgr.h"
#include "restaurant/world/dept_timer_ui.h"
#include "restaurant/world/dy_model_mgr.h"
#include "restaurant/world/dy_ui_mgr.h"
#include "restaurant/world/earn_money_ui.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/park_vic_data_mgr.h"
#include "restaurant/world/pick_ui.h"
#include "restaurant/world/sorting_data_mgr.h"
#include "restaurant/world/vic_control.h"
#include "world_test.h"

namespace {

using namespace worldtest;
using R::OccupyState;
using T = NodeType;
// Inside this file the bare name CustomerControl is the test suite; the class under test has to be
// written R::CustomerControl.
class CustomerControl : public AgentTest {};
constexpr float kStep = 0.02f;  // one physics step per frame

// The view of a world panel's behaviour.
test::UIView PanelView(const engine::Component& panel) {
  // The component and its ui::Panel must sit on the same entity. The lookup is dereferenced at
  // once, so this works for panels that are already built.
  return test::UIView(panel.entity().GetComponent<ui::Panel>()->ui(), panel.entity().name());
}

// Speed 4 and frames of 0.25 s give exactly 1 unit per frame. Four frames bring the customer to z
// = 4 with curNodeIndex still 0; the fifth spends itself on the arrival, and the sixth walks on to
// z = 5.
TEST_F(CustomerControl, HandlesAnArrivalInTheFrameAfterReachingTheNode) {
  R::GlobalDataConf::Instance().move_speed_customer = 4;
  R::CustomerControl* c = Walker(P({N(0, 0), N(0, 4, T::WAIT_CASHIER), N(0, 8)}));
  for (float z : {1.0f, 2.0f, 3.0f, 4.0f}) {
    Frame(0.25f);
    EXPECT_FLOAT_EQ(Pos(c).z, z);
    EXPECT_EQ(c->curNodeIndex, 0);
    EXPECT_EQ(c->cashierState, OccupyState::NONE);
  }
  Frame(0.25f);  // the fifth frame: the arrival, without moving
  EXPECT_EQ(c->curNodeIndex, 1);
  EXPECT_EQ(c->cashierState, OccupyState::TO_SELECT);
  EXPECT_FLOAT_EQ(Pos(c).z, 4.0f);
  // The next segment starts from its beginning, with no leftover distance carried over from the
  // one just finished.
  EXPECT_EQ(c->pathLerp, 0.0f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(Pos(c).z, 5.0f);
}

// Three customers share one lane: a stands at z = 4, b stops behind it and c stops behind b. The
// release then travels backwards one frame at a time, because a customer learns from the physics
// step whether the one ahead is still standing.
TEST_F(CustomerControl, QueuesAboutTheQueueDistanceApartAndMovesOnAStepAfterTheOneAhead) {
  const float gap = R::GlobalDataConf::Instance().queue_dis_char;
  R::CustomerControl* a = Walker(P({N(0, 3.9f), N(0, 4)}));  // stands at (0, 0, 4)
  R::CustomerControl* b = Walker(P({N(0, 0), N(0, 20)}), true);
  R::CustomerControl* c = Walker(P({N(0, -1.5f), N(0, 20)}), true);
  RunFor(4, kStep);
  ASSERT_TRUE(b->block);
  ASSERT_TRUE(c->block);
  EXPECT_TRUE(a->bcollider->enabled());
  EXPECT_TRUE(b->bcollider->enabled());  // a blocked customer stands, so the next one queues too
  // Blocking is noticed in steps, so the stop is not exact: the distance may fall short of the gap
  // by less than 0.25, but may not exceed it.
  EXPECT_GT(4 - Pos(b).z, gap - 0.25f);
  EXPECT_LE(4 - Pos(b).z, gap);
  EXPECT_GT(Pos(b).z - Pos(c).z, gap - 0.25f);
  EXPECT_LE(Pos(b).z - Pos(c).z, gap);
  EXPECT_FALSE(b->isWalking);

  a->AddPath(Keep(P({N(0, 10), N(0, 20)})));
  Frame(kStep);  // its physics step still saw `a` standing; then `a` walks off
  EXPECT_TRUE(b->block);
  EXPECT_FALSE(a->bcollider->enabled());
  // The position is taken while b is still blocked, so the next frame proves that b really moved
  // and did not just clear its flag.
  const float bz = Pos(b).z;
  Frame(kStep);
  EXPECT_FALSE(b->block);
  EXPECT_GT(Pos(b).z, bz);
  EXPECT_TRUE(c->block);
  Frame(kStep);
  EXPECT_FALSE(c->block);
}

// Each case puts one obstacle at z = 4 and sends a customer from z = 0 towards z = 8. Ending short
// of 4 means it was blocked. To block, the obstacle must be a customer, be on layer 8 and not be
// in TO_SELECT.
TEST_F(CustomerControl, OnlyStandingCustomersThatAreNotWaitingForACounterBlock) {
  struct Case {
    const char* what;
    OccupyState ahead;
    int layer;
    bool customer;
    bool blocks;
  };
  const Case cases[] = {
      {"waiting for a counter", OccupyState::TO_SELECT, 8, true, false},
      {"not yet at the cashier", OccupyState::NONE, 8, true, true},
      {"served", OccupyState::OCCUPYIED, 8, true, true},
      {"a car's box on the agents' layer", OccupyState::NONE, 8, false, false},
      {"a customer off the agents' layer", OccupyState::NONE, 0, true, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    engine::Entity* ahead = nullptr;
    if (k.customer) {
      R::CustomerControl* a = Walker(P({N(0, 3.9f), N(0, 4)}));
      // Set directly rather than by walking to a node, so the cases differ in this state and not
      // in where the customer stands.
      a->cashierState = k.ahead;
      ahead = &a->entity();
    } else {
      ahead = engine::Entity::Create("car");
      ahead->transform().setPosition({0, 0, 4});
      auto* col = ahead->AddComponent<engine::BoxCollider>();
      // With this centre and size the box covers z from 3 to 5 and y from 0 to 2, right across the
      // lane. The walker passes through it because of what it is, not because it misses it.
      col->setCenter({0, 1, 0});
      col->setSize({2, 2, 2});
    }
    ahead->setLayer(k.layer);
    R::CustomerControl* b = Walker(P({N(0, 0), N(0, 8)}), true);
    RunFor(4, kStep);
    EXPECT_EQ(Pos(b).z < 4, k.blocks) << Pos(b).z;
    engine::Destroy(ahead);
    engine::Destroy(&b->entity());
    // One frame lets the destroy requests take effect, so the next case does not meet the old
    // obstacle at the same spot.
    Frame(kStep);
  }
}

// A path can carry nodes meant for cars or the bus. For a customer these must neither stop it nor
// start a service; here just the END node at index 7 has an effect, and it removes the customer.
TEST_F(CustomerControl, NodesOfOtherAgentsAreWaypointsAndEndLeaves) {
  R::CustomerControl* c =
      Walker(P({N(0, 0), N(0, 1, T::PARKED), N(0, 2, T::ORDER), N(0, 3, T::PAY), N(0, 4, T::BUS_STAND),
                N(0, 5, T::UNDERGROUND_PARK), N(0, 6, T::WAIT_PARK), N(0, 7, T::END)}));
  // Listed by hand so that the removal at END can be seen in the manager's list as well as on the
  // object.
  customers->controls.emplace_back(c);
  engine::Ref<R::CustomerControl> ref(c);
  // Stops at index 6, the last waypoint before END, while the customer still exists and can be
  // read. The limit of 600 frames ends the loop if it gets stuck.
  for (int i = 0; i < 600 && c->curNodeIndex < 6; ++i) Frame();
  ASSERT_TRUE(ref);
  EXPECT_EQ(c->curNodeIndex, 6);
  EXPECT_TRUE(c->move);
  EXPECT_EQ(c->cashierState, OccupyState::NONE);
  RunFor(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(customers->controls.empty());
}

// The driver's car occupies a stall and the underground count is 1 in all three cases, so each
// case shows both what is released and what must stay. BACK_PARK, for instance, empties stall 0
// and starts the car but leaves the count at 1.
TEST_F(CustomerControl, TheWaysOut) {
  struct Case {
    R::CustomerBackMode mode;
    NodeType last;
    bool stallFreed;        // the car leaves its surface stall
    bool undergroundFreed;  // the car leaves the underground car park
  };
  const Case cases[] = {{R::CustomerBackMode::NONE, T::END, false, false},
                        {R::CustomerBackMode::BACK_PARK, T::BACK_PACK, true, false},
                        {R::CustomerBackMode::BACK_UGPARK, T::BACK_UG_PARK, false, true}};
  auto* park = engine::Entity::Create("Parking")->AddComponent<R::ParkVicDataMGR>();
  for (const auto& k : cases) {
    // The driver's car, standing in stall 0 with one more car underground.
    R::ParkMGR::Instance().Occupy(0, "park_7");
    // Set again in each round, since the BACK_UGPARK case brings it down to 0.
    R::UndergroundParkMGR::Instance().occupyNum = 1;
    auto* car = engine::Entity::Create("park_7")->AddComponent<R::VicControl>();
    car->vicType = R::VicType::PARK;
    car->id = "park_7";
    car->stallIndex = 0;
    car->move = false;
    park->controls = {engine::Ref<R::VicControl>(car)};
    R::CustomerControl* c = Walker(P({N(0, 0), N(0, 1), N(0, 2, k.last)}));
    c->backMode = k.mode;
    // Matches the car's id, which is the link between a returning driver and the car to send off.
    c->vicID = "park_7";
    customers->controls.emplace_back(c);
    engine::Ref<R::CustomerControl> ref(c);
    RunFor(2);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(customers->controls.empty());
    EXPECT_EQ(car->move, k.stallFreed || k.undergroundFreed) << "the car is sent off once its driver is back";
    EXPECT_EQ(R::ParkMGR::Instance().Get(0)->empty, k.stallFreed);
    EXPECT_EQ(R::UndergroundParkMGR::Instance().occupyNum, k.undergroundFreed ? 0 : 1);
    engine::Destroy(&car->entity());
  }
}

// Counter 1 is used instead of 0, so a timer or pop-up addressed to the wrong counter would show
// up on counter 0. The 2 s service starts on arrival, within the first 0.6 s; at 2.5 s nothing is
// paid yet, and by 2.7 s the sale, the packing order and the pop-up are all there.
TEST_F(CustomerControl, PaysAtTheEndOfTheCashierService) {
  serviceTime = 2;
  R::DyUIMGR* indicators = ShowIndicators();
  R::DeptTimerUI* timer = indicators->cashierDeptTimer[1].get();
  // Takes the queue of counter 1 to one, so that paying can be seen to bring it back to 0.
  R::CashiersMGR::Instance().AddToQueue(1);
  R::CustomerControl* c = Walker(P({N(0, 0), N(0, 1, T::CASHIERED), N(0, 2)}));
  c->cashierIndex = 1;
  RunFor(0.6f);
  ASSERT_EQ(c->cashierState, OccupyState::OCCUPYIED);
  EXPECT_FALSE(c->move);
  EXPECT_TRUE(timer->running()) << "the countdown of counter 1";
  EXPECT_FALSE(indicators->cashierDeptTimer[0]->running());
  RunFor(1.9f);
  EXPECT_EQ(sales, 0);  // still ordering
  EXPECT_TRUE(timer->running()) << "it counts the whole service";
  EXPECT_TRUE(R::SortingDataMGR::Instance().forSorting.empty());
  EXPECT_EQ(PanelView(*indicators->cashierEarnings[1]).Page("c1"), 0);
  RunFor(0.2f);
  EXPECT_EQ(sales, 1);
  EXPECT_EQ(R::SortingDataMGR::Instance().forSorting, std::deque<std::string>{c->id});
  EXPECT_FALSE(timer->running());
  EXPECT_EQ(PanelView(*indicators->cashierEarnings[1]).Page("c1"), 1) << "the money pop-up of counter 1";
  EXPECT_EQ(PanelView(*indicators->cashierEarnings[1]).Text("money"), R::NumTool::ToStr(5, 1));
  EXPECT_EQ(PanelView(*indicators->cashierEarnings[0]).Page("c1"), 0);
  EXPECT_EQ(R::CashiersMGR::Instance().datas[1].queueNum, 0);
  EXPECT_EQ(Guided(R::GuideMessage::CASHIER_BEGIN), 1);
  EXPECT_EQ(Guided(R::GuideMessage::CASHIER_END), 1);
  RunFor(1);
  EXPECT_TRUE(c->AtLastNode());
}

// A service is a wait that can outlast the restaurant it began in. Both customers are halfway
// through 2 s waits when their models are cleared, and the ends of those waits must not reach the
// registries of the new restaurant.
TEST_F(CustomerControl, ServicesInFlightEndWithTheRestaurantLeftBehind) {
  serviceTime = 2;
  diningTime = 2;
  R::CustomerControl* paying = Walker(P({N(0, 0), N(0, 0.5f, T::CASHIERED), N(0, 2)}));
  R::CustomerControl* eating = Walker(P({N(3, 0), N(3, 0.5f, T::SEATED), N(3, 2)}));
  paying->cashierIndex = 0;
  eating->dinningIndex = 1;
  R::DinnigMGR::Instance().Occupy(1);
  RunFor(1);
  ASSERT_EQ(paying->cashierState, OccupyState::OCCUPYIED);
  ASSERT_EQ(eating->dinningState, OccupyState::OCCUPYIED);
  // The restaurant changes: the models go with their root, the registries start afresh.
  R::DyModelMGR::Instance().Clear();
  R::DinnigMGR::Instance().Reset();
  R::CashiersMGR::Instance().Reset();
  R::SortingDataMGR::Instance().Reset();
  // These bookings reuse the same seat and counter on purpose: a late end of the old meal would
  // empty seat 1, and a late end of the old payment would take the queue from 1 to 0.
  R::DinnigMGR::Instance().Occupy(1);  // taken in the new restaurant
  R::CashiersMGR::Instance().AddToQueue(0);
  RunFor(3);
  EXPECT_EQ(sales, 0);
  EXPECT_TRUE(R::SortingDataMGR::Instance().forSorting.empty());
  EXPECT_FALSE(R::DinnigMGR::Instance().datas[1].empty);
  EXPECT_EQ(R::CashiersMGR::Instance().datas[0].queueNum, 1);
  EXPECT_EQ(diningOrders, 0);
}

// The first customer's order is ready before the first look at 0.5 s and is taken then. The
// second's comes at 0.62 s, just after the look at 0.6 s, so it has to wait for the one at 0.7 s.
TEST_F(CustomerControl, WaitsAtThePickUpCounterAndLooksEveryTenthOfASecondAfterHalfASecond) {
  R::DyUIMGR* indicators = ShowIndicators();
  R::SortingMGR::Instance().AddToQueue();
  R::CustomerControl* c = Walker(P({N(0, 0), N(0, 1, T::SORTING), N(0, 2)}));
  auto& packing = R::SortingDataMGR::Instance();
  while (c->sortingState != OccupyState::OCCUPYIED) Frame(0.01f);
  const double arrived = engine::time::NowPrecise();
  // The small tolerance keeps rounding in the summed 0.01 s frames from costing an extra frame.
  auto until = [&](double t) {
    while (engine::time::NowPrecise() < arrived + t - 1e-6) Frame(0.01f);
  };
  until(0.45);
  // The foreign id in front shows that a customer searches the list for its own order and leaves
  // the others in place.
  packing.sorted = {"other", c->id};  // ready before the first look at 0.5 s
  until(0.48);
  EXPECT_FALSE(c->move);
  EXPECT_EQ(PanelView(*indicators->pickUpDine).Page("c1"), 0);
  until(0.52);
  EXPECT_TRUE(c->move);
  EXPECT_EQ(packing.sorted, std::vector<std::string>{"other"});
  EXPECT_EQ(R::SortingMGR::Instance().queueNum, 0);
  EXPECT_EQ(PanelView(*indicators->pickUpDine).Page("c1"), 1) << "the dining pick-up marker";
  EXPECT_EQ(PanelView(*indicators->pickUpDrive).Page("c1"), 0);
  EXPECT_EQ(Guided(R::GuideMessage::DINE_PICK_END), 1);

  // Not ready at the first look: the next looks come 0.1 s apart.
  R::CustomerControl* d = Walker(P({N(5, 0), N(5, 1, T::SORTING), N(5, 2)}));
  while (d->sortingState != OccupyState::OCCUPYIED) Frame(0.01f);
  const double second = engine::time::NowPrecise();
  while (engine::time::NowPrecise() < second + 0.62) Frame(0.01f);
  packing.sorted.push_back(d->id);
  while (engine::time::NowPrecise() < second + 0.68) Frame(0.01f);
  EXPECT_FALSE(d->move);
  while (engine::time::NowPrecise() < second + 0.72) Frame(0.01f);
  EXPECT_TRUE(d->move);
}

// The meal takes 3 s from sitting down, which happens within the first 0.6 s. The seat is still
// taken at 3.4 s and free by 3.7 s, and the dining order is counted at that end.
TEST_F(CustomerControl, EatsThenFreesTheSeat) {
  diningTime = 3;
  R::DinnigMGR::Instance().Occupy(2);
  R::CustomerControl* c = Walker(P({N(0, 0), N(0, 1, T::SEATED), N(0, 2)}));
  c->dinningIndex = 2;
  RunFor(0.6f);
  ASSERT_EQ(c->dinningState, OccupyState::OCCUPYIED);
  RunFor(2.8f);
  EXPECT_FALSE(R::DinnigMGR::Instance().datas[2].empty);
  EXPECT_FALSE(c->move);
  RunFor(0.3f);
  EXPECT_TRUE(R::DinnigMGR::Instance().datas[2].empty);
  EXPECT_EQ(diningOrders, 1);
  EXPECT_EQ(Guided(R::GuideMessage::DINING_END), 1);
}

// An infinite service time must neither finish the service nor end it for good. The customer stays
// at the counter for 5 s with a single log entry, then completes the service once the economy
// gives 1 s.
TEST_F(CustomerControl, AnUnusableServiceTimeIsLoggedOnceAndTheServiceGoesOnWhenItRecovers) {
  serviceTime = std::numeric_limits<float>::infinity();
  ExpectError("service time of the cashier is not usable");
  R::CustomerControl* c = Walker(P({N(0, 0), N(0, 1, T::CASHIERED), N(0, 2)}));
  c->cashierIndex = 0;
  RunFor(5);
  EXPECT_FALSE(c->move);
  EXPECT_EQ(sales, 0);
  serviceTime = 1;
  RunFor(1.3f);
  EXPECT_EQ(sales, 1);
  EXPECT_TRUE(c->move);
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "service time of the cashier is not usable"), 1u);
}

// Zero-length segments would divide by zero and very long ones overflow. The position and rotation
// are checked after each frame, not just at the end, since a bad value could be overwritten later.
TEST_F(CustomerControl, DegenerateSegmentsNeverGiveAnUnfinitePosition) {
  // From -3e38 to 3e38 is 6e38, above the float maximum of about 3.4e38, so a plain difference of
  // the two nodes is already infinite.
  const float big = 3e38f;
  struct Case {
    const char* what;
    R::PathConf path;
    float speed;
    int frames;  // to the last node; -1: not reached, -2: stays at the start
  };
  const Case cases[] = {
      {"coincident nodes", P({N(1, 1), N(1, 1), N(1, 1), N(1, 1)}), 2, 6},
      {"a zero segment inside", P({N(0, 0), N(0, 0.1f), N(0, 0.1f), N(0, 0.2f)}), 2, 6},
      {"the ends of the float range", P({N(-big, -big), N(big, big), N(0, 0)}), big, 8},
      {"crawling along the float range", P({N(-big, -big), N(big, big), N(0, 0)}), 2, -1},
      {"standing still at speed 0", P({N(0, 0), N(0, 5)}), 0, -2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    R::GlobalDataConf::Instance().move_speed_customer = k.speed;
    R::CustomerControl* c = Walker(k.path);
    int frames = 0;
    for (; frames < 200 && !c->AtLastNode(); ++frames) {
      Frame(1.0f);
      ASSERT_TRUE(Pos(c).IsFinite()) << frames;
      ASSERT_TRUE(c->transform().rotation().IsFinite()) << frames;
    }
    // This is an upper bound; a customer that never arrives leaves the loop at 200 and fails it
    // too. The case marked -1 relies on the finiteness checks in the loop.
    if (k.frames >= 0) {
      EXPECT_LE(frames, k.frames);
    }
    if (k.frames == -2) {
      EXPECT_EQ(Pos(c), engine::Vector3(0, 0, 0));
    }
    engine::Destroy(&c->entity());
    Frame();
  }
}

// The two animator flags are opposites and follow isWalking. The second half repeats the walk
// without a model, where the customer must still be created and walk, just with no animator to
// tell.
TEST_F(CustomerControl, WalkingAndStandingSetTheAnimatorFlags) {
  R::CustomerControl* c = Walker(P({N(0, 0), N(0, 0.5f)}));
  Frame();
  ASSERT_TRUE(c->animator);
  EXPECT_TRUE(c->animator->GetBool("walking"));
  EXPECT_FALSE(c->animator->GetBool("idling"));
  RunFor(1);
  EXPECT_FALSE(c->isWalking);
  EXPECT_FALSE(c->animator->GetBool("walking"));
  EXPECT_TRUE(c->animator->GetBool("idling"));

  // Without a model there is no animator; the flag still follows.
  R::DyModelMGR::Instance().customers.clear();
  ExpectError("CreateCustomer: no customer model");
  R::CustomerControl* bare = Walker(P({N(3, 0), N(3, 0.5f)}));
  Frame();
  EXPECT_FALSE(bare->animator);
  EXPECT_TRUE(bare->isWalking);
  RunFor(1);
  EXPECT_FALSE(bare->isWalking);
}

}  // namespace
