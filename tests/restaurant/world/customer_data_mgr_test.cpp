/*
 * Exercises the manager that creates customers from stalls, the underground car park and the bus,
 * and that hands waiting customers a counter, a pick-up place, a dining queue place or a seat.
 * Spawned customers go into one list with one running number, and later passengers arrive through
 * timed waits. The allocations run as repeated passes that start working once Init has been
 * called, and they depend on the shared registries for free places. The timing tests step 0.01 s
 * frames, so an expected time can be off by about one frame.
 */
#include "restaurant/world/customer_data_mgr.h"

#include <gtest/gtest.h>

#include <set>

#include "restaurant/core/ask_economy.h"
#include "restaurant/core/restarant_data_mgr.h"
#include "restaurant/world/cashiers_mgr.h"
#include "restaurant/world/sorting_mgr.h"
#include "restaurant/world/customer_control.h"
#include "restaurant/world/park_mgr.h"
#include "restaurant/world/path_db_mgr.h"
#include "world_test.h"

namespace {

using namespace worldtest;
using R::OccupyState;
class CustomerDataMGR : public AgentTest {
 protected:
  // Returns the live network by reference, so tests can compare node addresses and not just
  // positions.
  const R::PathsConf& Net() { return R::PathDBMGR::Instance().GetPathsConf(); }
  // Game time at which each of `wait` first has `state` SELECTED (-1: never), stepping
  // 0.01 s frames for `seconds`.
  std::vector<double> SelectionTimes(const std::vector<R::CustomerControl*>& wait,
                                     OccupyState R::CustomerControl::*state, float seconds) {
    // Entry i belongs to wait[i]. Times are absolute game time read after the frame, not time
    // since the call, so a test that expects 1.01 must not have run frames beforehand.
    std::vector<double> at(wait.size(), -1);
    const double end = engine::time::NowPrecise() + seconds;
    while (engine::time::NowPrecise() < end) {
      Frame(0.01f);
      for (size_t i = 0; i < wait.size(); ++i)
        if (at[i] < 0 && wait[i]->*state == OccupyState::SELECTED) at[i] = engine::time::NowPrecise();
    }
    return at;
  }
  // Customers that stand still, waiting in `state`.
  std::vector<R::CustomerControl*> Waiting(int n, OccupyState R::CustomerControl::*state) {
    std::vector<R::CustomerControl*> out;
    for (int i = 0; i < n; ++i) {
      // The bus is a convenient source because it needs no occupied stall; the state set below
      // then decides what the customer waits for.
      R::CustomerControl* c = customers->GenCustomerFromBus(0);
      c->*state = OccupyState::TO_SELECT;
      c->curNodeIndex = static_cast<int>(c->curPathnodeList.size()) - 1;  // at the waiting point
      out.push_back(c);
    }
    return out;
  }
};

// The three sources share one counter, so the numbers run 0, 1, 2 across the different id
// prefixes. A refused spawn returns null and uses up no number.
TEST_F(CustomerDataMGR, SpawnsFromAStallTheUndergroundAndTheBusInOrder) {
  // The stall's occupant is where the first customer gets its vicID; for the underground car park
  // the id is passed in instead.
  R::ParkMGR::Instance().Occupy(2, "park_5");
  R::CustomerControl* a = customers->GenerateFromPark(2, R::CustomerBackMode::BACK_PARK);
  R::CustomerControl* b = customers->GenFromUGPark(R::CustomerBackMode::NONE, "park_9");
  R::CustomerControl* c = customers->GenCustomerFromBus(1);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->id, "cutomer_0");
  EXPECT_EQ(a->vicID, "park_5");
  EXPECT_EQ(a->stallIndex, 2);
  EXPECT_EQ(a->backMode, R::CustomerBackMode::BACK_PARK);
  EXPECT_EQ(b->id, "cutomer_ugpark_1");
  EXPECT_EQ(b->vicID, "park_9");
  EXPECT_EQ(c->id, "cutomer_bus_2");
  EXPECT_EQ(c->backMode, R::CustomerBackMode::NONE);
  EXPECT_EQ(customers->curIndex, 3);
  ASSERT_EQ(customers->controls.size(), 3u);
  EXPECT_EQ(customers->controls[0].get(), a);
  EXPECT_EQ(customers->controls[2].get(), c);
  EXPECT_EQ(customers->GetFirstVicTr(), &a->transform());
  EXPECT_EQ(Guided(R::GuideMessage::CUTOMER_GENERATED), 1);  // parked cars' customers only

  // The first path, then the cashier approach: the network's own node records.
  const auto& leave = Net().parkStalls[2].customerLeavePath;
  // The list is the stall's leave path followed directly by the cashier approach. It holds
  // pointers into the network, so replacing the network while customers walk would pull the nodes
  // from under them.
  ASSERT_EQ(a->curPathnodeList.size(), leave.size() + Net().beforeCashier.nodeList.size());
  EXPECT_EQ(a->curPathnodeList.front(), &leave.front());
  EXPECT_EQ(a->curPathnodeList.back(), &Net().beforeCashier.nodeList.back());
  EXPECT_EQ(a->transform().position(), leave.front().pos);
  EXPECT_EQ(c->transform().position(), Net().BusCustomerPaths[1].nodeList.front().pos);
  EXPECT_EQ(b->curPathnodeList.front(), &Net().customerLeaveUGPark.nodeList.front());

  // The stalls are 0 to 5 and the bus paths 0 and 1, so 6 and 2 are the first values past the end,
  // with -1 testing the lower side.
  ExpectError("GenerateCustomer stallIndex error: 6");
  ExpectError("GenerateCustomer stallIndex error: -1");
  ExpectError("GenCustomerFromBus path index error: 2");
  EXPECT_EQ(customers->GenerateFromPark(6, R::CustomerBackMode::BACK_PARK), nullptr);
  EXPECT_EQ(customers->GenerateFromPark(-1, R::CustomerBackMode::BACK_PARK), nullptr);
  EXPECT_EQ(customers->GenCustomerFromBus(2), nullptr);
  EXPECT_EQ(customers->curIndex, 3);
}

// The part of the value above 1 is the chance of a passenger: 1.25 means one car in four, or about
// 50 of 200 cars. The draw is random, so 29 to 71 are accepted, more than three standard
// deviations either way.
TEST_F(CustomerDataMGR, ACarBringsAPassengerHalfASecondLaterWithTheImprovementsChance) {
  float chance = 1.25f;
  // Captured by reference, so changing the variable later in the test changes the answer as well.
  R::AskEconomy().multiCustomerProb = [&] { return chance; };
  const int cars = 200;
  for (int i = 0; i < cars; ++i) customers->GenMultiFromPark(i % 6);
  // Just short of the half second, when the drivers alone are there; the next 0.04 s takes the
  // clock past it.
  RunFor(0.48f, 0.01f);
  EXPECT_EQ(customers->controls.size(), static_cast<size_t>(cars));
  RunFor(0.04f, 0.01f);
  int passengers = 0;
  for (const auto& c : customers->controls)
    if (c->backMode == R::CustomerBackMode::NONE) {
      ++passengers;
      EXPECT_GE(c->stallIndex, 0);  // from the same stall as its driver
    }
  EXPECT_GT(passengers, cars / 4 - 22);
  EXPECT_LT(passengers, cars / 4 + 22);

  // Exactly 1 leaves no chance of a passenger, so 50 underground cars must add exactly 50
  // customers.
  chance = 1.0f;
  const size_t before = customers->controls.size();
  for (int i = 0; i < 50; ++i) customers->GenMultiFromUGPark("park_1");
  RunFor(0.6f);
  EXPECT_EQ(customers->controls.size(), before + 50);
}

// Five guests mean the first at once and four more at about 0.2, 0.4, 0.6 and 0.8 s, all inside
// the 1.5 s watched.
TEST_F(CustomerDataMGR, BusPassengersStepOutAFifthOfASecondApartOnRandomPaths) {
  extraGuests = 5;
  customers->GenFromBus();
  EXPECT_EQ(customers->controls.size(), 1u);  // the first at once
  std::vector<double> at{engine::time::NowPrecise()};
  while (engine::time::NowPrecise() < at[0] + 1.5) {
    Frame(0.01f);
    while (at.size() < customers->controls.size()) at.push_back(engine::time::NowPrecise());
  }
  ASSERT_EQ(at.size(), 5u);
  // Waits end on frame boundaries, so each gap is 0.2 s rounded up to the next frame.
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.2 - 1e-6) << i;
    EXPECT_LE(at[i] - at[i - 1], 0.21 + 1e-6) << i;
  }
  for (const auto& c : customers->controls) EXPECT_EQ(c->id.rfind("cutomer_bus_", 0), 0u);

  // The paths are told apart by the x of their first node, so the two passenger paths must start
  // at different x.
  std::set<float> starts;
  extraGuests = 30;
  customers->GenFromBus();
  // The last of 30 guests comes after 29 gaps of at most 0.21 s, about 6.1 s, so 7 s covers them
  // all.
  RunFor(7);
  for (const auto& c : customers->controls) starts.insert(c->curPathnodeList.front()->pos.x);
  EXPECT_EQ(starts.size(), 2u);  // both passenger paths were drawn
}

// Clearing the paths must stop the whole group with one logged error, before a path index is drawn
// from an empty list.
TEST_F(CustomerDataMGR, ABusWithoutPassengerPathsSpawnsNobody) {
  R::PathsConf net = SmallNetwork();
  net.BusCustomerPaths.clear();
  WriteNetwork(net);
  extraGuests = 3;
  ExpectError("GenFromBus: no BusCustomerPaths for 3 passengers");
  customers->GenFromBus();
  RunFor(1);
  EXPECT_TRUE(customers->controls.empty());
}

// The customer who has waited longer is first in the list and must be served first. A single pass
// places one customer, so the second follows after a gap, never in the same frame.
TEST_F(CustomerDataMGR, CountersGoToTheLongestWaitingFirstOnePerPass) {
  R::RestarantDataMGR::Instance().curID = "R2";  // two counters in use
  customers->Init();
  auto wait = Waiting(2, &R::CustomerControl::cashierState);
  const auto at = SelectionTimes(wait, &R::CustomerControl::cashierState, 3);
  ASSERT_GT(at[0], 0);
  ASSERT_GT(at[1], 0);
  EXPECT_NEAR(at[0], 1.01, 0.015);  // the first pass, 1 s after the first frame
  const double gap = at[1] - at[0];
  // A pass that repeats a counter waits twice as long, so both a 0.4 s and a 0.8 s gap are correct
  // here.
  EXPECT_TRUE(std::abs(gap - 0.4) < 0.015 || std::abs(gap - 0.8) < 0.015) << gap;
  EXPECT_NE(wait[0]->cashierIndex, -1);
}

// The selections fall at about 1.01, 1.41 and 2.21 s. A fourth would be due near 3.01 s, well
// inside the 4 s watched, so its absence shows that the full queue held it back.
TEST_F(CustomerDataMGR, OneCounterMakesEveryPassAfterTheFirstSuccessWaitTwice) {
  customers->Init();
  auto wait = Waiting(4, &R::CustomerControl::cashierState);
  const auto at = SelectionTimes(wait, &R::CustomerControl::cashierState, 4);
  EXPECT_NEAR(at[0], 1.01, 0.015);
  EXPECT_NEAR(at[1] - at[0], 0.4, 0.015);  // the first success waits 0.4 s ...
  EXPECT_NEAR(at[2] - at[1], 0.8, 0.015);  // ... every later one chose the same counter again
  EXPECT_EQ(at[3], -1);                    // the counter holds its queue size (3) until one has paid
  EXPECT_EQ(R::CashiersMGR::Instance().datas[0].queueNum, 3);
  // Stands in for a customer who has paid. The pass may be in its long 0.8 s wait at this point,
  // hence the 1 s allowed.
  R::CashiersMGR::Instance().RemoveFromQueue(0);
  const auto later = SelectionTimes({wait[3]}, &R::CustomerControl::cashierState, 1);
  EXPECT_GT(later[0], 0);
}

// Before Init the passes find their flags off and leave the customers waiting. The 2 s also use up
// the initial 1 s delay, so after Init one check of the flag, at most 0.1 s away, is enough.
TEST_F(CustomerDataMGR, AllocationsWaitForTheirFlags) {
  auto cashier = Waiting(1, &R::CustomerControl::cashierState);
  auto sorting = Waiting(1, &R::CustomerControl::sortingState);
  RunFor(2);
  EXPECT_EQ(cashier[0]->cashierState, OccupyState::TO_SELECT);
  EXPECT_EQ(sorting[0]->sortingState, OccupyState::TO_SELECT);
  customers->Init();
  const auto a = SelectionTimes(cashier, &R::CustomerControl::cashierState, 0.12f);
  EXPECT_GT(a[0], 0);  // the flag is looked at every 0.1 s
  EXPECT_EQ(sorting[0]->sortingState, OccupyState::SELECTED);
}

// The pick-up path and the dining queue each hold three, so with four waiting in each the last one
// stays behind. Freeing one place lets it in at the next pass.
TEST_F(CustomerDataMGR, PickUpPathAndDiningQueueHoldTheirSizes) {
  customers->Init();
  auto sorting = Waiting(4, &R::CustomerControl::sortingState);
  auto queue = Waiting(4, &R::CustomerControl::dinningQueueState);
  RunFor(2);
  int placed = 0, queued = 0;
  for (int i = 0; i < 4; ++i) {
    // The comparison counts as 1 when true, so the sums are the numbers of customers placed.
    placed += sorting[i]->sortingState == OccupyState::SELECTED;
    queued += queue[i]->dinningQueueState == OccupyState::SELECTED;
  }
  EXPECT_EQ(placed, 3);
  EXPECT_EQ(queued, 3);
  EXPECT_EQ(sorting[3]->sortingState, OccupyState::TO_SELECT);  // the latest waits
  R::SortingMGR::Instance().RemoveFromQueue();
  R::DinnigMGR::Instance().RemoveFromQueue();
  RunFor(0.12f);
  EXPECT_EQ(sorting[3]->sortingState, OccupyState::SELECTED);
  EXPECT_EQ(queue[3]->dinningQueueState, OccupyState::SELECTED);
}

// With seats 0 to 3 taken there is nothing to give. Once seat 2 is emptied the customer gets
// exactly that one, and it is marked taken again so that nobody else can be sent there.
TEST_F(CustomerDataMGR, ASeatFreedIsGivenToTheWaitingCustomer) {
  customers->Init();
  for (int s = 0; s < 4; ++s) R::DinnigMGR::Instance().Occupy(s);
  auto wait = Waiting(1, &R::CustomerControl::dinningState);
  RunFor(2);
  EXPECT_EQ(wait[0]->dinningState, OccupyState::TO_SELECT);
  R::DinnigMGR::Instance().Empty(2);
  RunFor(0.12f);
  EXPECT_EQ(wait[0]->dinningState, OccupyState::SELECTED);
  EXPECT_EQ(wait[0]->dinningIndex, 2);
  EXPECT_FALSE(R::DinnigMGR::Instance().datas[2].empty);
  EXPECT_TRUE(Logged(engine::log::Level::Info, "ChoiseSeat() stall: 2 vic: " + wait[0]->id));
  // Seat 2's path, then the way out (a bus passenger leaves through the exit).
  EXPECT_EQ(wait[0]->curPathnodeList.back(), &Net().customerExit.nodeList.back());
}

// At 0.1 s neither the passenger due at 0.5 s nor the second bus guest due at 0.2 s has appeared.
// Reset must cancel both waits, empty the list, restart the numbering and turn the four allocation
// flags off.
TEST_F(CustomerDataMGR, ResetDropsThePassengersStillDue) {
  R::AskEconomy().multiCustomerProb = [] { return 3.0f; };  // every car brings a passenger
  extraGuests = 5;
  customers->Init();
  customers->GenMultiFromPark(1);
  customers->GenFromBus();
  Frame(0.1f);
  customers->Reset();
  EXPECT_TRUE(customers->controls.empty());
  EXPECT_EQ(customers->curIndex, 0);
  EXPECT_FALSE(customers->enableSelectCashier || customers->enableSelectSorting ||
               customers->enableSelectDinningQueue || customers->enableSelectDinning);
  // Longer than the waits still open: 0.5 s for the passenger and 0.8 s for the last guest.
  RunFor(2);
  EXPECT_TRUE(customers->controls.empty());
  // Reset empties the list but does not destroy the customers already in the world, so these two
  // remain.
  EXPECT_EQ(engine::find::AllOfType<R::CustomerControl>().size(), 2u);  // the driver and the first guest
}

// Bad ids and an empty list must be logged and otherwise do nothing. With a customer present,
// ParseCutomer stops it and PlayCutomer sets it walking again.
TEST_F(CustomerDataMGR, UnknownIdsAndAnEmptyListAreLogged) {
  ExpectError("RemoveCustomer() id error: nobody");
  ExpectError("DestroyCustomer() id error: nobody");
  ExpectError("ParseCutomer count =0");
  ExpectError("PlayCutomer count =0");
  customers->RemoveControl("nobody");
  customers->RemoveCustomer("nobody");
  customers->ParseCutomer();
  customers->PlayCutomer();
  EXPECT_EQ(customers->GetFirstVicTr(), nullptr);
  R::CustomerControl* c = customers->GenCustomerFromBus(0);
  customers->ParseCutomer();
  EXPECT_FALSE(c->move);
  customers->PlayCutomer();
  EXPECT_TRUE(c->move);
  customers->RemoveCustomer(c->id);
  EXPECT_TRUE(customers->controls.empty());
}

// Destruction is completed in a later frame, but Instance must give null from the request on, so
// that code running in between does not pick up a manager about to go.
TEST_F(CustomerDataMGR, TheInstanceIsNoneFromTheDestroyRequestOn) {
  ASSERT_EQ(R::CustomerDataMGR::Instance(), customers);
  engine::Destroy(&customers->entity());
  EXPECT_EQ(R::CustomerDataMGR::Instance(), nullptr) << "in the frame of the request";
  Frame(0.01f);
  EXPECT_EQ(R::CustomerDataMGR::Instance(), nullptr);
  // The fixture's pointer now refers to a destroyed object, so it is cleared before later code can
  // use it.
  customers = nullptr;
}

}  // namespace
